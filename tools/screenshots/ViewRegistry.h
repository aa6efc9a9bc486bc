#pragma once
// The views the screenshot program draws. Each folder that owns forms declares its views in one
// <Name>Views.cpp of its own, built by kv_add_screenshot_views(<Name> ...) in its CMakeLists.txt,
// which names the set (KV_SCREENSHOT_VIEW_SET) and links it into the program. The file registers
// its set with a static object:
//
//     const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views, {{"Reportloom", "ReportloomFixtures"}}};

#include <QPixmap>
#include <functional>
#include <string>
#include <vector>

namespace kvshots {

class Stage;

// One picture: the name of its file without ".png", and what draws it. A null picture is a view
// that failed to build.
struct View {
    std::string name;
    std::function<QPixmap(Stage &)> draw;
    // Drawn before any other view, on the main window as a start without loader errors leaves it
    // (see Stage).
    bool atCleanStart = false;
};

// A folder of tests/fixtures that a set's views read, copied into the program directory they are
// drawn in before any view is drawn.
struct Fixture {
    std::string from; // below tests/fixtures
    std::string to;   // below the program directory; empty for the directory itself
};

struct ViewSet {
    std::string name;
    // The views are built when drawn, not at start-up, in the order they are drawn.
    std::vector<View> (*views)();
    std::vector<Fixture> fixtures;
};

class ViewSetRegistration {
public:
    ViewSetRegistration(const char *name, std::vector<View> (*views)(), std::vector<Fixture> fixtures = {});
};

// Every set registered in the program, in no particular order.
const std::vector<ViewSet> &registeredViewSets();

// The registered sets in the order the build lists them (the order their folders are built in).
// A listed set that registered nothing or has no views, one registered twice and one the build does
// not list each add a line to problems.
std::vector<const ViewSet *> viewSetsInOrder(const std::vector<ViewSet> &registered,
                                             const std::vector<std::string> &listed,
                                             std::vector<std::string> &problems);

} // namespace kvshots
