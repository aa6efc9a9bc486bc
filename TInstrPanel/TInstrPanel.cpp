/*
 * Builds one row of instruction-parameter controls from an op-code definition file and converts
 * between them and a record's 41-character text. The constructor makes the inner frame, reads the
 * file and takes the op code from the first character of its first line. It skips the flag line,
 * then either lays out a type list and a number list for op code 'A' or splits the width into
 * equal columns, each with a left label, an edit box, a right label and a dataInfo. While the user
 * types, eventFilter passes each printable key through calcChar, which discards keys by field kind
 * and by total length and upper-cases keys for Upper fields. GetInstr clamps ranged boxes and
 * joins their values with tabs. SetInstr splits a stored text on tabs and empties every box if
 * that fails.
 */
#include "TInstrPanel/TInstrPanel.h"

#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "TInstrPanel/DefinitionFile.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// GetInstr blank-fills or cuts the text to exactly this length.
constexpr int TextLength = 41; // characters of an instruction text; a NUL follows

// Runs of tabs count as one separator, and leading or trailing tabs give no empty field, so
// columns aligned with several tabs still read as three.
std::vector<std::string> splitAtTabRuns(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of('\t', pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = line.find('\t', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? line.size() : end;
    }
    return fields;
}

// Every tab separates, so empty values survive: "1\t\t3" gives {"1", "", "3"} and an empty text
// gives one empty value.
std::vector<std::string> splitAtEveryTab(const std::string &text)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        values.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return values;
        start = tab + 1;
    }
}

