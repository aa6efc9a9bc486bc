// The built module Plugins/Defiraplan.so inside the real host program.

#include "tests/Defiraplan/DefiraFixture.h"

#include "Host/TMainWindow.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QListWidget>
#include <QPointer>

using namespace defiratest;

namespace {

class HostedTest : public kvtest::PluginHostTest {};

} // namespace

TEST_F(HostedTest, TheHostLoadsThePlugInAndShowsTwentyFourRows)
{
    installPlugin("Defiraplan");
    writeFile("Data/defira.asq", bytesOf(numberedRecords()));
    startHost();
    QPointer<Tkv480Frame> frame = showPlugin("Defira\nAutosequence\nEditor");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("DefiraplanFrame", frame->objectName());
    auto *list = kvtest::child<QListWidget>(*frame, "lstAutoSeq");
    ASSERT_EQ(24, list->count());
    EXPECT_EQ("24. DEF 24 - ROOM 24", list->item(23)->text().toStdString());
}
