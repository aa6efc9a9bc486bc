/*
 * Lets the user name a category letter or rename one, writing to the caller's map only when OK is
 * pressed. The constructor builds fixed-position widgets. In edit mode it then shows only the
 * given letter, disabled, with its current name; otherwise it lists the letters that have no name
 * yet. Changing the letter loads that letter's name into the text field when it has one. OK stores
 * the trimmed text under the selected letter, and runCategoryEditor shows the dialog modally and
 * turns its result into 0 or -1.
 */
#include "INSTR/TcategoryEditorForm.h"

#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Only 'A'..'Z', so the '@' standing for "no category" is never preselected.
bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Leading and trailing blanks and control characters are no part of a name.
std::string trimmed(const std::string &s)
{
    // Every byte up to and including the blank counts as blank, e.g. "  Fuses\t" gives "Fuses"; a
    // name of blanks only gives the empty string.
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ')
        --end;
    return s.substr(begin, end - begin);
}

// Looks a name up without adding the letter to the map: only OK may write to it.
std::string nameOf(const TcategoryMap &map, char designator)
{
    const auto it = map.find(designator);
    return it == map.end() ? std::string() : it->second;
}

} // namespace

TcategoryEditorForm::TcategoryEditorForm(TcategoryMap *categoryMap, char designator, bool edit, QWidget *owner)
    : QDialog(owner)
    , categoryMap_(categoryMap)
{
    buildForm();
    if (edit) {
        // A single disabled item, so OK can store only under the letter being edited.
        categoryDesignator->addItem(QString(QChar::fromLatin1(designator)));
        categoryDesignator->setCurrentIndex(0);
        categoryDesignator->setEnabled(false);
        txtName->setText(kv::fromAnsi(nameOf(*categoryMap_, designator)));
    } else {
        listFreeDesignators(designator);
    }
}

void TcategoryEditorForm::buildForm()
{
    setObjectName("categoryEditorForm");
    setWindowTitle("Category Editor");
    // The title bar gets no close button; the dialog is closed through OK or Cancel.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(274, 116);

    Label1 = new QLabel("Category Name:", this);
    Label1->setObjectName("Label1");
    Label1->move(8, 8);
    Label1->adjustSize();
    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    txtName->setGeometry(8, 27, 257, 24);
    Label2 = new QLabel("Category Designation Letter:", this);
    Label2->setObjectName("Label2");
    Label2->move(8, 56);
    Label2->adjustSize();
    categoryDesignator = new QComboBox(this);
    categoryDesignator->setObjectName("categoryDesignator");
    categoryDesignator->setGeometry(8, 80, 81, 24);

    QFont bold = font();
    bold.setBold(true);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(112, 80, 75, 25);
    btnOK->setFont(bold);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(192, 80, 75, 25);
    btnCancel->setFont(bold);

    setTabOrder(btnOK, txtName);
    setTabOrder(txtName, categoryDesignator);
    setTabOrder(categoryDesignator, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, &TcategoryEditorForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TcategoryEditorForm::btnCancelClick);
    connect(categoryDesignator, &QComboBox::currentIndexChanged, this,
            &TcategoryEditorForm::categoryDesignatorChange);
}

void TcategoryEditorForm::listFreeDesignators(char preselected)
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (nameOf(*categoryMap_, c).empty())
            letters << QString(QChar::fromLatin1(c));
    // When all 26 letters are named, every letter is listed so the user can still choose one; OK
    // then renames that letter.
    if (letters.isEmpty())
        for (char c = 'A'; c <= 'Z'; ++c)
            letters << QString(QChar::fromLatin1(c));
    {
        // addItems would fire currentIndexChanged for the first item before the preselection is
        // made; blocking it leaves one explicit refresh after the choice.
        const QSignalBlocker block(categoryDesignator);
        categoryDesignator->addItems(letters);
        // The caller's letter when it is listed, else the first free letter, so that OK always has
        // a designator to store under.
        const int caller = isLetter(preselected) ? letters.indexOf(QString(QChar::fromLatin1(preselected))) : -1;
        categoryDesignator->setCurrentIndex(caller >= 0 ? caller : 0);
    }
    categoryDesignatorChange();
}

void TcategoryEditorForm::categoryDesignatorChange()
{
    const QString item = categoryDesignator->currentText();
    if (item.isEmpty())
        return;
    // A letter with no name (or one cleared to empty) leaves whatever the user has typed.
    const std::string name = nameOf(*categoryMap_, item.at(0).toLatin1());
    if (!name.empty())
        txtName->setText(kv::fromAnsi(name));
}

void TcategoryEditorForm::btnOKClick()
{
    const QString item = categoryDesignator->currentText();
    if (!item.isEmpty())
        (*categoryMap_)[item.at(0).toLatin1()] = trimmed(kv::toAnsi(txtName->text()));
    done(kv::mrOk);
}

void TcategoryEditorForm::btnCancelClick()
{
    done(kv::mrCancel);
}

int runCategoryEditor(TcategoryMap *categoryMap, char designator, bool edit)
{
    if (!categoryMap)
        return -1;
    // Owned here, so the dialog is destroyed when the call returns, whatever the result.
    const auto dialog = std::make_unique<TcategoryEditorForm>(categoryMap, designator, edit);
    return kv::showModal(*dialog) == kv::mrOk ? 0 : -1;
}