// Decimal numbers of ranges and boxes always use '.', whatever the user's locale says.
bool toDouble(const std::string &text, double &value)
{
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading '-' but no '+' and no blanks; the whole text must be consumed,
    // so "1.5x" fails.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Values outside the int range fail with result_out_of_range, for example "3000000000".
bool toInt32(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

std::string formatBound(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// Drops every trailing byte up to and including the blank, such as blanks, tabs and CR; the
// unsigned cast keeps bytes of 128 and above.
std::string trimRight(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.pop_back();
    return s;
}

// A range bound cut toward zero to a whole number; bounds beyond the 32-bit range stop at its ends.
int wholeBound(double bound)
{
    // 3.9 gives 3 and -3.9 gives -3; the bounds are compared as doubles because converting an
    // out-of-range double to int is undefined.
    const double whole = std::trunc(bound);
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

// ASCII digits only, whatever the locale.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the definition file's lines: a line ends at LF, a CR before it is not part of it. Line breaks
// after the last field-definition line are tolerated, so a file saved by an ordinary editor reads the
// same as one without them.
bool readLines(const std::string &path, std::vector<std::string> &lines)
{
    // A file larger than LargestDefinitionFile fails like an unreadable one, and build throws code
    // 0.
    const kv::DataFileBytes file = kv::readDataFile(path, LargestDefinitionFile);
    if (!file.ok())
        return false;
    std::istringstream in(file.bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // At least the two header lines are kept, so a file of name, flags and blank lines ends with
    // no field lines and build throws code 5.
    while (lines.size() > 2 && lines.back().empty())
        lines.pop_back();
    return true;
}

std::string editText(const QLineEdit *edit)
{
    return kv::toAnsi(edit->text());
}

// A ranged whole-number box: empty counts as 0, then the value is kept within the bounds cut to
// whole numbers. Throws std::invalid_argument when the box does not hold a 32-bit number.
void clampWhole(QLineEdit *edit, const dataInfo &info)
{
    if (edit->text().isEmpty())
        edit->setText("0");
    const int lo = wholeBound(info.minValue);
    const int hi = wholeBound(info.maxValue);
    int value = 0;
    if (!toInt32(editText(edit), value))
        throw std::invalid_argument("'" + editText(edit) + "' is not a valid integer value");
    // The bounds are cut to whole numbers first: with range 1.5 to 9.7, "0" becomes "1" and "12"
    // becomes "9".
    if (lo >= value)
        edit->setText(QString::number(lo));
    // Reread because the box may have just been rewritten with the lower bound.
    toInt32(editText(edit), value);
    if (value >= hi)
        edit->setText(QString::number(hi));
}

// A ranged decimal-number box: empty counts as 0.0, then the value is kept within the bounds.
// Throws std::invalid_argument when the box does not hold a number (a lone '-' or '.').
void clampDecimal(QLineEdit *edit, const dataInfo &info)
{
    if (edit->text().isEmpty())
        edit->setText("0.0");
    double value = 0;
    if (!toDouble(editText(edit), value))
        throw std::invalid_argument("'" + editText(edit) + "' is not a valid floating point value");
    // With range 0.5 to 2.5, "-1" becomes "0.5" and "3" becomes "2.5".
    if (value <= info.minValue)
        edit->setText(QString::fromStdString(formatBound(info.minValue)));
    toDouble(editText(edit), value);
    if (value >= info.maxValue)
        edit->setText(QString::fromStdString(formatBound(info.maxValue)));
}

// Whether a stored value holds only characters its field's kind allows: digits for whole numbers;
// digits, one '.' and a leading '-' for decimal numbers; anything for texts.
bool fitsKind(const std::string &value, int kind)
{
    // No '-' here, so a negative stored whole number is refused and SetInstr throws code 4.
    if (kind == dataInfo::Whole)
        return std::all_of(value.begin(), value.end(), isDigit);
    if (kind != dataInfo::Decimal)
        return true;
    // For a decimal, "-1.5" passes while "1.2.3" and "1-2" fail.
    int points = 0;
    for (std::size_t k = 0; k < value.size(); ++k) {
        const char c = value[k];
        if (c == '.')
            ++points;
        else if (!(isDigit(c) || (c == '-' && k == 0)))
            return false;
    }
    return points <= 1;
}

} // namespace

// The code is promoted to int before to_string, so code 6 gives "TInstrPanelError 6".
TInstrPanelError::TInstrPanelError(unsigned char code)
    : code_(code)
    , message_("TInstrPanelError " + std::to_string(code))
{
}

TInstrPanel::TInstrPanel(QWidget *owner, const std::string &definitionPath, int top, int left, int fontSize,
                         int rowHeight, int width)
    : QFrame(owner)
    , rowHeight_(rowHeight)
    , panelWidth_(width)
    , fontSize_(fontSize)
{
    // CreatePanel must run before build, because every control build makes is a child of
    // innerPanel_. The destructor does not run when a constructor throws, so each handler calls
    // CleanUp itself.
    try {
        CreatePanel();
        move(left, top);
        build(definitionPath);
    } catch (const TInstrPanelError &) {
        CleanUp();
        throw;
    } catch (const std::bad_alloc &) {
        CleanUp();
        throw;
    } catch (...) {
        CleanUp();
        // Any other exception, from Qt or the library, is reported as code 8.
        throw TInstrPanelError(8);
    }
}

TInstrPanel::~TInstrPanel()
{
    // CleanUp nulls what it deletes, so an earlier explicit CleanUp leaves nothing to delete
    // twice.
    CleanUp();
}

void TInstrPanel::CreatePanel()
{
    // The inner frame covers the whole fixed-size row, so hiding or disabling it reaches every
    // control at once.
    innerPanel_ = new QFrame(this);
    innerPanel_->setFrameShape(QFrame::NoFrame);
    // Its own font, not the parent's: a bold group box around the panel must not make the fields bold.
    QFont font = QApplication::font();
    font.setPointSize(fontSize_);
    font.setBold(false);
    innerPanel_->setFont(font);
    setFixedSize(panelWidth_, rowHeight_);
    innerPanel_->setGeometry(0, 0, panelWidth_, rowHeight_);
}

void TInstrPanel::build(const std::string &definitionPath)
{
    std::vector<std::string> lines;
    if (!readLines(definitionPath, lines))
        throw TInstrPanelError(0);
    // An empty file or a blank name line gives code 8; the op code is that line's first character.
    if (lines.empty() || lines[0].empty())
        throw TInstrPanelError(8);
    opCode_ = lines[0][0];
    const std::vector<std::string> fieldLines(lines.begin() + std::min<std::size_t>(2, lines.size()), lines.end());
    fieldCount_ = static_cast<int>(fieldLines.size());
    if (fieldCount_ == 0)
        throw TInstrPanelError(5);
    if (opCode_ == 'A')
        ParseAutoField(fieldLines);
    else
        ParseCommands(fieldLines);
}

// The three control lists stay the same length and share the field index; infos_ starts with null
// entries that CreateTextBox fills.
void TInstrPanel::InitArrays()
{
    for (int i = 0; i < fieldCount_; ++i) {
        auto *edit = new QLineEdit(innerPanel_);
        // Routes the box's key presses through eventFilter.
        edit->installEventFilter(this);
        edits_.push_back(edit);
        infos_.emplace_back();
    }
    for (int i = 0; i < fieldCount_; ++i)
        leftLabels_.push_back(newLabel());
    for (int i = 0; i < fieldCount_; ++i)
        rightLabels_.push_back(newLabel());
}

QLabel *TInstrPanel::newLabel()
{
    auto *label = new QLabel(innerPanel_);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A width of 300 with 4 fields gives columns 75 wide; if there are more fields than pixels the
// width becomes 0 and code 2 is thrown.
void TInstrPanel::ParseCommands(const std::vector<std::string> &lines)
{
    InitArrays();
    const int columnWidth = panelWidth_ / fieldCount_;
    if (columnWidth < 1)
        throw TInstrPanelError(2);
    for (int i = 0; i < fieldCount_; ++i) {
        std::string left, right, spec;
        ParseField(lines[static_cast<std::size_t>(i)], left, right, spec);
        // x and w are changed by the label calls: the left label moves x past itself, the right
        // label takes room from the end, and the box gets what remains.
        int x = i * columnWidth;
        int w = columnWidth;
        CreateLeftLabel(i, x, left, w);
        CreateRightLabel(i, x, right, w);
        CreateTextBox(i, x, spec, w);
    }
}

// A field line needs exactly three quoted fields, the left caption, the right caption and the
// spec, each at least "" long; a fourth field or a missing one gives code 6.
void TInstrPanel::ParseField(const std::string &line, std::string &left, std::string &right, std::string &spec)
{
    const std::vector<std::string> fields = splitAtTabRuns(line);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string &f = fields[i];
        if (f.size() < 2 || f.front() != '"' || f.back() != '"' || i >= 3)
            throw TInstrPanelError(6);
    }
    if (fields.size() < 3)
        throw TInstrPanelError(6);
    left = fields[0];
    right = fields[1];
    spec = fields[2];

    const std::size_t length = spec.size();
    const char kind = spec[1];
    // A long N or F spec is a ranged one. It is checked on a throwaway dataInfo here so that a bad
    // range fails before the field's controls are placed.
    if (length > 3 && (kind == 'N' || kind == 'F')) {
        dataInfo probe;
        MinMax(spec, &probe);
        return;
    }
    // A plain spec is quote, kind letter, quote. The kind == 0 test is needed because strchr also
    // finds the string's terminating NUL.
    if (length > 3 || std::strchr("ANFU", kind) == nullptr || kind == 0)
        throw TInstrPanelError(6);
}

void TInstrPanel::MinMax(const std::string &spec, dataInfo *info)
{
    // Reset first, so a plain spec leaves the box unranged.
    info->ranged = false;
    info->minValue = 0;
    info->maxValue = 0;
    if (spec.size() <= 3)
        return;
    // Positions counted from 1, as the file format describes them: the kind letter is character 2,
    // the closing quote character L.
    const std::size_t length = spec.size();
    // For "\"N-5,10\"" the comma is at index 4, c is 5, the minimum is "-5" and the maximum is
    // "10".
    const std::size_t comma = spec.find(',');
    if (comma == std::string::npos)
        throw TInstrPanelError(6);
    const std::size_t c = comma + 1;
    // c == 3 means no minimum before the comma, and c == length - 1 means no maximum after it.
    if (c == 3 || c == length - 1)
        throw TInstrPanelError(6);
    double minValue = 0, maxValue = 0;
    if (!toDouble(spec.substr(2, c - 3), minValue) || !toDouble(spec.substr(c, length - 1 - c), maxValue))
        throw TInstrPanelError(6);
    // Equal bounds are accepted.
    if (maxValue < minValue)
        throw TInstrPanelError(6);
    info->ranged = true;
    info->minValue = minValue;
    info->maxValue = maxValue;
}

void TInstrPanel::placeCaption(QLabel *label, std::string &caption)
{
    // Strips the quotes from the caller's string in place; the label takes the row height and its
    // natural width.
    caption = caption.substr(1, caption.size() - 2);
    label->setText(kv::fromAnsi(caption));
    label->adjustSize();
    label->setGeometry(label->x(), 0, label->sizeHint().width(), rowHeight_);
}

void TInstrPanel::CreateLeftLabel(const int &field, int &x, std::string &caption, int &widthLeft)
{
    QLabel *label = leftLabels_[static_cast<std::size_t>(field)];
    // An empty caption "" gives a hidden, zero-width label and uses no room.
    if (caption.size() <= 2) {
        label->setGeometry(x, 0, 0, rowHeight_);
        label->hide();
        return;
    }
    placeCaption(label, caption);
    label->move(x, 0);
    // For a 100-pixel column at x 0 with a 40-pixel label, 58 pixels are left and x becomes 42.
    widthLeft = widthLeft - label->width() - 2;
    if (widthLeft <= 0)
        throw TInstrPanelError(7);
    x = x + label->width() + 2;
}

void TInstrPanel::CreateRightLabel(const int &field, const int &x, std::string &caption, int &widthLeft)
{
    QLabel *label = rightLabels_[static_cast<std::size_t>(field)];
    if (caption.size() <= 2) {
        label->setGeometry(x + widthLeft, 0, 0, rowHeight_);
        label->hide();
        return;
    }
    placeCaption(label, caption);
    const bool last = field == fieldCount_ - 1;
    // The right label ends the column with a 10-pixel gap, except in the last field. Continuing
    // the example, a 20-pixel label leaves 28 and sits at 70, ending 10 pixels before the next
    // column.
    widthLeft = widthLeft - label->width() - (last ? 0 : 10);
    if (widthLeft <= 0)
        throw TInstrPanelError(7);
    label->move(x + widthLeft, 0);
}

void TInstrPanel::CreateTextBox(const int &field, const int &x, const std::string &spec, const int &widthLeft)
{
    const auto index = static_cast<std::size_t>(field);
    QLineEdit *edit = edits_[index];
    // Hidden right labels have empty text; the box leaves 2 pixels before a visible one and 10 at
    // a column's end without one, so in the example it is 26 wide.
    const bool hasRightLabel = !rightLabels_[index]->text().isEmpty();
    const int width = hasRightLabel ? widthLeft - 2 : widthLeft - 10;
    if (width <= 0)
        throw TInstrPanelError(7);
    edit->setGeometry(x, 0, width, rowHeight_);

    infos_[index] = std::make_unique<dataInfo>();
    dataInfo *info = infos_[index].get();
    // Only N and F get ranges; 'A' and any other letter become plain text.
    switch (spec[1]) {
    case 'N':
        info->kind = dataInfo::Whole;
        MinMax(spec, info);
        break;
    case 'F':
        info->kind = dataInfo::Decimal;
        MinMax(spec, info);
        break;
    case 'U':
        info->kind = dataInfo::Upper;
        break;
    default:
        info->kind = dataInfo::Text;
        break;
    }
}

// Each line is code, name and count. InitArrays is not called, so 'A' panels have no edit boxes
// even though fieldCount_ counts these lines.
void TInstrPanel::ParseAutoField(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines) {
        const std::vector<std::string> fields = splitAtTabRuns(line);
        if (fields.size() != 3)
            throw TInstrPanelError(6);
        autoCodes_.push_back(fields[0]);
        autoNames_.push_back(fields[1]);
        autoCounts_.push_back(fields[2]);
    }
    typeCombo_ = new QComboBox(innerPanel_);
    typeCombo_->setObjectName("typeCombo");
    // Changing the type rebuilds the number list; both lists stay empty until initAuto.
    connect(typeCombo_, &QComboBox::currentIndexChanged, this, [this] { comboAutoChange(); });
    numberCombo_ = new QComboBox(innerPanel_);
    numberCombo_->setObjectName("numberCombo");
    typeLabel_ = newLabel();
    numberLabel_ = newLabel();

    typeLabel_->setText("Autosequence Type:");
    typeLabel_->setGeometry(2, 0, typeLabel_->sizeHint().width(), rowHeight_);
    numberLabel_->setText("Number:");
    numberLabel_->setGeometry(0, 0, numberLabel_->sizeHint().width(), rowHeight_);
    const int numberWidth = 50;
    // The gaps 4, 8, 2 and 2 add up to 16, so the number list ends 2 pixels short of the panel's
    // right edge.
    const int typeWidth = panelWidth_ - (typeLabel_->width() + numberLabel_->width() + numberWidth + 16);
    typeCombo_->setGeometry(typeLabel_->width() + 4, 2, typeWidth, rowHeight_ - 2);
    numberLabel_->move(typeCombo_->x() + typeCombo_->width() + 8, 0);
    numberCombo_->setGeometry(numberLabel_->x() + numberLabel_->width() + 2, 2, numberWidth, rowHeight_ - 2);
}

void TInstrPanel::initAuto()
{
    if (opCode_ != 'A' || !typeCombo_)
        return;
    // Blocked so that filling the list does not rebuild the numbers once per item; they are built
    // once, below.
    const QSignalBlocker block(typeCombo_);
    typeCombo_->clear();
    for (const std::string &name : autoNames_)
        typeCombo_->addItem(kv::fromAnsi(name));
    typeCombo_->setCurrentIndex(typeCombo_->count() > 0 ? 0 : -1);
    createAutoNumList();
}

void TInstrPanel::createAutoNumList()
{
    if (!numberCombo_)
        return;
    numberCombo_->clear();
    const int type = typeCombo_->currentIndex();
    int count = 0;
    // A count of "12" gives the items 1 to 12; no selection, an unreadable count or a count below
    // 1 leaves the list empty with index -1.
    if (type >= 0 && static_cast<std::size_t>(type) < autoCounts_.size() && !toInt32(autoCounts_[static_cast<std::size_t>(type)], count))
        count = 0;
    for (int n = 1; n <= count; ++n)
        numberCombo_->addItem(QString::number(n));
    numberCombo_->setCurrentIndex(numberCombo_->count() > 0 ? 0 : -1);
}

void TInstrPanel::comboAutoChange()
{
    createAutoNumList();
}

void TInstrPanel::Show()
{
    if (innerPanel_)
        innerPanel_->show();
    show();
}

void TInstrPanel::Hide()
{
    if (innerPanel_)
        innerPanel_->hide();
    hide();
}

void TInstrPanel::Enable()
{
    setEnabled(true);
    if (innerPanel_)
        innerPanel_->setEnabled(true);
    // The combos and their labels exist only on 'A' panels, hence the null checks.
    for (QWidget *w : {static_cast<QWidget *>(typeCombo_), static_cast<QWidget *>(numberCombo_),
                       static_cast<QWidget *>(typeLabel_), static_cast<QWidget *>(numberLabel_)})
        if (w)
            w->setEnabled(true);
    // The edits_ bound matters for 'A' panels, where fieldCount_ is above 0 but there are no
    // boxes.
    for (int i = 0; i < fieldCount_ && i < static_cast<int>(edits_.size()); ++i) {
        edits_[static_cast<std::size_t>(i)]->setEnabled(true);
        leftLabels_[static_cast<std::size_t>(i)]->setEnabled(true);
        rightLabels_[static_cast<std::size_t>(i)]->setEnabled(true);
    }
}

void TInstrPanel::Disable()
{
    // The outer frame's own enabled state is left as it is.
    if (innerPanel_)
        innerPanel_->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(typeCombo_), static_cast<QWidget *>(numberCombo_),
                       static_cast<QWidget *>(typeLabel_), static_cast<QWidget *>(numberLabel_)})
        if (w)
            w->setEnabled(false);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->setEnabled(false);
        leftLabels_[i]->setEnabled(false);
        rightLabels_[i]->setEnabled(false);
    }
}

