// Upload and download through the real settings and progress dialogs and the real worker threads,
// against the simulated analyzer on loopback TCP and on a pseudo-terminal, byte for byte.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "PluginComponents/TpluginfrmProgress.h"
#include "Plugins/Perfuvaplan/TesterTransfers.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Usability.h"
#include "tools/kv480sim/Analyzer.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <tuple>

using namespace perfuvatest;

namespace {

constexpr char Question[] =
    "Downloading data will replace existing Perfuva Tests and Autosequences.\nAre you sure you want to download?";

// The texts the progress dialog showed, in order, and where its bar stood last. (The link moves the bar
// itself while blocks travel, so only its last position is certain; the texts before the first
// command may come before the watch starts.)
struct Watch {
    std::vector<std::string> states;
    int bar = -1;
    void record(const TfrmProgress &dialog)
    {
        const std::string label = dialog.lblOperation->text().toStdString();
        const bool beforeCommands =
            label == "Starting Transfer" || label == "Initializing" || label == "Initiating Handshake";
        if (!beforeCommands && std::find(states.begin(), states.end(), label) == states.end())
            states.push_back(label);
        bar = dialog.transferProgress->value();
    }
};

class TransfersTest : public PerfuvaTest, public kvtest::TesterTransfers {
protected:
    TransfersTest() : TesterTransfers(holder) {}

    // The progress dialog, watched while it runs; during() runs on each look.
    void expectProgress(kvtest::ModalScript &dialogs, std::function<void(TfrmProgress &)> during = {})
    {
        dialogs.expect("TfrmProgress", [this, during](QDialog &d) {
            auto &dialog = static_cast<TfrmProgress &>(d);
            auto *timer = new QTimer(&dialog);
            QObject::connect(timer, &QTimer::timeout, &dialog, [this, &dialog, during] {
                watch.record(dialog);
                if (during)
                    during(dialog);
            });
            timer->start(1);
            // The posted texts arrive before the result that ends the dialog.
            QObject::connect(&dialog, &QDialog::finished, &dialog, [this, &dialog] { watch.record(dialog); });
        });
    }

    // Slow enough that the dialog is seen at every step.
    void paced()
    {
        kvsim::Faults faults;
        faults.answerDelayMs = 40;
        analyzer.setFaults(faults);
    }

    // The caller's script takes the question first.
    void download(const std::function<void(TfrmProgress &)> &during = {})
    {
        kvtest::ModalScript dialogs;
        expectSettings(dialogs);
        expectProgress(dialogs, during);
        frame->btnDownload->click();
        dialogs.verify();
    }

    void upload(const std::function<void(TfrmProgress &)> &during = {})
    {
        kvtest::ModalScript dialogs;
        expectSettings(dialogs);
        expectProgress(dialogs, during);
        frame->btnUpload->click();
        dialogs.verify();
    }

    // The commands since the case began.
    std::vector<std::string> commands() const { return simulator.commandsSince(logStart); }

    std::string recordBytes() const { return kvtest::recordBytes(*frame); }

    // Records and a table in the analyzer, unlike the folder's.
    void loadAnalyzer()
    {
        std::vector<TPerAutoSeq> sent;
        for (int i = 1; i <= 12; ++i)
            sent.push_back(record("FROM KV " + std::to_string(i), "", {i, i + 1}, 6));
        analyzerRecords = bytesOf(sent);
        analyzerTable = std::string(5280, '\0');
        for (std::size_t i = 0; i < analyzerTable.size(); ++i)
            analyzerTable[i] = char(i * 7 % 251);
        analyzer.setImage("IIN", {analyzerTable.begin(), analyzerTable.end()});
        analyzer.setImage("IVP", {analyzerRecords.begin(), analyzerRecords.end()});
    }

    // The frame's and the folder's state, to see that a failure changed nothing.
    struct State {
        std::string records, table, sequences;
        bool operator==(const State &) const = default;
    };
    State state() const
    {
        return {recordBytes(), readFile("Data/pfv.dat"), readFile("Data/perfuva.asq")};
    }

    std::unique_ptr<TPerfuvaplanFrame> frame;
    std::string analyzerTable;
    std::string analyzerRecords;
    std::size_t logStart = 0;
    Watch watch;
};

} // namespace

TEST_F(TransfersTest, UploadSendsTheTableFileAndTheRecordsInMemory)
{
    for (const bool overSerial : {false, true}) {
        SCOPED_TRACE(overSerial ? "serial" : "Ethernet");
        logStart = analyzer.commandLog().size();
        if (overSerial)
            link.overPty();
        frame = makeLoadedFrame();
        paced();
        frame->lstAutoSeq->setCurrentRow(2);
        frame->tbCopyClick();
        frame->lstAutoSeq->setCurrentRow(7);
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect("Are you sure you want to overwrite autosequence #8\nwith the contents from the clipboard?",
                         "Copy Autosequence?", kv::MB_ICONQUESTION, kv::IDYES);
            frame->tbPasteClick();
        }
        watch = {};
        upload();

        EXPECT_EQ((std::vector<std::string>{"GKVI", "PIIN", "PIVP"}), commands());
        EXPECT_EQ(tableImage(), text(analyzer.image("IIN")));
        EXPECT_EQ(recordBytes(), text(analyzer.image("IVP"))) << "the unsaved paste travels too";
        EXPECT_EQ(recordBytes().substr(2 * 88, 88), text(analyzer.image("IVP")).substr(7 * 88, 88));
        EXPECT_EQ((std::vector<std::string>{"Uploading Proprietary Instructions",
                                            "Uploading Perfuva Autosequences", "Completed!"}),
                  watch.states);
        EXPECT_EQ(100, watch.bar);
        EXPECT_FALSE(holder.inUseNow()) << "a completed transfer releases the host's holder";
        ASSERT_NE(nullptr, holder.acquire(VSIcommClass::Serial));
        frame.reset();
    }
}

