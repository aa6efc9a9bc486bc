/*
 * Gives each test a fresh temporary directory. SetUp makes it both the working directory and the
 * program directory, and TearDown clears the program directory and goes back to the previous
 * working directory. The member helpers resolve relative names under that directory. The free
 * functions read whole files and build paths from the KV_SOURCE_DIR and KV_PROGRAM_DIR environment
 * variables, falling back to the current directory when a variable is unset.
 */
#include "tests/support/TempDirTest.h"

#include "Platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kvtest {

void TempDirTest::SetUp()
{
    if (!temp_.isValid()) {
        // A fixture's own SetUp goes on after this one fails; its files must then land nowhere, never
        // in the current directory (the source tree, when the tests are run from there).
        dir_ = "/nonexistent/kv480pc-test-without-a-temporary-directory/";
        FAIL() << "no temporary directory (is the disk full?)";
    }
    dir_ = temp_.path().toStdString() + "/";
    char buffer[4096];
    // getcwd fails when the path does not fit the buffer or the directory is gone; TearDown then
    // returns to the root instead.
    previousCwd_ = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    ASSERT_EQ(0, ::chdir(dir_.c_str()));
    kv::setProgramDir(dir_);
}

void TempDirTest::TearDown()
{
    kv::setProgramDir("");
    (void)::chdir(previousCwd_.c_str());
}

void TempDirTest::writeFile(const std::string &relative, const std::string &bytes) const
{
    const std::string full = path(relative);
    // mkpath makes every missing folder on the way, e.g. "a/b/c.dat" gets both a and a/b before
    // the file is opened.
    QDir().mkpath(QFileInfo(QString::fromStdString(full)).path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempDirTest::readFile(const std::string &relative) const
{
    return fileBytes(path(relative));
}

bool TempDirTest::exists(const std::string &relative) const
{
    return QFileInfo::exists(QString::fromStdString(path(relative)));
}

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string sourcePath(const std::string &relative)
{
    const char *src = std::getenv("KV_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + relative;
}

std::string fixturePath(const std::string &relative)
{
    return sourcePath("tests/fixtures/" + relative);
}

std::string programDirPath(const std::string &relative)
{
    const char *dir = std::getenv("KV_PROGRAM_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

} // namespace kvtest
