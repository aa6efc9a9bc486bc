// kvgrid: a TkvStringGrid of sample rows in a real window, for trying the grid by hand.
//
//     kvgrid [rows]
//
// Select with the mouse (Ctrl, Shift, dragging) and the keys, sort by clicking a heading (the
// program sorts as an owner does: a new column ascending, the same column reversed), resize the
// columns. The widths and the sort state are kept in kvgrid.ini in the current directory.

#include "Components/kvcomp/TkvSort.h"
#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/TIniFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

const std::array<const char *, 6> kHeadings = {"No.", "Device ID", "Make", "Model", "Description", "Result"};
const std::array<const char *, 5> kMakes = {"Acme", "Borealis", "Cardiotec", "Dynamed", "Elmira"};
const std::array<const char *, 4> kKinds = {"Infusion pump", "Patient monitor", "Defibrillator", "ECG recorder"};

class SampleWindow : public QWidget {
public:
    explicit SampleWindow(int rows) : ini_("kvgrid.ini")
    {
        setWindowTitle("kvgrid");
        resize(640, 420);
        grid_.setObjectName("sgSamples");
        grid_.setColCount(static_cast<int>(kHeadings.size()));
        for (size_t c = 0; c < kHeadings.size(); ++c)
            grid_.setCells(static_cast<int>(c), 0, kHeadings[c]);
        for (int i = 0; i < rows; ++i)
            data_.push_back({QString::number(i + 1), QString("DEV%1").arg(1000 + (i * 7919) % 9000),
                             kMakes[i % kMakes.size()], QString("M-%1").arg(i % 13),
                             QString("%1 %2").arg(kKinds[i % kKinds.size()]).arg(i % 17 == 0 ? "(loaner)" : ""),
                             i % 5 == 0 ? "FAIL" : "PASS"});
        menu_.addAction("Select &All", [this] {
            for (int row = 1; row <= grid_.getDispLstSize(); ++row)
                grid_.selectRow(row);
        });
        grid_.PopupMenu = &menu_;
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(&grid_);
        layout->addWidget(&status_);
        grid_.loadGridSettings(&ini_);
        QObject::connect(&grid_, &TkvStringGrid::headerClicked, this, [this](int col) { headerClicked(col); });
        QObject::connect(grid_.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { showStatus(); });
        fill();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        grid_.saveGridSettings(&ini_);
        event->accept();
    }

private:
    void headerClicked(int col)
    {
        grid_.ascending = col == grid_.sortCol ? !grid_.ascending : true;
        grid_.sortCol = col;
        fill();
    }

    // As an owner does: the display list in sort order, then the cells, then the selection size.
    void fill()
    {
        std::vector<TkvSort> items(data_.size());
        const int col = std::clamp(grid_.sortCol, 0, grid_.ColCount() - 1);
        for (size_t i = 0; i < data_.size(); ++i) {
            if (col == 0)
                items[i].setNumberKey(data_[i][0].toDouble(), static_cast<int>(i));
            else
                items[i].setTextKey(kv::toAnsi(data_[i][col]), static_cast<int>(i));
        }
        sortDisplayList(grid_, std::move(items), col == 0 ? &TkvSort::numberLess : &TkvSort::textLess, grid_.ascending);
        grid_.setRowCount(std::max(grid_.getDispLstSize(), 1) + 1);
        for (int position = 0; position < grid_.getDispLstSize(); ++position)
            grid_.setRowCells(position + 1, data_[grid_.getDispLst(position)]);
        grid_.setSelLstSize();
        grid_.horizontalHeader()->viewport()->update();
        grid_.viewport()->update();
        showStatus();
    }

    void showStatus()
    {
        status_.setText(QString("%1 rows, sorted by \"%2\" %3; settings in kvgrid.ini")
                            .arg(data_.size())
                            .arg(grid_.sortCol >= 0 ? grid_.Cells(grid_.sortCol, 0) : "nothing")
                            .arg(grid_.ascending ? "ascending" : "descending"));
    }

    kv::TIniFile ini_;
    TkvStringGrid grid_;
    QMenu menu_;
    QLabel status_;
    std::vector<QStringList> data_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, 1000000) : 500;
    SampleWindow window(rows);
    window.show();
    return QApplication::exec();
}
