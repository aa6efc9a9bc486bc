// The forms of the nine standard pages: which controls each page has, their captions, names and
// places. Behaviour is in TSafetyAutoPages.cpp.

#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Object names and the standard-limits caption for one standard's panel.
struct PanelNames {
    const char *panel;
    const char *pageControl;
    const char *selector;
    const char *limitsCaption;
};

// One entry per standard in TSafetyStandardType order, so Names[p] belongs to page p; the battery
// pages reuse their mains standard's caption for the standard-limits button.
const PanelNames Names[SafetyStandardCount] = {
    {"pnlIEC60601", "pcIEC60601", "cbIEC60601", "IEC60601"},
    {"pnlAAMIES1", "pcAAMIES1", "cbAAMIES1", "AAMI ES1"},
    {"pnlVDE0751", "pcVDE0751", "cbVDE0751", "VDE0751"},
    {"pnlTR62353", "pcTR62353", "cbTR62353", "IEC62353"},
    {"pnlIEC601BATT", "pcIEC601BAT", "cbIEC601BATT", "IEC60601"},
    {"pnlAAMIBATT", "pcAAMIBAT", "cbAAMIBATT", "AAMI ES1"},
    {"pnlVDEBATT", "pcVDEBAT", "cbVDEBATT", "VDE0751"},
    {"pnlTR353BATT", "pcTR353BAT", "cbTR353BATT", "IEC62353"},
    {"pnlIEC61010", "pcIEC61010", "cbIE61010", "IEC61010"},
};

const char *const IsolationWarning = "WARNING:\n"
                                     "Input/Output signals must be isolated\n"
                                     "from protective earth, otherwise\n"
                                     "damage to equipment under test may\n"
                                     "result.  Check equipment\n"
                                     "manufacturer's specifications.";
const char *const LeadsWarning = "WARNING\n"
                                 "Alternate method of leakage\n"
                                 "measurement can only be used\n"
                                 "with Type F Isolated Leads";

// Shared two-item list: item 0 is Measure and item 1 is Skip, which is the order the measure rules
// in ProfileRules expect.
const QStringList MeasureSkip{"Measure", "Skip"};

// Builds an object name from kind, page number and role: name("rad_", 3, "Line") gives
// "rad_3Line".
QString name(const char *kind, int p, const QString &role)
{
    return QString("%1%2%3").arg(kind).arg(p).arg(role);
}

// Returns the widget itself, so that creating and naming it fit in one expression.
template <typename T> T *withName(T *widget, const QString &objectName)
{
    widget->setObjectName(objectName);
    return widget;
}

// Every radio group is named rad_ followed by the page and the role; columns is passed through to
// TRadioGroup.
TRadioGroup *radio(QWidget *parent, int p, const char *role, const char *caption, const QStringList &items,
                   int columns)
{
    return withName(new TRadioGroup(caption, items, parent, columns), name("rad_", p, role));
}

QCheckBox *check(QWidget *parent, int p, const char *role, const char *caption)
{
    return withName(new QCheckBox(caption, parent), name("chk_", p, role));
}

// Appends a new vertical column to the row; the row's layout becomes its owner.
QVBoxLayout *column(QBoxLayout *row)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(4);
    row->addLayout(layout);
    return layout;
}

QGroupBox *box(QWidget *parent, const QString &objectName, const char *caption)
{
    return withName(new QGroupBox(caption, parent), objectName);
}

// Installs the layout on the group box, so a later call to group->layout() returns this same
// layout.
QVBoxLayout *boxLayout(QGroupBox *group)
{
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(1);
    return layout;
}

// Creates the page together with its horizontal row and hands the row back through the reference;
// every caller passes a null parent.
QWidget *tabPage(QWidget *parent, QBoxLayout *&row)
{
    auto *page = new QWidget(parent);
    row = new QHBoxLayout(page);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(8);
    return page;
}

} // namespace

