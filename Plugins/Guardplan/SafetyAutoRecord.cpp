/*
 * Defines the standard name tables and builds a record's one-line title and the default record.
 * Titles are read bounded by their fields, and the default blank-pads every title and name in the
 * fixed widths the header gives.
 */
#include "Plugins/Guardplan/SafetyAutoRecord.h"

#include "Platform/AnsiText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

const char *const SafetyStandardSelectorTexts[SafetyStandardCount] = {
    "IEC60601", "AAMI ES1", "VDE0751", "IEC62353", "IEC601-Battery",
    "AAMI-Battery", "VDE-Battery", "IEC353-Battery", "IEC61010",
};

const char *const SafetyStandardPrintedNames[SafetyStandardCount] = {
    "IEC60601", "AAMI ES1", "VDE 0751", "TR62353", "IEC601-Battery",
    "AAMI-Battery", "VDE Battery", "TR353 Battery", "IEC61010",
};

const char *const SafetyStandardLimitNames[SafetyStandardCount] = {
    "IEC60601 Limits", "AAMI ES1 Limits", "VDE 0751 Limits", "TR62353 Limits", "IEC 60601 Limits",
    "AAMI ES1", "VDE 0751 Limits", "TR62353 Limits", "IEC61010 Limits",
};

namespace {

// A title line as the selector shows it: at most 20 characters, up to what the analyzer never
// wrote, trailing blanks removed.
void trimmedTitleLine(const char (&line)[SafetyTitleSize], char (&out)[SafetyTitleSize + 1])
{
    std::memset(out, 0, sizeof out);
    const std::string written = kv::writtenFieldText(line, SafetyTitleSize - 1);
    std::memcpy(out, written.data(), written.size());
    // Trailing blanks are turned into NULs working back from the end, so a line of only blanks
    // ends up empty.
    for (int i = static_cast<int>(written.size()) - 1; i >= 0 && out[i] == ' '; --i)
        out[i] = 0;
}

void blankName(char (&name)[SafetyNameSize])
{
    std::memset(name, ' ', SafetyNameSize - 1);
    name[SafetyNameSize - 1] = 0;
}

} // namespace

int getSafetyAutoTitle(const _SAFETY_AUTO *record, char *text, unsigned length)
{
    if (!record || !text || length < 2)
        return 1;
    char line1[SafetyTitleSize + 1];
    char line2[SafetyTitleSize + 1];
    trimmedTitleLine(record->title1, line1);
    trimmedTitleLine(record->title2, line2);
    // The whole buffer is cleared first, so the output is NUL-padded to length; snprintf then
    // truncates it to length - 1 characters.
    std::memset(text, 0, length);
    std::snprintf(text, length, "%s - %s", line1, line2);
    return 0;
}

int setSafetyAutoDefault(_SAFETY_AUTO *record)
{
    if (!record)
        return 1;
    std::memset(record, 0, sizeof *record);
    std::memset(record->title1, ' ', SafetyTitleSize - 1);
    // The eight characters overwrite the start of the blank run, leaving 12 blanks before the NUL
    // at index 20 left by the earlier zeroing.
    std::memcpy(record->title1, "(unused)", 8);
    std::memset(record->title2, ' ', SafetyTitleSize - 1);
    // Only these three fields are set to 1; all others stay 0, which means IEC60601, standard
    // limits and Class I.
    record->lineVoltage = 1;
    record->loadCurrent = 1;
    record->protectiveEarth = 1;
    for (_SAFETY_AUTO_GROUP &group : record->groups)
        blankName(group.name);
    for (char(&name)[SafetyNameSize] : record->appliedPartNames)
        blankName(name);
    // The fill bytes are the only part of the record that is not zero or blank.
    std::memset(record->fill, 0xFF, sizeof record->fill);
    return 0;
}
