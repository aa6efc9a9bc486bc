// Loading and saving of the frame's model: "Data\mit.dat", "Data\inspection.asq",
// "Data\usertester1.asq" to "Data\usertester5.asq" and "Data\testProc.asq" (read only). A file that
// cannot be read is replaced in memory by defaults. A missing file is written at the next save point;
// a file that is there but held more than its part of the model shows (it could not be read, or the
// fixed counts cut records or bytes from it) is left alone until that part changes, and the save
// that then replaces it keeps it beside itself first.

#include "Plugins/Stepplan/TAutoSeqEditFrame.h"

#include "INSTR/AutosequenceFileCheck.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InspectionSequencesFile.h"
#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned ErrorBox = kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL;

Tautosequence unusedSequence()
{
    Tautosequence sequence;
    sequence.setUnused();
    return sequence;
}

// The tree and the transfer images rely on fixed counts; a readable file with another record count
// is padded with unused records or cut.
void fitTesters(USER_AUTO &testers)
{
    for (_user_auto_group &group : testers)
        group.sequences.resize(UserTesterSequenceCount, unusedSequence());
}

} // namespace

void TAutoSeqEditFrame::loadInstrTable()
{
    instrTableStore_.loadInstrTable(instrTable);
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::loadInspectionSequences()
{
    ::loadInspectionSequences(inspectionSequences);
    inspectionFile_ = kv::DamagedFileKeeper({inspectionFilePath()});
    inspectionFile_.setLoaded(autosequenceFileHoldsMore(inspectionFilePath(), InspectionSequenceCount,
                                                          Tautosequence::StepCount));
    rememberSavedSequences();
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::loadUserTesterSequences()
{
    std::vector<TautosequenceFile> files;
    bool anyFailed = false;
    for (int n = 1; n <= static_cast<int>(UserTesterCount); ++n) {
        const std::string path = userTesterFilePath(n);
        kv::DamagedFileKeeper &kept = testerFiles_[static_cast<std::size_t>(n - 1)];
        kept = kv::DamagedFileKeeper({path});
        kept.setLoaded(autosequenceFileHoldsMore(path, UserTesterSequenceCount, Tautosequence::StepCount));
        TautosequenceFile file;
        if (file.read(path) != 0) {
            anyFailed = true;
            file = defaultUserTesterFile(unnamedTesterName(n));
        }
        files.push_back(std::move(file));
    }
    parseUserTesterFiles(files, userTesters);
    fitTesters(userTesters);
    if (anyFailed) {
        kv::messageBox("Warning!! One or more corrupt User Tester Sequences detected.\n"
                       "Please restore the list from the KV480.",
                       "User Tester Sequences Error", ErrorBox);
    }
    rememberSavedSequences();
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::loadTestProcedures()
{
    TautosequenceFile file;
    if (file.read(testProcFilePath()) == 0) {
        parseTestProcFile(file, testProcedures);
        testProcedures.fitToAnalyzer();
        return;
    }
    kv::messageBox("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                   "Test Procedure Error", ErrorBox);
    testProcedures = TEST_PROCEDURE();
}

void TAutoSeqEditFrame::saveInstrTable()
{
    instrTableStore_.saveInstrTable(instrTable);
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::saveInspectionSequences()
{
    if (!inspectionFile_.mayReplace(inspectionChanged()))
        return;
    TautosequenceFile file;
    buildInspectionFile(inspectionSequences, file);
    if (!inspectionFile_.keepBeforeSave() || file.write(inspectionFilePath()) != 0) {
        inspectionFile_.saveFailed();
        kv::messageBox("An error occured while backing up the data for Inspection Procedures", "File Error",
                       ErrorBox);
        inspectionSaveFailed_ = true;
    } else {
        savedInspectionSequences_ = inspectionSequences;
        inspectionSaveFailed_ = false;
    }
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::saveUserTesterSequences()
{
    std::vector<TautosequenceFile> files;
    buildUserTesterFiles(userTesters, files);
    bool failed = false;
    for (std::size_t n = 1; n <= files.size(); ++n) {
        kv::DamagedFileKeeper &kept = testerFiles_.at(n - 1);
        if (!kept.mayReplace(testerChanged(n - 1)))
            continue;
        if (!kept.keepBeforeSave() || files[n - 1].write(userTesterFilePath(static_cast<int>(n))) != 0) {
            kept.saveFailed();
            kv::messageBox("An error occured while backing up the data for User Tester Sequence " + std::to_string(n),
                           "File Error", ErrorBox);
            failed = true;
        }
    }
    testerSaveFailed_ = failed;
    if (!failed)
        savedUserTesters_ = userTesters;
    updateUnsavedFlag();
}

void TAutoSeqEditFrame::saveSequenceFiles()
{
    saveInspectionSequences();
    saveUserTesterSequences();
}
