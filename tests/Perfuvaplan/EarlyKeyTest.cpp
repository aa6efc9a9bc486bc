// The tester transfers under their real boxes and dialogs, each closed by a key posted the moment
// it appears, against an analyzer that stops answering in the middle of the first command: every
// box and dialog of the transfer still comes, in its order, and the next transfer and the editors
// work as before.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"

#include <QListWidget>
#include <QPushButton>

using namespace perfuvatest;

namespace {

using kvtest::KeyedDialogs;
using Events = KeyedDialogs::Events;
using Window = KeyedDialogs::Window;
using namespace kvtest::transferwindows;

constexpr char Question[] = "Download Perfuva Data?";
constexpr char TableBox[] = "Comm Error|Could not retrieve Proprietary Instruction Table.";

class EarlyKeyTest : public PerfuvaTest {
protected:
    void SetUp() override
    {
        PerfuvaTest::SetUp();
        kvtest::chooseEthernet(simulator.address());
        frame = makeLoadedFrame();
    }

    void TearDown() override
    {
        frame.reset();
        PerfuvaTest::TearDown();
    }

    KeyedDialogs::Outcome transfer(bool upload, const std::vector<Window> &windows)
    {
        return KeyedDialogs::run(windows, [&] { (upload ? frame->btnUpload : frame->btnDownload)->click(); });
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
        const Events events = transfer(upload, windows).events;
        Events expected = {"+" + std::string(Settings), "-" + std::string(Settings), "+" + std::string(Progress),
                           "-" + std::string(Progress)};
        if (!upload)
            expected.insert(expected.begin(), {"+" + std::string(Question), "-" + std::string(Question)});
        EXPECT_EQ(expected, events);
        using Commands = std::vector<std::string>;
        const Commands commands = upload ? Commands{"GKVI", "PIIN", "PIVP"} : Commands{"GKVI", "GIIN", "GIVP"};
        EXPECT_EQ(commands, simulator.commandsSince(start));
        if (!upload) {
            EXPECT_EQ(std::string(table.begin(), table.end()), readFile("Data/pfv.dat"));
        }
    }

    // The autosequence editor opens and closes on its own modal loop.
    void expectTheEditorToOpen()
    {
        frame->lstAutoSeq->setCurrentRow(0);
        const std::string title = "Perfuva Autosequence Editor - Autosequence No. 1";
        EXPECT_EQ((Events{"+" + title, "-" + title}),
                  KeyedDialogs::run({KeyedDialogs::escaped(title)}, [this] { frame->tbEditAutoSeqClick(); }).events);
    }

    kvtest::LoopbackAnalyzer simulator;
    kvsim::Analyzer &analyzer = simulator.analyzer;
    std::unique_ptr<TPerfuvaplanFrame> frame;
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
    const Window errorBoxAndCancelBeneath = KeyedDialogs::returnedAlsoBeneath("Error", p);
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
        const KeyedDialogs::Outcome outcome = transfer(c.upload, c.windows);
        EXPECT_EQ(c.events, outcome.events);
        Events boxes = outcome.boxes;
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
