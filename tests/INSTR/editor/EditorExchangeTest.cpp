// The editor's exchanges of the whole table: CSV import and export, the printed listing and the
// synchronisation from the (simulated) analyzer.

#include "Communications/VSIcommClass.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstructionListing.h"
#include "INSTR/Progress.h"
#include "INSTR/instEdit.h"
#include "Platform/Printer.h"
#include "tests/INSTR/editor/EditorFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using editortest::EditorTest;
using editortest::entryText;

namespace {

class EditorExchange : public EditorTest {
protected:
    std::unique_ptr<TinstructionEditorForm> open()
    {
        return std::make_unique<TinstructionEditorForm>(nullptr, &table, &host, false);
    }
    static kvtest::ModalScript::Action chooseFile(const std::string &file)
    {
        return [file](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            dialog.selectFile(QString::fromStdString(file));
            d.accept();
        };
    }
    void leaveFreeSlots(int free)
    {
        int left = 0;
        for (TInstr &entry : table)
            if (entry.isEmpty() && left++ >= free)
                entry.set(' ', 'K', "filler");
    }
};

// ---- import and export -----------------------------------------------------------------------------

TEST_F(EditorExchange, ImportThatOverflowsWarnsAndKeepsWhatFitted)
{
    writeFile("more.csv", "A,P,first\tyes\tno\r\nB,M,second\tV\r\nC,K,third\r\nC,K,fourth\r\nC,K,fifth\r\n");
    leaveFreeSlots(2);
    auto editor = open();
    editor->instListMouseDown(1);
    ASSERT_EQ(3, editor->sortCode());

    kvtest::ModalScript modal;
    modal.expect("QFileDialog", chooseFile(path("more.csv")));
    kvtest::MessageBoxScript boxes;
    boxes.expect("WARNING!\n\nNot all instructions could be imported because there\nwas insufficient space in the "
                 "Instruction Table to\ninsert all of the instructions from the specified file.",
                 "OVERFLOW", kv::MB_ICONEXCLAMATION);
    editor->btnImport->click();

    EXPECT_EQ('A', table[8].category);
    EXPECT_EQ("first\tyes\tno", entryText(table[8]));
    EXPECT_EQ('M', table[13].opCode);
    EXPECT_EQ(0, editor->sortCode()) << "the list comes back unsorted";
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const TInstr &e) {
                  return !e.isEmpty() && e.opCode != 'A';
              }),
              static_cast<long>(editor->shownIndexes().size()));
}

TEST_F(EditorExchange, ImportErrorShowsTheCodeAndLeavesTheGrid)
{
    auto editor = open();
    editor->instListMouseDown(0);
    kvtest::ModalScript modal;
    modal.expect("QFileDialog", [this](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        writeFile("gone.csv", "A,P,x\r\n");
        dialog.selectFile(QString::fromStdString(path("gone.csv")));
        std::remove(path("gone.csv").c_str());
        d.done(QDialog::Accepted);
    });
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while importing the instrucitons.\nAn error code of -1 was returned - File I/O "
                 "Error.",
                 "ERROR", kv::MB_ICONSTOP);
    editor->btnImport->click();
    EXPECT_EQ(2, editor->sortCode()) << "the grid is not refreshed after an error";
}

TEST_F(EditorExchange, ClosingTheFileDialogStillResetsTheList)
{
    auto editor = open();
    editor->instListMouseDown(0);
    kvtest::ModalScript modal;
    modal.expectResult("QFileDialog", kv::mrCancel);
    editor->btnImport->click();
    EXPECT_EQ(0, editor->sortCode());
    EXPECT_EQ(0, editor->shownIndexes().front());
}

TEST_F(EditorExchange, HiddenExportWritesTheCsvIntoTheCurrentDirectory)
{
    auto editor = open();
    ASSERT_FALSE(editor->btnExport->isVisibleTo(editor.get()));
    editor->btnExport->click();
    const std::string csv = readFile("instList.csv");
    EXPECT_EQ(0u, csv.find("A,P,Check power cord\tIntact\tDamaged" + std::string(41 - 31, ' ') + "\r\n"));
    EXPECT_EQ(12, std::count(csv.begin(), csv.end(), '\n'));
    EXPECT_FALSE(exists("Data/instList.csv"));
}

