/*
 * Tests for a Qt panel that reads an instruction definition file, lays out one row of captioned
 * input boxes (or two combo boxes for op code 'A'), filters typed keys by field kind and converts
 * between those boxes and an _instructionStruct record. The helpers build and read records, pad
 * texts to 41 blanks and send key presses. PanelTest writes the definition into a temporary
 * directory and builds the panel under a local owner widget. errorOf turns a failed construction
 * into its error code. Each test needs a running QApplication, since the panel and its key filters
 * are widgets.
 */
#include "TInstrPanel/DefinitionFile.h"
#include "TInstrPanel/TInstrPanel.h"

#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a record with blank category, the given op code and up to 41 characters of text.
_instructionStruct record(char opCode, const std::string &text)
{
    _instructionStruct r;
    // Zeroing first keeps every byte after the copied text at zero, including the terminator at
    // text[41].
    std::memset(&r, 0, sizeof r);
    r.category = ' ';
    r.opCode = opCode;
    std::strncpy(r.text, text.c_str(), 41);
    return r;
}

std::string padded(const std::string &text)
{
    // The panel writes texts padded with blanks to 41 characters, e.g. "UT103" plus 36 blanks. The
    // text must be at most 41 characters long.
    return text + std::string(41 - text.size(), ' ');
}

std::string textOf(const _instructionStruct &r)
{
    // Stops at the first NUL or at the end of the array, so a record filled to its size is still
    // read in full.
    return std::string(r.text, strnlen(r.text, sizeof r.text));
}

void type(QLineEdit *edit, const QString &keys)
{
    for (const QChar c : keys) {
        // Only key presses carrying the character are sent, with no key code, so the panel's
        // filters decide on the text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class PanelTest : public kvtest::TempDirTest {
protected:
    // The panel is placed at x 4, y 56 with height 25 and the given width, as the layout tests
    // check.
    std::unique_ptr<TInstrPanel> panelFrom(const std::string &contents, int width = 517)
    {
        writeFile("def.in", contents);
        return std::make_unique<TInstrPanel>(&owner, path("def.in"), 56, 4, 10, 25, width);
    }
    unsigned char errorOf(const std::string &contents, int width = 517)
    {
        try {
            // The panel is discarded at once, since only the error it throws matters.
            panelFrom(contents, width);
        } catch (const TInstrPanelError &e) {
            return e.code();
        }
        // Returned when construction succeeds; no error case expects 255.
        return 255;
    }
    QWidget owner;
};

// ---- the delivered definition files ----------------------------------------------------------------

struct DeliveredCase {
    const char *file;
    char opCode;
    int fields;
    // Stored without padding; the round trip expects it back padded to 41 blanks.
    const char *text; // a valid parameter text without trailing blanks
};

class DeliveredDefinition : public ::testing::TestWithParam<DeliveredCase> {
protected:
    QWidget owner;
};

TEST_P(DeliveredDefinition, BuildsAndRoundTripsItsText)
{
    const DeliveredCase &c = GetParam();
    // Reads the definition from the Data directory beside the program instead of a temporary file.
    TInstrPanel panel(&owner, kvtest::programDirPath(std::string("Data/") + c.file), 56, 4, 10, 25, 517);
    panel.initAuto();
    EXPECT_EQ(c.opCode, panel.opCode());
    EXPECT_EQ(c.fields, panel.fieldCount());

    panel.SetInstr(record(c.opCode, c.text));
    _instructionStruct out;
    // Filling with 0x55 shows which bytes GetInstr leaves untouched.
    std::memset(&out, 0x55, sizeof out);
    panel.GetInstr(out);
    EXPECT_EQ(c.opCode, out.opCode);
    EXPECT_EQ(0x55, out.category) << "the category byte belongs to the caller";
    EXPECT_EQ(padded(c.text), textOf(out));
    EXPECT_EQ(0, out.text[41]);

    // Every control lies inside the row and no two of them overlap.
    std::vector<QRect> rects;
    // Only visible controls with a width are checked, so zero-width placeholders cannot count as
    // overlaps.
    for (QWidget *w : panel.innerPanel()->findChildren<QWidget *>())
        if (w->width() > 0 && !w->isHidden())
            rects.push_back(w->geometry());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].left(), 0);
        // A panel width of 517 puts the last usable pixel at 516.
        EXPECT_LE(rects[i].right(), 516);
        for (std::size_t k = i + 1; k < rects.size(); ++k)
            EXPECT_FALSE(rects[i].intersects(rects[k])) << c.file << " controls " << i << " and " << k;
    }
}

