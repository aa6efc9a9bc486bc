// The order the screenshot program draws the registered view sets in, and the faults of the build it
// refuses to draw with.

#include "tools/screenshots/ViewRegistry.h"

#include <gtest/gtest.h>

namespace {

using kvshots::View;
using kvshots::ViewSet;

std::vector<View> twoViews()
{
    return {{"First", nullptr}, {"Second", nullptr}};
}

std::vector<View> noViews()
{
    return {};
}

TEST(ViewRegistryTest, OrdersTheSetsAsTheBuildListsThemAndNamesEveryFault)
{
    struct Case {
        const char *name;
        std::vector<ViewSet> registered;
        std::vector<std::string> listed;
        std::vector<std::string> ordered;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"every listed set registered once, drawn in the listed order",
         {{"Stepplan", twoViews, {}}, {"Host", twoViews, {}}},
         {"Host", "Stepplan"},
         {"Host", "Stepplan"},
         {}},
        {"a listed set that registered nothing",
         {{"Host", twoViews, {}}},
         {"Host", "Stepplan"},
         {"Host"},
         {"the views of Stepplan registered nothing"}},
        {"a set without views",
         {{"Host", twoViews, {}}, {"Stepplan", noViews, {}}},
         {"Host", "Stepplan"},
         {"Host"},
         {"the views of Stepplan hold no view"}},
        {"a set registered twice",
         {{"Host", twoViews, {}}, {"Host", twoViews, {}}},
         {"Host"},
         {},
         {"the views of Host are registered 2 times"}},
        {"a registered set the build does not list",
         {{"Host", twoViews, {}}, {"Stray", twoViews, {}}},
         {"Host"},
         {"Host"},
         {"the views of Stray are not built by kv_add_screenshot_views"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> problems;
        std::vector<std::string> ordered;
        for (const ViewSet *set : kvshots::viewSetsInOrder(c.registered, c.listed, problems))
            ordered.push_back(set->name);
        EXPECT_EQ(c.ordered, ordered) << c.name;
        EXPECT_EQ(c.problems, problems) << c.name;
    }
}

} // namespace
