// The record layouts read from the fixture images, the text tables, and the list's rules over them.

#include "Plugins/Reportloom/RecordList.h"
#include "Plugins/Reportloom/TestRecords.h"
#include "Plugins/Reportloom/TextTables.h"
#include "tests/Reportloom/ReportloomFixture.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace reportloomtest;

// Each field of fixture record 0 is checked against its known value, which pins down the layout of
// TEST_REC.
TEST(Records, AGoldenRecordDecodedFieldByField)
{
    const std::vector<TEST_REC> records = fixtureRecords();
    ASSERT_EQ(records.size(), 3u);
    const TEST_REC &r = records[0];
    EXPECT_EQ(recordText(r.deviceId), "AB12");
    EXPECT_EQ(recordText(r.description), "Infusion pump");
    EXPECT_EQ(recordText(r.make), "Acme");
    EXPECT_EQ(recordText(r.model), "IP-200");
    EXPECT_EQ(recordText(r.serialNo), "SN0001");
    EXPECT_EQ(recordText(r.facility), "Main Hospital");
    EXPECT_EQ(recordText(r.location), "Ward 3");
    EXPECT_EQ(recordText(r.techCode), "T01");
    EXPECT_EQ(recordText(r.parentId), "P100");
    EXPECT_EQ(recordText(r.date), "Jan 05 2004");
    EXPECT_EQ(recordText(r.time), "14:30:00");
    // 754 seconds is 12 minutes 34 seconds, which secondsToTime prints as "00:12:34".
    EXPECT_EQ(r.techTime, 754);
    EXPECT_EQ(r.newEquipment, 0);
    EXPECT_EQ(r.verdict, 1);
    EXPECT_EQ(r.safetyPresent, 1);
    EXPECT_EQ(r.safetyAutoseq, 3);
    EXPECT_EQ(r.ecgPresent, 1);
    EXPECT_EQ(r.ecgAutoseq, 2);
    EXPECT_EQ(r.procPresent, 1);
    EXPECT_EQ(r.procType, 0);
    EXPECT_EQ(r.procNumber, 5);
    EXPECT_EQ(r.firstItem, 0);
    EXPECT_EQ(r.lastItem, 3);
    EXPECT_EQ(r.ecgSteps[1].code, 41);
    EXPECT_EQ(r.ecgSteps[1].result, 'F');
    EXPECT_EQ(r.ecgSteps[4].code, 0);
    EXPECT_EQ(recordText(r.ecgComment), "Leads checked");
    EXPECT_EQ(r.standard, 0);
    EXPECT_EQ(r.eqClass, 0);
    EXPECT_EQ(r.leakagePresent, 1);
    EXPECT_EQ(r.appliedPartPresent, 1);
    EXPECT_EQ(recordText(r.groups[1].name), "SPO2");
    EXPECT_EQ(r.groups[1].inUse, 1);
    EXPECT_EQ(r.groups[1].partCount, 1);
    EXPECT_EQ(r.groups[1].firstPart, 2);
    EXPECT_EQ(r.groups[1].lastPart, 2);
    EXPECT_EQ(r.groups[1].type, 1);
    EXPECT_EQ(recordText(r.partNames[2]), "FINGER");
    EXPECT_EQ(r.voltL1L2, 2301);
    EXPECT_EQ(r.voltL2Gnd, 12);
    EXPECT_EQ(r.loadCurrent, 153);
    EXPECT_EQ(r.insulationMains, 5000);
    // NOT_MEASURED marks a value the analyzer did not measure, and the safety form keeps its
    // dashes for it.
    EXPECT_EQ(r.insulationAp, NOT_MEASURED);
    EXPECT_EQ(r.pe[0], 123);
    EXPECT_EQ(r.pe[2], NOT_MEASURED);
    EXPECT_EQ(r.peLimit, 100);
    EXPECT_EQ(r.peCurrent, 25);
    EXPECT_EQ(r.peOffset, 5);
    EXPECT_EQ(r.peFlags, 1);
    EXPECT_EQ(r.peCount, 2);
    EXPECT_EQ(r.thirdConditionSelector, 1);
    const LEAKAGE_IEC60601 &leak = r.leakage.iec60601;
    EXPECT_EQ(leak.earth[2].rms, 118);
    EXPECT_EQ(leak.earth[2].flags, 0x44);
    EXPECT_EQ(leak.earth[3].rms, NOT_MEASURED);
    EXPECT_EQ(leak.touch[3].rms, NOT_MEASURED);
    EXPECT_EQ(leak.touch[4].rms, 14);
    EXPECT_EQ(leak.patientRms[1][7].value, 12);
    EXPECT_EQ(leak.patientRms[1][7].limit, 100);
    // The info word packs 2 in its low byte and 0x47 in its high byte, giving 0x4702.
    EXPECT_EQ(leak.patientDc[1][0].info, 2 | (0x47 << 8));

    // The leakage block is read through a different layout for each record: VDE0751 for record 1
    // and IEC61010 for record 2.
    EXPECT_EQ(records[1].leakage.vde0751.device[1].rms, 95);
    EXPECT_EQ(records[1].leakage.vde0751.patientDc[0][4].value, 8);
    EXPECT_EQ(records[2].leakage.iec61010.pointToPoint[5].dcValue, 7);
    EXPECT_EQ(records[2].leakage.iec61010.enclosure[0].rmsLimit, 500);

    const std::vector<PR_DATA> items = fixtureItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[2].step, 32769);
    EXPECT_EQ(items[2].result, 'S');
    EXPECT_EQ(recordText(items[1].text), "Cracked housing");
    EXPECT_EQ(items[5].step, 40000);
}