TEST_F(TransfersTest, DownloadWritesTheTableAndReplacesTheList)
{
    for (const bool overSerial : {false, true}) {
        SCOPED_TRACE(overSerial ? "serial" : "Ethernet");
        logStart = analyzer.commandLog().size();
        if (overSerial)
            link.overPty();
        loadAnalyzer();
        paced();
        frame = makeLoadedFrame();
        const std::string sequencesBefore = readFile("Data/perfuva.asq");
        watch = {};
        kvtest::MessageBoxScript boxes;
        boxes.expect(Question, "Download Perfuva Data?", kv::MB_ICONWARNING, kv::IDYES);
        download();
        boxes.verify();

        EXPECT_EQ((std::vector<std::string>{"GKVI", "GIIN", "GIVP"}), commands());
        EXPECT_EQ(analyzerTable, readFile("Data/pfv.dat"));
        EXPECT_EQ(analyzerRecords, recordBytes());
        EXPECT_EQ("1. FROM KV 1", listTexts(*frame)[0]);
        EXPECT_EQ(sequencesBefore, readFile("Data/perfuva.asq")) << "the autosequence file waits for Return";
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        EXPECT_EQ((std::vector<std::string>{"Dowloading Proprietary Instruction Table",
                                            "Dowloading Perfuva Autosequences", "Completed!"}),
                  watch.states);
        EXPECT_EQ(100, watch.bar);
        frame->btnExitClick();
        EXPECT_EQ(analyzerRecords, readFile("Data/perfuva.asq"));
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        EXPECT_FALSE(holder.inUseNow());
        ASSERT_NE(nullptr, holder.acquire(VSIcommClass::Serial));
        frame.reset();
    }
}

TEST_F(TransfersTest, ADownloadWithoutATableFileStillTakesTheRecords)
{
    loadAnalyzer();
    frame = makeLoadedFrame();
    std::remove(path("Data/pfv.dat").c_str());
    kvtest::MessageBoxScript boxes;
    boxes.expect(Question, "Download Perfuva Data?", kv::MB_ICONWARNING, kv::IDYES);
    boxes.expect("Could not open proprietary instruction data file for writing.", "Error Opening File",
                 kv::MB_ICONSTOP);
    download();
    boxes.verify();
    EXPECT_FALSE(exists("Data/pfv.dat")) << "the table file is never created";
    EXPECT_EQ(analyzerRecords, recordBytes());
}

