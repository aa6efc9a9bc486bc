#pragma once
// The fixture Data folder of the editor tests: the shipped op-code definition files beside a small
// instruction table, category file and autosequence files (tests/fixtures/editor/Data), copied into
// a fresh program directory.

#include "INSTR/InstrTable.h"
#include "INSTR/TInstr.h"
#include "Platform/HostRecords.h"
#include "tests/support/TempDirTest.h"

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;

namespace editortest {

// Copies every file of a directory into the test's program directory under Data/.
void copyDataFiles(const std::string &fromDirectory, const std::string &toDataDirectory);

// Sends the characters as key presses, as a user types them.
void type(QLineEdit *edit, const QString &keys);

// The text of an entry up to its NUL, blanks included.
std::string entryText(const TInstr &entry);

class EditorTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;

    // The fixture table as "Data\mit.dat" holds it.
    void loadTable();
    // The grid row (1 = first entry) that shows table index, 0 when it is not shown.
    template <typename Editor> int rowOf(const Editor &editor, int index) const
    {
        const auto &shown = editor.shownIndexes();
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (shown[k] == index)
                return static_cast<int>(k) + 1;
        return 0;
    }

    std::vector<TInstr> table;
    _hostInfoStruct host{};
};

} // namespace editortest