// Builds page p: a fixed-size panel holding a page control, a Setup tab chosen by standard, and
// for some standards an Applied Parts tab.
void TSafetyAutoPages::buildPanel(int p)
{
    // The page's control pointers are filled in by the build functions that follow, all writing
    // into this same entry.
    Page &page = pages_[static_cast<std::size_t>(p)];
    page.panel = withName(new QWidget(this), Names[p].panel);
    page.panel->setGeometry(0, 0, PanelWidth, PanelHeight);
    page.pageControl = withName(new TPageControl(page.panel), Names[p].pageControl);
    auto *layout = new QVBoxLayout(page.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page.pageControl);

    QWidget *setup = nullptr;
    // Mains pages 0 and 1, VDE pages 2 and 3, and IEC61010 at 8; the else branch takes 4 to 7, the
    // battery pages.
    if (p == IEC60601 || p == AAMIES1)
        setup = buildMainsSetup(p);
    else if (p == VDE0751 || p == IEC62353)
        setup = buildVdeSetup(p);
    else if (p == IEC61010)
        setup = buildIec61010Setup();
    else
        setup = buildBatterySetup(p);
    // Setup is always the first tab.
    page.pageControl->addTab(setup, "Setup");
    // This is standards 0 to 5; VDEBAT and IEC353BAT already carry their parts on the Setup tab,
    // and IEC61010 has none.
    if (p <= AAMIBAT) {
        auto *applied = buildAppliedParts(p, page.pageControl, false);
        page.pageControl->addTab(applied, "Applied Parts");
    }
}

QWidget *TSafetyAutoPages::buildLimitsRow(int p, QWidget *parent, bool stacked)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    auto *row = new QWidget(parent);
    // Stacked puts the selector above the limits box with tight spacing; the side-by-side form is
    // used only by the one-tab battery pages.
    QBoxLayout *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(row)) : new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(stacked ? 1 : 8);
    auto *standardBox = new QWidget(row);
    auto *standardLayout = new QVBoxLayout(standardBox);
    standardLayout->setContentsMargins(0, 0, 0, 0);
    standardLayout->setSpacing(1);
    standardLayout->addWidget(withName(new QLabel("Standard", standardBox), name("txt_", p, "Standard")));
    page.selector = withName(new QComboBox(standardBox), Names[p].selector);
    // All nine standards are listed in enum order, so a selector index equals the standard value
    // that LimitControls sets.
    for (const char *text : SafetyStandardSelectorTexts)
        page.selector->addItem(text);
    standardLayout->addWidget(page.selector);
    layout->addWidget(standardBox);

    // The caption keeps its trailing blank, "Limits ".
    QGroupBox *limits = box(row, name("g_", p, "Limits"), "Limits ");
    auto *limitsLayout = new QHBoxLayout(limits);
    limitsLayout->setContentsMargins(6, 2, 6, 2);
    // The button names the profile's standard, for example IEC60601 on the IEC601 battery page.
    page.limStandard = withName(new QRadioButton(Names[p].limitsCaption, limits), name("rad_", p, "LimStandard"));
    page.limUser = withName(new QRadioButton("User", limits), name("rad_", p, "LimUser"));
    // A newly built page starts with the standard limits selected.
    page.limStandard->setChecked(true);
    limitsLayout->addWidget(page.limStandard);
    limitsLayout->addWidget(page.limUser);
    layout->addWidget(limits);
    return row;
}

// Builds a bold white-on-red label that starts hidden; its minimum size is taken from the full
// text so that showing it later does not squeeze it.
QLabel *TSafetyAutoPages::buildWarning(int p, QWidget *parent, const char *text)
{
    auto *warning = withName(new QLabel(text, parent), name("w_", p, "Warning"));
    warning->setAutoFillBackground(true);
    QPalette palette = warning->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    warning->setPalette(palette);
    QFont font = warning->font();
    font.setBold(true);
    warning->setFont(font);
    warning->setMargin(4);
    warning->setMinimumSize(warning->sizeHint());
    warning->setVisible(false);
    return warning;
}