// Each case is named after its op code letter.
INSTANTIATE_TEST_SUITE_P(
    Files, DeliveredDefinition,
    ::testing::Values(DeliveredCase{"P.in", 'P', 3, "Check cord\tIntact\tDamaged"},
                      DeliveredCase{"I.in", 'I', 2, "Asset tag\t8"},
                      DeliveredCase{"E.in", 'E', 2, "Room temperature\tDEG C"},
                      DeliveredCase{"K.in", 'K', 1, "Connect the test lead"},
                      DeliveredCase{"T.in", 'T', 2, "Run alarm test\t120"},
                      DeliveredCase{"D.in", 'D', 2, "Warming up\t30"},
                      DeliveredCase{"C.in", 'C', 2, "MAINS\tOn"},
                      DeliveredCase{"R.in", 'R', 2, "GFCI\tEnter trip current"},
                      DeliveredCase{"M.in", 'M', 2, "Earth resistance\tOHM"},
                      DeliveredCase{"L.in", 'L', 3, "-0.5\t0.2\tOHM"},
                      DeliveredCase{"A.in", 'A', 6, "UT312"}),
    [](const auto &info) { return std::string(1, info.param.opCode); });

// ---- construction errors ---------------------------------------------------------------------------

struct ErrorCase {
    const char *name;
    std::string contents;
    int width;
    unsigned char code;
};

class PanelError : public PanelTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PanelError, ConstructionFailsWithItsCode)
{
    EXPECT_EQ(GetParam().code, errorOf(GetParam().contents, GetParam().width));
    // A constructor that throws must already have removed any widget it parented to the owner.
    EXPECT_TRUE(owner.findChildren<QWidget *>().isEmpty()) << "a failed panel leaves nothing behind";
}

// A name line, an "N" line and n fields with empty captions and text kind; 518 fields are more
// than a 517-pixel row can hold, giving code 2.
std::string manyFields(int n)
{
    std::string s = "X - Many\nN";
    for (int i = 0; i < n; ++i)
        s += "\n\"\"\t\"\"\t\"A\"";
    return s;
}

