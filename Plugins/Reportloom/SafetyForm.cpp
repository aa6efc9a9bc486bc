/*
 * Builds the text of a test record's safety section. It copies blocks of a safety form template
 * into a fixed 23-line work area, writes values, limits, verdicts and condition texts at fixed
 * columns, and zeroes the lines that do not apply. appendSafetySections runs a filler for sections
 * 0 to 18 and keeps each line whose first byte is not 0. generate_safety_form is the filler for
 * the report's own form: it erases the whole work area, then sends section 0 to the settings block
 * and sections 1 to 18 through fill_safety_section. Block starts come from a SafetyFormLayout, and
 * every write goes through put, which clips to the line so the terminating NUL survives.
 */
#include "Plugins/Reportloom/SafetyForm.h"

#include "Plugins/Reportloom/TextTables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// These values are compared with the record's standard field; the battery variants 4 to 7 are
// contiguous, so isBattery is a range test.
enum Standard : unsigned {
    IEC60601 = 0, AAMI_ES1 = 1, VDE0751 = 2, IEC62353 = 3, IEC601_BAT = 4, AAMI_BAT = 5, VDE_BAT = 6, IEC353_BAT = 7,
    IEC61010 = 8
};

bool isBattery(unsigned standard)
{
    // Example: VDE_BAT (6) lies in 4..7 and counts as battery; IEC61010 (8) does not.
    return standard >= IEC601_BAT && standard <= IEC353_BAT;
}

// Standards whose patient and auxiliary leakage follow the IEC60601 layout.
bool hasIecPatientLayout(unsigned standard)
{
    return standard == IEC60601 || standard == AAMI_ES1 || standard == IEC601_BAT || standard == AAMI_BAT;
}

// Writes text at a column, clipped to the line's 53 characters; never its NUL.
void put(SafetyWorkArea &work, unsigned line, unsigned col, const std::string &text)
{
    // A line or column out of range is ignored rather than written.
    if (line >= SAFETY_WORK_LINES || col >= SAFETY_FORM_WIDTH)
        return;
    // Example: "PASS" at column 51 keeps 2 characters, since only 53 - 51 columns remain.
    const std::size_t count = std::min<std::size_t>(text.size(), SAFETY_FORM_WIDTH - col);
    std::memcpy(work[line].data() + col, text.data(), count);
}

// Copies template lines from..to inclusive onto consecutive work lines from toLine on. Template
// lines at or past formLines, and work lines past the 23rd, are skipped. Each copy takes all 54
// bytes, so the copied line carries its NUL too.
void copyTemplate(SafetyWorkArea &work, unsigned toLine, SafetyFormTemplate form, int formLines, int from, int to)
{
    for (int t = from; t <= to && t < formLines; ++t) {
        const unsigned line = toLine + static_cast<unsigned>(t - from);
        if (line < SAFETY_WORK_LINES)
            std::memcpy(work[line].data(), form[t], 54);
    }
}

// Lines first..first+count-1 of a form's block, copied to the work area from toLine on.
void copyBlock(SafetyWorkArea &work, unsigned toLine, const SafetyFormLayout &layout, int first, int count)
{
    copyTemplate(work, toLine, layout.form, layout.formLines, first, first + count - 1);
}

// A zero first byte is what marks a line as absent when appendSafetySections collects the text.
void eraseLine(SafetyWorkArea &work, unsigned line)
{
    if (line < SAFETY_WORK_LINES)
        work[line].fill(0);
}

std::string verdict(bool failed)
{
    // Index 1 of the verdict names is the failed text and index 0 the passed one.
    return TESTREC_VERDICT_NAMES[failed ? 1 : 0];
}

std::string word(unsigned value)
{
    char text[8];
    word_to_str(value, text);
    return text;
}

std::string twoDigits(unsigned value)
{
    char text[4];
    byte_to_2digits(value, text);
    return text;
}

