// The simulated analyzer on its own: images as files, the command table, and the paced line.

#include "Communications/TDataCommClass.h"
#include "tests/kv480sim/RawAnswer.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"
#include "tools/kv480sim/UnansweringListener.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class AnalyzerFilesTest : public kvtest::TempDirTest {};

TEST_F(AnalyzerFilesTest, ImagesLoadAndDumpAsRawBlockFiles)
{
    kvsim::Analyzer analyzer;
    // Default image sizes in 264-byte blocks: 174, 27, 500 and 1.
    EXPECT_EQ(174u * 264, analyzer.image("UIN").size());
    EXPECT_EQ(27u * 264, analyzer.image("ASQ").size());
    EXPECT_EQ(500u * 264, analyzer.image("TSP").size());
    EXPECT_EQ(264u, analyzer.image("KVI").size());

    writeFile("asq.bin", std::string(100, 'A'));
    // loadImage returns the number of bytes read.
    ASSERT_EQ(100u, analyzer.loadImage("ASQ", path("asq.bin")));
    const std::vector<uint8_t> asq = analyzer.image("ASQ");
    EXPECT_EQ('A', asq[99]);
    EXPECT_EQ(0xFF, asq[100]) << "a short file leaves the rest as memory never written";
    // The whole image is written, including the 0xFF bytes the short file did not reach.
    ASSERT_TRUE(analyzer.dumpImage("ASQ", path("out.bin")));
    EXPECT_EQ(std::string(asq.begin(), asq.end()), readFile("out.bin"));
    // An unknown image name and a missing file are both refused.
    EXPECT_FALSE(analyzer.loadImage("NONE", path("asq.bin")));
    EXPECT_FALSE(analyzer.loadImage("ASQ", path("missing.bin")));
}

// An image given as a pipe or a link to /dev/zero is not loaded, and of a longer file only the image
// is read.
TEST_F(AnalyzerFilesTest, AnImageIsNeverWaitedForNorReadPastItsSize)
{
    kvsim::Analyzer analyzer;
    // Exactly the image's size, so a longer file must be cut at this length.
    const std::string asq(27u * 264, 'A');
    const auto notLoaded = [&] { EXPECT_FALSE(analyzer.loadImage("ASQ", path("asq.bin"))); };
    const auto imageLoaded = [&] {
        EXPECT_EQ(asq.size(), analyzer.loadImage("ASQ", path("asq.bin")));
        EXPECT_EQ(std::vector<uint8_t>(asq.begin(), asq.end()), analyzer.image("ASQ"));
    };
    kvtest::expectEveryReaderEndsAtOnce(
        {{"an image for the simulated analyzer", path("asq.bin"), {}, notLoaded, imageLoaded, {}, asq.size(), asq}});
}

TEST_F(AnalyzerFilesTest, CompletedPutIsDumpedForAPersonToSee)
{
    kvsim::Analyzer analyzer;
    analyzer.setDumpDirectory(dir());
    // Each test listens on its own loopback address, so all of them share port 60601.
    kvsim::TcpServer server(analyzer, "127.251.0.1", 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const uint32_t ip[4] = {127, 251, 0, 1};
    TcommSettings settings = ethernetCommSettings(ip);
    VSIcommClass holder;
    // The layer's arguments include a 264-byte block size, matching the analyzer's blocks.
    TDataCommClass layer(&holder, 3, 2000, 264, &settings, nullptr, false);
    layer.initialize();
    const std::string data(27 * 264, 'q');
    // putData returns 0 once all 27 blocks of the ASQ image have been sent.
    ASSERT_EQ(0, layer.putData("PASQ\r", 5, data.data(), 27));
    // The dump file is named after the image and holds exactly what was put.
    EXPECT_EQ(data, readFile("ASQ.bin"));
}

TEST(AnalyzerTest, NewCommandsJoinTheTableWithTheirImages)
{
    kvsim::Analyzer analyzer;
    // A three-block image, read through the new GLIM get command.
    analyzer.addImage({"LIM", 3, 0x00});
    analyzer.addCommand({"GLIM", kvsim::Direction::Get, "LIM"});
    std::vector<uint8_t> limits(3 * 264);
    // Each byte takes its index modulo 256, so a misplaced block shows as a mismatch.
    for (size_t i = 0; i < limits.size(); ++i)
        limits[i] = uint8_t(i);
    analyzer.setImage("LIM", limits);

    kvsim::TcpServer server(analyzer, "127.251.0.2", 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const uint32_t ip[4] = {127, 251, 0, 2};
    TcommSettings settings = ethernetCommSettings(ip);
    VSIcommClass holder;
    TDataCommClass layer(&holder, 3, 2000, 264, &settings, nullptr, false);
    layer.initialize();
    std::vector<uint8_t> received(3 * 264);
    // getData returns 0 once all three blocks have arrived.
    ASSERT_EQ(0, layer.getData("GLIM\r", 5, received.data(), 3));
    EXPECT_EQ(limits, received);
}

TEST(AnalyzerTest, PacedLineTakesTheTimeOfA19200BaudLine)
{
    kvsim::Analyzer analyzer;
    kvsim::Faults faults;
    // 1920 bytes per second is a 19200 baud line with ten bits per byte.
    faults.bytesPerSecond = 1920;
    analyzer.setFaults(faults);
    kvsim::PtyServer line(analyzer);
    ASSERT_TRUE(line.start()) << line.error();
    TcommSettings settings = serialCommSettings(1);
    // The serial layer opens the slave side of the pseudo terminal the server created.
    std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "%s", line.slavePath().c_str());
    VSIcommClass holder;
    TDataCommClass layer(&holder, 1, 2000, 264, &settings, nullptr, false);
    layer.initialize();

    std::vector<uint8_t> kvi(264);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, layer.getData("GKVI\r", 5, kvi.data(), 1));
    // 5 command bytes and 264 block bytes at 1920 bytes per second take at least 269 * 1000 / 1920
    // = 140 ms.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // 5 command bytes and 264 block bytes at 1920 bytes per second.
    EXPECT_GE(ms, (5 + 264) * 1000 / 1920);
    // Generous above: a loaded machine delays the pacing thread, never speeds it up.
    EXPECT_LT(ms, (5 + 264) * 1000 / 1920 + 2000);
    // The paced answer still carries the whole KVI image.
    EXPECT_EQ(analyzer.image("KVI"), kvi);
}

