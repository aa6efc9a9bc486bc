// The usability check flags what a user would see cut off in a grid, a label or a text box, and
// passes a form whose texts fit.

#include "tests/support/Usability.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct GridCase {
    const char *what;
    bool tree;
    const char *header;
    const char *cell;
    int columnWidth;
    const char *problem; // a part of the one problem expected; null when the grid is usable
};

class UsabilityCheck : public ::testing::TestWithParam<GridCase> {};

// A dialog holding one grid of one column, one header and one cell, the column at the given width.
std::unique_ptr<QDialog> gridDialog(const GridCase &c)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setFixedSize(400, 200);
    QAbstractItemView *view = nullptr;
    QHeaderView *header = nullptr;
    if (c.tree) {
        auto *tree = new QTreeWidget(dialog.get());
        tree->setColumnCount(1);
        tree->setHeaderLabels({c.header});
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{c.cell}));
        tree->setColumnWidth(0, c.columnWidth);
        header = tree->header();
        view = tree;
    } else {
        auto *table = new QTableWidget(1, 1, dialog.get());
        table->setHorizontalHeaderItem(0, new QTableWidgetItem(c.header));
        table->setItem(0, 0, new QTableWidgetItem(c.cell));
        table->setColumnWidth(0, c.columnWidth);
        header = table->horizontalHeader();
        view = table;
    }
    header->setStretchLastSection(false);
    view->setObjectName("grid");
    view->setGeometry(8, 8, 380, 180);
    return dialog;
}

TEST_P(UsabilityCheck, FlagsGridTextsThatDoNotFitTheirColumn)
{
    const GridCase &c = GetParam();
    const auto dialog = gridDialog(c);
    const std::vector<std::string> problems = kvtest::usabilityProblems(*dialog);
    if (!c.problem) {
        EXPECT_EQ(std::vector<std::string>{}, problems);
        return;
    }
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find(c.problem)) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Grids, UsabilityCheck,
    ::testing::Values(GridCase{"table fits", false, "Op Code", "K - OK Prompt", 200, nullptr},
                      GridCase{"table header clipped", false, "Category", "A", 30, "header \"Category\""},
                      GridCase{"table cell clipped", false, "No", "K - OK Prompt", 50, "text \"K - OK Prompt\""},
                      GridCase{"tree fits", true, "Category", "Electrical Safety", 200, nullptr},
                      GridCase{"tree header clipped", true, "Category", "", 30, "header \"Category\""},
                      GridCase{"tree cell clipped", true, "No", "Electrical Safety", 60,
                               "text \"Electrical Safety\""}),
    [](const ::testing::TestParamInfo<GridCase> &info) {
        std::string name = info.param.what;
        for (char &ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(UsabilityCheckEdits, FlagsATextBoxNarrowerThanItsText)
{
    QDialog dialog;
    dialog.setFixedSize(300, 100);
    auto *edit = new QLineEdit("Check power cord", &dialog);
    edit->setObjectName("prompt");
    edit->setGeometry(8, 8, 60, 22);
    const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
    ASSERT_EQ(1u, problems.size());
    EXPECT_EQ("QLineEdit 'prompt' clips its text \"Check power cord\"", problems[0]);
    edit->setFixedWidth(200);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog));
    EXPECT_FALSE(dialog.isVisible()) << "the check leaves a hidden form hidden";
}

// The closed box shows the chosen item: a box narrower than one of its items cuts that item off.
TEST(UsabilityCheckEdits, FlagsADropDownListNarrowerThanOneOfItsItems)
{
    QDialog dialog;
    dialog.setFixedSize(300, 100);
    auto *box = new QComboBox(&dialog);
    box->setObjectName("category");
    box->addItems({"ECG", "Electrical Safety"});
    box->setGeometry(8, 8, 60, 22);
    EXPECT_EQ(std::vector<std::string>{"QComboBox 'category' clips its item \"Electrical Safety\""},
              kvtest::usabilityProblems(dialog));
    box->setFixedWidth(240);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog));
}

// What a scroll area scrolls is part of the form: two of its buttons on top of each other are
// flagged as they would be anywhere else.
TEST(UsabilityCheckEdits, LooksInsideAScrollArea)
{
    QDialog dialog;
    dialog.setFixedSize(300, 200);
    auto *scroll = new QScrollArea(&dialog);
    scroll->setGeometry(8, 8, 284, 184);
    auto *content = new QWidget;
    content->resize(240, 400);
    auto *first = new QPushButton("Add", content);
    first->setObjectName("add");
    first->setGeometry(8, 8, 100, 28);
    auto *second = new QPushButton("Delete", content);
    second->setObjectName("remove");
    second->setGeometry(60, 20, 100, 28);
    scroll->setWidget(content);
    EXPECT_EQ(std::vector<std::string>{"QPushButton 'add' overlaps QPushButton 'remove'"},
              kvtest::usabilityProblems(dialog));
    second->move(8, 44);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog));
}

