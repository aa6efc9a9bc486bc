/*
 * Asks the user to rename or skip a device ID during an import and writes the answer straight into
 * the caller's variables through the references it keeps. The edit starts with the ID and is
 * limited to 17 characters. Rename is enabled only while the trimmed text is not blank, and Enter
 * renames under the same rule. Rename stores the trimmed text in deviceId, Skip sets skip to 1,
 * and both close with result 1.
 */
#include "Plugins/Assetbook/TEquipRecImportDup.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Every check and the stored ID use this trimmed form, so an ID made only of blanks counts as
// empty.
std::string trimmed(const QLineEdit *edit)
{
    return std::string(trimmedText(kv::toAnsi(edit->text())));
}

} // namespace

TEquipRecImportDup::TEquipRecImportDup(QWidget *owner, std::string &deviceId, int &skip)
    : QDialog(owner), deviceId_(deviceId), skip_(skip)
{
    setObjectName("TEquipRecImportDup");
    setWindowTitle("Duplicate Device ID Found");
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    LabelText = new QLabel("A duplicate Device ID was found. Rename or Skip the device.", this);
    LabelText->setObjectName("LabelText");
    top->addWidget(LabelText, 1);
    outer->addLayout(top);
    EditDeviceID = new QLineEdit(kv::fromAnsi(deviceId), this);
    EditDeviceID->setObjectName("EditDeviceID");
    EditDeviceID->setMaxLength(17);
    outer->addWidget(EditDeviceID);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnRename = new QPushButton("Rename", this);
    BtnRename->setObjectName("BtnRename");
    BtnSkip = new QPushButton("Skip", this);
    BtnSkip->setObjectName("BtnSkip");
    BtnRename->setAutoDefault(false);
    BtnSkip->setAutoDefault(false);
    buttons->addWidget(BtnRename);
    buttons->addWidget(BtnSkip);
    outer->addLayout(buttons);

    // Runs once now for the starting ID, then again on every edit.
    const auto enableRename = [this] { BtnRename->setEnabled(!trimmed(EditDeviceID).empty()); };
    enableRename();
    connect(EditDeviceID, &QLineEdit::textChanged, this, enableRename);
    // Enter on a blank ID does nothing, matching the disabled Rename button.
    connect(EditDeviceID, &QLineEdit::returnPressed, this, [this] {
        if (!trimmed(EditDeviceID).empty())
            BtnRenameClick();
    });
    connect(BtnRename, &QPushButton::clicked, this, &TEquipRecImportDup::BtnRenameClick);
    connect(BtnSkip, &QPushButton::clicked, this, &TEquipRecImportDup::BtnSkipClick);
}

void TEquipRecImportDup::BtnRenameClick()
{
    // skip_ is left as the caller set it, so the caller sees a rename with skip still 0.
    deviceId_ = trimmed(EditDeviceID);
    done(1);
}

void TEquipRecImportDup::BtnSkipClick()
{
    skip_ = 1;
    done(1);
}
