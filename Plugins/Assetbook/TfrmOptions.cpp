/*
 * Builds the options dialog in code, fills it from the stored display options and, on OK, gathers
 * the check boxes and the three names into a fresh DisplayOptions and saves it. The constructor
 * calls buildForm first, so every widget pointer exists before values are set and signals are
 * connected. Each custom-name edit is tied to its check box, so the box's caption follows the name
 * while it is typed. OK saves and closes with result 1; Cancel closes with result 2 and saves
 * nothing.
 */
#include "Plugins/Assetbook/TfrmOptions.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/AssetbookSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The longest custom-field name an edit accepts, enforced with setMaxLength in buildForm.
constexpr int NameLength = 32;

// Creates a check box owned by parent, gives it the object name and appends it to layout; the
// caller keeps the returned pointer in its member.
QCheckBox *checkBox(QWidget *parent, QLayout *layout, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

} // namespace

TfrmOptions::TfrmOptions(QWidget *owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint)
{
    buildForm();
    // The stored options are read once, so the dialog opens showing the saved state of every box
    // and name.
    const assetbook::DisplayOptions options = assetbook::DisplayOptions::load();
    chkDescription->setChecked(options.showDescription);
    chkManufacturer->setChecked(options.showManufacturer);
    chkModel->setChecked(options.showModel);
    chkTitle->setChecked(options.showTitle);
    chkCustom1->setChecked(options.showCustom1);
    chkCustom2->setChecked(options.showCustom2);
    chkCustom3->setChecked(options.showCustom3);
    QLineEdit *edits[3] = {txtCustom1, txtCustom2, txtCustom3};
    QCheckBox *boxes[3] = {chkCustom1, chkCustom2, chkCustom3};
    for (int i = 0; i < 3; ++i) {
        edits[i]->setText(kv::fromAnsi(options.customNames[static_cast<std::size_t>(i)]));
        // The caption is taken from the edit rather than from the stored name, so box and edit
        // show the same text after the edit's 32-character limit has cut it.
        boxes[i]->setText(edits[i]->text());
        // The check box carries the name as it is typed.
        connect(edits[i], &QLineEdit::textChanged, boxes[i], &QCheckBox::setText);
    }
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptions::btnOKClick);
    // Result 2 keeps Cancel apart from OK's 1 for whoever opened the dialog.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfrmOptions::buildForm()
{
    setObjectName("TfrmOptions");
    setWindowTitle("Options");
    auto *outer = new QVBoxLayout(this);

    grpDisplayColumns = new QGroupBox("Columns To Display ", this);
    grpDisplayColumns->setObjectName("grpDisplayColumns");
    auto *columns = new QVBoxLayout(grpDisplayColumns);
    chkDescription = checkBox(grpDisplayColumns, columns, "chkDescription", "Device Description");
    chkManufacturer = checkBox(grpDisplayColumns, columns, "chkManufacturer", "Device Manufacturer");
    chkModel = checkBox(grpDisplayColumns, columns, "chkModel", "Device Model");
    chkTitle = checkBox(grpDisplayColumns, columns, "chkTitle", "Test Procedure Title");
    // The three custom boxes start without captions; the constructor gives them the stored names.
    chkCustom1 = checkBox(grpDisplayColumns, columns, "chkCustom1", {});
    chkCustom2 = checkBox(grpDisplayColumns, columns, "chkCustom2", {});
    chkCustom3 = checkBox(grpDisplayColumns, columns, "chkCustom3", {});
    outer->addWidget(grpDisplayColumns);

    grpCustomFields = new QGroupBox("Custom Fields ", this);
    grpCustomFields->setObjectName("grpCustomFields");
    auto *fields = new QGridLayout(grpCustomFields);
    // Pointers to the member pointers let one loop create and store all three label and edit
    // pairs: row i holds the bold label "i+1." in column 0 and its edit in column 1.
    QLabel **labels[3] = {&Label1, &Label2, &Label3};
    QLineEdit **edits[3] = {&txtCustom1, &txtCustom2, &txtCustom3};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(QString("%1.").arg(i + 1), grpCustomFields);
        (*labels[i])->setObjectName(QString("Label%1").arg(i + 1));
        QFont bold = (*labels[i])->font();
        bold.setBold(true);
        (*labels[i])->setFont(bold);
        *edits[i] = new QLineEdit(grpCustomFields);
        (*edits[i])->setObjectName(QString("txtCustom%1").arg(i + 1));
        (*edits[i])->setMaxLength(NameLength);
        fields->addWidget(*labels[i], i, 0);
        fields->addWidget(*edits[i], i, 1);
    }
    outer->addWidget(grpCustomFields);
    outer->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // At least 234 by 400, wider or taller only when the layout needs more.
    resize(std::max(234, sizeHint().width()), std::max(400, sizeHint().height()));
}

void TfrmOptions::btnOKClick()
{
    // Built fresh from the widgets rather than loaded, so every saved value is what the dialog
    // shows.
    assetbook::DisplayOptions options;
    options.showDescription = chkDescription->isChecked();
    options.showManufacturer = chkManufacturer->isChecked();
    options.showModel = chkModel->isChecked();
    options.showTitle = chkTitle->isChecked();
    options.showCustom1 = chkCustom1->isChecked();
    options.showCustom2 = chkCustom2->isChecked();
    options.showCustom3 = chkCustom3->isChecked();
    // The names go back through kv::toAnsi, the reverse of the constructor's kv::fromAnsi.
    options.customNames = {kv::toAnsi(txtCustom1->text()), kv::toAnsi(txtCustom2->text()),
                           kv::toAnsi(txtCustom3->text())};
    options.save();
    // Closing comes after the save, so the caller sees result 1 only once the options have been
    // written.
    done(1);
}