// Codes as these cases expect them: 5 when no field line follows, 8 for an empty first line, 6 for
// a malformed field line or range, 2 when the fields outgrow the width, 7 when a caption does not
// fit its column.
INSTANTIATE_TEST_SUITE_P(
    Files, PanelError,
    ::testing::Values(
        ErrorCase{"NoFieldLine", "X - Nothing\nN 1", 517, 5},
        ErrorCase{"OnlyNameLine", "X - Nothing", 517, 5},
        ErrorCase{"EmptyFirstLine", "\nN\n\"\"\t\"\"\t\"A\"", 517, 8},
        ErrorCase{"FourFields", "X\nN\n\"a\"\t\"b\"\t\"A\"\t\"d\"", 517, 6},
        ErrorCase{"TwoFields", "X\nN\n\"a\"\t\"A\"", 517, 6},
        ErrorCase{"MissingClosingQuote", "X\nN\n\"a\t\"b\"\t\"A\"", 517, 6},
        ErrorCase{"UnknownKind", "X\nN\n\"a\"\t\"b\"\t\"Q\"", 517, 6},
        ErrorCase{"EmptySpec", "X\nN\n\"a\"\t\"b\"\t\"\"", 517, 6},
        ErrorCase{"RangeAfterText", "X\nN\n\"a\"\t\"b\"\t\"A1,2\"", 517, 6},
        ErrorCase{"RangeWithoutComma", "X\nN\n\"a\"\t\"b\"\t\"N12\"", 517, 6},
        ErrorCase{"NothingBeforeComma", "X\nN\n\"a\"\t\"b\"\t\"N,5\"", 517, 6},
        ErrorCase{"NothingAfterComma", "X\nN\n\"a\"\t\"b\"\t\"N5,\"", 517, 6},
        ErrorCase{"MaxBelowMin", "X\nN\n\"a\"\t\"b\"\t\"F5,1\"", 517, 6},
        ErrorCase{"NotANumber", "X\nN\n\"a\"\t\"b\"\t\"F1,x\"", 517, 6},
        ErrorCase{"AutoLineWithTwoFields", "A - Call\nN\nINS\tInspection", 517, 6},
        ErrorCase{"TooManyFieldsForWidth", manyFields(518), 517, 2},
        ErrorCase{"LeftLabelWiderThanColumn", "X\nN\n\"A very long left caption\"\t\"\"\t\"A\"", 40, 7},
        ErrorCase{"RightLabelFillsColumn", "X\nN\n\"\"\t\"A very long right caption\"\t\"A\"", 60, 7}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelTest, MissingFileIsCodeZero)
{
    try {
        // A definition that does not exist fails with the same code 0 as one that cannot be read.
        TInstrPanel panel(&owner, path("absent.in"), 56, 4, 10, 25, 517);
        FAIL() << "constructed from a missing file";
    } catch (const TInstrPanelError &e) {
        EXPECT_EQ(0, e.code());
    }
}

// A pipe, a link to /dev/zero or a file larger than any definition is a file that cannot be opened,
// and the panel says so at once. The oversized file starts as a good definition: only its size, one
// byte over the largest, tells it from one the panel is built from.
TEST_F(PanelTest, WhatIsNotADefinitionFileIsCodeZero)
{
    // Carriage returns and a trailing line break, which this definition also shows to be accepted
    // elsewhere.
    const std::string definition = "X - Fixed\r\nN\r\n\"Value:\"\t\"\"\t\"N5,5\"\r\n";
    writeFile("def.in", definition);
    const auto built = [this] {
        try {
            TInstrPanel panel(&owner, path("def.in"), 56, 4, 10, 25, 517);
            ADD_FAILURE() << "built from what is no definition file";
        } catch (const TInstrPanelError &e) {
            EXPECT_EQ(0, e.code());
        }
    };
    // Writes the good definition over the start of the oversized file without truncating it, so
    // only the file's size can make the panel refuse it.
    const auto builtFromOversized = [this, definition, built] {
        std::fstream(path("def.in"), std::ios::in | std::ios::out | std::ios::binary) << definition;
        built();
    };
    kvtest::expectEveryReaderEndsAtOnce(
        {{"def.in, the instruction panel", path("def.in"), {}, built, builtFromOversized, {}, LargestDefinitionFile}});
}

TEST_F(PanelTest, EqualBoundsAndTrailingLineBreaksAreAccepted)
{
    // The "N 4" line and equal bounds 5 and 5 still give a ranged field with minimum 5.
    auto panel = panelFrom("X - Fixed\r\nN 4\r\n\"Value:\"\t\"\"\t\"N5,5\"\r\n");
    ASSERT_EQ(1, panel->fieldCount());
    EXPECT_TRUE(panel->fieldInfo(0)->ranged);
    EXPECT_EQ(5, panel->fieldInfo(0)->minValue);
    EXPECT_EQ("Value:", panel->leftLabel(0)->text());
}

// ---- layout ----------------------------------------------------------------------------------------

TEST_F(PanelTest, SingleUnlabelledFieldSpansThePanelLessTenPixels)
{
    auto panel = panelFrom("X - One\nN\n\"\"\t\"\"\t\"A\"");
    // With no captions the box starts at 0 and ends ten pixels short of the 517 width: 517 - 10 =
    // 507.
    EXPECT_EQ(QRect(0, 0, 507, 25), panel->edit(0)->geometry());
    EXPECT_EQ(QPoint(4, 56), panel->pos());
    EXPECT_EQ(QSize(517, 25), panel->size());
}

TEST_F(PanelTest, ColumnsReadLeftLabelBoxRightLabel)
{
    auto panel = panelFrom("X - Two\nN\n\"Low:\"\t\"V\"\t\"F\"\n\"High:\"\t\"V\"\t\"F\"");
    // 517 / 2 = 258, so the first column covers 0 to 248 (ten pixels left before the next) and the
    // second 258 to 516.
    const int column = 517 / 2;
    for (int i = 0; i < 2; ++i) {
        QLabel *left = panel->leftLabel(i);
        QLineEdit *edit = panel->edit(i);
        QLabel *right = panel->rightLabel(i);
        EXPECT_EQ(i * column, left->x());
        // Each control follows the one before it after a two-pixel gap.
        EXPECT_EQ(left->x() + left->width() + 2, edit->x());
        EXPECT_EQ(edit->x() + edit->width() + 2, right->x());
        const int columnEnd = (i + 1) * column - (i == 0 ? 10 : 0);
        EXPECT_EQ(columnEnd, right->x() + right->width());
    }
}

// ---- key filters -----------------------------------------------------------------------------------

struct KeyCase {
    const char *name;
    const char *spec;
    const char *typed;
    const char *shown;
};

class KeyFilter : public PanelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilter, KeepsTheFieldToItsKind)
{
    // A single field with empty captions and the given kind specification.
    auto panel = panelFrom(std::string("X\nN\n\"\"\t\"\"\t\"") + GetParam().spec + "\"");
    type(panel->edit(0), QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(QString::fromLatin1(GetParam().shown), panel->edit(0)->text());
}

// Cases show the rules: whole numbers keep digits only, a decimal takes one minus only as its
// first character and one point, "U" capitalises letters, and one field takes at most 41
// characters.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeyFilter,
    ::testing::Values(KeyCase{"TextTakesAnything", "A", "a-1.x", "a-1.x"},
                      KeyCase{"WholeTakesDigitsOnly", "N", "1a-2.3", "123"},
                      KeyCase{"DecimalMinusFirstOnly", "F", "-1-2", "-12"},
                      KeyCase{"DecimalOnePoint", "F", "1.2.3", "1.23"},
                      KeyCase{"DecimalNoLetters", "F", "x1e5", "15"},
                      KeyCase{"UpperTurnsToCapitals", "U", "ohm", "OHM"},
                      KeyCase{"OneFieldHoldsFortyOne", "A", "12345678901234567890123456789012345678901234567890",
                              "12345678901234567890123456789012345678901"}),
    [](const auto &info) { return std::string(info.param.name); });