// Seven characters of a name field, each byte outside ' '..'Z' shown as a blank.
std::string shownName(const char *field)
{
    // Starts as seven blanks, so a NUL or lower-case byte shows as a blank instead of cutting the
    // name short.
    std::string name(7, ' ');
    for (int i = 0; i < 7; ++i)
        if (field[i] >= ' ' && field[i] <= 'Z')
            name[i] = field[i];
    return name;
}

// The words of a leakage record, copied out of the packed record.
template <typename Record>
std::array<std::uint16_t, sizeof(Record) / 2> wordsOf(const Record &record)
{
    std::array<std::uint16_t, sizeof(Record) / 2> words;
    // Copied with memcpy, so the words are read without forming a pointer into the packed record;
    // sizeof / 2 drops any odd trailing byte.
    std::memcpy(words.data(), &record, sizeof record);
    return words;
}

std::string deviceId17(const TEST_REC &record)
{
    // Keeps the first 17 characters, or the whole text when it is shorter.
    return recordText(record.deviceId).substr(0, 17);
}

// A measured value with its optional limit and verdict: the insulation lines of section 0.
void insulation(SafetyWorkArea &work, unsigned line, std::uint16_t value, std::uint16_t limit)
{
    // An unmeasured value leaves the line as the template has it.
    if (value == NOT_MEASURED)
        return;
    put(work, line, 18, decimalText(value, 0));
    // A zero limit writes the value alone; otherwise the line fails when the value is below the
    // limit.
    if (limit != 0) {
        put(work, line, 25, decimalText(limit, 0));
        put(work, line, 42, verdict(value < limit));
    }
}

int settingsSection(const TEST_REC &r, SafetyWorkArea &work, SafetyFormTemplate form, int formLines)
{
    copyTemplate(work, 0, form, formLines, 0, 13);
    put(work, 1, 10, tableText(TESTREC_STANDARD_NAMES, r.standard, 10));
    put(work, 1, 41, tableText(TESTREC_LIMITS_NAMES, r.limits, 12));
    if (r.safetyAutoseq != 0)
        put(work, 2, 10, twoDigits(r.safetyAutoseq) + " ");
    // IEC61010 has no equipment class and shows "--".
    put(work, 2, 41, r.standard == IEC61010 ? std::string("--") : tableText(TESTREC_CLASS_NAMES, r.eqClass, 2));
    const bool battery = isBattery(r.standard);
    unsigned apLine = 13;
    if (!battery) {
        if (r.groundFault != 0)
            put(work, 4, 19, verdict(true));
    } else {
        copyTemplate(work, 4, form, formLines, 14, 15);
        apLine = 5;
    }
    insulation(work, apLine, r.insulationAp, r.insulationApLimit);
    if (battery) {
        erase_form_lines(work, 6);
        return 1;
    }
    // All three voltages are written or skipped together, depending on whether L1-L2 was measured.
    if (r.voltL1L2 != NOT_MEASURED) {
        put(work, 7, 18, decimalText(r.voltL1L2, 0));
        put(work, 7, 26, decimalText(r.voltL1Gnd, 0));
        put(work, 7, 34, decimalText(r.voltL2Gnd, 0));
    }
    if (r.loadCurrent != NOT_MEASURED)
        put(work, 9, 18, decimalText(r.loadCurrent, 1));
    insulation(work, 12, r.insulationMains, r.insulationMainsLimit);
    if (r.standard == IEC61010)
        erase_form_lines(work, 13);
    return 1;
}