// Text fields without a terminating NUL must stop at their own size rather than run into the next
// field.
TEST(Records, TextFieldsStopAtTheirFieldsEnd)
{
    TEST_REC record{};
    std::memset(record.deviceId, 'X', sizeof record.deviceId);
    std::memcpy(record.description, "NEXT FIELD", 10);
    // The date fills all 12 bytes with no NUL, so recordText must stop at the field boundary
    // before the time.
    std::memcpy(record.date, "JanJanJanJan", 12); // 12 letters, no NUL
    std::memcpy(record.time, "14:30:00", 8);
    EXPECT_EQ(recordText(record.deviceId), std::string(18, 'X'));
    EXPECT_EQ(recordText(record.date), "JanJanJanJan");
    KVI kvi{};
    std::memset(kvi.firmwareVersion, 'F', sizeof kvi.firmwareVersion);
    // Nonzero bytes follow the firmware field, so a read past its end would make the text longer
    // than 230.
    kvi.recordCount = 0x4141;
    EXPECT_EQ(recordText(kvi.firmwareVersion).size(), 230u);
    PR_DATA item{};
    std::memset(item.text, 'T', sizeof item.text);
    EXPECT_EQ(recordText(item.text), std::string(41, 'T'));
    // Cell 3 joins date and time with one space, even when the date has no NUL.
    EXPECT_EQ(recordCells(record, 0)[3], "JanJanJanJan 14:30:00");
}

TEST(TextTables, WidthsCountsAndEntries)
{
    for (const char *name : TESTREC_WAVE_NAMES)
        EXPECT_EQ(std::strlen(name), 31u) << name;
    EXPECT_STREQ(TESTREC_WAVE_NAMES[14], "Sine Wave, 70  Hz              ");
    EXPECT_STREQ(TESTREC_WAVE_NAMES[39], "Missed Beat at 120 BPM (MB120) ");
    EXPECT_STREQ(TESTREC_SCALE_NAMES[1], " 2mV ");
    EXPECT_STREQ(TESTREC_SEQUENCE_NAMES[12], "Pacer Tester Sequence");
    for (const char *name : TESTREC_STANDARD_NAMES)
        EXPECT_EQ(std::strlen(name), 10u) << name;
    for (const char *name : TESTREC_AP_TYPE_NAMES)
        EXPECT_EQ(std::strlen(name), 14u) << name;
    EXPECT_EQ(std::strlen(TESTREC_PE_CURRENT_25A), 8u);
    for (int line = 0; line < SAFETY_FORM_LINES; ++line) {
        EXPECT_EQ(std::strlen(TESTREC_SAFETY_FORM[line]), 53u) << line;
        EXPECT_EQ(TESTREC_SAFETY_FORM[line][53], '\0');
    }
    EXPECT_STREQ(TESTREC_SAFETY_FORM[0], "******************** SAFETY TEST ********************");
    EXPECT_STREQ(TESTREC_SAFETY_FORM[22], TESTREC_SAFETY_FORM[31]);
    EXPECT_STREQ(TESTREC_SAFETY_FORM[162], "--:SF MIO    (---)       -     ---                   ");
}