// Three fields share 41 characters less the two tabs that join them, 39: after 20 and 15
// characters only 4 are left for the third.
TEST_F(PanelTest, ThreeFieldsHoldThirtyNineCharactersTogether)
{
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"A\"\n\"\"\t\"\"\t\"A\"\n\"\"\t\"\"\t\"A\"");
    type(panel->edit(0), QString(20, 'a'));
    type(panel->edit(1), QString(15, 'b'));
    type(panel->edit(2), QString(10, 'c'));
    EXPECT_EQ(20, panel->edit(0)->text().size());
    EXPECT_EQ(15, panel->edit(1)->text().size());
    EXPECT_EQ(4, panel->edit(2)->text().size());
    // A selection that the key replaces frees its characters.
    panel->edit(0)->setSelection(0, 1);
    type(panel->edit(0), "z");
    EXPECT_EQ(QString("z") + QString(19, 'a'), panel->edit(0)->text());
}

TEST_F(PanelTest, MinusReplacingASelectedMinusIsAccepted)
{
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"F\"");
    QLineEdit *edit = panel->edit(0);
    type(edit, "-5");
    // Typing minus over the selected leading minus replaces it, so it is accepted as the first
    // character.
    edit->setSelection(0, 1);
    type(edit, "-");
    EXPECT_EQ("-5", edit->text());
    edit->setCursorPosition(0);
    type(edit, "-");
    EXPECT_EQ("-5", edit->text()) << "a second minus is refused";
    char key = '-';
    // With both characters selected the minus would replace the whole text, so ValidFloat accepts
    // it.
    edit->setSelection(0, 2);
    EXPECT_TRUE(panel->ValidFloat(key, edit));
}