// ---- printing --------------------------------------------------------------------------------------

TEST_F(EditorExchange, PrintedListingHasTitleHeaderAndPaddedColumns)
{
    const auto installed = kvtest::RecordingPrinter::install(4800, 600);
    kvtest::RecordingPrinter &printer = installed->printer();
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("QPrintDialog", [](QDialog &d) { d.accept(); });
    editor->btnPrint->click();

    ASSERT_EQ(1, printer.jobsEnded());
    const int lineHeight = kvtest::RecordingPrinter::textHeight(10) + 10;
    const int linesPerPage = (600 - 400) / lineHeight;
    ASSERT_EQ(2, linesPerPage);
    // Every page: title, header, one data line (a page this short still carries one).
    const auto &pages = printer.pages();
    ASSERT_EQ(11u, pages.size());
    const auto &first = pages[0].texts;
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ("KV480pc Instruction Listing", first[0].text);
    EXPECT_EQ(kv::PrintFont({"Courier New", 10, kv::fsBold}), first[0].font);
    EXPECT_EQ(200, first[0].x);
    EXPECT_EQ(200, first[0].y);
    EXPECT_EQ(4600, first[0].clipRight);

    const std::vector<std::size_t> w = listingColumnWidths(editor->gridTexts());
    ASSERT_EQ((std::vector<std::size_t>{3, 17, 18, 41}), w);
    EXPECT_EQ("No.  Category           Op Code             Command" + std::string(41 - 7, ' '), first[1].text);
    EXPECT_EQ(kv::PrintFont({"Courier New", 10, kv::fsBold | kv::fsUnderline}), first[1].font);
    EXPECT_EQ(200 + 2 * lineHeight, first[1].y);
    EXPECT_EQ("1    Visual Inspection  P - Pass/Fail       Check power cord\xBBIntact\xBB"
              "Damaged" +
                  std::string(41 - 31, ' '),
              first[2].text);
    EXPECT_EQ(kv::PrintFont({"Courier New", 10, 0}), first[2].font);
    EXPECT_EQ(200 + 3 * lineHeight, first[2].y);
}

TEST_F(EditorExchange, EmptyGridPrintsOneBlankLine)
{
    const auto installed = kvtest::RecordingPrinter::install();
    kvtest::RecordingPrinter &printer = installed->printer();
    for (TInstr &entry : table)
        entry.clear();
    auto editor = open();
    printInstructionListing(printer, editor->gridTexts());
    ASSERT_EQ(1u, printer.pages().size());
    const auto &texts = printer.pages()[0].texts;
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(std::string(3 + 2 + 8 + 2 + 7 + 2 + 7, ' '), texts[2].text);
}

TEST_F(EditorExchange, ListingCanBeWrittenAsPdf)
{
    auto editor = open();
    const auto printer = kv::makeQtPrinter(path("listing.pdf"));
    printInstructionListing(*printer, editor->gridTexts());
    const std::string pdf = readFile("listing.pdf");
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ("%PDF", pdf.substr(0, 4));
}

// ---- synchronisation -------------------------------------------------------------------------------

class EditorSync : public EditorExchange {
protected:
    void SetUp() override
    {
        EditorExchange::SetUp();
        host.commHolder = &holder;
        address = "127.7." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++serial % 250 + 1);
        server = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        ASSERT_TRUE(server->start()) << server->error();
    }
    void TearDown() override
    {
        analyzer.stop();
        server->stop();
        EditorExchange::TearDown();
    }
    kvtest::ModalScript::Action connectOverEthernet() const
    {
        return [address = address](QDialog &d) {
            auto &settings = static_cast<TcomSelectFrm &>(d);
            EXPECT_EQ("Communication Settings", settings.windowTitle());
            settings.radEthernet->click();
            const QStringList octets = QString::fromStdString(address).split('.');
            QLineEdit *edits[] = {settings.IP1, settings.IP2, settings.IP3, settings.IP4};
            for (int i = 0; i < 4; ++i)
                edits[i]->setText(octets[i]);
            settings.btnConnect->click();
        };
    }
    std::vector<TInstr> analyzerTable()
    {
        std::vector<TInstr> remote(1044);
        remote[0].set('B', 'K', "From the analyzer");
        remote[500].set(' ', 'D', "Wait\t5");
        return remote;
    }
    void loadAnalyzer(const std::vector<TInstr> &remote)
    {
        std::vector<uint8_t> image(1044 * 44);
        for (std::size_t i = 0; i < remote.size(); ++i)
            remote[i].toBytes(std::span<std::uint8_t, 44>(image.data() + i * 44, 44));
        analyzer.setImage("UIN", image);
    }

    static inline unsigned serial = 0;
    VSIcommClass holder;
    kvsim::Analyzer analyzer;
    std::unique_ptr<kvsim::TcpServer> server;
    std::string address;
};