// A status line set while the dialog is up: a label of fixed width cuts the longer one, a label in a
// layout that lets the dialog grow shows it whole; either way the label keeps its own text.
TEST(UsabilityCheckLabels, ChecksALabelWithEveryTextItShowsWhileTheFormIsUp)
{
    const std::vector<QString> texts = {"Starting", "Fetching the whole instruction table from the analyzer"};
    QDialog fixed;
    fixed.setFixedSize(220, 60);
    auto *cut = new QLabel("Starting", &fixed);
    cut->setObjectName("status");
    cut->setGeometry(8, 6, 204, 18);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(fixed));
    EXPECT_EQ(std::vector<std::string>{"QLabel 'status' clips its caption showing \"" + texts[1].toStdString() + "\""},
              kvtest::usabilityProblems(fixed, {cut, texts}));
    EXPECT_EQ("Starting", cut->text().toStdString());

    QDialog growing;
    auto *layout = new QVBoxLayout(&growing);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto *whole = new QLabel("Starting", &growing);
    whole->setObjectName("status");
    whole->setMinimumWidth(204);
    layout->addWidget(whole);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(growing, {whole, texts}));
}

// Two lines given by the text: a column beside the label that takes the width it does not need makes
// the label break them into more; the label's column taking that width shows them as given. A label
// lower than its lines cuts the last one off.
TEST(UsabilityCheckLabels, FlagsAWrappedLabelWithMoreLinesThanItsRoomNeedsOrCutShort)
{
    for (const bool labelStretches : {false, true}) {
        QDialog dialog;
        dialog.resize(560, 120);
        auto *grid = new QGridLayout(&dialog);
        auto *label = new QLabel("Patient current to the enclosure, or auxiliary current\nfor normal conditions", &dialog);
        label->setObjectName("rowText");
        label->setWordWrap(true);
        grid->addWidget(label, 0, 0);
        grid->addWidget(new QLineEdit(&dialog), 0, 1);
        grid->setColumnStretch(labelStretches ? 0 : 1, 1);
        const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
        if (labelStretches) {
            EXPECT_EQ(std::vector<std::string>{}, problems);
            continue;
        }
        ASSERT_EQ(1u, problems.size());
        EXPECT_EQ(0u, problems[0].find("QLabel 'rowText' takes ")) << problems[0];
        EXPECT_NE(std::string::npos, problems[0].find(" lines where 2 fit")) << problems[0];
    }

    QDialog dialog;
    dialog.setFixedSize(300, 80);
    auto *label = new QLabel("Equipment on or off\nPolarity normal or reverse", &dialog);
    label->setObjectName("note");
    label->setWordWrap(true);
    label->setGeometry(8, 8, 280, label->fontMetrics().lineSpacing());
    EXPECT_EQ(std::vector<std::string>{"QLabel 'note' cuts its text short at the bottom"},
              kvtest::usabilityProblems(dialog));
}

// A line break of the text that the label's width no longer matches: the first line wraps and
// leaves a word alone on a line, where the text flowed as one paragraph would take a line less.
TEST(UsabilityCheckLabels, FlagsAWrappedLabelWhoseLineBreakCostsALine)
{
    const QString first = "Patient current to the enclosure, or auxiliary current";
    for (const bool wideEnough : {false, true}) {
        QDialog dialog;
        dialog.setFixedSize(420, 100);
        auto *label = new QLabel(first + "\nfor normal conditions", &dialog);
        label->setObjectName("rowText");
        label->setWordWrap(true);
        const int firstLine = label->fontMetrics().horizontalAdvance(first);
        const int width = wideEnough ? firstLine + 12 : firstLine - label->fontMetrics().horizontalAdvance("current") / 2;
        label->setGeometry(8, 8, width, label->heightForWidth(width));
        const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
        if (wideEnough)
            EXPECT_EQ(std::vector<std::string>{}, problems);
        else
            EXPECT_EQ(std::vector<std::string>{"QLabel 'rowText' takes 3 lines where 2 fit"}, problems);
    }
}

// A column the user cannot scroll to is as good as cut off: its header and cells count only with the
// part left of the grid's right edge when the grid has no horizontal scroll bar.
TEST(UsabilityCheckGrids, FlagsColumnsBeyondTheEdgeOfAGridThatCannotScrollSideways)
{
    for (const auto policy : {Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded}) {
        QDialog dialog;
        dialog.setFixedSize(340, 160);
        auto *table = new QTableWidget(1, 3, &dialog);
        table->setObjectName("grid");
        table->setGeometry(8, 8, 320, 140);
        table->setHorizontalHeaderLabels({"Test No.", "Task", "Wave"});
        table->setItem(0, 0, new QTableWidgetItem("12"));
        table->setItem(0, 1, new QTableWidgetItem("CHECK ENERGY"));
        table->setItem(0, 2, new QTableWidgetItem("Normal Sinus"));
        table->horizontalHeader()->setStretchLastSection(false);
        for (int column = 0; column < 3; ++column)
            table->setColumnWidth(column, 140);
        table->setHorizontalScrollBarPolicy(policy);
        const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
        if (policy == Qt::ScrollBarAsNeeded) {
            EXPECT_EQ(std::vector<std::string>{}, problems);
            continue;
        }
        ASSERT_EQ(2u, problems.size());
        EXPECT_EQ(0u, problems[0].find("QTableWidget 'grid' clips its header \"Wave\"")) << problems[0];
        EXPECT_EQ(0u, problems[1].find("QTableWidget 'grid' clips the text \"Normal Sinus\"")) << problems[1];
        for (const std::string &problem : problems)
            EXPECT_NE(std::string::npos, problem.find("beyond the right edge with no scroll bar")) << problem;
    }
}

