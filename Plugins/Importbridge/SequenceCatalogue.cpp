#include "Plugins/Importbridge/SequenceCatalogue.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/AutosequenceSets.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Guardplan/SafetyAutoFile.h"
#include "Plugins/Importbridge/ImportOptions.h"

#include <array>

namespace {

// Blanks and control characters off both ends.
std::string trimmed(const std::string &text)
{
    const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    std::size_t first = 0, last = text.size();
    while (first < last && !keep(text[first]))
        ++first;
    while (last > first && !keep(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string sequenceTitle(const Tautosequence &sequence)
{
    return trimmed(sequence.title1Text()) + " - " + trimmed(sequence.title2Text());
}

void corruptBox(const std::string &text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

} // namespace

const std::vector<std::string> *SequenceCatalogue::titles(long long seqType) const
{
    if (seqType == SafetySequence)
        return &safetyTitles;
    if (seqType == InspectionSequence)
        return &inspectionTitles;
    if (seqType >= FirstUserTesterSequence && seqType <= LastUserTesterSequence &&
        static_cast<std::size_t>(seqType - FirstUserTesterSequence) < testerTitles.size())
        return &testerTitles[static_cast<std::size_t>(seqType - FirstUserTesterSequence)];
    return nullptr;
}

std::string SequenceCatalogue::sequenceTitle(long long seqType, long long seqNum) const
{
    const std::vector<std::string> *list = titles(seqType);
    if (!list || seqNum < 0 || static_cast<unsigned long long>(seqNum) >= list->size())
        return "Unknown Sequence Title";
    return (*list)[static_cast<std::size_t>(seqNum)];
}

std::string SequenceCatalogue::sequenceTypeName(long long seqType) const
{
    if (seqType == SafetySequence)
        return "Safety Autosequence";
    if (seqType == InspectionSequence)
        return "General Inspection";
    if (seqType >= FirstUserTesterSequence && seqType <= LastUserTesterSequence &&
        static_cast<std::size_t>(seqType - FirstUserTesterSequence) < testerNames.size())
        return testerNames[static_cast<std::size_t>(seqType - FirstUserTesterSequence)];
    return "Unknown Sequence Type";
}

int loadSequenceCatalogue(SequenceCatalogue &catalogue)
{
    catalogue.inspectionTitles.clear();
    TautosequenceFile inspectionFile;
    if (inspectionFile.read(inspectionFilePath()) != 0) {
        corruptBox("Warning!! Corrupt Inspection Procedure Data\nPlease restore the data from the KV480.",
                   "Inspection Procedure Error");
        return -1;
    }
    INSP_AUTO inspection;
    parseInspectionFile(inspectionFile, inspection);
    for (const Tautosequence &sequence : inspection)
        catalogue.inspectionTitles.push_back(sequenceTitle(sequence));

    catalogue.testerTitles.clear();
    std::vector<TautosequenceFile> testerFiles(UserTesterCount);
    for (std::size_t t = 0; t < UserTesterCount; ++t) {
        if (testerFiles[t].read(userTesterFilePath(static_cast<int>(t) + 1)) != 0) {
            corruptBox("Warning!! Corrupt User Tester " + std::to_string(t + 1) +
                           " Data\nPlease restore the data from the KV480.",
                       "User Tester Error");
            return -1;
        }
    }
    USER_AUTO testers;
    parseUserTesterFiles(testerFiles, testers);
    catalogue.testerTitles.assign(UserTesterCount, {});
    catalogue.testerNames.clear();
    for (std::size_t t = 0; t < testers.size() && t < UserTesterCount; ++t) {
        catalogue.testerNames.push_back(testers[t].name);
        for (const Tautosequence &sequence : testers[t].sequences)
            catalogue.testerTitles[t].push_back(sequenceTitle(sequence));
    }

    catalogue.safetyTitles.clear();
    std::vector<_SAFETY_AUTO> records(SafetyAutoCount);
    std::uint32_t version = 0;
    if (readSafetyAutoFile(kv::programPath("DATA\\safetyas.dat").c_str(), records.data(), SafetyAutoCount,
                           &version) != 0) {
        kv::messageBox("Warning!! Corrupt Safety Autosequence data.\nPlease restore the data from the KV480.",
                       "Error", kv::MB_OK | kv::MB_ICONERROR);
        return -1;
    }
    for (const _SAFETY_AUTO &record : records) {
        std::array<char, 64> title{};
        getSafetyAutoTitle(&record, title.data(), static_cast<unsigned>(title.size()));
        catalogue.safetyTitles.emplace_back(title.data());
    }
    return 0;
}
