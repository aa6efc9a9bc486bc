// The usability check flags what a user would see cut off in a grid or a text box, and passes a form
// whose texts fit.

#include "tests/support/Usability.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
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

} // namespace