int protectiveEarthSection(const TEST_REC &r, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    // A record with no protective earth tests does not show the section.
    if (r.peCount == 0)
        return 0;
    copyBlock(work, 0, layout, layout.protectiveEarth, 16);
    const bool multiple = r.peFlags & 0x01, lineCord = r.peFlags & 0x02, pointToPoint = r.peFlags & 0x04;
    put(work, 1, 8, decimalText(r.peLimit, 2));
    if (r.peCurrent == 25)
        put(work, 3, 9, TESTREC_PE_CURRENT_25A);
    if (pointToPoint) {
        put(work, 2, 8, decimalText(r.peOffset, 2));
        put(work, 3, 49, TESTREC_YES);
    }
    if (multiple)
        put(work, 1, 49, TESTREC_YES);
    if (lineCord)
        put(work, 2, 49, TESTREC_YES);
    put(work, 4, 49, twoDigits(r.peCount));
    // The form has room for ten tests; a larger count is shown but no more are listed.
    const unsigned listed = std::min<unsigned>(r.peCount, 10);
    for (unsigned i = 0; i < listed; ++i) {
        if (r.pe[i] == NOT_MEASURED)
            continue;
        // Example: with the line-cord and point-to-point bits both set, test 0 takes name 0 and
        // tests 1 onward take name 1; without the line-cord bit every test takes name 1.
        const bool asPointToPoint = !lineCord || (i > 0 && pointToPoint);
        put(work, 6 + i, 0, TESTREC_PE_TEST_TYPE_NAMES[asPointToPoint ? 1 : 0]);
        put(work, 6 + i, 14, decimalText(r.pe[i], 2));
        // A test fails when its reading exceeds the limit.
        put(work, 6 + i, 27, verdict(r.peLimit < r.pe[i]));
    }
    erase_form_lines(work, 6 + listed);
    return 1;
}

// A record whose first word is NOT_MEASURED leaves its template row unfilled; otherwise the
// conditions from flags are written first, then the values from the record's words.
template <typename Record>
void writeLeakage(const TEST_REC &r, SafetyWorkArea &work, unsigned kind, const Record &record, unsigned flags,
                  unsigned line)
{
    const auto words = wordsOf(record);
    if (words[0] == NOT_MEASURED)
        return;
    fill_in_lkg_conditions(r, kind, flags, line, work);
    fill_in_lkg_values(kind, words.data(), line, work);
}

int leakageSection(const TEST_REC &r, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    // Section 2 is hidden when the record has no leakage data.
    if (r.leakagePresent == 0)
        return 0;
    if (r.standard == IEC60601 || r.standard == AAMI_ES1) {
        copyBlock(work, 0, layout, layout.earthTouch, 15);
        if (r.standard == AAMI_ES1) {
            copyBlock(work, 0, layout, layout.riskTitles, 1);
            copyBlock(work, 7, layout, layout.riskTitles + 1, 1);
        }
        const LEAKAGE_IEC60601 &leak = r.leakage.iec60601;
        for (unsigned i = 0; i < 4; ++i)
            writeLeakage(r, work, 0, leak.earth[i], leak.earth[i].flags & 0xFF, 2 + i);
        const unsigned slots[6] = {0, 1, 2, 4, 5, 6};
        for (unsigned i = 0; i < 6; ++i)
            writeLeakage(r, work, 1, leak.touch[slots[i]], leak.touch[slots[i]].flags & 0xFF, 9 + i);
        if (r.standard == AAMI_ES1) {
            eraseLine(work, 10);
            eraseLine(work, 13);
        }
        return 1;
    }
    if (r.standard == VDE0751 || r.standard == IEC62353) {
        const LEAKAGE_VDE0751 &leak = r.leakage.vde0751;
        if (r.directMethod) {
            copyBlock(work, 0, layout, layout.deviceDirect, 4);
            writeLeakage(r, work, 2, leak.device[0], 0, 2);
            writeLeakage(r, work, 2, leak.device[1], 0, 3);
        } else {
            copyBlock(work, 0, layout, layout.deviceAlternative, 3);
            writeLeakage(r, work, 2, leak.device[2], 0, 2);
        }
        return 1;
    }
    if (r.standard == IEC61010) {
        fill_in_iec610_leakages(r, false, work, layout);
        return 1;
    }
    // The battery standards have no section 2.
    return 0;
}

