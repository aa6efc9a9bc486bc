/*
 * Checks a downloaded table against the op codes of the definition files. readOpCodeDefinition
 * reads each file's first two lines through readDefinitionLine. validateInstructionOpCodes uses
 * the op codes it collects to find unknown entries. It uses their sort numbers to pick the op code
 * those entries take instead.
 */
#include "INSTR/OpCodeValidation.h"

#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "TInstrPanel/DefinitionFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr char MarkerText[] = "**!!**UNRECOGNIZED OP CODE**!!**          ";
// The marker takes the first 40 characters of the text; a NUL follows them.
constexpr std::size_t MarkerLength = 40;

constexpr char UnrecognizedWarning[] =
    "ATTENTION!!\nDO NOT UPLOAD ANY DATA TO THE ANALYZER!!\n\nOne or more instructions contain unrecognized op "
    "codes.\nThe most likely reason for this is that the data is being\ndownloaded to a PC with an incomplete "
    "software configuration.\nPlease verify that the latest version of all purchased\nplugins have been "
    "installed (your product's distributor publishes the latest plugin versions on its download page)"
    ".\n\nA less likely possiblity is that the master instruction table\nwithin the analyzer has become "
    "corrupted.  If you have ensured\nthat the latest versions of the purchased plugins have been\ninstalled "
    "on your PC, then please contact your nearest\nsales or service representitive";

constexpr std::size_t LongestLine = 1023;

} // namespace

bool readDefinitionLine(std::FILE *file, std::string &line)
{
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return false;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        // One character beyond the limit is allowed so that a 1023-character line followed by CR
        // LF is still read. A longer run stops early without reading to the line's end.
        if (line.size() > LongestLine + 1)
            return false;
    }
    // After a trailing CR is removed, the final size check decides. A line of 1024 characters
    // other than CR fails; 1023 characters followed by CR pass.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() <= LongestLine;
}

char readOpCodeDefinition(const std::string &path, int &sortNumber)
{
    kv::DataFileReader file(path, LargestDefinitionFile);
    if (!file.ok())
        return 0;
    std::string line1;
    std::string line2;
    const bool read = readDefinitionLine(file.stream(), line1) && readDefinitionLine(file.stream(), line2);
    // Line 1 must hold the op code and at least one more character.
    if (!read || line1.size() < 2)
        return 0;
    sortNumber = DefaultSortNumber;
    if (line2.size() >= 3 && line2[1] == ' ') {
        char flag = 0;
        char blank = 0;
        int number = DefaultSortNumber;
        // %c takes the flag and the blank without skipping white space, and %d then skips any. "Y
        // 5" gives 5; "Y x" fails the %d, so the sort number stays 1024.
        if (std::sscanf(line2.c_str(), "%c%c%d", &flag, &blank, &number) == 3)
            sortNumber = number;
    }
    return line1[0];
}

void validateInstructionOpCodes(std::vector<TInstr> &table)
{
    try {
        const std::vector<std::string> files = listInstructionDefinitionFiles();
        if (files.empty()) {
            kv::messageBox(NoDefinitionFilesText, "ERROR!", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            return;
        }
        // Neither vector is empty past this loop: the file list is not empty, and any file that
        // yields 0 returns before anything is added.
        std::vector<char> known;
        std::vector<std::pair<char, int>> priorities;
        for (const std::string &path : files) {
            int sortNumber = DefaultSortNumber;
            const char opCode = readOpCodeDefinition(path, sortNumber);
            if (opCode == 0) {
                kv::messageBox(corruptDefinitionFileText(path), "ERROR", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
                return;
            }
            known.push_back(opCode);
            priorities.emplace_back(opCode, sortNumber);
        }
        // The definition with the lowest sort number stands in; among equals the first one read.
        const char replacement = std::min_element(priorities.begin(), priorities.end(), [](const auto &a, const auto &b) {
                                     return a.second < b.second;
                                 })->first;

        bool rewritten = false;
        for (TInstr &entry : table) {
            // Entries with op code 0 are left untouched, as are entries whose op code was read
            // from some file. Duplicates in known do no harm.
            if (entry.opCode == 0 || std::find(known.begin(), known.end(), entry.opCode) != known.end())
                continue;
            entry.opCode = replacement;
            // Exactly 40 marker bytes are copied and a NUL is written at index 40, so entry.text
            // must hold at least 41 characters.
            std::memcpy(entry.text, MarkerText, MarkerLength);
            entry.text[MarkerLength] = 0;
            entry.category = ' ';
            rewritten = true;
        }
        if (rewritten)
            kv::messageBox(UnrecognizedWarning, "UNRECOGNIZED OP CODE", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
    } catch (...) {
        // Whatever is thrown while listing or reading the files ends the check here with this box.
        // Entries rewritten before the throw stay rewritten.
        kv::messageBox("Error Validating Op Codes", "Error", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
    }
}