// Setup tab for IEC60601 and AAMI ES1: limits and four groups on the left, insulation, leakage and
// the isolation warning in the middle, and supply conditions and tests on the right.
QWidget *TSafetyAutoPages::buildMainsSetup(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    QBoxLayout *row = nullptr;
    QWidget *tab = tabPage(nullptr, row);

    QVBoxLayout *left = column(row);
    left->addWidget(buildLimitsRow(p, tab, true));
    page.cls = radio(tab, p, "Class", "Equipment Class ", {"Class I", "Class II"}, 2);
    page.line = radio(tab, p, "Line", "Line Voltage ", MeasureSkip, 2);
    page.load = radio(tab, p, "Load", "Load Current ", MeasureSkip, 2);
    // Only IEC60601 offers the 25 A earth test; AAMI ES1 gets a plain Measure/Skip group.
    page.pe = p == IEC60601 ? radio(tab, p, "PE", "Protective Earth ", {"At 1 Amp", "At 25 Amps", "Skip"}, 2)
                            : radio(tab, p, "PE", "Protective Earth ", MeasureSkip, 2);
    // These four groups are stacked below the limits row in this order.
    for (QWidget *w : std::initializer_list<QWidget *>{page.cls, page.line, page.load, page.pe})
        left->addWidget(w);
    left->addStretch();

    QVBoxLayout *middle = column(row);
    QGroupBox *insulation = box(tab, name("g_", p, "Ins"), "Insulation Resistance ");
    page.insLine = check(insulation, p, "InsLine", "Line 1+2 to Ground");
    page.insAP = check(insulation, p, "InsAP", "Applied Parts to Ground");
    // boxLayout installs the layout, so the second check added through insulation->layout() goes
    // into that same layout.
    boxLayout(insulation)->addWidget(page.insLine);
    insulation->layout()->addWidget(page.insAP);
    middle->addWidget(insulation);
    page.leak = check(tab, p, "Leak", "Leakage Current ");
    middle->addWidget(page.leak);
    page.warning = buildWarning(p, tab, IsolationWarning);
    middle->addWidget(page.warning);
    middle->addStretch();

    QVBoxLayout *right = column(row);
    page.supply = box(tab, name("g_", p, "Supply"), "Supply Conditions ");
    QVBoxLayout *supply = boxLayout(page.supply);
    page.devPower = radio(page.supply, p, "DevPower", "Device Power ", {"On", "On/Off"}, 2);
    page.polarity = radio(page.supply, p, "Polarity", "Polarity ", {"Normal", "Normal/Reverse"}, 2);
    page.line2 = radio(page.supply, p, "Line2", "Line 2 ", {"Normal", "Normal/Open"}, 2);
    page.gnd = radio(page.supply, p, "Gnd", "Ground ", {"Normal", "Normal/Open"}, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{page.devPower, page.polarity, page.line2, page.gnd})
        supply->addWidget(w);
    right->addWidget(page.supply);

    page.test = box(tab, name("g_", p, "Test"), "Test ... ");
    QVBoxLayout *test = boxLayout(page.test);
    // The label is plain text that introduces the checks below it.
    page.enc = withName(new QLabel("Enclosure and Earth, plus:", page.test), name("txt_", p, "Enc"));
    page.pap = check(page.test, p, "PAP", "Patient - Applied Parts");
    page.aux = check(page.test, p, "Aux",
                     p == AAMIES1 ? "Auxilliary (Interlead) Leakages" : "Auxiliary (Interlead) Leakages");
    page.iso = check(page.test, p, "Iso", "Isolated Signal Inputs/Outputs");
    for (QWidget *w : std::initializer_list<QWidget *>{page.enc, page.pap, page.aux, page.iso})
        test->addWidget(w);
    // Exposed metal exists only on the IEC60601 page; for AAMI ES1, page.exp is not set here.
    if (p == IEC60601) {
        page.exp = check(page.test, p, "Exp", "Exposed Ungrounded Metal Parts");
        test->addWidget(page.exp);
    }
    right->addWidget(page.test);
    right->addStretch();

    // Until "Leakage Current " is ticked its supply conditions and tests do not apply.
    for (QWidget *w : std::initializer_list<QWidget *>{page.supply, page.test})
        w->setEnabled(false);
    return tab;
}

