// The converter window's Export button: the link check, the save dialog, the download and the MUP
// file, and Close pressed while the file is made.

#include "INSTR/Progress.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"
#include "tests/Importbridge/ConverterFixture.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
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
