// The equipment list's upload: the PEQR image and its one command against the simulated analyzer
// over loopback TCP and a pseudo-terminal, the failures' boxes, and the upload from the frame.

#include "tests/Assetbook/AssetbookFixture.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/TcommStruct.h"
#include "Platform/SerialPort.h"
#include "Plugins/Assetbook/EquipImage.h"
#include "tests/support/ModalScript.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"

#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace assetbooktest;

namespace {

constexpr int SimulatorComPort = 78;

// A loopback address of its own for each analyzer of this process, so every one keeps port 60601.
std::string uniqueAddress()
{
    static int next = 1;
    return "127.21." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(next++);
}

class LinkChoice : public TcommStruct {
public:
    void apply() override {}
};

// The choice of Ethernet to an analyzer at address.
class Ethernet : public LinkChoice {
public:
    explicit Ethernet(const std::string &address) { aim(*this, address); }
    static void aim(TcommStruct &choice, const std::string &address)
    {
    choice.linkType = 1;
    std::sscanf(address.c_str(), "%u.%u.%u.%u", &choice.ipAddress[0], &choice.ipAddress[1], &choice.ipAddress[2],
                &choice.ipAddress[3]);
    choice.tcpPort = kvDefaultPort;
    }
};

class Upload : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        writeList({});
        writeTestProcs({});
        frame = makeFrame();
    }
    void TearDown() override
    {
        frame.reset();
        AssetbookTest::TearDown();
    }
    std::unique_ptr<TAssetbookFrame> frame;
};

} // namespace

TEST(EquipmentImage, OneSlotPerRecordThenFill)
{
    const std::vector<EQUIP_RECORD> packed = packRecords({record({"AB"}, 0x0102), record({"ABCDEFGHIJKLMNOPQ"}, 500)});
    const EquipmentImage image = buildEquipmentImage(packed);
    ASSERT_EQ(405504u, image.size());
    EXPECT_EQ(0, std::memcmp(image.data(), packed.data(), 44));
    EXPECT_EQ(0, std::memcmp(image.data(), "AB               \0\x02\x01\xFF\xFF", 22));
    EXPECT_EQ(0, std::memcmp(image.data() + 22, "ABCDEFGHIJKLMNOPQ\0", 18)) << "17 characters, then 0";
    EXPECT_TRUE(std::all_of(image.begin() + 44, image.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(EquipImageSize, buildEquipmentImage(std::vector<EQUIP_RECORD>(EquipImageSlots)).size());
    EXPECT_THROW(buildEquipmentImage(std::vector<EQUIP_RECORD>(EquipImageSlots + 1)), std::length_error);
}

TEST_F(Upload, PeqrAloneOverTcpAndAPseudoTerminal)
{
    const std::vector<EQUIP_RECORD> packed = packRecords({record({"A-100"}, 12), record({"B"}, 500)});
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "pseudo-terminal" : "tcp");
        kvsim::Analyzer analyzer;
        std::unique_ptr<kvsim::TcpServer> tcp;
        std::unique_ptr<kvsim::PtyServer> pty;
        LinkChoice choice;
        if (serial) {
            pty = std::make_unique<kvsim::PtyServer>(analyzer);
            ASSERT_TRUE(pty->start()) << pty->error();
            kv::setComPortPath(SimulatorComPort, pty->slavePath());
            choice.linkType = 2;
            choice.comPort = SimulatorComPort;
        } else {
            const std::string address = uniqueAddress();
            tcp = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
            ASSERT_TRUE(tcp->start()) << tcp->error();
            Ethernet::aim(choice, address);
        }
        ASSERT_NE(nullptr, holder.acquire(VSIcommClass::USB));
        {
            kvtest::ModalScript dialogs;
            dialogs.expect("TfrmProgress");
            EXPECT_EQ(0, frame->uploadRecords(choice, packed));
        }
        EXPECT_EQ(std::vector<std::string>{"PEQR"}, analyzer.commandLog());
        EXPECT_EQ(1, analyzer.completedPuts());
        EXPECT_EQ(buildEquipmentImage(packed), analyzer.image("EQR")) << "every one of the 1536 blocks";
        EXPECT_FALSE(holder.inUseNow()) << "a completed upload releases the host's connection holder";
        analyzer.stop();
        if (serial)
            kv::setComPortPath(SimulatorComPort, "");
    }
}

