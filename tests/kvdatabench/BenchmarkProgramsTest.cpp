// The two benchmark programs as a person runs them: every case of the data benchmark does its work,
// and the link benchmark's transfers against the simulated analyzer bring back what they sent.
// Their times are the machine's, never judged here.

#include "tools/kvdatabench/DataBenchCase.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

ProgramRun runProgram(const char *program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program << " did not end within " << timeoutMs << " ms";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

TEST(BenchmarkPrograms, EveryDataBenchmarkCaseDoesItsWork)
{
    const ProgramRun run = runProgram(KVDATABENCH_PROGRAM, {"--quick"}, 120000);
    ASSERT_EQ(0, run.exitCode) << run.output << run.errors;
    for (const databench::DataBenchCase &c : databench::dataBenchCases()) {
        const std::size_t at = run.output.find("\n" + c.name + " ");
        ASSERT_NE(std::string::npos, at) << c.name << " missing from\n" << run.output;
        const std::size_t end = run.output.find('\n', at + 1);
        EXPECT_EQ(" done", run.output.substr(end - 5, 5)) << c.name;
    }
}

// A transfer that fails or a get that brings back other bytes than the put sent exits with 2; a
// time over its floor exits with 1, which is the machine's and passes here.
TEST(BenchmarkPrograms, TheLinkBenchmarkCompletesEveryTransfer)
{
    const ProgramRun run = runProgram(KVBENCH_PROGRAM, {"--quick"}, 120000);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << "\n" << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("\nPUIN put 174 over loopback TCP ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("\nGUIN get 174 over loopback TCP ")) << run.output;
}

} // namespace
