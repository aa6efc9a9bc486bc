#pragma once
// One case of the data benchmark: a piece of work over a number of items (records, rows, devices)
// that should take time in proportion to them. A case prepares its input for a size in a fresh
// directory outside the timing and hands back the work to time, which may run several times.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace databench {

using Work = std::function<void()>;

struct DataBenchCase {
    std::string name;
    std::string item;   // what one item is, for the table ("record", "row")
    std::size_t fullSize;
    double targetMs;    // the most the full size may take
    // Writes the input for `size` items into `dir` (an empty directory, with a trailing '/') and
    // returns the work to time.
    std::function<Work(std::size_t size, const std::string &dir)> prepare;
};

// Every case, in the order they are run and printed.
const std::vector<DataBenchCase> &dataBenchCases();

// A case whose work fails measures nothing: it throws this, which stops the benchmark.
struct CaseFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void failCase(const std::string &what);

} // namespace databench
