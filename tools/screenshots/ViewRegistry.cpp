/*
 * Collects the sets that static objects register into one function-local vector. viewSetsInOrder
 * then matches them against the build's list of names. For listed {A, B} and registered {A, A, C},
 * it reports that B registered nothing, A is registered 2 times and C is not built, and it returns
 * no sets.
 */
#include "tools/screenshots/ViewRegistry.h"

#include <algorithm>

namespace kvshots {

namespace {

// Built on first use: the registrations run during static initialisation, in any order.
std::vector<ViewSet> &registry()
{
    static std::vector<ViewSet> sets;
    return sets;
}

} // namespace

ViewSetRegistration::ViewSetRegistration(const char *name, std::vector<View> (*views)(), std::vector<Fixture> fixtures)
{
    // Sets are appended in static-initialisation order, which is why registeredViewSets promises
    // no order.
    registry().push_back({name, views, std::move(fixtures)});
}

const std::vector<ViewSet> &registeredViewSets()
{
    return registry();
}

std::vector<const ViewSet *> viewSetsInOrder(const std::vector<ViewSet> &registered,
                                             const std::vector<std::string> &listed,
                                             std::vector<std::string> &problems)
{
    std::vector<const ViewSet *> ordered;
    for (const std::string &name : listed) {
        // Counted separately from the find so a name registered twice is reported rather than
        // silently taking the first.
        const auto count = std::count_if(registered.begin(), registered.end(),
                                         [&name](const ViewSet &set) { return set.name == name; });
        const auto set = std::find_if(registered.begin(), registered.end(),
                                      [&name](const ViewSet &set) { return set.name == name; });
        if (set == registered.end())
            problems.push_back("the views of " + name + " registered nothing");
        else if (count > 1)
            problems.push_back("the views of " + name + " are registered " + std::to_string(count) + " times");
        else if (set->views().empty())
            problems.push_back("the views of " + name + " hold no view");
        else
            ordered.push_back(&*set);
    }
    // Registered sets missing from the list are reported but never added to the result.
    for (const ViewSet &set : registered)
        if (std::find(listed.begin(), listed.end(), set.name) == listed.end())
            problems.push_back("the views of " + set.name + " are not built by kv_add_screenshot_views");
    return ordered;
}

} // namespace kvshots
