#include "Plugins/Limitplan/RowTitleLabel.h"

#include <QResizeEvent>

RowTitleLabel::RowTitleLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent), written_(text), flowed_(QString(text).replace('\n', ' '))
{
    setWordWrap(true);
    probe_.setWordWrap(true);
}

void RowTitleLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    probe_.setFont(font());
    probe_.setText(written_);
    const int writtenHeight = probe_.heightForWidth(width());
    probe_.setText(flowed_);
    const QString &shown = writtenHeight <= probe_.heightForWidth(width()) ? written_ : flowed_;
    if (text() != shown)
        setText(shown);
}
