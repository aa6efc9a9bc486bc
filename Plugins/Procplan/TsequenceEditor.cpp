/*
 * Builds the title panel on top of the shared sequence editor and moves the base's port and baud
 * boxes into it. It also supplies the base's hooks: the room check by step weight, the full box,
 * the title store, the unused test and printing. The constructor hands the base pointers into the
 * record, so steps and port/baud are edited in place. The title reaches procedure_->title only
 * when the base calls storeTitles.
 */
#include "Plugins/Procplan/TsequenceEditor.h"

#include "INSTR/StepWords.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Plugins/Procplan/printing.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <cstring>

namespace {

// What the title box shows for an unused procedure; OK leaves the stored title alone while it
// still reads so.
constexpr char UnusedTitleEdit[] = "(unused)                                 ";
// Ties the placeholder literal to TitleLength, with one more byte for the terminator.
static_assert(sizeof UnusedTitleEdit == TTestProc::TitleLength + 1);

const SequenceEditorLayout ProcedureLayout = {
    "Test Procedure Editor",
    "Test Procedure Contents",
    {37, 60, 73, 159},
    {17, 52, 66, 194},
    {"Move Instruction To The Top Of The List", "Move Instruction Up One Place", "Move Instruction Down One Place",
     "Move Instruction To The Bottom Of The List"},
    "Procplan.CHM",
    "procedureEditor.html",
    true,
};

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, int left, int top)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

bool startsWith(const char *text, const char *prefix)
{
    // True when text begins with prefix; an empty prefix matches any text.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

TsequenceEditor::TsequenceEditor(QWidget *owner)
    : SequenceEditorBase(owner, ProcedureLayout)
{
    buildTitleArea();
}

TsequenceEditor::TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                                 TTestProc *procedure, SaveCallback onSave, bool showCallInstructions)
    : SequenceEditorBase(owner, ProcedureLayout)
    , procedure_(procedure)
{
    buildTitleArea();
    std::string title = procedure_->titleText();
    // Trims trailing blanks. For an all-blank title, find_last_not_of returns npos, npos + 1 wraps
    // to 0, and the whole string is erased, so the box starts empty.
    title.erase(title.find_last_not_of(' ') + 1);
    title1txt->setText(kv::fromAnsi(title));
    // The base receives the record's own steps array and portBaud, so its edits land directly in
    // the procedure.
    open(hostInfo, instrTable, procedure_->steps, &procedure_->portBaud, std::move(onSave), showCallInstructions);
}

void TsequenceEditor::buildTitleArea()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 762, 48);

    makeLabel(Panel1, "Label1", "Title:", 10, 18);
    title1txt = new QLineEdit(Panel1);
    title1txt->setObjectName("title1txt");
    title1txt->setMaxLength(static_cast<int>(TTestProc::TitleLength));
    title1txt->setGeometry(48, 14, 320, 21);
    makeLabel(Panel1, "Label3", "Tester Port:", 388, 18);
    // These combo boxes belong to the base form; only their parent and place change here.
    testerPortlst->setParent(Panel1);
    testerPortlst->setGeometry(462, 14, 100, 21);
    makeLabel(Panel1, "Label4", "Baud Rate:", 582, 18);
    baudRatelst->setParent(Panel1);
    baudRatelst->setGeometry(648, 14, 100, 21);
    setTabOrder(title1txt, testerPortlst);
    setTabOrder(testerPortlst, baudRatelst);
    setTabOrder(baudRatelst, instList);
}

int TsequenceEditor::weightOf(const TInstr *entry) const
{
    // A call-type entry (op code 'A') weighs 24 unless its text starts with SAF or ECG. For
    // example, three calls weigh 72, which leaves room for 24 plain steps in 96, or for exactly
    // one more call.
    if (entry && entry->opCode == 'A' && !startsWith(entry->text, "SAF") && !startsWith(entry->text, "ECG"))
        return CallWeight;
    return 1;
}

int TsequenceEditor::stepWeight() const
{
    int weight = 0;
    for (std::uint16_t step : usedSteps(steps()))
        weight += weightOf(masterInstruction(table(), step));
    return weight;
}

bool TsequenceEditor::hasRoomFor(std::size_t tableIndex) const
{
    const std::vector<TInstr> &entries = table();
    // An index past the table's end is weighed as a plain step.
    const TInstr *entry = tableIndex < entries.size() ? &entries[tableIndex] : nullptr;
    // For example, with steps weighing 80, a call would reach 104 and is refused, while a plain
    // step reaches 81 and fits.
    return stepWeight() + weightOf(entry) <= Capacity;
}

void TsequenceEditor::reportFull()
{
    kv::messageBox("The selected instruction cannot be added because\nthe procedure is full.", "Procedure Full",
                   kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
}

void TsequenceEditor::storeTitles()
{
    // While the box still shows the exact placeholder, the stored title is left untouched.
    if (title1txt->text() == QLatin1String(UnusedTitleEdit))
        return;
    // The text is uppercased, then padded with blanks or cut to TitleLength; the terminator is
    // written at TitleLength, so the array needs TitleLength + 1 bytes.
    std::string title = kv::AnsiUpperCase(kv::toAnsi(title1txt->text()));
    title.resize(TTestProc::TitleLength, ' ');
    std::copy(title.begin(), title.end(), procedure_->title);
    procedure_->title[TTestProc::TitleLength] = 0;
}

bool TsequenceEditor::recordUnused() const
{
    return procedure_->isUnused();
}

int TsequenceEditor::printRecord()
{
    // Passes the print job's result code straight back to the base.
    return printTestProcedure(procedure_, table(), categories());
}