// Each code picks a wave and a scale independently. Codes above the last known one give an
// "Unknown" text padded to 31, with a blank scale.
TEST(TextTables, LookupsByDownloadedValuesStayInsideTheTables)
{
    struct Case {
        int code;
        const char *wave;
        const char *scale;
    };
    const Case cases[] = {
        {0, "", "     "},
        {1, "DC Pulse, 4 seconds            ", " 1mV "},
        {41, "DC Pulse, 4 seconds            ", " 2mV "},
        {120, "Missed Beat at 120 BPM (MB120) ", "0.5mV"},
        {121, "Unknown waveform (code 121)    ", "     "},
        {255, "Unknown waveform (code 255)    ", "     "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ecgWaveName(c.code), c.wave) << c.code;
        EXPECT_EQ(ecgScaleName(c.code), c.scale) << c.code;
    }
    EXPECT_EQ(sequenceName(12), "Pacer Tester Sequence");
    EXPECT_EQ(sequenceName(13), "Unknown (type 13)");
    EXPECT_EQ(sequenceName(65535), "Unknown (type 65535)");
    // An index past the table yields spaces of the table's width instead of a read beyond its end.
    EXPECT_EQ(tableText(TESTREC_STANDARD_NAMES, 9, 10), std::string(10, ' '));
    EXPECT_EQ(tableText(TESTREC_CLASS_NAMES, 1, 2), "II");
    EXPECT_EQ(tableText(TESTREC_CLASS_NAMES, 3, 2), "  ");
}

// dateTimeKey builds yyyymmddhhmmss. For example, Jan 05 2004 14:30:00 gives 2004·10^10 + 1·10^8 +
// 5·10^6 + 143000 = 20040105143000.
TEST(RecordList, DateTimeKeys)
{
    struct Case {
        const char *text;
        long long key;
    };
    // Month names match in any case. The time digits are not range-checked, so 99:99:99 still
    // gives a key. Wrong field order, an unknown month or short text gives 0.
    const Case cases[] = {
        {"Jan 05 2004 14:30:00", 20040105143000LL},
        {"Dec 31 2004 23:59:59", 20041231235959LL},
        {"mar 11 2003 09:05:30", 20030311090530LL},
        {"Jan 05 2004 99:99:99", 20040105999999LL},
        {"05 Jan 2004 14:30:00", 0},
        {"2004 Jan 05 14:30:00", 0},
        {" 14:30:00", 0},
        {"", 0},
        {"JanJanJanJan 14:30:00", 0},
        {"Foo 99 9999 14:30:00", 0},
        {"Jan 05 2004 ", 0},
        {"Jan 05 2004 14:3", 0},
        {"Ja", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dateTimeKey(c.text), c.key) << '"' << c.text << '"';
}

// An empty search matches every record. Matching upper-cases the record's text, including the
// Latin-1 pair 0xE4 and 0xC4.
TEST(RecordList, SearchAndCountTexts)
{
    TEST_REC record{};
    std::strcpy(record.deviceId, "XABCY");
    std::strcpy(record.serialNo, "QQQ");
    std::strcpy(record.make, "Dr\xE4ger"); // Dräger
    EXPECT_TRUE(recordMatches(record, ""));
    EXPECT_TRUE(recordMatches(record, "ABC"));
    EXPECT_TRUE(recordMatches(record, "DR\xC4GER"));
    EXPECT_FALSE(recordMatches(record, "QQQ")); // the serial number is not searched
    EXPECT_FALSE(recordMatches(record, "ABD"));
    // The singular form is used only for 1; 0 and 170 take the plural.
    EXPECT_EQ(testReportCountText(0), "0 Test Reports");
    EXPECT_EQ(testReportCountText(1), "1 Test Report");
    EXPECT_EQ(testReportCountText(170), "170 Test Reports");
}