TEST_F(EditorSync, CompletedSyncReplacesTheTableAndWritesTheFile)
{
    loadAnalyzer(analyzerTable());
    auto editor = open();
    editor->instListMouseDown(1);
    kvtest::ModalScript modal;
    modal.expect("TcomSelectFrm", connectOverEthernet());
    modal.expect("TfrmProgress");
    editor->btnSyncClick();
    modal.verify();
    ASSERT_EQ(1, modal.results().at(1)) << "the transfer completed";

    EXPECT_EQ("From the analyzer", entryText(table[0]));
    EXPECT_EQ('D', table[500].opCode);
    EXPECT_TRUE(table[2].isEmpty());
    EXPECT_EQ((std::vector<int>{0, 500}), editor->shownIndexes());
    EXPECT_EQ(0, editor->sortCode());
    std::vector<TInstr> written;
    ASSERT_EQ(0, readInstructionFile(written, path("Data/mit.dat")));
    ASSERT_EQ(1044u, written.size());
    EXPECT_EQ("Wait\t5", entryText(written[500]));
}

TEST_F(EditorSync, UnwritableTableFileIsReportedAndTheReceivedTableStays)
{
    loadAnalyzer(analyzerTable());
    std::remove(path("Data/mit.dat").c_str());
    QDir().mkpath(QString::fromStdString(path("Data/mit.dat")));
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TcomSelectFrm", connectOverEthernet());
    modal.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occured while backing up the master instruction table", "File Error", kv::MB_ICONSTOP);
    editor->btnSyncClick();
    EXPECT_EQ("From the analyzer", entryText(table[0]));
    EXPECT_EQ((std::vector<int>{0, 500}), editor->shownIndexes());
}

TEST_F(EditorSync, CancelledSettingsChangeNothing)
{
    const std::string before = readFile("Data/mit.dat");
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TcomSelectFrm", [](QDialog &d) { static_cast<TcomSelectFrm &>(d).btnCancel->click(); });
    editor->btnSyncClick();
    EXPECT_EQ("Check power cord\tIntact\tDamaged" + std::string(41 - 31, ' '), entryText(table[0]));
    EXPECT_EQ(before, readFile("Data/mit.dat"));
    EXPECT_TRUE(analyzer.commandLog().empty());
}

TEST_F(EditorSync, FailedSyncLeavesTableAndFile)
{
    loadAnalyzer(analyzerTable());
    kvsim::Faults faults;
    faults.dropAfterBlocks = 3;
    analyzer.setFaults(faults);
    const std::string before = readFile("Data/mit.dat");
    auto editor = open();
    kvtest::ModalScript modal;
    modal.expect("TcomSelectFrm", connectOverEthernet());
    modal.expect("TfrmProgress");
    // The thread reports the broken link in its own words; the editor adds no box of its own.
    int boxes = 0;
    const kv::MessageBoxHandler previous = kv::setMessageBoxHandler([&boxes](const kv::MessageBoxCall &) {
        ++boxes;
        return kv::IDOK;
    });
    editor->btnSyncClick();
    kv::setMessageBoxHandler(previous);
    EXPECT_EQ(1, boxes);
    EXPECT_EQ(2, modal.results().at(1));
    EXPECT_EQ("Check power cord\tIntact\tDamaged" + std::string(41 - 31, ' '), entryText(table[0]));
    EXPECT_EQ(before, readFile("Data/mit.dat"));
}

} // namespace
