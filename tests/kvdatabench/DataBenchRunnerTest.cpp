#include "tools/kvdatabench/DataBenchRunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using databench::DataBenchCase;

// Work that sleeps for a time given by the size: sleeping only ever takes longer than asked, so
// the fastest of three runs stays close to the intended time on a busy machine.
DataBenchCase sleepingCase(const char *name, std::size_t fullSize, double targetMs,
                           std::function<std::chrono::microseconds(std::size_t)> duration)
{
    return {name, "item", fullSize, targetMs, [duration](std::size_t size, const std::string &) -> databench::Work {
                const auto d = duration(size);
                return [d] { std::this_thread::sleep_for(d); };
            }};
}

// The table the runner prints, caught in memory.
class PrintedTable {
public:
    PrintedTable() : file_(open_memstream(&buffer_, &length_)) {}
    ~PrintedTable()
    {
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE *file() const { return file_; }
    std::string text()
    {
        std::fflush(file_);
        return std::string(buffer_, length_);
    }

private:
    char *buffer_ = nullptr;
    size_t length_ = 0;
    std::FILE *file_;
};

std::vector<databench::CaseResult> run(const std::vector<DataBenchCase> &cases, std::string *table = nullptr)
{
    std::vector<const DataBenchCase *> chosen;
    for (const DataBenchCase &c : cases)
        chosen.push_back(&c);
    PrintedTable printed;
    const auto results = databench::runCases(chosen, printed.file());
    if (table)
        *table = printed.text();
    return results;
}

TEST(DataBenchRunner, FlagsSlowAndSuperlinearCasesOnly)
{
    const std::vector<DataBenchCase> cases = {
        // 400 items: 100, 200, 400 ms. The times are long enough that a busy machine's late wake-ups
        // (tens of milliseconds) do not change the verdicts.
        sleepingCase("linear", 400, 1000, [](std::size_t n) { return std::chrono::microseconds(n * 1000); }),
        // 400 items: 25, 100, 400 ms: the time per item grows fourfold.
        sleepingCase("square", 400, 1000, [](std::size_t n) { return std::chrono::microseconds(n * n * 5 / 2); }),
        sleepingCase("slow", 400, 20, [](std::size_t n) { return std::chrono::microseconds(n * 100); }),
    };
    std::string table;
    const auto results = run(cases, &table);
    ASSERT_EQ(3u, results.size());
    EXPECT_FALSE(results[0].flagged()) << table;
    EXPECT_NEAR(1.0, results[0].growth, 0.5) << table;
    EXPECT_TRUE(results[1].notLinear) << table;
    EXPECT_FALSE(results[1].overTarget) << table;
    EXPECT_TRUE(results[2].overTarget) << table;
    EXPECT_FALSE(results[2].notLinear) << table;

    // A heading and three sizes per case; the full size carries the verdict.
    EXPECT_NE(std::string::npos, table.find("linear                              400 item"));
    EXPECT_NE(std::string::npos, table.find("not linear\n"));
    EXPECT_NE(std::string::npos, table.find("over target\n"));
    EXPECT_EQ(10, std::count(table.begin(), table.end(), '\n'));
}

TEST(DataBenchRunner, AFailingCaseStopsTheRun)
{
    const std::vector<DataBenchCase> cases = {
        {"broken", "item", 8, 100, [](std::size_t, const std::string &) -> databench::Work {
             return [] { databench::failCase("broken work"); };
         }}};
    EXPECT_THROW(run(cases), databench::CaseFailure);
}

TEST(DataBenchCases, EveryCaseDoesItsWorkAtASmallSize)
{
    for (const DataBenchCase &c : databench::dataBenchCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const databench::Work work = c.prepare(12, dir.path().toStdString() + "/");
        EXPECT_NO_THROW(work());
        EXPECT_NO_THROW(work()) << "a case's work runs again on its own output";
        EXPECT_FALSE(QDir(dir.path()).isEmpty());
        EXPECT_GT(c.targetMs, 0);
        EXPECT_GE(c.fullSize, 4u);
    }
}

// The file cases run at the largest file their readers take: one record more is refused, and the
// case's work fails as it would with a reader that took less than the case writes.
TEST(DataBenchCases, TheFileCasesRunAtTheLargestFileTheirReadersTake)
{
    for (const DataBenchCase &c : databench::dataBenchCases()) {
        if (c.name != "instruction file" && c.name != "autosequence file")
            continue;
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.path().toStdString() + "/";
        EXPECT_NO_THROW(c.prepare(c.fullSize, path)());
        EXPECT_THROW(c.prepare(c.fullSize + 1, path)(), databench::CaseFailure);
    }
}

} // namespace
