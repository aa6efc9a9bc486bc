// A plug-in for the loader tests, built once per variant. PLUGIN_NAME names it; each FAIL_* or OMIT_*
// definition breaks one step the way a faulty plug-in would. Every call the host makes is appended to
// "plugin-calls.log" in the current directory, so tests can see the order of calls across plug-ins.

#include "Platform/PluginExports.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "Platform/WindowUpdate.h"

#include <QPushButton>
#include <cstdio>
#include <string>
#include <stdexcept>

namespace {

_hostInfoStruct *hostInfo = nullptr;

void record(const char *event)
{
    if (std::FILE *f = std::fopen("plugin-calls.log", "ab")) {
        std::fprintf(f, "%s %s\n", PLUGIN_NAME, event);
        std::fclose(f);
    }
}

// An exception of the plug-in's own: its code (the destructor) lives in the plug-in, so the host must
// be done with it before it unloads the plug-in.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~PluginError() override { record("exception destroyed"); }
};

// The plug-in's working frame: a button that returns to the home screen as every plug-in does, and
// two that stand for editing (the plug-in's unsaved-data claim goes up) and saving (it goes down).
class TestFrame : public Tkv480Frame {
public:
    TestFrame() : unsaved_(hostInfo)
    {
        setObjectName(PLUGIN_NAME "Frame");
        auto *back = new QPushButton("Return", this);
        back->setObjectName("btnReturn");
        back->setGeometry(8, 8, 100, 45);
        connect(back, &QPushButton::clicked, this, [this] { returnHome(); });
        auto *edit = new QPushButton("Edit", this);
        edit->setObjectName("btnEdit");
        edit->setGeometry(8, 60, 100, 45);
        connect(edit, &QPushButton::clicked, this, [this] { unsaved_.raise(); });
        auto *save = new QPushButton("Save", this);
        save->setObjectName("btnSave");
        save->setGeometry(8, 112, 100, 45);
        connect(save, &QPushButton::clicked, this, [this] { unsaved_.lower(); });
    }
    ~TestFrame() override { record("frame deleted"); }

    void refreshFrame() override { record("refreshFrame"); }

    void returnHome()
    {
        kv::LockWindowUpdate(hostInfo->mainWindow);
        hide();
        hostInfo->homeFrame->show();
        kv::LockWindowUpdate(nullptr);
    }

private:
    kv::UnsavedData unsaved_;
};

} // namespace

extern "C" {

#ifndef OMIT_INITIALIZE
const char *initialize(const char *hostName)
{
    record((std::string("initialize ") + hostName).c_str());
#ifdef FAIL_INITIALIZE
    return nullptr;
#else
    return PLUGIN_NAME;
#endif
}
#endif

#ifndef OMIT_SETUP
int32_t setup(_hostInfoStruct *info, _hostPathStruct *paths)
{
    record("setup");
    if (!info || !paths)
        return -1;
    hostInfo = info;
#ifdef FAIL_SETUP
    return -1;
#else
    return 0;
#endif
}
#endif

#ifndef OMIT_PSHUTDOWN
int32_t pshutdown()
{
    record("pshutdown");
#if defined(FAIL_PSHUTDOWN)
    return 1;
#elif defined(THROW_PSHUTDOWN)
    throw std::runtime_error("pshutdown failed");
#else
    return 0;
#endif
}
#endif

#ifndef OMIT_GETMAINFORM
Tkv480Frame *getMainForm()
{
    record("getMainForm");
#ifdef FAIL_GETMAINFORM
    return nullptr;
#else
    return new TestFrame;
#endif
}
#endif

#ifndef OMIT_GETMAINBUTTON
const char *getMainButton()
{
    record("getMainButton");
#if defined(FAIL_GETMAINBUTTON)
    return nullptr;
#elif defined(THROW_GETMAINBUTTON)
    throw PluginError("getMainButton failed");
#else
    return PLUGIN_NAME "\nPlug-in";
#endif
}
#endif

Tkv480Frame *getConfigForm()
{
    return nullptr;
}

const char *getConfigButton()
{
    return nullptr;
}

} // extern "C"
