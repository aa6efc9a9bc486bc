// The converter window's Export button: the link check, the save dialog, the download and the MUP
// file, and Close pressed while the file is made.

#include "INSTR/Progress.h"
#include "Platform/Clock.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"
#include "tests/Importbridge/ConverterFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace importbridgetest;

namespace {

std::string exportFixture(const std::string &name)
{
    std::ifstream in(kvtest::fixturePath("ImportbridgeExport/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void serveExportFixtures(kvsim::Analyzer &analyzer)
{
    for (const auto &[image, file] : std::vector<std::pair<const char *, const char *>>{
             {"REC", "rec-2.bin"}, {"PDI", "pdi-3.bin"}, {"TSP", "tsp.bin"}, {"UIN", "uin.bin"}, {"PRI", "pri.bin"}}) {
        const std::string bytes = exportFixture(file);
        analyzer.setImage(image, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    kvsim::Identification identification;
    identification.id = "KV480-IB";
    identification.records = 2;
    identification.items = 3;
    analyzer.setIdentification(identification);
}

kvtest::ModalScript::Action saveAs(const std::string &file)
{
    return [file](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(QString::fromStdString(file));
        d.accept();
    };
}

// Presses Close once the MUP window has made its first line, from the event loop it runs.
class CloseDuringGeneration : public QObject {
public:
    explicit CloseDuringGeneration(QPushButton *close) : close_(close) { qApp->installEventFilter(this); }
    ~CloseDuringGeneration() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *mup = qobject_cast<importbridge::TGenerateMup *>(watched); mup && event->type() == QEvent::Show)
            QObject::connect(mup->ProgressBarGen, &QProgressBar::valueChanged, mup, [this](int value) {
                if (value == 1)
                    QMetaObject::invokeMethod(close_, &QPushButton::click, Qt::QueuedConnection);
            });
        return false;
    }

private:
    QPushButton *close_;
};

} // namespace

TEST_F(ConverterTest, ExportWritesTheRecordsOfTheAnalyzerAsAMupFile)
{
    searchRoots({"first"});
    installAccount("first");
    serveExportFixtures(simulator->analyzer);
    TReroduviForm &window = showWindow();
    ASSERT_TRUE(window.BtnExport->isEnabled());

    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("QFileDialog", saveAs(path("records.mup")));
    dialogs.expect("TfrmProgress");
    window.BtnExport->click();
    dialogs.verify();

    EXPECT_EQ(readFile("records.mup"), exportFixture("export-2.mup"));
    EXPECT_EQ(simulator->analyzer.commandLog(),
              (std::vector<std::string>{"GKVI", "GKVI", "GREC", "GTSP", "GPDI", "GUIN", "GPRI"}));
    EXPECT_TRUE(window.BtnExport->isEnabled());
    EXPECT_TRUE(window.BtnImport->isEnabled());
}

TEST_F(ConverterTest, CloseDuringTheMupFileOnlyCancelsItAndClosesAfterwards)
{
    searchRoots({"first"});
    installAccount("first");
    serveExportFixtures(simulator->analyzer);
    TReroduviForm &window = showWindow();

    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("QFileDialog", saveAs(path("records.mup")));
    dialogs.expect("TfrmProgress");
    {
        CloseDuringGeneration closing(window.BtnExit);
        window.BtnExport->click();
    }
    dialogs.verify();
    EXPECT_FALSE(exists("records.mup")) << "the cancelled file is not written";
    EXPECT_FALSE(window.isVisible()) << "the window closed once the export had returned";
}

// With no Reroduvi32 folder, the save dialog starts in the user's home folder, and the name it
// proposes, taken as it stands (Return), is saved there.
TEST_F(ConverterTest, WithoutAReroduviFolderTheMupFileGoesToTheHomeFolder)
{
    searchRoots({"nowhere"});
    serveExportFixtures(simulator->analyzer);
    const QByteArray previousHome = qgetenv("HOME");
    const std::string home = path("home");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home)));
    qputenv("HOME", QByteArray::fromStdString(home));
    kv::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(17, 8, 59)); });
    struct Restore {
        QByteArray home;
        ~Restore()
        {
            qputenv("HOME", home);
            kv::resetClock();
        }
    } restore{previousHome};
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(NotFoundText, "Reroduvi32 directory not found", kv::MB_ICONWARNING);
        showWindow();
    }
    TReroduviForm &window = *frame->converterWindow();
    ASSERT_TRUE(window.EditDir->text().isEmpty());

    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("QFileDialog", [home](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        EXPECT_EQ(QString::fromStdString(home), dialog.directory().absolutePath());
        EXPECT_EQ(QStringList{QString::fromStdString(home + "/03041708.mup")}, dialog.selectedFiles());
        // Never write into the root, even when the test fails.
        if (dialog.directory().isRoot())
            d.reject();
        else
            d.accept();
    });
    dialogs.expect("TfrmProgress");
    window.BtnExport->click();
    dialogs.verify();
    EXPECT_EQ(readFile("home/03041708.mup"), exportFixture("export-2.mup"));
}
