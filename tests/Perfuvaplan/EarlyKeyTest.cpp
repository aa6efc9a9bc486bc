// The tester transfers under their real boxes and dialogs, each closed by a key posted the moment
// it appears, against an analyzer that stops answering in the middle of the first command: every
// box and dialog of the transfer still comes, in its order, and the next transfer and the editors
// work as before.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "tests/support/KeyedDialogs.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QListWidget>
#include <QPushButton>
#include <unistd.h>

using namespace perfuvatest;

namespace {

using Events = std::vector<std::string>;
using kvtest::KeyedDialogs;
using Window = KeyedDialogs::Window;

constexpr char Question[] = "Download Perfuva Data?";
constexpr char Settings[] = "Communication Settings";
constexpr char Progress[] = "Transfer Progress";
constexpr char TimeoutBox[] = "Error|Timeout Error.\nOperation Canceled.";
constexpr char CancelledBox[] = "Error|Operation Cancelled.";
constexpr char TableBox[] = "Comm Error|Could not retrieve Proprietary Instruction Table.";

class EarlyKeyTest : public PerfuvaTest {
protected:
    void SetUp() override
    {
        PerfuvaTest::SetUp();
        static unsigned next = 0;
        address = "127.23." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
        server = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        ASSERT_TRUE(server->start()) << server->error();
        kvtest::chooseEthernet(address);
        frame = makeLoadedFrame();
    }

    void TearDown() override
    {
        frame.reset();
        analyzer.stop();
        server->stop();
        PerfuvaTest::TearDown();
    }

    // Runs the transfer with the windows expected in order; gives what happened to them.
    Events transfer(bool upload, const std::vector<Window> &windows, std::vector<std::string> *boxes = nullptr)
    {
        KeyedDialogs dialogs;
        dialogs.expect(windows);
        (upload ? frame->btnUpload : frame->btnDownload)->click();
        dialogs.verify();
        if (boxes)
            *boxes = dialogs.boxes();
        return dialogs.events();
    }

    std::vector<std::string> commandsSince(std::size_t start) const
    {
        const std::vector<std::string> log = analyzer.commandLog();
        return {log.begin() + std::ptrdiff_t(std::min(start, log.size())), log.end()};
    }

    // A whole transfer after the faulty one: every window comes again and the transfer completes.
    void expectASecondTransferLikeTheFirst(bool upload)
    {
        analyzer.setFaults({});
        std::vector<std::uint8_t> table(5280);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = std::uint8_t(i * 7 % 251);
        analyzer.setImage("IIN", table);
        analyzer.setImage("IVP", std::vector<std::uint8_t>(bytesOf(numberedRecords()).size(), 0x20));
        const std::size_t start = analyzer.commandLog().size();
        std::vector<Window> windows = {KeyedDialogs::returned(Settings), KeyedDialogs::leftAlone(Progress)};
        if (!upload)
            windows.insert(windows.begin(), KeyedDialogs::returned(Question));
        const Events events = transfer(upload, windows);
        Events expected = {"+" + std::string(Settings), "-" + std::string(Settings), "+" + std::string(Progress),
                           "-" + std::string(Progress)};
        if (!upload)
            expected.insert(expected.begin(), {"+" + std::string(Question), "-" + std::string(Question)});
        EXPECT_EQ(expected, events);
        const Events commands = upload ? Events{"GKVI", "PIIN", "PIVP"} : Events{"GKVI", "GIIN", "GIVP"};
        EXPECT_EQ(commands, commandsSince(start));
        const std::string received(table.begin(), table.end());
        if (!upload) {
            EXPECT_EQ(received, readFile("Data/pfv.dat"));
        }
    }

