/*
 * Runs plug-in modules inside the real main window. SetUp prepares the Plugins and Data folders in
 * the fresh directory. The install helpers copy built modules and shipped data files into them,
 * and this must happen before startHost, whose window loads the folder's modules. showPlugin finds
 * a home-screen button by its caption, clicks it, and accepts the result only if a visible frame
 * came of it.
 */
#include "tests/support/PluginHostFixture.h"

#include "Host/HostRecords.h"
#include "Host/TfrHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace kvtest {

std::string builtPlugin(const std::string &name)
{
    // The name gets only the folder and suffix added: "Stepplan" gives Plugins/Stepplan.so.
    return programDirPath("Plugins/" + name + ".so");
}

void PluginHostTest::SetUp()
{
    TempDirTest::SetUp();
    // A fatal failure here ends SetUp, and gtest then skips the test body, so a test never runs
    // without its folders.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Plugins"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    hostInfo.dataNotSaved = 0;
    hostInfo.errorFlag = 0;
}

void PluginHostTest::TearDown()
{
    window.reset();
    TempDirTest::TearDown();
}

void PluginHostTest::installPlugin(const std::string &name) const
{
    installModule(builtPlugin(name));
}

void PluginHostTest::installModule(const std::string &modulePath) const
{
    const QString source = QString::fromStdString(modulePath);
    // A missing module is reported here as not built, not as a vague copy failure.
    ASSERT_TRUE(QFileInfo::exists(source)) << "the module " << modulePath << " was not built";
    const QString target = QString::fromStdString(path("Plugins/")) + QFileInfo(source).fileName();
    // QFile::copy will not overwrite, so installing the same module twice fails the second time.
    ASSERT_TRUE(QFile::copy(source, target)) << "cannot copy " << modulePath;
}

void PluginHostTest::installShippedData(const QStringList &patterns) const
{
    const QDir shipped(QString::fromStdString(programDirPath("Data")));
    // Patterns match file names only; the matches are copied in name order.
    const QStringList files = shipped.entryList(patterns, QDir::Files, QDir::Name);
    // An empty match fails, so a mistyped pattern cannot pass silently.
    ASSERT_FALSE(files.isEmpty()) << "no shipped data file in " << shipped.path().toStdString() << " matches "
                                  << patterns.join(' ').toStdString();
    for (const QString &file : files)
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), QString::fromStdString(path("Data/")) + file));
}

TMainWindow &PluginHostTest::startHost()
{
    window = std::make_unique<TMainWindow>();
    window->show();
    return *window;
}

QPushButton *PluginHostTest::homeButton(const QString &caption) const
{
    if (!window)
        return nullptr;
    // findChildren searches the home frame recursively, and the first button whose text equals the
    // caption exactly wins; a caption with a line break must carry it, as in
    // "Autosequence\nEditor".
    for (QPushButton *button : window->frmHome->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

Tkv480Frame *PluginHostTest::showPlugin(const QString &caption)
{
    QPushButton *button = homeButton(caption);
    if (!button) {
        ADD_FAILURE() << "no home-screen button \"" << caption.toStdString() << "\"";
        return nullptr;
    }
    button->click();
    Tkv480Frame *frame = TfrHome::frameOf(button);
    // A null frame and a hidden frame both fail. ADD_FAILURE does not stop the test, so callers
    // must check for null themselves.
    if (!frame || !frame->isVisible()) {
        ADD_FAILURE() << "the button \"" << caption.toStdString() << "\" showed no frame";
        return nullptr;
    }
    return frame;
}

} // namespace kvtest