// Only a line still present is blanked, so an erased line stays all zeros.
void blankColumns(SafetyWorkArea &work, unsigned line, unsigned from, unsigned to)
{
    if (line < SAFETY_WORK_LINES && work[line][0] != 0)
        for (unsigned col = from; col <= to && col < SAFETY_FORM_WIDTH; ++col)
            work[line][col] = ' ';
}

int patientSection(const TEST_REC &r, unsigned g, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    const APPLIED_PART_GROUP &group = r.groups[g];
    if (r.appliedPartPresent == 0 || group.inUse == 0)
        return 0;
    const bool typeB = group.type == 0;
    const PATIENT_LEAKAGE *rms = nullptr, *dc = nullptr;
    unsigned records = 0, rmsLine = 0, dcLine = 0;
    if (r.standard == IEC60601 || r.standard == AAMI_ES1) {
        copyBlock(work, 0, layout, layout.patientIec, 23);
        rms = r.leakage.iec60601.patientRms[g];
        dc = r.leakage.iec60601.patientDc[g];
        records = 8, rmsLine = 4, dcLine = 15;
    } else if (r.standard == IEC601_BAT || r.standard == AAMI_BAT) {
        copyBlock(work, 0, layout, layout.patientBattery, 11);
        rms = r.leakage.iec60601.patientRms[g];
        dc = r.leakage.iec60601.patientDc[g];
        records = 2, rmsLine = 4, dcLine = 9;
    } else if (r.directMethod) {
        copyBlock(work, 0, layout, layout.patientDirect, 15);
        rms = r.leakage.vde0751.patientRms[g];
        dc = r.leakage.vde0751.patientDc[g];
        records = 4, rmsLine = 4, dcLine = 11;
    } else {
        copyBlock(work, 0, layout, layout.patientAlternative, 9);
        rms = r.leakage.vde0751.patientRms[g] + 4;
        dc = r.leakage.vde0751.patientDc[g] + 4;
        records = 1, rmsLine = 4, dcLine = 8;
    }

    if (layout.deviceIdInTitles)
        put(work, 0, 23, deviceId17(r));
    // The group number as one digit: g 0 gives "1" and g 4 gives "5".
    put(work, 1, 7, std::string(1, static_cast<char>('1' + g)));
    put(work, 1, 9, shownName(group.name));
    put(work, 1, 27, twoDigits(group.partCount));
    put(work, 1, 39, tableText(TESTREC_AP_TYPE_NAMES, group.type, 14));

    const bool iecLayout = hasIecPatientLayout(r.standard);
    for (const auto &[block, firstLine] : {std::pair{rms, rmsLine}, std::pair{dc, dcLine}}) {
        for (unsigned k = 0; k < records; ++k) {
            const PATIENT_LEAKAGE &record = block[k];
            if (record.value == NOT_MEASURED)
                continue;
            if (iecLayout) {
                // The part number comes from the info word's low four bits, and the conditions
                // from its high byte.
                fill_in_part_no(work, firstLine + k, record.info & 0x0F);
                fill_in_lkg_conditions(r, 3, record.info >> 8, firstLine + k, work);
            }
            fill_in_lkg_values(3, wordsOf(record).data(), firstLine + k, work);
        }
    }

    // The lines that do not apply, erased after the values so that nothing is written into them.
    if (r.standard == IEC60601 || r.standard == AAMI_ES1) {
        if (typeB)
            for (unsigned line : {5u, 9u, 16u, 20u})
                eraseLine(work, line);
        if (r.standard == AAMI_ES1)
            for (unsigned line : {6u, 10u, 17u, 21u})
                eraseLine(work, line);
    } else if (r.standard == IEC601_BAT || r.standard == AAMI_BAT) {
        if (typeB) {
            eraseLine(work, 5);
            eraseLine(work, 10);
        }
    } else if (r.directMethod) {
        if (r.standard != VDE0751)
            for (unsigned line : {4u, 6u, 11u, 13u})
                eraseLine(work, line);
        else if (typeB)
            for (unsigned line : {5u, 7u, 12u, 14u})
                eraseLine(work, line);
    }
    if (r.standard == IEC62353 || r.standard == IEC353_BAT) {
        static constexpr unsigned direct[] = {10, 12, 14};
        static constexpr unsigned alternative[] = {7, 8};
        if (r.directMethod)
            for (unsigned line : direct)
                blankColumns(work, line, 37, 52);
        else
            for (unsigned line : alternative)
                blankColumns(work, line, 37, 52);
    }
    return 1;
}