TEST_F(Upload, FailuresShowTheirBoxesAndGiveOne)
{
    const std::vector<EQUIP_RECORD> packed = packRecords({record({"A"}, 1)});
    {
        kvtest::MessageBoxScript boxes;
        // The link's own box for the refused connection, then the run's.
        boxes.expect("An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error",
                     kv::MB_ICONSTOP);
        boxes.expect("An unspecified error occurred.\nOperation Cancelled.", "Error", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmProgress");
        EXPECT_EQ(1, frame->uploadRecords(Ethernet(uniqueAddress()), packed)) << "nothing listens there";
    }
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("An internal error occurred that prevented the download operation.\nPlease try to download "
                     "again.\n\nIf this error persists, please contact the system vendor.",
                     "Error", kv::MB_ICONSTOP);
        EXPECT_EQ(1, frame->uploadRecords(Ethernet("127.0.0.1"), std::vector<EQUIP_RECORD>(EquipImageSlots + 1)))
            << "more records than slots are refused, never cut";
    }
    // Cancel while the analyzer answers slowly.
    kvsim::Analyzer analyzer;
    kvsim::Faults slow;
    slow.answerDelayMs = 200;
    analyzer.setFaults(slow);
    const std::string address = uniqueAddress();
    kvsim::TcpServer server(analyzer, address, 60601);
    ASSERT_TRUE(server.start()) << server.error();
    kvtest::MessageBoxScript boxes;
    boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmProgress", [](QDialog &d) {
        QTimer::singleShot(300, &d, [&d] { kvtest::child<QPushButton>(d, "btnCancel")->click(); });
        kv::execModal(d);
    });
    EXPECT_EQ(1, frame->uploadRecords(Ethernet(address), packed));
    analyzer.stop();
}

TEST_F(Upload, FromTheFrameEveryRecordWhateverTheSearch)
{
    frame->records = {record({"X-1"}, 3), record({"Y-2"}, 4)};
    frame->resetRowIndex();
    frame->refreshGrid();
    frame->txtGeneralSearch->setText("Y-2");
    frame->btnSearchClick();
    ASSERT_EQ(1u, frame->rowIndex.size());

    kvsim::Analyzer analyzer;
    const std::string address = uniqueAddress();
    kvsim::TcpServer server(analyzer, address, 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const QStringList octets = QString::fromStdString(address).split('.');
    kvtest::ModalScript dialogs;
    dialogs.expect("TcomSelectFrm", [octets](QDialog &d) {
        EXPECT_EQ("Communication Settings", d.windowTitle().toStdString());
        kvtest::child<QRadioButton>(d, "radEthernet")->click();
        for (int i = 0; i < 4; ++i)
            kvtest::child<QLineEdit>(d, ("IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
        kvtest::child<QPushButton>(d, "btnConnect")->click();
    });
    dialogs.expect("TfrmProgress");
    frame->BtnUploadClick();
    dialogs.verify();
    const std::vector<std::uint8_t> image = analyzer.image("EQR");
    EXPECT_EQ(0, std::memcmp(image.data(), "X-1", 3));
    EXPECT_EQ(0, std::memcmp(image.data() + 22, "Y-2", 3));

    dialogs.expectResult("TcomSelectFrm", kv::mrCancel);
    frame->BtnUploadClick(); // nothing starts
    dialogs.verify();
    EXPECT_EQ(std::vector<std::string>{"PEQR"}, analyzer.commandLog());
    analyzer.stop();
}
