// What one line of each export file becomes: the check item rules, the sequence calls, the check list
// steps and the device records, as tables of lines.

#include "Plugins/Importbridge/ReroduviLines.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace {

// Every conversion entry gets its default, so each test changes only the entries it names.
_importOptionsStruct defaultOptions()
{
    _importOptionsStruct options{};
    for (int k = 0; k < ConvertEntryCount; ++k)
        setDefaultConversion(options, k);
    return options;
}

struct ItemCase {
    const char *line;
    char opCode;
    std::string text;
};

} // namespace

TEST(CheckItemLine, BecomesTheInstructionOfItsType)
{
    _importOptionsStruct options = defaultOptions();
    // The entry index is the reference number minus one: convert[6] serves A7 and convert[4]
    // serves A5.
    options.convert[6] = {7, 2, 0};    // A7: user tester 1, first sequence
    options.convert[0] = {1, 1, 9};    // A1: general inspection 10
    options.convert[11] = {12, 4, 11}; // A12: user tester 3, sequence 12
    const std::string sixty = "Check the enclosure for cracks, loose parts and missing labels";
    // Sixty-two characters, more than the instruction text holds.
    ASSERT_EQ(62u, sixty.size());
    // Each row gives a line, the op code it must produce and its text; the rows show a tab between
    // the first word and the rest, and which texts count as numbers.
    const ItemCase cases[] = {
        {"12, M, Volts 120", 'M', ""},
        {"12, M, 5 minutes", 'D', "5\tMINUTES"},
        {"12, M, Leakage 0", 'C', "LEAKAGE\t"},
        {"12, M, Check case", 'M', "CHECK\tCASE"},
        {"12, M, -1 volts", 'M', "-1\tVOLTS"},           // -1 is a word, not a number
        {"12, M, Leakage 00", 'M', ""},                  // a number, but not "0" exactly
        {"12, M, Leakage", 'M', "\tLEAKAGE"},            // no blank: no first word
        {"3, A, Autosequence A7", 'A', "UT101"},
        {"3, A, Autosequence AX", 'A', "GEN10"},         // not a number: A1
        {"3, A, Autosequence A12", 'A', "UT312"},
        {"3, A, A12", 'A', "UT312"},                     // no blank: the whole text is the reference
        {"3, A, Autosequence A0", 'A', "GEN10"},         // outside 1-89: A1
        {"3, A, Autosequence A90", 'A', "GEN10"},
        {"3, A, Autosequence A-3", 'A', "GEN10"},
        {"1, B, Inspect power cord", 'E', "INSPECT POWER CORD"},
        {"1, I, Read the label", 'I', "READ THE LABEL"},
        {"1, P, Pass or fail", 'P', "PASS OR FAIL"},
        {"1, Q, Anything else", 'P', "ANYTHING ELSE"},
        {"12,", 'P', ""},                                // nothing after the lead
        {"12, B", 'E', ""},
        {"x", 'P', ""},                                  // no comma: the first character is the lead
        {"?B  Inspect", 'E', "INSPECT"},
    };
    for (const ItemCase &c : cases) {
        TInstr target;
        // Cleared for each case so text left by the previous case cannot pass for this case's
        // result.
        target.clear();
        convertCheckItem(options, parseCheckItemLine(c.line), target);
        EXPECT_EQ(' ', target.category) << c.line;
        EXPECT_EQ(c.opCode, target.opCode) << c.line;
        EXPECT_EQ(c.text, std::string(target.text)) << c.line;
    }

    TInstr target;
    convertCheckItem(options, parseCheckItemLine("9, P, " + sixty), target);
    // The uppercased text keeps its first 41 characters and index 41 holds the terminating zero.
    EXPECT_EQ("CHECK THE ENCLOSURE FOR CRACKS, LOOSE PAR", std::string(target.text));
    EXPECT_EQ(0, target.text[41]);
}

TEST(CheckItemLine, UpperCaseIsTheSameWhateverTheLocale)
{
    // The current locale name is saved and restored at the end so later tests run as before; a
    // locale missing from the system makes setlocale fail and leaves the current one in place.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "tr_TR.UTF-8", "de_DE.ISO-8859-1"}) {
        std::setlocale(LC_ALL, locale);
        TInstr target;
        // The literal is split so the hex escape cannot take the following e as another hex digit.
        convertCheckItem(defaultOptions(), parseCheckItemLine("1, B, visit f\xe9" "e"), target);
        EXPECT_EQ("VISIT F\xc9" "E", std::string(target.text)) << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SequenceCall, NamesTheConvertedSequence)
{
    _importOptionsStruct options = defaultOptions();
    struct Case {
        _seqConvertStruct entry;
        const char *name;
    } cases[] = {
        {{1, 0, 0}, "SAF01"}, {{1, 1, 9}, "GEN10"}, {{1, 4, 11}, "UT312"}, {{1, 2, 0}, "UT101"},
        {{1, 6, 8}, "UT509"}, {{1, 7, 0}, "01"},    {{1, -1, 3}, "04"},    {{1, 0, -5}, "SAF-4"},
        {{1, 0, 2147483647}, "SAF2147483648"},
    };
    for (const Case &c : cases) {
        options.convert[4] = c.entry;
        EXPECT_EQ(c.name, sequenceCallName(options, "A5")) << c.name;
    }
    EXPECT_EQ("UT101", instructionName({7, 2, 0}));
    // A type the conversion does not handle yields the fixed text.
    EXPECT_EQ("Unknown Instruction", instructionName({7, 7, 0}));
}

