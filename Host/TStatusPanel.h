#pragma once
// One panel of the main window's status bar. The message panel is owner-drawn: its owner paints it
// through the drawPanel callback, as the status bar's OnDrawPanel did.

#include <QLabel>
#include <functional>

class TStatusPanel : public QLabel {
    Q_OBJECT

public:
    using DrawPanel = std::function<void(QPainter &painter, const QRect &rect)>;

    explicit TStatusPanel(QWidget *parent = nullptr);

    void setDrawPanel(DrawPanel drawPanel) { drawPanel_ = std::move(drawPanel); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DrawPanel drawPanel_;
};