// A grid's cell keeps three pixels either side of its text, as its drawing does: a column two pixels
// short of that elides the text. (Without grid lines, which take a pixel of their own.)
TEST(UsabilityCheckGrids, FlagsACellWithoutItsMarginsBesideTheText)
{
    for (const int spare : {4, 6}) {
        QDialog dialog;
        dialog.setFixedSize(400, 120);
        auto *table = new QTableWidget(1, 2, &dialog);
        table->setObjectName("grid");
        table->setGeometry(8, 8, 380, 100);
        table->setShowGrid(false);
        table->setHorizontalHeaderLabels({"No", ""});
        table->setItem(0, 0, new QTableWidgetItem("Motion Artifact Alarm"));
        table->horizontalHeader()->setStretchLastSection(true);
        table->setColumnWidth(0, table->fontMetrics().horizontalAdvance("Motion Artifact Alarm") + spare);
        const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
        if (spare == 6) {
            EXPECT_EQ(std::vector<std::string>{}, problems);
            continue;
        }
        ASSERT_EQ(1u, problems.size());
        EXPECT_EQ(0u, problems[0].find("QTableWidget 'grid' clips the text \"Motion Artifact Alarm\"")) << problems[0];
    }
}

// Draws a small picture in place of a cell's text, from the top of the row or in its middle.
class PictureDelegate : public QStyledItemDelegate {
public:
    explicit PictureDelegate(bool centred) : centred_(centred) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QSize picture(24, 9);
        const int top = centred_ ? option.rect.top() + (option.rect.height() - picture.height()) / 2 : option.rect.top();
        painter->fillRect(QRect(QPoint(option.rect.left() + 4, top), picture), Qt::darkGreen);
    }

private:
    bool centred_;
};

TEST(UsabilityCheckGrids, FlagsACellWhosePictureLiesOffTheMiddleOfItsRow)
{
    for (const bool centred : {false, true}) {
        QDialog dialog;
        dialog.setFixedSize(300, 120);
        auto *table = new QTableWidget(1, 1, &dialog);
        table->setObjectName("grid");
        table->setGeometry(8, 8, 280, 100);
        table->setHorizontalHeaderLabels({"Pass"});
        table->setItem(0, 0, new QTableWidgetItem("1"));
        table->verticalHeader()->setDefaultSectionSize(24);
        PictureDelegate delegate(centred);
        table->setItemDelegate(&delegate);
        const std::vector<std::string> problems = kvtest::usabilityProblems(dialog);
        table->setItemDelegate(nullptr);
        if (centred) {
            EXPECT_EQ(std::vector<std::string>{}, problems);
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{"QTableWidget 'grid' row 1, column 1 lies off the middle of its row "
                                           "(1 pixels above it, 14 below)"},
                  problems);
    }
}

// The pages a user brings up later are checked too: a tab widget's second tab and a stack's second
// page each hold a button too narrow for its caption; the pages on show stay on show.
TEST(UsabilityCheckPages, FlagsCaptionsCutOnPagesNotOnShow)
{
    QDialog dialog;
    dialog.setFixedSize(300, 200);
    auto *tabs = new QTabWidget(&dialog);
    tabs->setGeometry(8, 8, 284, 90);
    tabs->addTab(new QWidget, "First");
    auto *tab = new QWidget;
    auto *onTab = new QPushButton("About KV480pc", tab);
    onTab->setObjectName("onTab");
    onTab->setGeometry(8, 8, 40, 25);
    tabs->addTab(tab, "Second");
    auto *stack = new QStackedWidget(&dialog);
    stack->setGeometry(8, 104, 284, 90);
    stack->addWidget(new QWidget);
    auto *page = new QWidget;
    auto *onPage = new QPushButton("About KV480pc", page);
    onPage->setObjectName("onPage");
    onPage->setGeometry(8, 8, 40, 25);
    stack->addWidget(page);

    EXPECT_EQ((std::vector<std::string>{"QPushButton 'onTab' clips its caption",
                                        "QPushButton 'onPage' clips its caption"}),
              kvtest::usabilityProblems(dialog));
    EXPECT_EQ(0, tabs->currentIndex());
    EXPECT_EQ(0, stack->currentIndex());
    onTab->setFixedWidth(200);
    onPage->setFixedWidth(200);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog));
}

} // namespace
