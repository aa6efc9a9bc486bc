// Programs started the way people start them: kv480pc by its full path from some other directory, and a
// test binary by hand, outside ctest.

#include "Platform/Process.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using StartupTest = kvtest::TempDirTest;

TEST_F(StartupTest, StartedFromAnotherDirectoryItLoadsItsOwnPlugins)
{
    // A program directory of its own: the program, its library and one plug-in. The plug-in writes the
    // calls it receives into "plugin-calls.log" of the current directory.
    const std::string program = dir() + "program/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "Plugins")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "Data")));
    ASSERT_TRUE(QFile::copy(KV_TEST_PROGRAM, QString::fromStdString(program + "kv480pc")));
    ASSERT_TRUE(QFile::copy(KV_TEST_PLATFORM_LIBRARY, QString::fromStdString(program + "libkvplatform.so")));
    ASSERT_TRUE(QFile::copy(KV_TEST_PLUGIN_DIR "/GoodA.so", QString::fromStdString(program + "Plugins/GoodA.so")));
    // Another directory with plug-ins of its own, which must not be the ones loaded.
    const std::string elsewhere = dir() + "elsewhere/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(elsewhere + "Plugins")));
    ASSERT_TRUE(QFile::copy(KV_TEST_PLUGIN_DIR "/GoodB.so", QString::fromStdString(elsewhere + "Plugins/GoodB.so")));

    ASSERT_EQ(0, ::chdir(elsewhere.c_str()));
    kv::Process kv480pc = kv::startProcess(program + "kv480pc", {});
    ASSERT_EQ(0, ::chdir(dir().c_str()));
    ASSERT_TRUE(kv480pc.started()) << kv480pc.error();

    // The plug-in is bound once its button is made; give a loaded machine time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readFile("program/plugin-calls.log").find("GoodA getMainButton") == std::string::npos
           && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(100);
    std::error_code ignored;
    const std::string cwd = std::filesystem::read_symlink("/proc/" + std::to_string(kv480pc.id()) + "/cwd", ignored);
    ::kill(kv480pc.id(), SIGTERM);
    kv480pc.waitForExit();

    EXPECT_EQ("GoodA initialize kv480pc\nGoodA setup\nGoodA getMainForm\nGoodA getMainButton\n",
              readFile("program/plugin-calls.log"));
    EXPECT_EQ(program.substr(0, program.size() - 1), cwd);
    EXPECT_FALSE(exists("elsewhere/plugin-calls.log"));
    EXPECT_FALSE(exists("elsewhere/loaderr.log"));
}

TEST(TestBinaryTest, RunByHandItFindsTheFixturesAndTheProgramDirectoryOfItsBuild)
{
    // This very binary without the variables ctest sets, on a test that needs a fixture of the source
    // tree and a shipped file of the program directory.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string source = std::getenv("KV_SOURCE_DIR") ? std::getenv("KV_SOURCE_DIR") : "";
    const std::string program = std::getenv("KV_PROGRAM_DIR") ? std::getenv("KV_PROGRAM_DIR") : "";
    ::unsetenv("KV_SOURCE_DIR");
    ::unsetenv("KV_PROGRAM_DIR");
    kv::Process byHand = kv::startProcess(self, {"--gtest_filter=BackupTest.ExtractionNeverLeavesTheProgramDirectory"});
    ::setenv("KV_SOURCE_DIR", source.c_str(), 1);
    ::setenv("KV_PROGRAM_DIR", program.c_str(), 1);
    ASSERT_TRUE(byHand.started()) << byHand.error();
    EXPECT_EQ(0, byHand.waitForExit());
}

} // namespace
