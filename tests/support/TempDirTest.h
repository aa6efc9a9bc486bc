#pragma once
// A test that runs in a fresh temporary directory, which is both the current directory and the
// program directory, so that files the system writes beside the program or in the current
// directory land there and vanish afterwards.

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace kvtest {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary directory, with a trailing '/'.
    const std::string &dir() const { return dir_; }
    std::string path(const std::string &relative) const { return dir_ + relative; }

    // Writes bytes to a file below the directory, creating its folders.
    void writeFile(const std::string &relative, const std::string &bytes) const;
    std::string readFile(const std::string &relative) const;
    bool exists(const std::string &relative) const;

private:
    QTemporaryDir temp_;
    std::string dir_;
    std::string previousCwd_;
};

// The bytes of the file at path; empty when it cannot be read.
std::string fileBytes(const std::string &path);

// Repository paths of files of the source tree, and of hand-made fixtures (tests/fixtures/...).
std::string sourcePath(const std::string &relative);
std::string fixturePath(const std::string &relative);
// The built program directory (build/kv480pc/), where the shipped Data files and plug-ins are.
std::string programDirPath(const std::string &relative);

} // namespace kvtest
