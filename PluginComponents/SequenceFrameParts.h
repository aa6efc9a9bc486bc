#pragma once
// What the frames of the sequence editors (safety autosequences, ECG sequences) share: the heading
// row with the sequence selector and the title button, and the button row at their foot.

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

struct SequenceHeading {
    QLabel *label;           // large and bold
    QPushButton *titleButton; // "Edit Autosequence Title", btnAutoSeqTitle
    QHBoxLayout *row;
};

// The label, the selector (made by the caller, named "sequenceSelector" here) wide enough for
// `widestItem`, and the title button, in one row.
SequenceHeading buildSequenceHeading(QWidget *frame, const char *caption, QComboBox *selector,
                                     const char *widestItem);

struct SequenceFrameButtons {
    QPushButton *restore;  // "Restore\nValues", hidden: only code reloads
    QPushButton *backup;   // "Backup\nValues", hidden: only code saves
    QPushButton *upload;   // "Upload\nTo KV480"
    QPushButton *download; // "Download\nFrom KV480"
    QPushButton *print;    // "Print"
    QPushButton *help;     // "Help"
    QPushButton *exit;     // "Return To\nMain Window", at the right
    QHBoxLayout *row;
};

// The buttons, named as the forms name them (btnRestore ... btnExit), in one row.
SequenceFrameButtons buildSequenceFrameButtons(QWidget *frame);

// A button named `name`, at least as tall as its caption's lines.
QPushButton *makeSequenceFrameButton(QWidget *parent, const char *name, const char *caption);