// Setup tab for VDE0751 and IEC62353: the same left and middle columns as the mains tab, with a
// one-column protocol group in place of the warning, and polarity, an applied-parts check and the
// leads warning on the right.
QWidget *TSafetyAutoPages::buildVdeSetup(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    QBoxLayout *row = nullptr;
    QWidget *tab = tabPage(nullptr, row);

    QVBoxLayout *left = column(row);
    left->addWidget(buildLimitsRow(p, tab, true));
    page.cls = radio(tab, p, "Class", "Equipment Class ", {"Class I", "Class II"}, 2);
    page.line = radio(tab, p, "Line", "Line Voltage ", MeasureSkip, 2);
    page.load = radio(tab, p, "Load", "Load Current ", MeasureSkip, 2);
    page.pe = radio(tab, p, "PE", "Protective Earth ", MeasureSkip, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{page.cls, page.line, page.load, page.pe})
        left->addWidget(w);
    left->addStretch();

    QVBoxLayout *middle = column(row);
    QGroupBox *insulation = box(tab, name("g_", p, "Ins"), "Insulation Resistance ");
    page.insLine = check(insulation, p, "InsLine", "Line 1+2 to Ground");
    page.insAP = check(insulation, p, "InsAP", "Applied Parts to Ground");
    boxLayout(insulation)->addWidget(page.insLine);
    insulation->layout()->addWidget(page.insAP);
    middle->addWidget(insulation);
    page.leak = check(tab, p, "Leak", "Leakage Current ");
    middle->addWidget(page.leak);
    // The items follow the order of the record's protocol codes 0, 1 and 2.
    page.protocol = radio(tab, p, "Protocol", "Protocol", {"Alternate Method", "Direct Method", "IEC60601"}, 1);
    middle->addWidget(page.protocol);
    middle->addStretch();

    QVBoxLayout *right = column(row);
    page.polarity = radio(tab, p, "Polarity", "Polarity ", {"Normal", "Normal/Reverse"}, 2);
    right->addWidget(page.polarity);
    page.ap = check(tab, p, "AP", "Test Applied Parts");
    right->addWidget(page.ap);
    // The leads warning starts hidden, like every warning.
    page.warning = buildWarning(p, tab, LeadsWarning);
    right->addWidget(page.warning);
    right->addStretch();
    return tab;
}

// Setup tab of the four battery standards: VDEBAT and IEC353BAT get a single tab that also holds
// the parts, and IEC601BAT and AAMIBAT get device power and two test checks.
QWidget *TSafetyAutoPages::buildBatterySetup(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    if (p == VDEBAT || p == IEC353BAT) {
        // No options: the groups and parts share the Setup page with the limits.
        auto *tab = new QWidget;
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(6, 4, 6, 4);
        auto *top = new QHBoxLayout;
        // Not stacked: the selector and the limits box sit side by side, with the stretch pushing
        // them to the left.
        top->addWidget(buildLimitsRow(p, tab, false));
        top->addStretch();
        layout->addLayout(top);
        // Stretch factor 1 gives the applied parts all the spare height below the limits row.
        layout->addWidget(buildAppliedParts(p, tab, true), 1);
        return tab;
    }
    QBoxLayout *row = nullptr;
    // The other two battery pages use the column layout of the mains tabs.
    QWidget *tab = tabPage(nullptr, row);
    QVBoxLayout *left = column(row);
    left->addWidget(buildLimitsRow(p, tab, true));
    page.devPower = radio(tab, p, "DevPower", "Device Power ", {"On", "On/Off"}, 2);
    left->addWidget(page.devPower);
    left->addStretch();

    QVBoxLayout *right = column(row);
    page.test = box(tab, name("g_", p, "Test"), "Test ... ");
    QVBoxLayout *test = boxLayout(page.test);
    page.aux = check(page.test, p, "Aux", "Auxiliary (Interlead) Leakages");
    page.iso = check(page.test, p, "Iso", "Isolated Signal Inputs/Outputs");
    test->addWidget(page.aux);
    test->addWidget(page.iso);
    right->addWidget(page.test);
    page.warning = buildWarning(p, tab, IsolationWarning);
    right->addWidget(page.warning);
    right->addStretch();
    return tab;
}