int auxiliarySection(const TEST_REC &r, unsigned j, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    if (r.auxPresent == 0)
        return 0;
    // An auxiliary part is shown only when a group in use holds it, and that group supplies the
    // applied-part type.
    const unsigned g = find_part_assignment(r, j);
    if (g == NO_PART_ASSIGNMENT || r.groups[g].inUse == 0)
        return 0;
    unsigned records = 0, rmsLine = 0, dcLine = 0;
    if (r.standard == IEC60601 || r.standard == AAMI_ES1) {
        copyBlock(work, 0, layout, layout.auxiliaryIec, 19);
        records = 6, rmsLine = 4, dcLine = 13;
    } else {
        copyBlock(work, 0, layout, layout.auxiliaryOther, 11);
        records = 2, rmsLine = 4, dcLine = 9;
    }
    if (layout.deviceIdInTitles)
        put(work, 0, 23, deviceId17(r));
    // The part is shown one-based: j 3 prints "04".
    put(work, 1, 6, twoDigits(j + 1) + " ");
    put(work, 1, 9, shownName(r.partNames[j]));
    put(work, 1, 39, tableText(TESTREC_AP_TYPE_NAMES, r.groups[g].type, 14));
    const LEAKAGE_IEC60601 &leak = r.leakage.iec60601;
    for (const auto &[block, firstLine] : {std::pair{leak.auxRms[j], rmsLine}, std::pair{leak.auxDc[j], dcLine}}) {
        for (unsigned k = 0; k < records; ++k) {
            if (block[k].value == NOT_MEASURED)
                continue;
            // Kind 4 takes the limit word as its flags, and bit 15 there selects the switch text.
            fill_in_lkg_conditions(r, 4, block[k].limit, firstLine + k, work);
            fill_in_lkg_values(4, wordsOf(block[k]).data(), firstLine + k, work);
        }
    }
    if (r.standard == AAMI_ES1)
        for (unsigned line : {5u, 8u, 14u, 17u})
            put(work, line, 6, "MIO");
    if (r.standard == IEC601_BAT) {
        eraseLine(work, 5);
        eraseLine(work, 10);
    }
    return 1;
}

} // namespace

const SafetyFormLayout REPORT_SAFETY_LAYOUT = {
    TESTREC_SAFETY_FORM, SAFETY_FORM_LINES,
    16,  // protective earth
    32,  // earth leakage and touch current
    47,  // risk current titles
    49,  // device leakage, direct method
    53,  // device leakage, alternative method
    56,  // enclosure leakage
    73,  // point-to-point titles
    75,  // patient leakage, IEC layout
    98,  // patient leakage, battery standards
    109, // patient leakage, direct method
    124, // patient leakage, alternative method
    133, // auxiliary leakage, IEC layout
    152, // auxiliary leakage, other standards
    true,
};

void erase_form_lines(SafetyWorkArea &work, unsigned from)
{
    for (unsigned line = from; line < SAFETY_WORK_LINES; ++line)
        eraseLine(work, line);
}

void put_form_text(SafetyWorkArea &work, unsigned line, unsigned col, const std::string &text)
{
    put(work, line, col, text);
}

