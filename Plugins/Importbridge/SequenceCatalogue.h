#pragma once
// The titles of the analyzer's own sequences that a medTester autosequence can be converted to,
// read fresh from the other plug-ins' data files each time the options open: the general inspection
// procedures ("Data\inspection.asq"), the five user testers' names and sequences
// ("Data\usertester1.asq" to "Data\usertester5.asq") and the 24 safety autosequences, always from
// "DATA\safetyas.dat". A conversion entry's seqNum is the position of a title in its list.

#include <string>
#include <vector>

struct SequenceCatalogue {
    std::vector<std::string> inspectionTitles;
    std::vector<std::string> testerNames;               // 5 once loaded
    std::vector<std::vector<std::string>> testerTitles; // list i for user tester i + 1
    std::vector<std::string> safetyTitles;              // 24 once loaded

    // The list of a sequence type (0 safety, 1 inspection, 2 to 6 user tester); null for any other.
    const std::vector<std::string> *titles(long long seqType) const;
    // The title of an entry's target, "Unknown Sequence Title" for an unknown type or a number
    // outside its list.
    std::string sequenceTitle(long long seqType, long long seqNum) const;
    // "Safety Autosequence", "General Inspection", the tester's name, or "Unknown Sequence Type".
    std::string sequenceTypeName(long long seqType) const;
};

// Reads the files in this order, inspection, testers 1 to 5, safety; the first that cannot be read
// (missing, empty, short, of the wrong length or version) gets its "Corrupt" box and ends the loading
// with -1, the later files unread. 0 when all four lists were built.
int loadSequenceCatalogue(SequenceCatalogue &catalogue);
