/*
 * Shows a fixed-size dialog that turns each downloaded record into one MUP line, steps a progress
 * bar per record, and then writes all lines to the chosen file at once. The caller shows the
 * dialog and calls generateMupFile(). That loop runs the event loop after every record, so the
 * Cancel slot and reject() only set cancelled_, which the loop checks before its next record.
 * generating_ tells reject() whether Escape means Cancel or hide. After success only OK is
 * enabled, and it hides the dialog.
 */
#include "Plugins/Importbridge/Export/TGenerateMup.h"

#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/SafeFileWriter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace importbridge {

namespace {

constexpr char WorkingText[] = "Generating Reroduvi32 MUP file. Please wait.";
constexpr char FinishedText[] = "Reroduvi32 MUP file generation finished.";

// The minimum width is the text's advance plus 24 pixels of margin, but never under 75: a 40-pixel
// text gets 75, a 60-pixel one gets 84.
QPushButton *makeButton(QWidget *parent, const char *name, const char *text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumWidth(std::max(75, button->fontMetrics().horizontalAdvance(text) + 24));
    return button;
}

} // namespace

// Only a title bar and a minimize button are requested, so no close button is asked for; Escape
// still reaches reject().
TGenerateMup::TGenerateMup(QWidget *owner, MupSources sources, std::vector<TEST_REC> records)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowStaysOnTopHint),
      sources_(std::move(sources)), records_(std::move(records))
{
    setObjectName("GenerateMup");
    setWindowTitle("Generating MUP file");

    LabelDesc = new QLabel(WorkingText, this);
    LabelDesc->setObjectName("LabelDesc");
    // Wide enough for either text, so that the finished text is not cut.
    LabelDesc->setMinimumWidth(std::max(LabelDesc->fontMetrics().horizontalAdvance(WorkingText),
                                        LabelDesc->fontMetrics().horizontalAdvance(FinishedText)));
    ProgressBarGen = new QProgressBar(this);
    ProgressBarGen->setObjectName("ProgressBarGen");
    // One step per record; with no records the range is 0 to 0.
    ProgressBarGen->setRange(0, static_cast<int>(records_.size()));
    ProgressBarGen->setValue(0);
    ProgressBarGen->setTextVisible(false);
    BtnOK = makeButton(this, "BtnOK", "OK");
    // OK stays disabled until the file has been written.
    BtnOK->setEnabled(false);
    BtnCancel = makeButton(this, "BtnCancel", "Cancel");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelDesc);
    layout->addWidget(ProgressBarGen);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOK, &QPushButton::clicked, this, &TGenerateMup::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TGenerateMup::BtnCancelClick);

    // The size is settled first so that rect() is final when the dialog is centered over the
    // owner's top-level frame, or over its screen's available area when there is no owner.
    adjustSize();
    const QRect around = owner ? owner->window()->frameGeometry() : screen()->availableGeometry();
    move(around.center() - rect().center());
}

TGenerateMup::~TGenerateMup() = default;

bool TGenerateMup::generateMupFile(const std::string &fileName)
{
    generating_ = true;
    cancelled_ = false;
    // Reset so that a repeated call starts from an empty line list and a cleared Cancel.
    lines_.clear();
    BtnCancel->setEnabled(true);
    BtnCancel->setFocus();
    // The cancel check runs before each record, so a click takes effect once the record in
    // progress is done; record d's index goes to generateMupLine as an int.
    for (std::size_t d = 0; d < records_.size() && !cancelled_; ++d) {
        lines_.push_back(generateMupLine(records_[d], static_cast<int>(d), sources_));
        ProgressBarGen->setValue(ProgressBarGen->value() + 1);
        ProgressBarGen->repaint();
        // Without this, a Cancel click would not be handled until the loop had ended.
        QApplication::processEvents();
    }
    // Cleared before either outcome, so Escape afterwards hides the dialog instead of cancelling.
    generating_ = false;
    if (cancelled_) {
        // A cancelled run writes no file and leaves lines_ holding the lines built so far.
        hide();
        return false;
    }
    if (!save(fileName))
        return false;
    ProgressBarGen->setValue(ProgressBarGen->maximum());
    LabelDesc->setText(FinishedText);
    BtnCancel->setEnabled(false);
    BtnOK->setEnabled(true);
    BtnOK->setFocus();
    return true;
}

bool TGenerateMup::save(const std::string &fileName)
{
    std::string bytes;
    // Each line, the last one included, ends in CR LF; with no lines the file is empty.
    for (const std::string &line : lines_)
        bytes += line + "\r\n";
    std::string error;
    if (kv::writeFileAtomically(fileName, bytes, &error))
        return true;
    // The path is converted with kv::toAnsi for the box, and the writer's error text follows on
    // its own line.
    kv::messageBox("Cannot create file \"" + kv::toAnsi(QString::fromStdString(fileName)) + "\".\n" + error,
                   "Generating MUP file", kv::MB_OK | kv::MB_ICONSTOP);
    return false;
}

void TGenerateMup::BtnOKClick()
{
    hide();
}

void TGenerateMup::BtnCancelClick()
{
    cancelled_ = true;
}

void TGenerateMup::reject()
{
    // QDialog::reject() is never called here, so no rejected result is set; the dialog is only
    // hidden.
    if (generating_)
        BtnCancelClick();
    else
        hide();
}

} // namespace importbridge