void copy_form_lines(SafetyWorkArea &work, unsigned toLine, SafetyFormTemplate form, int formLines, int first,
                     int count)
{
    copyTemplate(work, toLine, form, formLines, first, first + count - 1);
}

void fill_in_part_no(SafetyWorkArea &work, unsigned line, unsigned partNo)
{
    // Part number 0 writes nothing.
    if (partNo == 0)
        return;
    put(work, line, 1, twoDigits(partNo) + " ");
}

void fill_in_lkg_conditions(const TEST_REC &r, unsigned kind, unsigned flags, unsigned line, SafetyWorkArea &work)
{
    const bool appliedParts = r.appliedPartPresent != 0;
    // For kinds 0, 1 and 3, bit 0x40 selects the switch text and bit 0x04 the applied-part state;
    // kind 4 reads bit 15 instead.
    const std::string switchState = TESTREC_SWITCH_NAMES[(flags & 0x40) ? 1 : 0];
    const std::string apState = TESTREC_AP_STATE_NAMES[(flags & 0x04) ? 1 : 0];
    switch (kind) {
    case 0:
        put(work, line, 15, switchState);
        // The applied-part state is written only when the record has applied parts.
        if (appliedParts)
            put(work, line, 19, apState);
        break;
    case 1:
        put(work, line, 11, switchState);
        if (appliedParts)
            put(work, line, 15, apState);
        if (flags & 0x02)
            put(work, line, 19, TESTREC_THIRD_CONDITION_NAMES[1]);
        break;
    case 2:
        if (appliedParts && r.directMethod)
            put(work, line, 17, TESTREC_AP_STATE_NAMES[1]);
        break;
    case 3:
        put(work, line, 18, switchState);
        if (flags & 0x02) {
            // Example: flags 0x02 (bit 0x04 clear) give index 1; flags 0x06 give 2 when the
            // selector is 1, and 0 for any other selector.
            const unsigned third = !(flags & 0x04) ? 1 : r.thirdConditionSelector == 1 ? 2 : 0;
            put(work, line, 25, TESTREC_THIRD_CONDITION_NAMES[third]);
            // The AAMI standards also put the SF marker at column 9.
            if (r.standard == AAMI_ES1 || r.standard == AAMI_BAT)
                put(work, line, 9, TESTREC_SF);
        }
        if (flags & 0x01)
            put(work, line, 22, TESTREC_ME);
        break;
    case 4:
        put(work, line, 14, TESTREC_SWITCH_NAMES[(flags & 0x8000) ? 1 : 0]);
        break;
    default:
        break;
    }
}

void fill_in_lkg_values(unsigned kind, const std::uint16_t *words, unsigned line, SafetyWorkArea &work)
{
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        // The line fails when either rms or dc exceeds the limit: rms 120, dc 30 and limit 100
        // give a failed verdict.
        const unsigned rms = words[0], dc = words[1], limit = words[2];
        put(work, line, 25, word(rms));
        put(work, line, 32, word(dc));
        put(work, line, 39, word(limit));
        put(work, line, 45, verdict(limit < rms || limit < dc));
        break;
    }
    case 3:
        put(work, line, 31, word(words[0]));
        put(work, line, 38, word(words[1]));
        put(work, line, 45, verdict(words[1] < words[0]));
        break;
    case 4:
    case 5: {
        // Kind 4 masks off bit 15, the switch flag, so a limit word of 0x8064 shows as 100; kind 5
        // uses the whole word.
        const unsigned limit = kind == 4 ? (words[1] & 0x7FFF) : words[1];
        put(work, line, 21, word(words[0]));
        put(work, line, 29, word(limit));
        put(work, line, 36, verdict(limit < words[0]));
        break;
    }
    default:
        break;
    }
}

