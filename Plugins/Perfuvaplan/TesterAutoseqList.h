#pragma once
// The autosequence list of the tester frame: rows of at least 18 pixels, a drag source and target
// whose drags the frame decides (TTesterAutoseqFrame::lstAutoSeqDragOver and its neighbours), and
// the drop mark, a focus rectangle around the row a drop would land on.

#include <QListWidget>

class TTesterAutoseqFrame;

class TesterAutoseqList : public QListWidget {
    Q_OBJECT
public:
    TesterAutoseqList(TTesterAutoseqFrame *frame, QWidget *parent);

    // The row that carries the drop mark; -1 for none.
    void setMark(int row);
    int mark() const { return mark_; }

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TTesterAutoseqFrame *frame_;
    int mark_ = -1;
};