void TInstrPanel::Clear()
{
    if (opCode_ == 'A') {
        // A change of type here fires comboAutoChange and rebuilds the number list before its
        // first entry is selected.
        if (typeCombo_ && typeCombo_->count() > 0)
            typeCombo_->setCurrentIndex(0);
        if (numberCombo_ && numberCombo_->count() > 0)
            numberCombo_->setCurrentIndex(0);
        return;
    }
    emptyEdits();
}

void TInstrPanel::emptyEdits()
{
    for (QLineEdit *edit : edits_)
        edit->clear();
}

// Children are deleted before innerPanel_, because deleting a parent deletes its remaining
// children and they would be deleted twice. opCode_ and fieldCount_ keep their values.
void TInstrPanel::CleanUp()
{
    for (QLineEdit *edit : edits_)
        delete edit;
    for (QLabel *label : leftLabels_)
        delete label;
    for (QLabel *label : rightLabels_)
        delete label;
    infos_.clear();
    edits_.clear();
    leftLabels_.clear();
    rightLabels_.clear();
    delete typeLabel_;
    delete numberLabel_;
    delete typeCombo_;
    delete numberCombo_;
    typeLabel_ = numberLabel_ = nullptr;
    typeCombo_ = numberCombo_ = nullptr;
    autoCodes_.clear();
    autoNames_.clear();
    autoCounts_.clear();
    delete innerPanel_;
    innerPanel_ = nullptr;
}

