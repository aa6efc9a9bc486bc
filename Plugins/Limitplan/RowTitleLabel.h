#pragma once
// The title of a limit row that the pages quote as two texts, one under the other. It shows them so
// while the first fits the label's width; where it does not, a line break after it would leave its
// last word or two alone on a line, and the two texts flow as one paragraph instead.

#include <QLabel>

class RowTitleLabel : public QLabel {
public:
    // The two texts are the lines of text; a text of one line is shown as it is.
    RowTitleLabel(const QString &text, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString written_;
    QString flowed_;
    QLabel probe_; // measures a text as this label would lay it out; never shown
};
