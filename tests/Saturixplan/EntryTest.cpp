// The built module Plugins/Saturixplan.so inside the real host program.

#include "tests/Saturixplan/SaturixFixture.h"

#include "Host/TMainWindow.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QListWidget>
#include <QPointer>

using namespace saturixtest;

namespace {

class HostedTest : public kvtest::PluginHostTest {};

} // namespace

TEST_F(HostedTest, TheHostLoadsThePlugInAndShowsTwelveRows)
{
    installPlugin("Saturixplan");
    writeFile("Data/saturix.asq", bytesOf(numberedRecords()));
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Saturix\nAutosequence\nEditor");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("SaturixFrame", frame->objectName());
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    ASSERT_EQ(12, list->count());
    EXPECT_EQ("12. SAT 12 - BED 12", list->item(11)->text().toStdString());
}
