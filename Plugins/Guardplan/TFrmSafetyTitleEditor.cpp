#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"

#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

namespace {

constexpr int TitleLength = 20;

QString shownLine(const char *line)
{
    if (!line)
        return {};
    std::string text(line);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return kv::fromAnsi(text);
}

void storeLine(const QLineEdit &edit, char *buffer, unsigned length)
{
    const std::string text = kv::AnsiUpperCase(kv::toAnsi(edit.text())) + std::string(TitleLength, ' ');
    std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), length - 1));
}

} // namespace

TFrmSafetyTitleEditor::TFrmSafetyTitleEditor(QWidget *owner)
    : QDialog(owner)
{
    buildForm();
}

TFrmSafetyTitleEditor::TFrmSafetyTitleEditor(QWidget *owner, const char *line2, const char *line1)
    : QDialog(owner)
{
    buildForm();
    line1Title->setText(shownLine(line1));
    line2Title->setText(shownLine(line2));
}

void TFrmSafetyTitleEditor::buildForm()
{
    setObjectName("frmSafetyTitleEditor");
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
        edit->setMaxLength(TitleLength);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(TitleLength, 'W')) + 12);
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

    connect(btnOK, &QPushButton::clicked, this, &TFrmSafetyTitleEditor::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmSafetyTitleEditor::btnCancelClick);
    line1Title->setFocus();
}

void TFrmSafetyTitleEditor::btnOKClick()
{
    cancelled = 0;
    close();
}

void TFrmSafetyTitleEditor::btnCancelClick()
{
    cancelled = 1;
    close();
}

void TFrmSafetyTitleEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmSafetyTitleEditor::eventFilter(QObject *watched, QEvent *event)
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

bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length)
{
    if (!line1 || !line2 || line1Length <= 1 || line2Length <= 1)
        return false;
    // The shown text is each buffer up to its NUL, never past its length.
    const std::string text1(line1, strnlen(line1, line1Length));
    const std::string text2(line2, strnlen(line2, line2Length));
    auto form = std::make_unique<TFrmSafetyTitleEditor>(nullptr, text2.c_str(), text1.c_str());
    kv::showModal(*form);
    if (form->cancelled == 1)
        return false;
    std::memset(line1, 0, line1Length);
    std::memset(line2, 0, line2Length);
    storeLine(*form->line1Title, line1, line1Length);
    storeLine(*form->line2Title, line2, line2Length);
    return true;
}
