#include "PluginComponents/TTitleEditForm.h"

#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TTitleEditForm::TTitleEditForm(QWidget *owner, int titleLength, Trim trim)
    : QDialog(owner)
    , titleLength_(titleLength)
    , trim_(trim)
{
    buildForm();
}

QString TTitleEditForm::shownLine(const char *line) const
{
    if (!line)
        return {};
    std::string text(line);
    if (trim_ == Trim::BlanksAndControls)
        std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return kv::fromAnsi(text);
}

void TTitleEditForm::showLines(const char *line2, const char *line1)
{
    line1Title->setText(shownLine(line1));
    line2Title->setText(shownLine(line2));
}

void TTitleEditForm::storeLine(const QLineEdit &edit, char *buffer, unsigned length) const
{
    const std::string text =
        kv::AnsiUpperCase(kv::toAnsi(edit.text())) + std::string(static_cast<std::size_t>(titleLength_), ' ');
    std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), length - 1));
}

void TTitleEditForm::buildForm()
{
    setWindowTitle("Edit Title");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    heading = new QLabel("Enter A New Title", this);
    heading->setObjectName("heading");
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);

    line1Label = new QLabel("Line 1:", this);
    line2Label = new QLabel("Line 2:", this);
    line1Title = new QLineEdit(this);
    line1Title->setObjectName("line1Title");
    line2Title = new QLineEdit(this);
    line2Title->setObjectName("line2Title");
    for (QLineEdit *edit : {line1Title, line2Title}) {
        edit->setMaxLength(titleLength_);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(titleLength_, 'W')) + 12);
        edit->installEventFilter(this);
    }

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    // Enter is the edits' own key: neither button takes it as the default.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    auto *lines = new QGridLayout;
    lines->addWidget(line1Label, 0, 0);
    lines->addWidget(line1Title, 0, 1);
    lines->addWidget(line2Label, 1, 0);
    lines->addWidget(line2Title, 1, 1);
    layout->addLayout(lines);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TTitleEditForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TTitleEditForm::btnCancelClick);
    line1Title->setFocus();
}

void TTitleEditForm::btnOKClick()
{
    cancelled = 0;
    close();
}

void TTitleEditForm::btnCancelClick()
{
    cancelled = 1;
    close();
}

void TTitleEditForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TTitleEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == line1Title)
                line2Title->setFocus();
            else if (watched == line2Title)
                btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

unsigned char showTitleEditForm(TTitleEditForm &form)
{
    kv::showModal(form);
    return form.cancelled;
}
