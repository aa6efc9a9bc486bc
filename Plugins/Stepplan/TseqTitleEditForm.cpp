/*
 * Builds, in code, the small modal form that holds one tester name. It has a bold label, a line
 * edit limited to 20 characters, and Cancel and OK buttons that end it with kv::mrCancel and
 * kv::mrOk. The second constructor puts the current name into the edit before the form is shown.
 */
#include "Plugins/Stepplan/TseqTitleEditForm.h"

#include "Platform/Modal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// All text on the form uses MS Sans Serif at the given point size.
QFont sizedFont(int points, bool bold = false)
{
    QFont font("MS Sans Serif");
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

TseqTitleEditForm::TseqTitleEditForm(QWidget *owner)
    : QDialog(owner)
{
    buildForm();
}

TseqTitleEditForm::TseqTitleEditForm(QWidget *owner, const QString &name)
    : QDialog(owner)
{
    buildForm();
    sequenceTitle->setText(name);
}

void TseqTitleEditForm::buildForm()
{
    setObjectName("seqTitleEditForm");
    setWindowTitle("Tester Name Editor");
    // A tool window without title-bar buttons: the two buttons are the only ways out.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(sizedFont(8));
    setFixedSize(239, 99);
    move(434, 379);

    Label1 = new QLabel("Tester Name:", this);
    Label1->setObjectName("Label1");
    Label1->setFont(sizedFont(10, true));
    Label1->setGeometry(8, 8, 223, 20);

    sequenceTitle = new QLineEdit(this);
    sequenceTitle->setObjectName("sequenceTitle");
    sequenceTitle->setFont(sizedFont(10));
    // A longer name is cut to 20 characters, both when typed and when the constructor sets it.
    sequenceTitle->setMaxLength(20);
    sequenceTitle->setGeometry(8, 30, 223, 24);

    Button1 = new QPushButton("Cancel", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(40, 64, 75, 25);
    Button2 = new QPushButton("OK", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(124, 64, 75, 25);
    // Neither is the default button: Enter acts only on the focused one.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    // Tab moves from Cancel to OK to the text field.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, sequenceTitle);
    // Focus starts on Cancel, not on the name.
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { done(kv::mrCancel); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(kv::mrOk); });
}

// Escape is ignored before QDialog handles it, so QDialog never rejects the form; every other key
// reaches QDialog as usual.
void TseqTitleEditForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
