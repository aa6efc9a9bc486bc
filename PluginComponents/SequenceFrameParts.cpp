#include "PluginComponents/SequenceFrameParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QPushButton *makeSequenceFrameButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(b->sizeHint().height());
    return b;
}

SequenceHeading buildSequenceHeading(QWidget *frame, const char *caption, QComboBox *selector,
                                     const char *widestItem)
{
    SequenceHeading h{};
    h.label = new QLabel(caption, frame);
    QFont big = h.label->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    h.label->setFont(big);
    selector->setObjectName("sequenceSelector");
    selector->setMinimumWidth(selector->fontMetrics().horizontalAdvance(widestItem) / 2 + 40);
    h.titleButton = makeSequenceFrameButton(frame, "btnAutoSeqTitle", "Edit Autosequence Title");
    h.row = new QHBoxLayout;
    h.row->addWidget(h.label);
    h.row->addWidget(selector, 1);
    h.row->addWidget(h.titleButton);
    return h;
}

SequenceFrameButtons buildSequenceFrameButtons(QWidget *frame)
{
    SequenceFrameButtons b{};
    b.restore = makeSequenceFrameButton(frame, "btnRestore", "Restore\nValues");
    b.backup = makeSequenceFrameButton(frame, "btnBackup", "Backup\nValues");
    b.upload = makeSequenceFrameButton(frame, "btnUpload", "Upload\nTo KV480");
    b.download = makeSequenceFrameButton(frame, "btnDownload", "Download\nFrom KV480");
    b.print = makeSequenceFrameButton(frame, "btnPrint", "Print");
    b.help = makeSequenceFrameButton(frame, "btnHelp", "Help");
    b.exit = makeSequenceFrameButton(frame, "btnExit", "Return To\nMain Window");
    b.restore->setVisible(false);
    b.backup->setVisible(false);
    b.row = new QHBoxLayout;
    for (QPushButton *button : {b.restore, b.backup, b.upload, b.download, b.print, b.help})
        b.row->addWidget(button);
    b.row->addStretch();
    b.row->addWidget(b.exit);
    return b;
}