QLineEdit *TInstrPanel::edit(int field) const
{
    return field >= 0 && field < static_cast<int>(edits_.size()) ? edits_[static_cast<std::size_t>(field)] : nullptr;
}

QLabel *TInstrPanel::leftLabel(int field) const
{
    return field >= 0 && field < static_cast<int>(leftLabels_.size()) ? leftLabels_[static_cast<std::size_t>(field)] : nullptr;
}

QLabel *TInstrPanel::rightLabel(int field) const
{
    return field >= 0 && field < static_cast<int>(rightLabels_.size()) ? rightLabels_[static_cast<std::size_t>(field)] : nullptr;
}

// Null outside the range, and also for a field whose entry has not been filled yet.
const dataInfo *TInstrPanel::fieldInfo(int field) const
{
    return field >= 0 && field < static_cast<int>(infos_.size()) ? infos_[static_cast<std::size_t>(field)].get() : nullptr;
}

int TInstrPanel::fieldIndexOf(const QObject *object) const
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i] == object)
            return static_cast<int>(i);
    // Combos and other watched objects give -1.
    return -1;
}

bool TInstrPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key press; returning false lets the box handle it normally.
    if (event->type() != QEvent::KeyPress || fieldIndexOf(watched) < 0)
        return QFrame::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    // Only keys that type a character are filtered; Backspace and Delete edit, the rest navigate.
    if (keyEvent->key() == Qt::Key_Backspace || keyEvent->key() == Qt::Key_Delete)
        return false;
    const QString typed = keyEvent->text();
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return false;
    const std::string bytes = kv::toAnsi(typed);
    // An empty conversion leaves key 0, and calcChar cannot turn 0 into a character, so the press
    // is swallowed.
    char key = bytes.empty() ? 0 : bytes[0];
    const char original = key;
    calcChar(watched, key);
    if (key == 0)
        return true;
    if (key != original) {
        // Keys changed by calcChar, such as upper-cased letters, are inserted by hand; insert
        // replaces any selection, as typing would.
        static_cast<QLineEdit *>(watched)->insert(kv::fromAnsi(std::string(1, key)));
        return true;
    }
    return false;
}

