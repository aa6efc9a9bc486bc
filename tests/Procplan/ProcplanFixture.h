#pragma once
// What the Procplan tests share: a fresh program directory (also the current directory) with a
// "Data" folder, the host records a plug-in receives, a home frame and a main window to return to,
// and helpers that lay out data files and build frames with the boxes an incomplete folder gives.

#include "Communications/VSIcommClass.h"
#include "INSTR/AutosequenceSets.h"
#include "INSTR/TInstr.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Procplan/TProcplanFrame.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginFrameFixture.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace procplantest {

// The boxes of the frame's loaders when their file cannot be read.
void expectInstructionListBox(kvtest::MessageBoxScript &boxes);
void expectTestProcedureBox(kvtest::MessageBoxScript &boxes);
void expectInspectionBox(kvtest::MessageBoxScript &boxes);
// One "Info" box naming each tester file given (1 to 5), then the one warning.
void expectUserTesterBoxes(kvtest::MessageBoxScript &boxes, const std::vector<int> &badFiles);
// Every box of a frame built on a folder without data files, in loading order.
void expectEmptyFolderBoxes(kvtest::MessageBoxScript &boxes);

// A procedure with the given title (blank-padded to 41), steps (ended by 0) and port word.
TTestProc procedure(const std::string &title, std::initializer_list<std::uint16_t> steps,
                    std::uint16_t portBaud = 0);

class ProcplanTest : public kvtest::PluginFrameTest {
protected:
    // Copies the shipped op-code definition files "Data\*.in" into the program directory.
    void installDefinitions() const;
    // A table of 1044 entries with entry i (0-based) of each given (category, op code, text).
    struct Entry {
        int index;
        char category;
        char opCode;
        const char *text;
    };
    static std::vector<TInstr> tableWith(const std::vector<Entry> &entries);
    void writeTable(const std::vector<TInstr> &table) const;
    void writeProcedures(const TEST_PROCEDURE &procedures) const;
    // Every data file the frame reads: an empty table, unused autosequences, 500 unused procedures.
    void writeCompleteDataFolder() const;

    // A frame built from the folder as it is; the caller's script takes its boxes.
    std::unique_ptr<TProcplanFrame> makeFrame();
};

} // namespace procplantest