// ---- GetInstr and SetInstr -------------------------------------------------------------------------

TEST_F(PanelTest, RangedWholeNumberIsClampedInTheBoxAndTheText)
{
    // Field one is a whole number from 1 to 250, field two an unranged whole number, field three
    // text.
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"N1,250\"\n\"\"\t\"\"\t\"N\"\n\"\"\t\"\"\t\"A\"");
    _instructionStruct r{};
    panel->GetInstr(r);
    // The empty ranged box reads as 0, is clamped to the minimum 1 and written back into the box
    // as well as the record.
    EXPECT_EQ("1", panel->edit(0)->text()) << "an empty ranged box becomes 0, then the minimum";
    EXPECT_EQ(padded("1\t\t"), textOf(r));

    panel->edit(0)->setText("999");
    panel->GetInstr(r);
    // 999 is above the maximum and is clamped to 250.
    EXPECT_EQ("250", panel->edit(0)->text());
    EXPECT_EQ(padded("250\t\t"), textOf(r));

    // The record "250\t\t" gives empty texts for the other two fields, and the unranged number box
    // stays empty rather than showing 0.
    panel->SetInstr(r);
    EXPECT_EQ("", panel->edit(1)->text()) << "an empty unranged value comes back empty";
}

TEST_F(PanelTest, HugeWholeBoundsStopAtTheIntegerRange)
{
    // Bounds of plus and minus 1e12 are accepted even though a box value must fit a 32-bit
    // integer.
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"N-1e12,1e12\"");
    panel->edit(0)->setText("123");
    _instructionStruct r{};
    panel->GetInstr(r);
    EXPECT_EQ("123", panel->edit(0)->text());
    panel->edit(0)->setText("99999999999");
    // 99999999999 is more than a 32-bit integer holds, and GetInstr lets std::invalid_argument
    // out.
    EXPECT_THROW(panel->GetInstr(r), std::invalid_argument) << "beyond 32 bits does not convert";
}

TEST_F(PanelTest, RangedDecimalIsClampedAndWrittenShort)
{
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"F0.5,10\"");
    _instructionStruct r{};
    panel->GetInstr(r);
    // An empty box is clamped to the minimum 0.5.
    EXPECT_EQ("0.5", panel->edit(0)->text());
    panel->edit(0)->setText("12.75");
    panel->GetInstr(r);
    // 12.75 is clamped to 10 and shown as "10", with no decimals.
    EXPECT_EQ("10", panel->edit(0)->text());
    panel->edit(0)->setText("-");
    // A lone minus is no number, so the conversion throws.
    EXPECT_THROW(panel->GetInstr(r), std::invalid_argument);
}

