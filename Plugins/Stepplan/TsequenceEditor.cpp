/*
 * Builds the "Autosequence Editor" dialog on the shared SequenceEditorBase, using a fixed layout,
 * and adds two 18-character title boxes beside the base's tester-port and baud-rate lists. The
 * record constructor builds the title area first, then shows the stored titles, and only then
 * opens the base on the record's steps and port/baud field. The overridden hooks tie the base to
 * one Tautosequence. There is room for a step while the last slot is still an end or filler word.
 * Titles are written back upper-cased and blank-filled. Printing goes through printAutosequence.
 */
#include "Plugins/Stepplan/TsequenceEditor.h"

#include "INSTR/StepWords.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Plugins/Stepplan/printing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <cstring>

namespace {

// storeTitles leaves title 1 untouched when its box holds exactly this text, trailing blanks
// included.
constexpr char UnusedTitleEdit[] = "(unused)          ";

// Values SequenceEditorBase takes for this dialog: the window and list captions, two groups of
// four numbers, the hints of the four move buttons, the help file and its page, and a flag.
const SequenceEditorLayout AutosequenceLayout = {
    "Autosequence Editor",
    "Autosequence Contents",
    {35, 61, 73, 160},
    {19, 50, 66, 194},
    {"Move Instructon To The Top Of The List", "Move Instructon Up One Place", "Move Instructon Down One Place",
     "Move Instructon To The Bottom Of The List"},
    "STEPPLAN.CHM",
    "sequenceEditor.html",
    false,
};

// The label is parented, so Qt deletes it with the dialog; adjustSize fits it to its text.
QLabel *makeLabel(QWidget *parent, const char *text, int left, int top)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A title as the record stores it: upper case, blank-filled to 18 characters.
void storeTitle(char (&field)[19], const QString &text)
{
    std::string title = kv::toAnsi(text.toUpper());
    // resize both cuts and pads, so "abc" is stored as "ABC" followed by 15 blanks; copy writes
    // only those bytes and leaves the rest of the field as it was.
    title.resize(Tautosequence::TitleLength, ' ');
    std::copy(title.begin(), title.end(), field);
}

QString shownTitle(const char (&field)[19])
{
    // strnlen stops at the array's end when the field holds no NUL.
    std::string title(field, strnlen(field, sizeof field));
    // For an all-blank title find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased and the box shows empty.
    title.erase(title.find_last_not_of(' ') + 1);
    return kv::fromAnsi(title);
}

} // namespace

// sequence_ stays null and nothing is opened.
TsequenceEditor::TsequenceEditor(QWidget *owner)
    : SequenceEditorBase(owner, AutosequenceLayout)
{
    buildTitleArea();
}

// sequence must point to a live record, because its titles, steps and port/baud are read or handed
// on here.
TsequenceEditor::TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                                 Tautosequence *sequence, SaveCallback saveSequences, bool allowSequenceCalls)
    : SequenceEditorBase(owner, AutosequenceLayout)
    , sequence_(sequence)
{
    buildTitleArea();
    title1txt->setText(shownTitle(sequence_->title1));
    title2txt->setText(shownTitle(sequence_->title2));
    open(hostInfo, instrTable, sequence_->steps, &sequence_->portBaud, std::move(saveSequences), allowSequenceCalls);
}

void TsequenceEditor::buildTitleArea()
{
    makeLabel(this, "Title 1:", 8, 12);
    title1txt = new QLineEdit(this);
    title1txt->setObjectName("title1txt");
    title1txt->setMaxLength(18);
    title1txt->setGeometry(60, 8, 160, 21);
    makeLabel(this, "Title 2:", 8, 38);
    title2txt = new QLineEdit(this);
    title2txt->setObjectName("title2txt");
    title2txt->setMaxLength(18);
    title2txt->setGeometry(60, 34, 160, 21);

    makeLabel(this, "Tester Port:", 240, 12);
    // These lists and instList belong to the base and already exist; this only places them and
    // chains the tab order.
    testerPortlst->setGeometry(320, 8, 110, 21);
    makeLabel(this, "Baud Rate:", 240, 38);
    baudRatelst->setGeometry(320, 34, 110, 21);
    setTabOrder(title1txt, title2txt);
    setTabOrder(title2txt, testerPortlst);
    setTabOrder(testerPortlst, baudRatelst);
    setTabOrder(baudRatelst, instList);
}

// The index is not consulted: the sequence has room only while its last slot is StepEnd or
// StepFiller.
bool TsequenceEditor::hasRoomFor(std::size_t) const
{
    const std::uint16_t last = steps().back();
    return last == StepEnd || last == StepFiller;
}

void TsequenceEditor::reportFull()
{
    kv::messageBox("The selected instruction cannot be added because\nthe autosequence is full.",
                   "Autosequence Full", kv::MB_OK | kv::MB_ICONWARNING);
}

// Title 2 is always written back.
void TsequenceEditor::storeTitles()
{
    if (title1txt->text() != QLatin1String(UnusedTitleEdit))
        storeTitle(sequence_->title1, title1txt->text());
    storeTitle(sequence_->title2, title2txt->text());
}

bool TsequenceEditor::recordUnused() const
{
    return sequence_->isUnused();
}

int TsequenceEditor::printRecord()
{
    // Returns printAutosequence's code, 0, -1 or -3, unchanged.
    return printAutosequence(sequence_, table(), categories());
}
