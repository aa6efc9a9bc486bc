// Printing one or all ECG sequences on the recording printer and as PDF, and the frame's Print.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "Platform/Clock.h"
#include "Plugins/Cardioplan/EcgPrinting.h"
#include "PluginComponents/TPrintSequence.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cardioplantest;

namespace {

// The lines helper divides by this value to turn a text's y position into a line number.
constexpr int LineHeight = 110; // Arial 12 on the recording printer: 100 units and 10

class EcgPrintingTest : public ::testing::Test {
protected:
    // A fixed clock makes the heading's date line predictable. TearDown puts the real clock back
    // for later tests.
    void SetUp() override { kv::setClock([] { return QDateTime(QDate(2004, 1, 5), QTime(14, 30, 0)); }); }
    void TearDown() override { kv::resetClock(); }

    // The texts drawn through the line rectangle on a page, by line number.
    static std::map<int, std::string> lines(const kvtest::RecordingPrinter::Page &page)
    {
        std::map<int, std::string> byLine;
        for (const auto &t : page.texts)
            if (t.clipped)
                byLine[(t.y - 200) / LineHeight] = t.text;
        return byLine;
    }
};

// Codes 1 to 24 fill every one of the record's 24 step places. This makes sequence 1 as long as a
// sequence can be.
Codes fullCodes()
{
    Codes codes;
    for (int i = 0; i < 24; ++i)
        codes.push_back(std::uint16_t(i + 1));
    return codes;
}

TEST_F(EcgPrintingTest, OneSequenceUnderTheHeading)
{
    auto installed = kvtest::RecordingPrinter::install();
    const _ECG_AUTO record = sampleRecords()[0];
    ASSERT_EQ(printEcgSequence(&record, 1), 0);
    const auto &pages = installed->printer().pages();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> heading;
    for (const auto &t : pages[0].texts)
        if (!t.clipped)
            heading.push_back(t.text);
    EXPECT_EQ(heading, (std::vector<std::string>{"KV480 ", "Vero ", "Safety Analyzer", "ECG Autosequences",
                                                 "January 05 2004 - 14:30:00"}));
    // Index 1 is the second text drawn, so these font checks depend on the order in which the
    // heading and lines are drawn.
    EXPECT_EQ(pages[0].texts[1].font, (kv::PrintFont{"Arial", 12, kv::fsBold | kv::fsItalic}));
    const std::map<int, std::string> expected = {
        {4, "AUTOSEQUENCE 1"}, {5, ""}, {6, "DEFIB CHECK       "}, {7, std::string(18, ' ')},
        {8, "    01 - ECG, 60 BPM - x 1.0"}, {9, "    02 - ECG, 60 BPM - x 2.0"}};
    EXPECT_EQ(lines(pages[0]), expected);
    EXPECT_EQ(pages[0].texts[5].font, (kv::PrintFont{"Arial", 12, kv::fsBold}));
    EXPECT_EQ(pages[0].texts[7].font, (kv::PrintFont{"Arial", 12, 0}));
    EXPECT_EQ(installed->printer().jobsEnded(), 1);
}

TEST_F(EcgPrintingTest, UnknownCodesAndTitlesWithoutNul)
{
    auto installed = kvtest::RecordingPrinter::install();
    // Codes 121 and 0x8000 have no name. The 0 code ends the steps, so only three step lines
    // print. The unknown ones still use up a step number, which is why code 18 prints as 02.
    _ECG_AUTO record = ecgRecord("", {121, 18, 0x8000, 0});
    // Nineteen 'T' bytes leave title1 without a NUL, and the printout shows only the first 18.
    std::memset(record.title1, 'T', 19);
    ASSERT_EQ(printEcgSequence(&record, 6), 0);
    const auto printed = lines(installed->printer().pages()[0]);
    EXPECT_EQ(printed.at(4), "AUTOSEQUENCE 6");
    EXPECT_EQ(printed.at(6), std::string(18, 'T'));
    EXPECT_EQ(printed.at(8), "    Unknown Wave Type");
    EXPECT_EQ(printed.at(9), "    02 - ECG, 60 BPM - x 1.0");
    EXPECT_EQ(printed.at(10), "    Unknown Wave Type");
    EXPECT_EQ(printed.size(), 7u);
}

TEST_F(EcgPrintingTest, AllSequencesRunOnWithoutAHeadingOnLaterPages)
{
    // 40 lines per page: (4800 - 400) / 110.
    auto installed = kvtest::RecordingPrinter::install(4800, 4800);
    std::vector<_ECG_AUTO> records = sampleRecords();
    records[0] = ecgRecord("FULL", fullCodes());
    ASSERT_EQ(printAllEcgSequences(records.data(), 6), 0);
    const auto &pages = installed->printer().pages();
    ASSERT_GE(pages.size(), 2u);
    const auto first = lines(pages[0]);
    EXPECT_EQ(first.at(4), "AUTOSEQUENCE 1");
    EXPECT_EQ(first.at(31), "    24 - ECG, 300 BPM - x 1.0");
    EXPECT_EQ(first.at(32), "");
    EXPECT_EQ(first.at(33), "");
    EXPECT_EQ(first.at(34), "AUTOSEQUENCE 2");
    EXPECT_EQ(first.at(38), "    01 - Premature Ventricular Contraction (PVC) - x 1.0");
    EXPECT_EQ(first.rbegin()->first, 39);
    const auto second = lines(pages[1]);
    EXPECT_EQ(first.at(39), "    02 - R-on-T PVC (RonT) - x 1.0");
    EXPECT_EQ(second.at(0), "    03 - Multifocal PVC (mfPVC) - x 1.0") << "at the top margin of page 2";
    for (std::size_t p = 1; p < pages.size(); ++p)
        for (const auto &t : pages[p].texts)
            EXPECT_TRUE(t.clipped) << "no heading on page " << p + 1 << ": " << t.text;
    // A single print job spans every page.
    EXPECT_EQ(installed->printer().jobsBegun(), 1);
}

TEST_F(EcgPrintingTest, ResultsForBadArgumentsAndPrinterFailures)
{
    auto installed = kvtest::RecordingPrinter::install();
    const std::vector<_ECG_AUTO> records = sampleRecords();
    // A null record pointer, or a sequence number of -1 or 7, gives -3 before any job is begun.
    EXPECT_EQ(printEcgSequence(nullptr, 1), -3);
    EXPECT_EQ(printEcgSequence(records.data(), -1), -3);
    EXPECT_EQ(printEcgSequence(records.data(), 7), -3);
    EXPECT_EQ(printAllEcgSequences(nullptr, 6), -3);
    EXPECT_EQ(printAllEcgSequences(records.data(), 7), -3);
    EXPECT_EQ(installed->printer().jobsBegun(), 0);
    // When the job cannot start, printAllEcgSequences reports -1.
    installed->printer().failBeginDoc = true;
    EXPECT_EQ(printAllEcgSequences(records.data(), 6), -1);
    // A page too narrow for the margins fails the heading.
    auto narrow = kvtest::RecordingPrinter::install(400, 6600);
    EXPECT_EQ(printEcgSequence(records.data(), 1), -3);
    // The narrow page fails after the job has begun, so the job is aborted rather than ended.
    EXPECT_EQ(narrow->printer().jobsAborted(), 1);
}

TEST_F(EcgPrintingTest, ToAPdfFile)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("ecg.pdf").toStdString();
    // setCurrentPrinter hands back the printer it replaces. That printer is restored before the
    // first assert, so a failing check leaves no PDF printer installed for later tests.
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(file));
    std::vector<_ECG_AUTO> records = sampleRecords();
    records[0] = ecgRecord("FULL", fullCodes());
    const int result = printAllEcgSequences(records.data(), 6);
    kv::setCurrentPrinter(std::move(previous));
    ASSERT_EQ(result, 0);
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with "%PDF". The size bound only shows that more than a bare header was
    // written.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(FrameTest, PrintTheCurrentOrAllSequences)
{
    installFile(sampleRecords());
    build();
    // Index 1 is the second sequence, so printing the current sequence must show "AUTOSEQUENCE 2".
    frame->sequenceSelector->setCurrentIndex(1);
    {
        auto installed = kvtest::RecordingPrinter::install();
        kvtest::ModalScript dialogs;
        dialogs.expect("TPrintSequence", [](QDialog &d) { dynamic_cast<TPrintSequence &>(d).btnOK->click(); });
        frame->btnPrint->click();
        const std::vector<std::string> texts = installed->printer().allTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "AUTOSEQUENCE 2"), texts.end());
        // One sequence prints exactly one empty line, the one under its number. The blank lines
        // between sequences would add more.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("")), 1) << "no spacing behind one";
    }
    {
        auto installed = kvtest::RecordingPrinter::install();
        installed->printer().failBeginDoc = true;
        kvtest::ModalScript dialogs;
        dialogs.expect("TPrintSequence", [](QDialog &d) {
            // Choosing All with a failing job makes the frame show the error box that follows.
            dynamic_cast<TPrintSequence &>(d).radAll->click();
            dynamic_cast<TPrintSequence &>(d).btnOK->click();
        });
        kvtest::MessageBoxScript boxes;
        boxes.expect("Error Printing Autosequences.  Printing Cancelled", "Error", kv::MB_ICONSTOP);
        frame->btnPrint->click();
    }
    {
        auto installed = kvtest::RecordingPrinter::install();
        kvtest::ModalScript dialogs;
        dialogs.expect("TPrintSequence", [](QDialog &d) { dynamic_cast<TPrintSequence &>(d).btnCancel->click(); });
        frame->btnPrint->click();
        EXPECT_EQ(installed->printer().jobsBegun(), 0);
    }
    // Printing, whether it succeeds, fails or is cancelled, leaves the unsaved flag at 0.
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

} // namespace