void TInstrPanel::calcChar(QObject *sender, char &key)
{
    // ASCII Backspace and Delete always pass.
    if (key == 8 || key == 127)
        return;
    const int index = fieldIndexOf(sender);
    if (index < 0)
        return;
    auto *edit = edits_[static_cast<std::size_t>(index)];
    const dataInfo *info = infos_[static_cast<std::size_t>(index)].get();
    // A box with no dataInfo is treated as plain text.
    const int kind = info ? info->kind : dataInfo::Text;
    if (kind == dataInfo::Whole && !isDigit(key)) {
        key = 0;
        return;
    }
    if (kind == dataInfo::Decimal && !ValidFloat(key, edit)) {
        key = 0;
        return;
    }
    // The values and their fieldCount - 1 separators must fit the 41 characters of the text.
    int total = 0;
    for (const QLineEdit *e : edits_)
        total += static_cast<int>(e->text().size());
    const int selected = static_cast<int>(edit->selectedText().size());
    // The selection is subtracted because typing replaces it. With 3 fields a key is refused once
    // the other text reaches 39 characters, because 39 + 2 tabs + 1 is 42.
    if (total - selected >= 42 - fieldCount_) {
        key = 0;
        return;
    }
    if (kind == dataInfo::Upper) {
        const QString upper = kv::fromAnsi(std::string(1, key)).toUpper();
        const std::string bytes = kv::toAnsi(upper);
        // 'a' becomes 'A'; a character whose upper case is not one byte, or is '?', stays as
        // typed.
        if (bytes.size() == 1 && bytes[0] != '?')
            key = bytes[0];
    }
}