// The unanswering address connects to itself to fill its queue, so it is only ever on loopback.
TEST(UnansweringListenerTest, TakesOnlyALoopbackAddress)
{
    // A non-loopback address, a host name and an empty address are each refused before anything is
    // opened.
    for (const char *address : {"10.255.255.1", "192.168.1.20", "localhost", ""}) {
        SCOPED_TRACE(address);
        kvsim::UnansweringListener listener(address, 60601);
        EXPECT_FALSE(listener.start());
        EXPECT_NE(std::string::npos, listener.error().find("not a loopback IPv4 address"));
    }
}

} // namespace

using simtest::rawAnswer;

// GREC and GPDI send what the identification block announces: 6 blocks per record, one block per 6
// items with the last padded with zeros, and never a byte more.
TEST(AnalyzerTest, RecordAndItemGetsSendTheAnnouncedBlocks)
{
    // Values from 1 to 251 and from 1 to 199 are never zero, so the zero padding of the last item
    // block can be told from data.
    std::vector<uint8_t> records(1020 * 264), items(512 * 264);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = uint8_t(i % 251 + 1);
    for (size_t i = 0; i < 7 * 44; ++i)
        items[i] = uint8_t(i % 199 + 1);
    struct Case {
        uint16_t records, items;
        size_t recordBytes, itemBytes;
    };
    // 3 records give 18 blocks and 7 items 2 blocks; 170 records and 3072 items fill the
    // 1020-block and 512-block limits, and one more of each is still capped there.
    const Case cases[] = {{3, 7, 18 * 264, 2 * 264}, {1, 6, 6 * 264, 264}, {0, 0, 0, 0}, {170, 3072, 1020 * 264, 512 * 264},
                          {171, 3073, 1020 * 264, 512 * 264}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.items) + " items");
        kvsim::Analyzer analyzer;
        analyzer.setImage("REC", records);
        // Only the 308 item bytes are set, so every byte sent beyond them must be zero.
        analyzer.setImage("PDI", {items.begin(), items.begin() + 7 * 44});
        kvsim::Identification identification;
        identification.records = c.records;
        identification.items = c.items;
        analyzer.setIdentification(identification);
        // A new loopback address for each case, since each case starts its own server on the same
        // port.
        const std::string address = "127.251.3." + std::to_string(++n);
        kvsim::TcpServer server(analyzer, address, 60601);
        ASSERT_TRUE(server.start()) << server.error();
        const std::string rec = rawAnswer(address, "GREC\r");
        EXPECT_EQ(rec.size(), c.recordBytes);
        EXPECT_EQ(rec, std::string(records.begin(), records.begin() + rec.size()));
        const std::string pdi = rawAnswer(address, "GPDI\r");
        EXPECT_EQ(pdi.size(), c.itemBytes);
        EXPECT_EQ(pdi, std::string(items.begin(), items.begin() + pdi.size())) << "padded with zeros";
        // GPRI sends 248 blocks whatever the identification announces.
        EXPECT_EQ(rawAnswer(address, "GPRI\r").size(), 248u * 264);
        analyzer.stop();
        server.stop();
    }
}

// An analyzer that says more than it was asked: the extra bytes follow the last block of a get and
// the "*" CR that ends a put, and nothing else of the exchange changes.
TEST(AnalyzerTest, ExtraBytesFollowTheEndOfEachAnswer)
{
    kvsim::Analyzer analyzer;
    analyzer.addImage({"TST", 2, 0xFF});
    analyzer.addCommand({"PTST", kvsim::Direction::Put, "TST"});
    analyzer.addCommand({"GTST", kvsim::Direction::Get, "TST"});
    kvsim::Faults faults;
    // 300 extra bytes after the end of each answer.
    faults.extraAfterReply = 300;
    analyzer.setFaults(faults);
    kvsim::TcpServer server(analyzer, "127.251.4.1", 60601);
    ASSERT_TRUE(server.start()) << server.error();
    // The same bytes the analyzer appends, taken from it so the test does not depend on their
    // values.
    const std::vector<uint8_t> extra = kvsim::extraBytes(300);
    const std::string extraText(extra.begin(), extra.end());
    ASSERT_EQ(300u, extraText.size());

    const std::vector<uint8_t> kvi = analyzer.image("KVI");
    // A get answer is the image followed by the extra bytes.
    EXPECT_EQ(std::string(kvi.begin(), kvi.end()) + extraText, rawAnswer("127.251.4.1", "GKVI\r"));
    const std::string blocks = std::string(264, 'a') + std::string(264, 'b');
    // The put of two blocks ends with "*" CR, and the extra bytes follow only that last
    // acknowledgement.
    EXPECT_EQ("*\rC\r*\r" + extraText, rawAnswer("127.251.4.1", "PTST\r" + blocks));
    // The blocks read back are the ones just put, followed by the extra bytes again.
    EXPECT_EQ(blocks + extraText, rawAnswer("127.251.4.1", "GTST\r"));
    analyzer.stop();
    server.stop();
}
