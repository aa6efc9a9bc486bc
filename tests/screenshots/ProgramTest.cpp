// The screenshot program as scripts/screenshots runs it: every view the folders register is drawn and
// written, and so is the frame of every plug-in the build made.

#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// What the program printed on standard output, one entry a line; its exit code must be 0.
QStringList run(const QStringList &arguments)
{
    QProcess program;
    program.start(KVSCREENSHOTS_PROGRAM, arguments);
    EXPECT_TRUE(program.waitForFinished(540000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode()) << errors.toStdString();
    return QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(ProgramTest, WritesAPictureOfEveryRegisteredViewAndOfEveryPluginFrame)
{
    const QStringList views = run({"--list"});
    // Every folder that owns forms has views; a few dozen in all.
    ASSERT_GT(views.size(), 50);
    EXPECT_EQ(std::size_t(views.size()), std::set<QString>(views.begin(), views.end()).size())
        << "two views write the same file";

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    run({out.path(), QString::fromStdString(kvtest::fixturePath("")),
         QString::fromStdString(kvtest::programDirPath(""))});

    for (const QString &view : views)
        EXPECT_FALSE(QImage(out.filePath(view + ".png")).isNull()) << view.toStdString();
    const qsizetype plugins =
        QDir(QString::fromStdString(kvtest::programDirPath("Plugins"))).entryList({"*.so"}, QDir::Files).size();
    ASSERT_GT(plugins, 0);
    const QStringList frames = QDir(out.path()).entryList({"Plugin-*.png"}, QDir::Files);
    EXPECT_EQ(plugins, frames.size()) << frames.join(' ').toStdString();
    for (const QString &frame : frames)
        EXPECT_FALSE(QImage(out.filePath(frame)).isNull()) << frame.toStdString();
    EXPECT_EQ(views.size() + plugins, QDir(out.path()).entryList(QDir::Files).size());
}

} // namespace
