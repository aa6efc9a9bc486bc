#pragma once
// The usability check of a form, frame or dialog as a user sees it: visible controls outside their
// parent, overlapping siblings, button and label captions wider than their control, word-wrapped
// labels cut short or broken into more lines than the room beside them forces, text boxes narrower
// than the text they hold, drop-down lists narrower than one of their items, and grids whose header captions or cell texts (op-code names, category
// names ...) do not fit the part of their column the user can reach, or whose cells draw their
// picture off the middle of the row. The pages of tab widgets and stacks that are not on show are
// brought up in turn and checked as well. Every form is checked with it on fixture data.

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace kvtest {

// One line per problem, naming the control by class and object name; empty when the form is usable.
// A hidden form is shown to lay it out and hidden again afterwards.
std::vector<std::string> usabilityProblems(const QWidget &root);

// A label whose text the program sets only while the form is up (a transfer's status line), with
// every text it can show there.
struct ShownTexts {
    QLabel *label;
    std::vector<QString> texts;
};

// The form checked with the label showing each of the texts in turn, its own text given back
// afterwards; each problem ends with the text that caused it.
std::vector<std::string> usabilityProblems(const QWidget &root, const ShownTexts &shown);

} // namespace kvtest
