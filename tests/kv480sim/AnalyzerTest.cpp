// The simulated analyzer on its own: images as files, the command table, and the paced line.

#include "Communications/TDataCommClass.h"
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
    EXPECT_EQ(174u * 264, analyzer.image("UIN").size());
    EXPECT_EQ(27u * 264, analyzer.image("ASQ").size());
    EXPECT_EQ(500u * 264, analyzer.image("TSP").size());
    EXPECT_EQ(264u, analyzer.image("KVI").size());

    writeFile("asq.bin", std::string(100, 'A'));
    ASSERT_TRUE(analyzer.loadImage("ASQ", path("asq.bin")));
    const std::vector<uint8_t> asq = analyzer.image("ASQ");
    EXPECT_EQ('A', asq[99]);
    EXPECT_EQ(0xFF, asq[100]) << "a short file leaves the rest as a fresh analyzer has it";
    ASSERT_TRUE(analyzer.dumpImage("ASQ", path("out.bin")));
    EXPECT_EQ(std::string(asq.begin(), asq.end()), readFile("out.bin"));
    EXPECT_FALSE(analyzer.loadImage("NONE", path("asq.bin")));
    EXPECT_FALSE(analyzer.loadImage("ASQ", path("missing.bin")));
}

TEST_F(AnalyzerFilesTest, CompletedPutIsDumpedForAPersonToSee)
{
    kvsim::Analyzer analyzer;
    analyzer.setDumpDirectory(dir());
    kvsim::TcpServer server(analyzer, "127.251.0.1", 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const uint32_t ip[4] = {127, 251, 0, 1};
    TcommSettings settings = ethernetCommSettings(ip);
    VSIcommClass holder;
    TDataCommClass layer(&holder, 3, 2000, 264, &settings, nullptr, false);
    layer.initialize();
    const std::string data(27 * 264, 'q');
    ASSERT_EQ(0, layer.putData("PASQ\r", 5, data.data(), 27));
    EXPECT_EQ(data, readFile("ASQ.bin"));
}

TEST(AnalyzerTest, NewCommandsJoinTheTableWithTheirImages)
{
    kvsim::Analyzer analyzer;
    analyzer.addImage({"LIM", 3, 0x00});
    analyzer.addCommand({"GLIM", kvsim::Direction::Get, "LIM"});
    std::vector<uint8_t> limits(3 * 264);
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
    ASSERT_EQ(0, layer.getData("GLIM\r", 5, received.data(), 3));
    EXPECT_EQ(limits, received);
}

TEST(AnalyzerTest, PacedLineTakesTheTimeOfA19200BaudLine)
{
    kvsim::Analyzer analyzer;
    kvsim::Faults faults;
    faults.bytesPerSecond = 1920;
    analyzer.setFaults(faults);
    kvsim::PtyServer line(analyzer);
    ASSERT_TRUE(line.start()) << line.error();
    TcommSettings settings = serialCommSettings(1);
    std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "%s", line.slavePath().c_str());
    VSIcommClass holder;
    TDataCommClass layer(&holder, 1, 2000, 264, &settings, nullptr, false);
    layer.initialize();

    std::vector<uint8_t> kvi(264);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, layer.getData("GKVI\r", 5, kvi.data(), 1));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // 5 command bytes and 264 block bytes at 1920 bytes per second.
    EXPECT_GE(ms, (5 + 264) * 1000 / 1920);
    // Generous above: a loaded machine delays the pacing thread, never speeds it up.
    EXPECT_LT(ms, (5 + 264) * 1000 / 1920 + 2000);
    EXPECT_EQ(analyzer.image("KVI"), kvi);
}

// The unanswering address connects to itself to fill its queue, so it is only ever on loopback.
TEST(UnansweringListenerTest, TakesOnlyALoopbackAddress)
{
    for (const char *address : {"10.255.255.1", "192.168.1.20", "localhost", ""}) {
        SCOPED_TRACE(address);
        kvsim::UnansweringListener listener(address, 60601);
        EXPECT_FALSE(listener.start());
        EXPECT_NE(std::string::npos, listener.error().find("not a loopback IPv4 address"));
    }
}

} // namespace
