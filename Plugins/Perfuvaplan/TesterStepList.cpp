#include "Plugins/Perfuvaplan/TesterStepList.h"

#include <algorithm>
#include <set>

namespace testersteps {

std::vector<int> insertSteps(StepList &steps, int row, const std::vector<unsigned> &items)
{
    row = std::max(row, 1);
    std::vector<int> rows;
    for (std::size_t a = 0; a < items.size(); ++a) {
        const std::size_t at = std::size_t(row) + a - 1;
        if (steps.size() < at + 1) {
            steps.push_back(items[a]);
            rows.push_back(int(steps.size()));
        } else {
            steps.insert(steps.begin() + std::ptrdiff_t(at), items[a]);
            rows.push_back(int(at) + 1);
        }
    }
    return rows;
}

MoveResult moveSteps(StepList &steps, const std::vector<int> &selected, int dropRow, int gridRowCount)
{
    const std::set<int> chosen(selected.begin(), selected.end());
    StepList block;
    int above = 0;
    for (int position : chosen) {
        if (position < 0 || position >= int(steps.size()))
            continue;
        block.push_back(steps[std::size_t(position)]);
        if (position + 1 < dropRow)
            ++above;
    }
    MoveResult result;
    if (block.empty())
        return result;

    StepList rebuilt;
    bool placed = false;
    for (int position = 0; position < int(steps.size()); ++position) {
        if (position + 1 == dropRow) {
            rebuilt.insert(rebuilt.end(), block.begin(), block.end());
            placed = true;
        }
        if (!chosen.count(position))
            rebuilt.push_back(steps[std::size_t(position)]);
    }
    if (!placed)
        rebuilt.insert(rebuilt.end(), block.begin(), block.end());
    steps = rebuilt;

    const int moved = int(block.size());
    if (dropRow >= gridRowCount)
        result.currentRow = gridRowCount - moved;
    else if (*chosen.begin() < dropRow)
        result.currentRow = dropRow - above;
    else
        result.currentRow = dropRow;
    result.currentRow = std::clamp(result.currentRow, 1, std::max(1, int(steps.size())));
    for (int i = 0; i < moved && result.currentRow + i <= int(steps.size()); ++i)
        result.movedRows.push_back(result.currentRow + i);
    return result;
}

int removeSteps(StepList &steps, const std::vector<int> &selected)
{
    const std::set<int> chosen(selected.begin(), selected.end());
    int first = -1;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it < 0 || *it >= int(steps.size()))
            continue;
        steps.erase(steps.begin() + *it);
        first = *it;
    }
    if (steps.empty())
        return 0;
    if (first < 0)
        return 1;
    return std::clamp(first, 1, int(steps.size()));
}

} // namespace testersteps
