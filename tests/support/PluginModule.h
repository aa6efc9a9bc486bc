#pragma once
// A built plug-in module loaded with dlopen as the host loads it, with its seven exports.
//
//     kvtest::PluginModule module("Procplan");
//     ASSERT_EQ("", module.error());
//     kvtest::expectPluginEntries(module, "Test Procedure Editor", "Test Procedure\nEditor", hostInfo,
//                                 hostPaths);
//     std::unique_ptr<Tkv480Frame> frame(module.getMainForm());

#include "Platform/PluginExports.h"

#include <string>
#include <vector>

namespace kvtest {

class PluginModule {
public:
    // Plugins/<name>.so of the built program directory.
    explicit PluginModule(const std::string &name);
    ~PluginModule();
    PluginModule(const PluginModule &) = delete;
    PluginModule &operator=(const PluginModule &) = delete;

    // Empty once the module is loaded, else what the dynamic loader said.
    const std::string &error() const { return error_; }
    // The functions and data the module's file lets out to the dynamic loader, by their linker
    // names, read from its dynamic symbol table.
    std::vector<std::string> exportedSymbols() const;

    kvInitializeFunc initialize = nullptr;
    kvSetupFunc setup = nullptr;
    kvShutdownFunc pshutdown = nullptr;
    kvMainFormFunc getMainForm = nullptr;
    kvMainButtonFunc getMainButton = nullptr;
    kvMainFormFunc getConfigForm = nullptr;
    kvMainButtonFunc getConfigButton = nullptr;

private:
    std::string path_;
    void *handle_ = nullptr;
    std::string error_;
};

// What every plug-in's entry does alike: the seven exports and nothing else of the plug-in's own
// let out (the resource registration Qt generates aside); its name and button caption; setup refusing
// a missing record; no configuration form. Leaves the module set up with the given records.
void expectPluginEntries(const PluginModule &module, const char *name, const char *caption,
                         _hostInfoStruct &info, _hostPathStruct &paths);

} // namespace kvtest
