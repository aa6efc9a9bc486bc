// The shared plug-in dialogs as the screenshot program shows them.

#include "PluginComponents/TPrintSequence.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

namespace {

std::vector<kvshots::View> views()
{
    return {
        {"TPrintSequence",
         [](kvshots::Stage &) {
             int choice = 0;
             TPrintSequence form(nullptr, &choice);
             return kvshots::framed(form);
         }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