    // The autosequence editor opens and closes on its own modal loop.
    void expectTheEditorToOpen()
    {
        frame->lstAutoSeq->setCurrentRow(0);
        const std::string title = "Perfuva Autosequence Editor - Autosequence No. 1";
        KeyedDialogs dialogs;
        dialogs.expect({KeyedDialogs::escaped(title)});
        frame->tbEditAutoSeqClick();
        dialogs.verify();
        EXPECT_EQ((Events{"+" + title, "-" + title}), dialogs.events());
    }

    kvsim::Analyzer analyzer;
    std::unique_ptr<kvsim::TcpServer> server;
    std::unique_ptr<TPerfuvaplanFrame> frame;
    std::string address;
};

TEST_F(EarlyKeyTest, EveryBoxAndDialogOfAStalledTransferHoldsWhenOneIsClosedAsItAppears)
{
    const std::string q = Question, s = Settings, p = Progress;
    const Events asked = {"+" + q, "-" + q, "+" + s, "-" + s};
    const auto concat = [](Events a, const Events &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto returned = KeyedDialogs::returned;
    const auto leftAlone = KeyedDialogs::leftAlone;
    const auto escaped = KeyedDialogs::escaped;
    struct Case {
        const char *what;
        bool upload;
        std::vector<Window> windows;
        Events events;
        std::vector<std::string> boxes; // the transfer's own, after the question
    };
    // A Return meant for the box that lands on the progress dialog beneath it presses Cancel there;
    // the box has its own Return right after.
    const Window errorBoxAndCancelBeneath = {"Error", {{p, Qt::Key_Return}, {"", Qt::Key_Return}}};
    const std::vector<Case> cases = {
        {"download, the error box closed as it appears", false,
         {returned(q), returned(s), leftAlone(p), returned("Error"), returned("Comm Error")},
         concat(asked, {"+" + p, "+Error", "-Error", "+Comm Error", "-Comm Error", "-" + p}),
         {TimeoutBox, TableBox}},
        {"download, the progress dialog's Cancel pressed as it appears", false,
         {returned(q), returned(s), returned(p), returned("Error")},
         concat(asked, {"+" + p, "-" + p, "+Error", "-Error"}), {CancelledBox}},
        {"download, Cancel pressed beneath the error box as it appears", false,
         {returned(q), returned(s), leftAlone(p), errorBoxAndCancelBeneath, returned("Comm Error")},
         concat(asked, {"+" + p, "+Error", "-Error", "+Comm Error", "-Comm Error", "-" + p}),
         {TimeoutBox, TableBox}},
        {"download, the settings dialog left with Escape as it appears", false, {returned(q), escaped(s)}, asked,
         {}},
        {"download, the question left with Escape as it appears", false, {escaped(q)}, {"+" + q, "-" + q}, {}},
        {"upload, the error box closed as it appears", true, {returned(s), leftAlone(p), returned("Error")},
         {"+" + s, "-" + s, "+" + p, "+Error", "-Error", "-" + p}, {TimeoutBox}},
        {"upload, Cancel pressed beneath the error box as it appears", true,
         {returned(s), leftAlone(p), errorBoxAndCancelBeneath},
         {"+" + s, "-" + s, "+" + p, "+Error", "-Error", "-" + p}, {TimeoutBox}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kvsim::Faults stalled;
        stalled.silentAfterBlocks = 1;
        analyzer.setFaults(stalled);
        const std::string recordsBefore = readFile("Data/perfuva.asq");
        const std::string tableBefore = readFile("Data/pfv.dat");
        std::vector<std::string> boxes;
        EXPECT_EQ(c.events, transfer(c.upload, c.windows, &boxes));
        if (!c.upload && !boxes.empty())
            boxes.erase(boxes.begin()); // the question
        EXPECT_EQ(c.boxes, boxes);
        EXPECT_EQ(tableBefore, readFile("Data/pfv.dat"));
        EXPECT_EQ(recordsBefore, readFile("Data/perfuva.asq"));

        expectASecondTransferLikeTheFirst(c.upload);
        expectTheEditorToOpen();
        frame = makeLoadedFrame();
    }
}

} // namespace
