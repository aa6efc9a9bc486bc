// A saved report picked for "Open Existing" that is a pipe, a link to /dev/zero or larger than any
// report is a file that cannot be opened: the frame says so at once.

#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/TReportloomFrame.h"
#include "tests/Reportloom/ReportloomFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/NotAFile.h"

#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class NotAFileTest : public reportloomtest::ReportloomTest {};

TEST_F(NotAFileTest, APickedReportThatIsNotAFileCannotBeOpened)
{
    const std::string report = path("saved.txt");
    writeFile("saved.txt", "report\r\n");
    std::unique_ptr<TReportloomFrame> frame;
    const auto open = [&] {
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", [&report](QDialog &d) {
            static_cast<QFileDialog &>(d).selectFile(QString::fromStdString(report));
            d.done(kv::mrOk);
        });
        kvtest::MessageBoxScript boxes;
        boxes.expect("Cannot open file " + report, "Error", kv::MB_ICONSTOP);
        frame->BtnOpen->click();
    };
    kvtest::expectEveryReaderEndsAtOnce({{"a saved report picked to open", report, [&] { frame = makeFrame(); }, open,
                                          open, [&] { frame.reset(); }, LargestSavedReport, "report\r\n"}});
}

} // namespace
