/*
 * Warns before an instruction is deleted and lists the autosequences that use it.
 * listAffectedSequences reads every ".asq" file in the program's Data folder and collects the
 * records whose stored step words contain the given value anywhere. For each such file it adds the
 * file's two titles, then each matching record's titles indented by two blanks.
 * confirmInstructionDelete builds the dialog, fills it and shows it modally; only Yes returns
 * true.
 */
#include "INSTR/TdeleteInstructionFrm.h"

#include "INSTR/RecordImage.h"

#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The 64-byte file title as text, with the padding blanks trimmed.
std::string trimmedTitle(const char (&field)[AsqTitleSize])
{
    return recordimage::trimBlanks(recordimage::fieldText(field, sizeof field));
}

QLabel *redLabel(const char *text, QWidget *parent, const char *name, bool bold)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPushButton *greenButton(const char *text, QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(name);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 128, 0));
    button->setPalette(palette);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setMinimumSize(75, 25);
    return button;
}

} // namespace

TdeleteInstructionFrm::TdeleteInstructionFrm(QWidget *owner)
    : QDialog(owner)
{
    buildForm();
    // The list starts empty; only addLine fills it, each call adding one line.
    affectedSequences->clear();
}

void TdeleteInstructionFrm::buildForm()
{
    setObjectName("deleteInstructionFrm");
    setWindowTitle("Delete Instruction");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = redLabel("WARNING!", this, "Label1", true);
    QFont big = Label1->font();
    big.setItalic(true);
    big.setPixelSize(32);
    Label1->setFont(big);
    Label2 = redLabel("Deleting an instruction can have unintended consequences", this, "Label2", false);
    Label3 = redLabel("on established autosequences and user tester sequences.", this, "Label3", false);
    Label5 = redLabel("The following sequence(s) are known to be affected:", this, "Label5", true);
    affectedSequences = new QPlainTextEdit(this);
    affectedSequences->setObjectName("affectedSequences");
    affectedSequences->setReadOnly(true);
    affectedSequences->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    affectedSequences->setLineWrapMode(QPlainTextEdit::NoWrap);
    affectedSequences->setFixedSize(361, 73);
    affectedSequences->setFocusPolicy(Qt::ClickFocus);
    Label4 = redLabel("Are you sure you want to delete this instruction?", this, "Label4", true);
    btnNo = greenButton("No", this, "btnNo");
    btnYes = greenButton("Yes", this, "btnYes");
    btnNo->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNo);
    buttons->addStretch();
    buttons->addWidget(btnYes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 6, 24, 10);
    layout->setSpacing(2);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addSpacing(4);
    layout->addWidget(Label5);
    layout->addWidget(affectedSequences, 0, Qt::AlignHCenter);
    layout->addWidget(Label4);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // The dialog takes the size its layout needs and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(btnNo, btnYes);

    connect(btnNo, &QPushButton::clicked, this, &TdeleteInstructionFrm::btnNoClick);
    connect(btnYes, &QPushButton::clicked, this, &TdeleteInstructionFrm::btnYesClick);
}

void TdeleteInstructionFrm::addLine(const std::string &line)
{
    affectedSequences->appendPlainText(kv::fromAnsi(line));
}

void TdeleteInstructionFrm::showEvent(QShowEvent *event)
{
    // The base class runs first; FormShow then runs on every showing, not only the first.
    QDialog::showEvent(event);
    FormShow();
}

void TdeleteInstructionFrm::FormShow()
{
    // No is the safe answer: Enter right after the dialog opens must not delete.
    btnNo->setFocus();
    // Scrolls back to the first affected sequence, which the appends left at the end.
    affectedSequences->moveCursor(QTextCursor::Start);
    QApplication::beep();
}

void TdeleteInstructionFrm::btnNoClick()
{
    done(kv::mrCancel);
}

void TdeleteInstructionFrm::btnYesClick()
{
    done(kv::mrOk);
}

bool findSequencesUsingInstruction(TautosequenceFile &file, std::uint16_t stepValue, const char *path,
                                   std::vector<std::string> &sequences)
{
    // Every stored word counts, also those past what a read keeps of a record.
    std::vector<bool> uses;
    // Called with each record's kept words and with every later piece, so a match past the kept 96
    // words still counts. uses grows only as far as the highest matching record: a match only in
    // record 2 gives {false, false, true}.
    const auto seen = [&uses, stepValue](std::size_t record, std::span<const std::uint16_t> words) {
        if (std::find(words.begin(), words.end(), stepValue) == words.end())
            return;
        if (uses.size() <= record)
            uses.resize(record + 1);
        uses[record] = true;
    };
    // A null path reads "", which cannot be opened. A file that fails to read, even after some
    // records, yields no lines at all.
    if (file.read(path ? path : "", seen) != 0)
        return false;
    for (std::size_t r = 0; r < file.records.size() && r < uses.size(); ++r) {
        if (!uses[r])
            continue;
        const TautosequenceFileStorage &record = file.records[r];
        sequences.push_back(trimmedTitle(record.title1) + " - " + trimmedTitle(record.title2));
    }
    // Appends to sequences; true only when at least one record matched.
    return !sequences.empty();
}

void listAffectedSequences(TdeleteInstructionFrm &dialog, std::uint16_t stepValue)
{
    const std::vector<std::string> names = kv::listDirectory(kv::programPath("Data"), "*.asq");
    // Shown only when no .asq file exists. Files that exist but match nothing, or cannot be read,
    // add no line, so the box can stay empty.
    if (names.empty())
        dialog.addLine("No Autosequences Found!");
    for (const std::string &name : names) {
        const std::string path = kv::programPath("Data\\" + name);
        TautosequenceFile file;
        std::vector<std::string> sequences;
        if (!findSequencesUsingInstruction(file, stepValue, path.c_str(), sequences))
            continue;
        dialog.addLine(file.titleText() + " - " + file.title2Text());
        for (const std::string &sequence : sequences)
            dialog.addLine("  " + sequence);
    }
    dialog.affectedSequences->moveCursor(QTextCursor::Start);
}

bool confirmInstructionDelete(std::uint16_t stepValue)
{
    TdeleteInstructionFrm dialog;
    listAffectedSequences(dialog, stepValue);
    // Closing the dialog any way other than Yes returns false, so nothing is deleted.
    return kv::showModal(dialog) == kv::mrOk;
}