namespace {

struct ListCase {
    const char *line;
    std::string title;
    std::vector<std::uint16_t> steps; // then 0xFFFF up to 96
};

// Drops the trailing 0xFFFF filler so each case lists only the steps that were written.
std::vector<std::uint16_t> stepsOf(const TTestProc &procedure)
{
    std::vector<std::uint16_t> steps(std::begin(procedure.steps), std::end(procedure.steps));
    while (!steps.empty() && steps.back() == 0xFFFF)
        steps.pop_back();
    return steps;
}

} // namespace

TEST(CheckListLine, BecomesAProcedure)
{
    // Item n maps to converted[n - 1]: 2 gives 12 and 5 gives 15, while 7, 0, -1, x and "2 " give
    // 0; a 0 then marks the end.
    const std::vector<std::uint32_t> converted = {11, 12, 13, 14, 15};
    const ListCase cases[] = {
        {"4, Annual check, 1, 2, 3", "ANNUAL CHECK", {11, 12, 13, 0}},
        {"4, Annual check,", "ANNUAL CHECK", {0, 0}},
        {"4, Short", "", {0, 0}}, // no second comma: no title, one item
        {"4, Items, 7, 5", "ITEMS", {0, 15, 0}},
        {"4, Items, 0, -1, x, 2 , 3", "ITEMS", {0, 0, 0, 0, 13, 0}},
        {"4, Items,   2", "ITEMS", {12, 0}},
        {"4, Padded title with a comma after it, 1", "PADDED TITLE WITH A COMMA AFTER IT", {11, 0}},
    };
    for (const ListCase &c : cases) {
        TTestProc procedure;
        parseCheckListLine(c.line, converted, procedure);
        std::string title = c.title;
        // The title field is padded with blanks to 41 characters.
        title.resize(41, ' ');
        EXPECT_EQ(title, std::string(procedure.title)) << c.line;
        EXPECT_EQ(c.steps, stepsOf(procedure)) << c.line;
        EXPECT_EQ(0, procedure.portBaud);
    }

    TTestProc procedure;
    parseCheckListLine("1, " + std::string(50, 'a') + ", 1", converted, procedure);
    EXPECT_EQ(std::string(41, 'A'), std::string(procedure.title)) << "50 characters: the first 41";

    std::string many = "1, Many";
    for (int i = 0; i < 97; ++i)
        many += ", 2";
    // With 97 items only the first 96 fit, and no end mark is written.
    parseCheckListLine(many, converted, procedure);
    for (std::uint16_t step : procedure.steps)
        EXPECT_EQ(12, step) << "97 items: the first 96, no end mark";

    std::string ninetyFive = "1, Many";
    for (int i = 0; i < 95; ++i)
        ninetyFive += ", 3";
    parseCheckListLine(ninetyFive, converted, procedure);
    // Ninety-five items leave slot 95 free for the terminating 0.
    EXPECT_EQ(13, procedure.steps[94]);
    EXPECT_EQ(0, procedure.steps[95]);
}

TEST(DeviceLine, BecomesARecordAndAnEquipmentLine)
{
    struct Case {
        const char *line;
        const char *control;
        std::uint16_t procedure;
    } cases[] = {
        {"ABC-123, 17", "ABC-123", 17},
        {"ABC-123,17", "ABC-123", 7}, // the character after the comma is skipped
        {"Q, 5, spare", "Q", 1},
        {"A, 0", "A", 1},
        {"A, 999", "A", 1},
        {"A, 500", "A", 500},
        {"A\"B, 3", "A'B", 3},
        {"ABCDEFGHIJKLMNOPQRST, 2", "ABCDEFGHIJKLMNOPQ", 2},
        {"no comma", "", 1},
        {", 4", "", 4},
    };
    for (const Case &c : cases) {
        const TequipRec record = deviceRecord(parseDeviceLine(c.line));
        EXPECT_STREQ(c.control, record.field(0)) << c.line;
        EXPECT_EQ(c.procedure, record.testProcedure()) << c.line;
    }
    // The parsed line keeps 999 even though the record falls back to 1.
    EXPECT_EQ(std::optional<std::int32_t>(999), parseDeviceLine("A, 999").procedureNumber);

    EQUIP_RECORD slot;
    deviceRecord(parseDeviceLine("ABC-123, 17")).toEquipRecord(slot);
    // Seventeen blank-padded control characters and a zero, then procedure 17 with its low byte
    // first and two 0xFF bytes.
    const unsigned char expected[22] = {'A', 'B', 'C', '-', '1', '2', '3', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', 0,   17,  0,   0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(expected, &slot, sizeof slot));
}

TEST(DecimalText, ReadsOnlyAWholeNumber)
{
    // Leading blanks and a single sign are accepted; trailing text, a bare sign, a value beyond 32
    // bits, hex and decimals are refused.
    EXPECT_EQ(std::optional<std::int32_t>(12), readDecimal("  12"));
    EXPECT_EQ(std::optional<std::int32_t>(-3), readDecimal("-3"));
    EXPECT_EQ(std::optional<std::int32_t>(4), readDecimal("+4"));
    for (const char *text : {"", " ", "12 ", "1x", "-", "+", "+-1", "99999999999", "0x10", "1.5"})
        EXPECT_FALSE(readDecimal(text).has_value()) << text;
}
