#pragma once
// The usability check of a form, frame or dialog as a user sees it: visible controls outside their
// parent, overlapping siblings, button and label captions wider than their control, text boxes
// narrower than the text they hold, and grids whose header captions or cell texts (op-code names,
// category names ...) do not fit their column. Every form is checked with it on fixture data.

#include <QWidget>
#include <string>
#include <vector>

namespace kvtest {

// One line per problem, naming the control by class and object name; empty when the form is usable.
// A hidden form is shown to lay it out and hidden again afterwards.
std::vector<std::string> usabilityProblems(const QWidget &root);

} // namespace kvtest