bool TInstrPanel::ValidFloat(char &key, QLineEdit *edit)
{
    if (isDigit(key))
        return true;
    const QString text = edit->text();
    const QString selected = edit->selectedText();
    if (key == '-') {
        const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        // A minus is taken only at position 0, and only when the text has none yet or the
        // selection covers it; for "12" it is taken with the cursor at 0 and refused at 1.
        return selStart == 0 && (!text.startsWith('-') || selected.contains('-'));
    }
    if (key == '.')
        return !text.contains('.') || selected.contains('.');
    return false;
}

void TInstrPanel::GetInstr(_instructionStruct &record)
{
    // The op code is written first; if clamping throws std::invalid_argument, the record's text is
    // left as it was.
    record.opCode = opCode_;
    std::string text = opCode_ == 'A' ? autoInstrText() : fieldsText();
    if (text.size() < TextLength)
        text.append(TextLength - text.size(), ' ');
    // Longer texts are cut at 41 bytes; the NUL goes into the 42nd byte.
    std::memcpy(record.text, text.data(), TextLength);
    record.text[TextLength] = 0;
}

std::string TInstrPanel::autoInstrText() const
{
    std::string number = numberCombo_ ? kv::toAnsi(numberCombo_->currentText()) : std::string();
    // "7" becomes "07", while three-digit numbers stay as they are; with no type selected only the
    // number is returned.
    while (number.size() < 2)
        number.insert(number.begin(), '0');
    const int type = typeCombo_ ? typeCombo_->currentIndex() : -1;
    if (type < 0 || static_cast<std::size_t>(type) >= autoCodes_.size())
        return number;
    return autoCodes_[static_cast<std::size_t>(type)] + number;
}