// IEC61010 Setup tab: there is no equipment class, insulation is a Measure/Skip group, and the
// leakage check stands above a box holding the supply conditions and the point-to-point check.
QWidget *TSafetyAutoPages::buildIec61010Setup()
{
    const int p = IEC61010;
    Page &page = pages_[static_cast<std::size_t>(p)];
    QBoxLayout *row = nullptr;
    QWidget *tab = tabPage(nullptr, row);

    QVBoxLayout *left = column(row);
    left->addWidget(buildLimitsRow(p, tab, true));
    page.line = radio(tab, p, "Line", "Line Voltage ", MeasureSkip, 2);
    page.load = radio(tab, p, "Load", "Load Current ", MeasureSkip, 2);
    // Here insulation is one Measure/Skip group, not the two checks used on the other pages.
    page.ins = radio(tab, p, "Ins", "Insulation Resistance ", MeasureSkip, 2);
    page.pe = radio(tab, p, "PE", "Protective Earth ", {"At 1 Amp", "At 25 Amps", "Skip"}, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{page.line, page.load, page.ins, page.pe})
        left->addWidget(w);
    left->addStretch();

    QVBoxLayout *right = column(row);
    page.leak = check(tab, p, "Leak", "Enclosure Leakage Current");
    right->addWidget(page.leak);
    // The empty caption leaves the box as a plain frame grouping the controls under the leakage
    // check.
    page.leakBox = box(tab, name("g_", p, "Leak"), "");
    QVBoxLayout *leakBox = boxLayout(page.leakBox);
    page.supply = box(page.leakBox, name("g_", p, "Supply"), "Supply Conditions ");
    QVBoxLayout *supply = boxLayout(page.supply);
    page.polarity = radio(page.supply, p, "Polarity", "Polarity ", {"Normal", "Normal/Reverse"}, 2);
    page.line2 = radio(page.supply, p, "Line2", "Line 2", {"Normal", "Normal/Open"}, 2);
    page.gnd = radio(page.supply, p, "Gnd", "Ground", {"Normal", "Normal/Open"}, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{page.polarity, page.line2, page.gnd})
        supply->addWidget(w);
    leakBox->addWidget(page.supply);
    // The caption label and the check share one row, with a stretch keeping them at the left.
    auto *pointToPoint = new QHBoxLayout;
    page.pointToPointCaption =
        withName(new QLabel("Point-to-Point", page.leakBox), name("txt_", p, "Point2Point"));
    page.pointToPoint = check(page.leakBox, p, "Point2Point", "Test Enclosure");
    pointToPoint->addWidget(page.pointToPointCaption);
    pointToPoint->addWidget(page.pointToPoint);
    pointToPoint->addStretch();
    leakBox->addLayout(pointToPoint);
    right->addWidget(page.leakBox);
    right->addStretch();
    return tab;
}

