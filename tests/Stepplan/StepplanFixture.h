#pragma once
// What the Stepplan tests share: a fresh program directory (also the current directory) with a
// "Data" folder, the host records a plug-in receives, a home frame and a main window to return to,
// and helpers that lay out data files and build frames with the boxes an incomplete folder gives.

#include "Communications/VSIcommClass.h"
#include "INSTR/TInstr.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Stepplan/TAutoSeqEditFrame.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginFrameFixture.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace stepplantest {

// The warning after a download with op codes that no definition file knows.
inline constexpr char UnrecognizedOpCodeWarning[] =
    "ATTENTION!!\nDO NOT UPLOAD ANY DATA TO THE ANALYZER!!\n\nOne or more instructions contain unrecognized op "
    "codes.\nThe most likely reason for this is that the data is being\ndownloaded to a PC with an incomplete "
    "software configuration.\nPlease verify that the latest version of all purchased\nplugins have been "
    "installed (your product's distributor publishes the latest plugin versions on its download page).\n\nA less "
    "likely possiblity is that the master instruction table\nwithin the analyzer has become corrupted.  If you "
    "have ensured\nthat the latest versions of the purchased plugins have been\ninstalled on your PC, then please "
    "contact your nearest\nsales or service representitive";

// The boxes of the frame's four loaders when their file cannot be read.
enum class LoadBox { InstructionList, InspectionProcedures, UserTesters, TestProcedures };
void expectLoadBox(kvtest::MessageBoxScript &boxes, LoadBox box);

// Expects the four boxes of a frame built on a folder without data files.
void expectEmptyFolderBoxes(kvtest::MessageBoxScript &boxes);

class StepplanTest : public kvtest::PluginFrameTest {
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
    // Writes every data file the frame reads, from a frame built on an empty folder.
    void writeCompleteDataFolder();

    // A frame built from the folder as it is; the caller's script takes its boxes.
    std::unique_ptr<TAutoSeqEditFrame> makeFrame();
};

} // namespace stepplantest