// Clamping changes the boxes themselves, so that the user sees the value that is stored.
std::string TInstrPanel::fieldsText()
{
    std::string text;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        QLineEdit *edit = edits_[i];
        if (const dataInfo *info = infos_[i].get(); info && info->ranged) {
            if (info->kind == dataInfo::Whole)
                clampWhole(edit, *info);
            else if (info->kind == dataInfo::Decimal)
                clampDecimal(edit, *info);
        }
        text += editText(edit);
        // Single tabs with none at the end: values "5", "" and "A" give "5\t\tA".
        if (i + 1 < edits_.size())
            text += '\t';
    }
    return text;
}

void TInstrPanel::SetInstr(const _instructionStruct &record)
{
    try {
        if (record.opCode != opCode_)
            throw TInstrPanelError(1);
        // The stored text ends at its first NUL or at the array's end.
        const std::string text(record.text, strnlen(record.text, sizeof record.text));
        if (opCode_ == 'A') {
            setAutoInstr(text);
            return;
        }
        const std::vector<std::string> values = splitAtEveryTab(text);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // More values than fields gives code 2.
            if (static_cast<int>(i) >= fieldCount_)
                throw TInstrPanelError(2);
            // Removes the blanks GetInstr padded with, so "5\t7" followed by blanks fills "7".
            const std::string value = trimRight(values[i]);
            const int kind = infos_[i] ? infos_[i]->kind : dataInfo::Text;
            if (!fitsKind(value, kind))
                throw TInstrPanelError(4);
            const QString shown = kv::fromAnsi(value);
            edits_[i]->setText(kind == dataInfo::Upper ? shown.toUpper() : shown);
            // The beginning of a long value says more than its end.
            edits_[i]->setCursorPosition(0);
        }
        // Checked after filling, so with 3 fields the text "1\t2" fills two boxes and then throws
        // code 3, and the handler empties them again.
        if (static_cast<int>(values.size()) < fieldCount_)
            throw TInstrPanelError(3);
    } catch (const TInstrPanelError &) {
        emptyEdits();
        throw;
    }
}

void TInstrPanel::setAutoInstr(const std::string &text)
{
    std::string code, number;
    // Three characters of type code, then two digits of number; a shorter text selects the first
    // type and number 1.
    if (text.size() >= 5) {
        code = text.substr(0, 3);
        number = text.substr(3, 2);
    }
    // An unknown code falls back to the first type.
    if (typeCombo_->count() > 0)
        typeCombo_->setCurrentIndex(0);
    for (std::size_t i = 0; i < autoCodes_.size(); ++i) {
        if (autoCodes_[i] == code) {
            typeCombo_->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    createAutoNumList();
    int n = 1;
    if (!toInt32(number, n))
        n = 1;
    // A number that is missing, unreadable or beyond the list selects the first entry, or none
    // when the list is empty.
    numberCombo_->setCurrentIndex(n >= 1 && n <= numberCombo_->count() ? n - 1 : (numberCombo_->count() > 0 ? 0 : -1));
}