void fill_in_iec610_leakages(const TEST_REC &record, bool pointToPoint, SafetyWorkArea &work, SafetyFormTemplate form,
                             int formLines)
{
    // The report layout with another template swapped in; the block starts stay those of the
    // report's form.
    SafetyFormLayout layout = REPORT_SAFETY_LAYOUT;
    layout.form = form;
    layout.formLines = formLines;
    fill_in_iec610_leakages(record, pointToPoint, work, layout);
}

void fill_in_iec610_leakages(const TEST_REC &r, bool pointToPoint, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    copyBlock(work, 0, layout, layout.enclosure, 17);
    if (pointToPoint) {
        copyBlock(work, 0, layout, layout.pointToPointTitles, 1);
        copyBlock(work, 9, layout, layout.pointToPointTitles + 1, 1);
    }
    const ENCLOSURE_LEAKAGE *records = pointToPoint ? r.leakage.iec61010.pointToPoint : r.leakage.iec61010.enclosure;
    for (unsigned j = 0; j < 6; ++j) {
        const auto words = wordsOf(records[j]);
        fill_in_lkg_values(5, words.data(), 2 + j, work);
        fill_in_lkg_values(5, words.data() + 2, 11 + j, work);
    }
}

unsigned find_part_assignment(const TEST_REC &r, unsigned part)
{
    // Groups are tried in order 0 to 4, so the first matching range wins when ranges overlap; a
    // group whose partCount is 0 never matches.
    for (unsigned g = 0; g < 5; ++g)
        if (r.groups[g].partCount != 0 && r.groups[g].firstPart <= part && part <= r.groups[g].lastPart)
            return g;
    return NO_PART_ASSIGNMENT;
}

int generate_safety_form(const TEST_REC &record, unsigned section, SafetyWorkArea &work, SafetyFormTemplate form,
                         int formLines)
{
    // All 23 lines are erased, so nothing from the previous section carries over.
    erase_form_lines(work, 0);
    if (section == 0)
        return settingsSection(record, work, form, formLines);
    // Sections 1 to 18 use the report's block starts with the caller's template.
    SafetyFormLayout layout = REPORT_SAFETY_LAYOUT;
    layout.form = form;
    layout.formLines = formLines;
    return fill_safety_section(record, section, work, layout);
}

int fill_safety_section(const TEST_REC &record, unsigned section, SafetyWorkArea &work, const SafetyFormLayout &layout)
{
    if (section == 1)
        return protectiveEarthSection(record, work, layout);
    if (section == 2)
        return leakageSection(record, work, layout);
    if (section == 3) {
        // Section 3 is hidden unless the record has point-to-point data.
        if (record.pointToPointPresent == 0)
            return 0;
        fill_in_iec610_leakages(record, true, work, layout);
        return 1;
    }
    // Example: section 6 is patient group 2, and section 12 is auxiliary part index 3.
    if (section >= 4 && section <= 8)
        return patientSection(record, section - 4, work, layout);
    if (section >= 9 && section <= 18)
        return auxiliarySection(record, section - 9, work, layout);
    return 0;
}

void generateSafety(const TEST_REC &record, ReportLines &lines)
{
    appendSafetySections(
        record,
        [](const TEST_REC &r, unsigned section, SafetyWorkArea &work) {
            return generate_safety_form(r, section, work, TESTREC_SAFETY_FORM, SAFETY_FORM_LINES);
        },
        lines);
}

void appendSafetySections(const TEST_REC &record, SafetySectionFiller fill, ReportLines &lines)
{
    // The work area is zeroed once here; clearing it for each section is the filler's job, which
    // generate_safety_form does.
    SafetyWorkArea work{};
    for (unsigned section = 0; section <= 18; ++section) {
        // A section returning anything but 1 adds nothing, not even the empty line.
        if (fill(record, section, work) != 1)
            continue;
        for (const SafetyWorkLine &line : work)
            if (line[0] != 0)
                lines.emplace_back(line.data(), strnlen(line.data(), SAFETY_FORM_WIDTH));
        lines.emplace_back();
    }
}
