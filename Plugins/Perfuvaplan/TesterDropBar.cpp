#include "Plugins/Perfuvaplan/TesterDropBar.h"

#include "Components/kvcomp/TkvStringGrid.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>

TesterDropBar::TesterDropBar(TkvStringGrid *grid)
    : QWidget(grid->viewport())
    , grid_(grid)
{
    setObjectName("dropBar");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The bar follows its row when the grid scrolls or its columns change width.
    grid->viewport()->installEventFilter(this);
}

void TesterDropBar::setRow(int row)
{
    if (row == grid_->Row() || row < 1 || row >= grid_->RowCount())
        row = -1;
    row_ = row;
    place();
}

QRect TesterDropBar::barRect() const
{
    return isVisibleTo(grid_->viewport()) ? geometry() : QRect();
}

void TesterDropBar::place()
{
    if (row_ < 0) {
        hide();
        return;
    }
    const QRect first = grid_->CellRect(0, row_);
    const QRect last = grid_->CellRect(grid_->ColCount() - 1, row_);
    if (first.isEmpty() || last.isEmpty()) {
        hide();
        return;
    }
    setGeometry(first.left(), first.top(), last.right() - first.left() + 1, Thickness);
    show();
    raise();
}

void TesterDropBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(rect(), Qt::black);
    // Platforms without raster operations draw the plain bar instead.
    if (!painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect(), palette().color(QPalette::WindowText));
    }
}

bool TesterDropBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_->viewport() && row_ >= 0
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}