TEST_F(TransfersTest, AnAnalyzerFaultChangesNothing)
{
    struct Case {
        const char *what;
        bool upload;
        std::function<void(kvsim::Analyzer &)> fault;
        std::function<void(TfrmProgress &, kvsim::Analyzer &)> during;
        std::vector<std::tuple<std::string, std::string, unsigned>> boxes; // text, caption, icon
        std::vector<std::string> commands;
    };
    const auto atStatus = [](const char *status, std::function<void(TfrmProgress &, kvsim::Analyzer &)> act) {
        return [status, act, done = std::make_shared<bool>(false)](TfrmProgress &dialog, kvsim::Analyzer &analyzer) {
            if (!*done && dialog.lblOperation->text() == status) {
                *done = true;
                act(dialog, analyzer);
            }
        };
    };
    const auto slow = [](kvsim::Analyzer &analyzer) {
        kvsim::Faults faults;
        faults.answerDelayMs = 60;
        analyzer.setFaults(faults);
    };
    const std::vector<Case> cases = {
        {"no answer to the handshake", false,
         [](kvsim::Analyzer &analyzer) {
             kvsim::Faults faults;
             faults.silent = true;
             analyzer.setFaults(faults);
         },
         {}, {{"Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP}}, {"GKVI"}},
        {"a refused go-ahead of the table", true,
         [](kvsim::Analyzer &analyzer) {
             kvsim::Faults faults;
             faults.replies[0] = "XX";
             analyzer.setFaults(faults);
         },
         {}, {{"Could not establish communications with analyzer.\nOperation Canceled.", "Error", kv::MB_ICONSTOP}},
         {"GKVI", "PIIN"}},
        {"a dropped line during the autosequences", false, slow,
         atStatus("Dowloading Perfuva Autosequences",
                  [](TfrmProgress &, kvsim::Analyzer &analyzer) {
                      kvsim::Faults faults;
                      faults.dropAfterBlocks = 1;
                      analyzer.setFaults(faults);
                  }),
         {{"An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error",
           kv::MB_ICONSTOP},
          {"Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP},
          {"Could not retrieve Perfuva Autosequences.", "Comm Error", kv::MB_ICONWARNING}},
         {"GKVI", "GIIN", "GIVP"}},
        {"Cancel during the autosequences", false, slow,
         atStatus("Dowloading Perfuva Autosequences",
                  [](TfrmProgress &dialog, kvsim::Analyzer &) { dialog.btnCancel->click(); }),
         {{"Operation Cancelled.", "Error", kv::MB_ICONSTOP}}, {"GKVI", "GIIN", "GIVP"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        analyzer.setFaults({});
        logStart = analyzer.commandLog().size();
        loadAnalyzer();
        frame = makeLoadedFrame();
        const State before = state();
        c.fault(analyzer);
        kvtest::MessageBoxScript boxes;
        if (!c.upload)
            boxes.expect(Question, "Download Perfuva Data?", kv::MB_ICONWARNING, kv::IDYES);
        for (const auto &[text, caption, icon] : c.boxes)
            boxes.expect(text, caption, icon);
        const auto during = [&c, this](TfrmProgress &dialog) {
            if (c.during)
                c.during(dialog, analyzer);
        };
        if (c.upload) {
            upload(during);
        } else {
            kvtest::ModalScript dialogs;
            expectSettings(dialogs);
            expectProgress(dialogs, during);
            frame->btnDownload->click();
        }
        analyzer.setFaults({});
        // A dropped line's own box depends on how the link learns of it; the second box is fixed.
        EXPECT_EQ(c.commands, commands());
        EXPECT_TRUE(before == state());
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        EXPECT_TRUE(holder.inUseNow()) << "a failure leaves the host's holder alone";
        for (const kv::MessageBoxCall &call : boxes.shown()) {
            // The transfer's own boxes; the link reports a broken line in its own box.
            if (call.caption == "Error" || call.caption == "Comm Error") {
                EXPECT_NE(0u, call.flags & (c.upload ? kv::MB_SYSTEMMODAL : kv::MB_TASKMODAL)) << call.text;
            }
        }
        frame.reset();
    }
}

TEST_F(TransfersTest, AnUnreadableOrShortTableIsNeverSent)
{
    for (const std::string &table : {std::string(), std::string(5279, 'x')}) {
        SCOPED_TRACE(table.size());
        frame = makeLoadedFrame();
        if (table.empty())
            std::remove(path("Data/pfv.dat").c_str());
        else
            writeFile("Data/pfv.dat", table);
        kvtest::ModalScript dialogs;
        expectSettings(dialogs);
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for reading.", "Error Opening File",
                     kv::MB_ICONSTOP);
        frame->btnUpload->click();
        dialogs.verify();
        boxes.verify();
        EXPECT_TRUE(commands().empty());
        frame.reset();
    }
}

// A table file longer than the table (the user's notes after it) sends the table and nothing past it,
// and stays as it is.
TEST_F(TransfersTest, AnUploadSendsTheTableAndNothingPastIt)
{
    const std::string file = tableImage() + "user's notes";
    frame = makeLoadedFrame();
    writeFile("Data/pfv.dat", file);
    analyzer.setImage("IIN", std::vector<std::uint8_t>(5280, 0));
    upload();
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PIIN", "PIVP"}), commands());
    EXPECT_EQ(tableImage(), text(analyzer.image("IIN")));
    EXPECT_EQ(file, readFile("Data/pfv.dat"));
}

TEST_F(TransfersTest, AnUnknownLinkChoiceOpensNoLink)
{
    frame = makeLoadedFrame();
    const TesterInstrument instrument = perfuvaInstrument();
    TtesterCommStruct request(instrument.getTable, instrument.getAutoSeqs);
    request.linkType = 3;
    TpluginfrmProgress progress(nullptr, &request);
    TtesterDownloadThread thread(&progress, &hostInfo, instrument);
    request.worker = &thread;
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmProgress");
    kvtest::MessageBoxScript boxes;
    boxes.expect("Invalid State!\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
    EXPECT_EQ(kv::mrCancel, kv::showModal(progress));
    EXPECT_FALSE(progress.applyCompletedTransfer());
    boxes.verify();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(holder.inUseNow());
}

// The status lines reach the progress dialog only while a transfer runs, and the table's is wider
// than the dialog was made for: every one of them shows whole.
TEST(TransferTextsTest, TheProgressDialogShowsEveryStatusWhole)
{
    const TesterInstrument instrument = perfuvaInstrument();
    TtesterCommStruct request(instrument.getTable, instrument.getAutoSeqs);
    TpluginfrmProgress progress(nullptr, &request);
    std::vector<QString> texts = {"Initializing", "Initiating Handshake", "Completed!"};
    for (const TesterCommand *command :
         {&instrument.getTable, &instrument.getAutoSeqs, &instrument.putTable, &instrument.putAutoSeqs})
        texts.push_back(QString::fromStdString(command->status));
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(progress, {progress.lblOperation, texts}));
}
