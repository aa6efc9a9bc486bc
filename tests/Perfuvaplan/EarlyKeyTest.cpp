// The tester transfers under their real boxes and dialogs, each closed by a key posted the moment
// it appears, against an analyzer that stops answering in the middle of the first command: every
// box and dialog of the transfer still comes, in its order, and the next transfer and the editors
// work as before.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Platform/TIniFile.h"
#include "Platform/Paths.h"
#include "tests/support/KeyedDialogs.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <unistd.h>

using namespace perfuvatest;

namespace {

using Events = std::vector<std::string>;
using Press = kvtest::KeyedDialogs::Press;

constexpr char Question[] = "Download Perfuva Data?";
constexpr char Settings[] = "Communication Settings";
constexpr char Progress[] = "Transfer Progress";
constexpr char TimeoutBox[] = "Error|Timeout Error.\nOperation Canceled.";
constexpr char CancelledBox[] = "Error|Operation Cancelled.";
constexpr char TableBox[] = "Comm Error|Could not retrieve Proprietary Instruction Table.";

// One window as the test expects it: its title and the keys posted as it appears.
struct Window {
    std::string title;
    std::vector<Press> presses;
};

Window returnOn(const std::string &title)
{
    return {title, {{"", Qt::Key_Return}}};
}

Window leftAlone(const std::string &title)
{
    return {title, {}};
}

class EarlyKeyTest : public PerfuvaTest {
protected:
    void SetUp() override
    {
        PerfuvaTest::SetUp();
        static unsigned next = 0;
        address = "127.23." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
        server = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
        ASSERT_TRUE(server->start()) << server->error();
        // The settings dialog opens on Ethernet at the analyzer, so Return as it appears connects.
        kv::TIniFile ini(kv::programPath("KV480pc.ini"));
        ini.WriteInteger("COMM", "DEFAULTCOMMMETHOD", 2);
        const QStringList octets = QString::fromStdString(address).split('.');
        for (int i = 0; i < 4; ++i)
            ini.WriteString("COMM", "IP" + std::to_string(i + 1), octets[i].toStdString());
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
        kvtest::KeyedDialogs dialogs;
        for (const Window &w : windows)
            dialogs.expect(w.title, w.presses);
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
        std::vector<Window> windows = {returnOn(Settings), leftAlone(Progress)};
        if (!upload)
            windows.insert(windows.begin(), returnOn(Question));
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
        kvtest::KeyedDialogs dialogs;
        dialogs.expect(title, {{"", Qt::Key_Escape}});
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
         {returnOn(q), returnOn(s), leftAlone(p), returnOn("Error"), returnOn("Comm Error")},
         concat(asked, {"+" + p, "+Error", "-Error", "+Comm Error", "-Comm Error", "-" + p}),
         {TimeoutBox, TableBox}},
        {"download, the progress dialog's Cancel pressed as it appears", false,
         {returnOn(q), returnOn(s), {p, {{"", Qt::Key_Return}}}, returnOn("Error")},
         concat(asked, {"+" + p, "-" + p, "+Error", "-Error"}), {CancelledBox}},
        {"download, Cancel pressed beneath the error box as it appears", false,
         {returnOn(q), returnOn(s), leftAlone(p), errorBoxAndCancelBeneath, returnOn("Comm Error")},
         concat(asked, {"+" + p, "+Error", "-Error", "+Comm Error", "-Comm Error", "-" + p}),
         {TimeoutBox, TableBox}},
        {"download, the settings dialog left with Escape as it appears", false,
         {returnOn(q), {s, {{"", Qt::Key_Escape}}}}, asked, {}},
        {"download, the question left with Escape as it appears", false, {{q, {{"", Qt::Key_Escape}}}},
         {"+" + q, "-" + q}, {}},
        {"upload, the error box closed as it appears", true, {returnOn(s), leftAlone(p), returnOn("Error")},
         {"+" + s, "-" + s, "+" + p, "+Error", "-Error", "-" + p}, {TimeoutBox}},
        {"upload, Cancel pressed beneath the error box as it appears", true,
         {returnOn(s), leftAlone(p), errorBoxAndCancelBeneath},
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
