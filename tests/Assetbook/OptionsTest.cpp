// The options dialog and the settings file it writes.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/TfrmOptions.h"
#include "tests/support/Usability.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace assetbooktest;

// With no Assetbook.ini the dialog opens with the four standard fields ticked and the three custom
// ones unticked, and OK writes the full set: seven DISPLAY keys, one per checkbox, stored as 1 for
// ticked and 0 for unticked, plus three CUSTOMFIELDS names that keep their defaults.
TEST_F(AssetbookTest, OptionsWithoutASettingsFile)
{
    TfrmOptions dialog(nullptr);
    EXPECT_EQ("Options", dialog.windowTitle().toStdString());
    EXPECT_TRUE(dialog.chkDescription->isChecked() && dialog.chkManufacturer->isChecked() && dialog.chkModel->isChecked()
                && dialog.chkTitle->isChecked());
    EXPECT_FALSE(dialog.chkCustom1->isChecked() || dialog.chkCustom2->isChecked() || dialog.chkCustom3->isChecked());
    EXPECT_EQ("Custom 2", dialog.chkCustom2->text().toStdString());
    EXPECT_EQ(32, dialog.txtCustom1->maxLength());
    dialog.btnOK->click();
    EXPECT_EQ(1, dialog.result());
    const kv::TIniFile ini(path("Assetbook.ini"));
    EXPECT_EQ(7u, ini.ReadSection("DISPLAY").size());
    EXPECT_EQ(3u, ini.ReadSection("CUSTOMFIELDS").size());
    EXPECT_EQ(1, ini.ReadInteger("DISPLAY", "TITLE", -1));
    EXPECT_EQ(0, ini.ReadInteger("DISPLAY", "CUSTOM3", -1));
    EXPECT_EQ("Custom 3", ini.ReadString("CUSTOMFIELDS", "FIELD3NAME", ""));
    EXPECT_TRUE(kvtest::usabilityProblems(dialog).empty());
}

// Only the value 1 ticks a box, so the written "2" opens unticked; Cancel leaves the file as it
// was, while OK writes every box and name.
TEST_F(AssetbookTest, OptionsEdgeCases)
{
    kv::TIniFile ini(path("Assetbook.ini"));
    ini.WriteString("DISPLAY", "DESCRIPTION", "2");
    ini.WriteString("DISPLAY", "CUSTOM2", "1");
    {
        TfrmOptions dialog(nullptr);
        EXPECT_FALSE(dialog.chkDescription->isChecked()) << "2 is not 1";
        EXPECT_TRUE(dialog.chkCustom2->isChecked());
        dialog.txtCustom2->setText("Room");
        EXPECT_EQ("Room", dialog.chkCustom2->text().toStdString()) << "renamed as typed";
        dialog.btnCancel->click();
        // Cancel gives result 2, apart from the 1 that OK gives.
        EXPECT_EQ(2, dialog.result());
    }
    // The default passed here is the dialog's own default name, so this holds both when the key is
    // absent and when it was left unchanged.
    EXPECT_EQ("Custom 2", ini.ReadString("CUSTOMFIELDS", "FIELD2NAME", "Custom 2")) << "Cancel writes nothing";
    EXPECT_EQ("2", ini.ReadString("DISPLAY", "DESCRIPTION", ""));
    {
        TfrmOptions dialog(nullptr);
        dialog.txtCustom1->setText("");
        dialog.btnOK->click();
    }
    // OK rewrites every box from the dialog, so the unticked DESCRIPTION that was read from "2" is
    // now stored as 0.
    EXPECT_EQ(0, ini.ReadInteger("DISPLAY", "DESCRIPTION", -1));
    EXPECT_TRUE(ini.ValueExists("CUSTOMFIELDS", "FIELD1NAME"));
    EXPECT_EQ("", ini.ReadString("CUSTOMFIELDS", "FIELD1NAME", "default")) << "an empty name is kept";
    // A later dialog takes the stored empty name as the checkbox label and does not fall back to
    // the default.
    TfrmOptions again(nullptr);
    EXPECT_EQ("", again.chkCustom1->text().toStdString());
}
