// Loading and saving of the frame's model: "Data\mit.dat" and "Data\testProc.asq" (read and
// written), "Data\inspection.asq" and "Data\usertester1.asq" to "Data\usertester5.asq" (read only).
// A file that cannot be read is replaced in memory by defaults. A missing file is written at the
// next save point; one that is there but cannot be read whole is left alone until its table
// changes, and kept beside itself before that save replaces it.

#include "Plugins/Procplan/TProcplanFrame.h"

#include "INSTR/AutosequenceFileCheck.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/AutosequenceSets.h"
#include "INSTR/InspectionSequencesFile.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/MessageBox.h"

#include <string>

namespace {

constexpr unsigned ErrorBox = kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL;

} // namespace

void TProcplanFrame::loadInstrTable()
{
    instrTableStore_.loadInstrTable(instrTable);
    updateUnsavedFlag();
}

void TProcplanFrame::saveInstrTable()
{
    instrTableStore_.saveInstrTable(instrTable);
    updateUnsavedFlag();
}

void TProcplanFrame::loadTestProcedures()
{
    const std::string path = testProcFilePath();
    TautosequenceFile file;
    if (file.read(path) == 0) {
        parseTestProcFile(file, testProcedures);
        // The list, the editor and the upload image work on the analyzer's 500.
        testProcedures.fitToAnalyzer();
    } else {
        kv::messageBox("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                       "Test Procedure Error", ErrorBox);
        testProcedures = TEST_PROCEDURE();
    }
    procedureFile_ = kv::DamagedFileKeeper({path});
    procedureFile_.setLoaded(autosequenceFileHoldsMore(path, TestProcedureCount, TTestProc::StepCount));
    rememberSavedProcedures();
    updateUnsavedFlag();
}

bool TProcplanFrame::writeTestProcedureFile()
{
    TautosequenceFile file;
    buildTestProcFile(testProcedures, file);
    if (procedureFile_.keepBeforeSave() && file.write(testProcFilePath()) == 0)
        return true;
    procedureFile_.saveFailed();
    kv::messageBox("An error occured while backing up the data for Test Procedures", "File Error", ErrorBox);
    return false;
}

void TProcplanFrame::loadInspectionSequences()
{
    ::loadInspectionSequences(inspectionSequences);
}

void TProcplanFrame::loadUserTesterSequences()
{
    std::vector<TautosequenceFile> files;
    bool anyFailed = false;
    for (int i = 0; i < static_cast<int>(UserTesterCount); ++i) {
        const std::string path = userTesterFilePath(i + 1);
        TautosequenceFile file;
        if (file.read(path) != 0) {
            kv::messageBox(path, "Info", kv::MB_OK | kv::MB_ICONINFORMATION | kv::MB_TASKMODAL);
            anyFailed = true;
            // The stand-in tester carries twice its zero-based place (0, 2, 4, 6, 8) in its name, not
            // its number, which is what users of this editor have always seen.
            file = defaultUserTesterFile(unnamedTesterName(2 * i));
        }
        files.push_back(std::move(file));
    }
    parseUserTesterFiles(files, userTesters);
    if (anyFailed) {
        kv::messageBox("Warning!! One or more corrupt User Tester Sequences detected.\n"
                       "Please restore the list from the KV480.",
                       "User Tester Sequences Error", ErrorBox);
    }
}
