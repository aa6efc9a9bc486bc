// The frame's loading and saving of the list files and the test procedure titles, with their boxes.

#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/TTestProc.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Assetbook/EquipFiles.h"

#include <cstring>

namespace {

constexpr unsigned ErrorBox = kv::MB_OK | kv::MB_ICONERROR;
constexpr char LoadFailedText[] = "An unidentified error occurred while\nloading the equipment records";
constexpr char SaveFailedText[] = "An unidentified error occurred while\nsaving the equipment records";
constexpr char KeepFailedText[] =
    "The equipment record files could not be copied before saving.\nEquipment records were not saved";

} // namespace

void TAssetbookFrame::loadRecords()
{
    std::uint8_t result = ERUNKNOWN;
    try {
        result = TequipRecFromFile(records, EquipRecordLimit, eqDatPath, eqInfoPath);
        switch (result) {
        case ERNOERROR:
        case ERDATAONLY:
            break;
        case ERINVALIDRECORDS:
            kv::messageBox("One or more corrupt records were found.\nThe corrupt records were not loaded.\n\nIf this "
                           "error persists after restart, please\ncontact your system vendor.",
                           "ERINVALIDRECORDS", kv::MB_OK | kv::MB_ICONINFORMATION);
            break;
        default:
            kv::messageBox(LoadFailedText, "Unknown", ErrorBox);
            break;
        }
    } catch (const TERException &error) {
        result = ERUNKNOWN;
        kv::messageBox(LoadFailedText, error.code == EREXCEPTION ? "General EREXCEPTION" : "Unknown Exception",
                       ErrorBox);
    }
    if (result == ERNOERROR || result == ERDATAONLY || result == ERINVALIDRECORDS) {
        // eq.dat alone (the data import's hand-over) leaves nothing behind that the list lacks but
        // the old descriptions, which the import's backup holds.
        damagedFiles_.setLoaded(result == ERINVALIDRECORDS);
        rememberSavedList();
        return;
    }
    // The list keeps what it held; the files on disk keep what could not be read, a link whose file
    // cannot be reached included.
    damagedFiles_.setLoaded(!kv::nothingUnderName(eqDatPath) || !kv::nothingUnderName(eqInfoPath));
    updateUnsavedFlag();
}

void TAssetbookFrame::saveRecords()
{
    if (!damagedFiles_.keepBeforeSave()) {
        kv::messageBox(KeepFailedText, "Unknown", ErrorBox);
        updateUnsavedFlag();
        return;
    }
    // The box of a refused save comes once the copy made for it was taken back.
    std::string text = SaveFailedText;
    const char *caption = "Unknown";
    try {
        kv::ensureDirectory(kv::programPath("DATA"));
        const std::uint8_t result = TequipRecToFile(records, static_cast<std::uint32_t>(records.size()),
                                                    eqDatPath.c_str(), eqInfoPath.c_str());
        switch (result) {
        case ERNOERROR:
            rememberSavedList();
            return;
        case ER1STFILENOTFOUND:
            text = "The equipment record data file could not be written.\nEquipment records were not saved";
            caption = "ER1STFILENOTFOUND";
            break;
        case ER2NDFILENOTFOUND:
            text = "The equipment record information file could not be written.\nEquipment records were not saved";
            caption = "ER2NDFILENOTFOUND";
            break;
        default:
            break;
        }
    } catch (const TERException &error) {
        caption = error.code == EREXCEPTION ? "General EREXCEPTION" : "Unknown Exception";
    }
    damagedFiles_.saveFailed();
    kv::messageBox(text, caption, ErrorBox);
    updateUnsavedFlag();
}

void TAssetbookFrame::loadTestProcTitles()
{
    testProcTitles.clear();
    TautosequenceFile file;
    if (file.read(kv::programPath("Data\\testProc.asq")) != 0) {
        kv::messageBox("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                       "Test Procedure Error", kv::MB_ICONERROR | kv::MB_TASKMODAL);
        return;
    }
    std::vector<TTestProc> procedures;
    parseTestProcFile(file, procedures);
    for (std::size_t i = 0; i < procedures.size(); ++i)
        testProcTitles[static_cast<int>(i + 1)] =
            std::string(procedures[i].title, strnlen(procedures[i].title, TTestProc::TitleLength));
}