TEST_F(PanelTest, SetInstrRejectsTextsThatDoNotFit)
{
    // A whole number, a decimal and a capitals field.
    auto panel = panelFrom("X\nN\n\"\"\t\"\"\t\"N\"\n\"\"\t\"\"\t\"F\"\n\"\"\t\"\"\t\"U\"");
    const struct {
        char opCode;
        const char *text;
        // Codes as checked: 1 for another op code, 2 for too many fields, 3 for too few, 4 for a
        // value the field kind refuses.
        unsigned char code;
    } cases[] = {
        {'Y', "1\t2\tA", 1}, {'X', "1\t2\tA\t", 2}, {'X', "1\t2", 3},  {'X', "1x\t2\tA", 4},
        {'X', "1\t1.2.3\tA", 4}, {'X', "1\t2-\tA", 4}, {'X', "1\t--2\tA", 4},
    };
    for (const auto &c : cases) {
        // Filling the boxes first shows that a rejected record leaves all three empty.
        panel->SetInstr(record('X', "7\t8\tZ"));
        try {
            panel->SetInstr(record(c.opCode, c.text));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const TInstrPanelError &e) {
            EXPECT_EQ(c.code, e.code()) << c.text;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ("", panel->edit(i)->text()) << c.text;
    }
    // Trailing blanks are dropped and "ohm" is capitalised by the "U" field.
    panel->SetInstr(record('X', "12\t-3.5\tohm   "));
    EXPECT_EQ("OHM", panel->edit(2)->text());
    EXPECT_EQ("-3.5", panel->edit(1)->text());
}

// ---- op code 'A' -----------------------------------------------------------------------------------

TEST_F(PanelTest, AutosequenceTypeChoosesItsNumbers)
{
    // An 'A' definition lists a type code, its name and how many numbers it has: 18 for "INS", 3
    // for "UT1".
    auto panel = panelFrom("A - Call\nN 11\nINS\tInspection\t18\nUT1\tUser Tester 1\t3");
    panel->initAuto();
    QComboBox *types = panel->typeCombo();
    QComboBox *numbers = panel->numberCombo();
    EXPECT_EQ(2, types->count());
    // The number list holds one entry for each number of the selected type.
    EXPECT_EQ(18, numbers->count());

    // Selecting a type refills the number list and selects its first entry.
    types->setCurrentIndex(1);
    ASSERT_EQ(3, numbers->count());
    EXPECT_EQ(0, numbers->currentIndex());
    numbers->setCurrentIndex(2);
    _instructionStruct r{};
    panel->GetInstr(r);
    // The type code followed by the selected number in two digits: index 2 is number 3, giving
    // "UT103".
    EXPECT_EQ(padded("UT103"), textOf(r));

    // "XYZ" matches no type, so the first is selected; number 07 is index 6.
    panel->SetInstr(record('A', "XYZ07"));
    EXPECT_EQ(0, types->currentIndex()) << "an unknown code selects the first type";
    EXPECT_EQ(6, numbers->currentIndex());
    // Number 99 is beyond the three of "UT1", so the first number is selected.
    panel->SetInstr(record('A', "UT199"));
    EXPECT_EQ(1, types->currentIndex());
    EXPECT_EQ(0, numbers->currentIndex()) << "a number beyond the list selects the first";
    EXPECT_THROW(panel->SetInstr(record('P', "x")), TInstrPanelError);
    EXPECT_EQ(1, types->currentIndex()) << "'A' keeps its selections on a rejected record";
}

TEST_F(PanelTest, EnableDisableAndClear)
{
    auto panel = panelFrom("X\nN\n\"L:\"\t\"R\"\t\"A\"");
    panel->edit(0)->setText("abc");
    // Disable also greys out the captions, not just the boxes.
    panel->Disable();
    EXPECT_FALSE(panel->edit(0)->isEnabled());
    EXPECT_FALSE(panel->leftLabel(0)->isEnabled());
    panel->Enable();
    EXPECT_TRUE(panel->edit(0)->isEnabled());
    panel->Clear();
    EXPECT_EQ("", panel->edit(0)->text());
    // CleanUp may be called twice, and afterwards the panel reports no boxes.
    panel->CleanUp();
    panel->CleanUp();
    EXPECT_EQ(nullptr, panel->edit(0));
}

} // namespace