// Builds the Applied Parts page: a column of group boxes beside a ten-row parts table;
// oneLineGroups puts each group's controls on a single grid row.
QWidget *TSafetyAutoPages::buildAppliedParts(int p, QWidget *parent, bool oneLineGroups)
{
    const bool aami = p == AAMIES1 || p == AAMIBAT;
    // The AAMI pages have two groups; the others have all five.
    const int groups = aami ? 2 : SafetyGroupCount;
    auto *page = new QWidget(parent);
    auto *row = new QHBoxLayout(page);
    // With one-line groups the page sits inside another tab, so its side margins are dropped.
    row->setContentsMargins(oneLineGroups ? 0 : 6, 4, oneLineGroups ? 0 : 6, 4);
    row->setSpacing(10);
    // Room for seven capitals of average width; a name never holds more.
    const auto nameWidth = [](const QWidget *w) { return w->fontMetrics().horizontalAdvance("ABCDEFG") + 14; };

    auto *groupColumn = new QVBoxLayout;
    groupColumn->setSpacing(2);
    for (int k = 1; k <= groups; ++k) {
        // g1 to g5 name the group, as in "chk_3g2" for page 3's second group.
        const QString g = QString("g%1").arg(k);
        QGroupBox *group = box(page, name("g_", p, g), "");
        auto *grid = new QGridLayout(group);
        grid->setContentsMargins(6, 2, 6, 2);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(1);
        // The qPrintable buffers live until the end of the full expression, which covers the call
        // to check.
        auto *checkBox = check(group, p, qPrintable(g), qPrintable(QString("Group %1").arg(k)));
        auto *nameCaption = withName(new QLabel("Name:", group), name("txt_", p, g + "Name"));
        auto *edit = withName(new QLineEdit(group), name("name_", p, g));
        // The editor accepts at most seven characters, the length of a record name.
        edit->setMaxLength(SafetyNameSize - 1);
        edit->setFixedWidth(nameWidth(edit));
        auto *countCaption = withName(new QLabel("No. Parts", group), name("txt_", p, g + "No"));
        auto *count = withName(new QComboBox(group), name("no_", p, g));
        // Items 0 to 10, so an item's index equals its part count.
        for (int n = 0; n <= SafetyAppliedPartCount; ++n)
            count->addItem(QString::number(n));
        std::vector<QWidget *> types;
        // An AAMI group's type is fixed and shown as a label: group 1 is isolated and group 2 is
        // non-isolated.
        if (aami) {
            types.push_back(withName(new QLabel(k == 1 ? "Isolated" : "Non-isolated", group), name("txt_", p, g + "Type")));
        } else {
            // The VDEBAT and IEC353BAT pages offer only BF and CF; each button is named type_
            // followed by the page, the group and the caption.
            const QStringList captions = p == VDEBAT || p == IEC353BAT ? QStringList{"BF", "CF"}
                                                                        : QStringList{"B", "BF", "CF"};
            for (const QString &type : captions) {
                auto *button = withName(new QRadioButton(type, group), name("type_", p, g + type));
                // Tag holds the group's zero-based index.
                button->setProperty("Tag", k - 1);
                types.push_back(button);
            }
        }
        // One line where the page has room beside its parts, else two: name above, count and type below.
        std::vector<std::vector<QWidget *>> lines{{checkBox, nameCaption, edit}, {countCaption, count}};
        for (QWidget *w : types)
            lines[1].push_back(w);
        // The second line's widgets are appended to the first, and the emptied second line is
        // dropped.
        if (oneLineGroups) {
            lines[0].insert(lines[0].end(), lines[1].begin(), lines[1].end());
            lines.pop_back();
        }
        // Each line becomes one grid row, with each widget in the next column.
        for (std::size_t line = 0; line < lines.size(); ++line)
            for (std::size_t c = 0; c < lines[line].size(); ++c)
                grid->addWidget(lines[line][c], static_cast<int>(line), static_cast<int>(c));
        // The column after the first line's last widget takes the spare width, which keeps the
        // controls packed to the left.
        grid->setColumnStretch(static_cast<int>(lines[0].size()), 1);
        groupColumn->addWidget(group);
    }
    groupColumn->addStretch();
    row->addLayout(groupColumn);

    auto *parts = new QGridLayout;
    parts->setHorizontalSpacing(6);
    parts->setVerticalSpacing(1);
    const char *headers[] = {"Part", "Name", "Status", "Group", "Type"};
    // Five bold column headers on grid row 0; the part rows start at row 1.
    for (int c = 0; c < 5; ++c) {
        auto *header = new QLabel(headers[c], page);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        parts->addWidget(header, 0, c);
    }
    for (int k = 1; k <= SafetyAppliedPartCount; ++k) {
        const QString ap = QString("AP%1").arg(k);
        // Part k sits on grid row k, labelled AP1 to AP10.
        parts->addWidget(withName(new QLabel(ap, page), name("txt_", p, ap)), k, 0);
        auto *edit = withName(new QLineEdit(page), name("name_", p, ap));
        // Tag holds the part's zero-based index.
        edit->setProperty("Tag", k - 1);
        edit->setFixedWidth(nameWidth(edit));
        parts->addWidget(edit, k, 1);
        // Every part starts as Disabled, with its group and type shown as a dash.
        auto *status = withName(new QLabel("Disabled", page), name("status_", p, ap));
        status->setAlignment(Qt::AlignCenter);
        QFont bold = status->font();
        bold.setBold(true);
        // The width is measured in a bold font so that a bold status text fits, with 12 pixels to
        // spare.
        status->setMinimumWidth(QFontMetrics(bold).horizontalAdvance("Disabled") + 12);
        parts->addWidget(status, k, 2);
        auto *group = withName(new QLabel("-", page), name("group_", p, ap));
        group->setAlignment(Qt::AlignCenter);
        parts->addWidget(group, k, 3);
        auto *type = withName(new QLabel("-", page), name("type_", p, ap));
        // Wide enough for the longest type text of the page's kind.
        type->setMinimumWidth(type->fontMetrics().horizontalAdvance(aami ? "Non-Isolated" : "CF") + 4);
        parts->addWidget(type, k, 4);
    }
    // Row 11, after the ten parts, takes the spare height so that the rows stay at the top.
    parts->setRowStretch(SafetyAppliedPartCount + 1, 1);
    row->addLayout(parts);
    // The closing stretch keeps both columns at the left of the page.
    row->addStretch();
    return page;
}
