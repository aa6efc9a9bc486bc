/*
 * Loads a built plug-in module with dlopen and also reads its dynamic symbol table straight from
 * the file, so tests can check both what the loader finds and what the module exposes. The
 * constructor resolves the seven entry points into the public fields, leaving any missing one
 * null, or keeps the loader's message when loading fails; the destructor unloads the module.
 * expectPluginEntries combines the two: every entry must resolve and nothing else may be exported,
 * then it calls initialize and setup in an order that leaves the module set up.
 */
#include "tests/support/PluginModule.h"

#include "tests/support/PluginHostFixture.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kvtest {

namespace {

template <typename F> F symbol(void *handle, const char *name)
{
    // With a null handle every entry stays null, so a failed load shows up as missing exports
    // rather than a crash.
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

template <typename T> bool readAt(const std::string &file, std::size_t offset, T &out)
{
    // The check subtracts only after confirming offset <= size, so a huge offset cannot wrap
    // around. Example: for a size of 100 and an offset of 96, an 8-byte T leaves 4 bytes, which is
    // less than 8, so it returns false.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    // memcpy avoids reading a struct at an unaligned address inside the string buffer.
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

} // namespace

PluginModule::PluginModule(const std::string &name)
    : path_(builtPlugin(name)), handle_(dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_) {
        // dlerror is read at once, before any other dl call can replace the message.
        error_ = dlerror();
        return;
    }
    initialize = symbol<kvInitializeFunc>(handle_, "initialize");
    setup = symbol<kvSetupFunc>(handle_, "setup");
    pshutdown = symbol<kvShutdownFunc>(handle_, "pshutdown");
    getMainForm = symbol<kvMainFormFunc>(handle_, "getMainForm");
    getMainButton = symbol<kvMainButtonFunc>(handle_, "getMainButton");
    getConfigForm = symbol<kvMainFormFunc>(handle_, "getConfigForm");
    getConfigButton = symbol<kvMainButtonFunc>(handle_, "getConfigButton");
}

PluginModule::~PluginModule()
{
    if (handle_)
        dlclose(handle_);
}

std::vector<std::string> PluginModule::exportedSymbols() const
{
    std::ifstream in(path_, std::ios::binary);
    // A missing file reads as empty, which then fails the header read below.
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Elf64_Ehdr header{};
    // Anything but a 64-bit ELF gives a one-entry list, which fails any comparison against
    // expected names.
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {"(not a 64-bit ELF file)"};
    std::vector<std::string> names;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr table{}, strings{};
        // Only dynamic symbol tables are used; their sh_link is the section index of the string
        // table that holds the names.
        if (!readAt(file, header.e_shoff + i * sizeof(Elf64_Shdr), table) || table.sh_type != SHT_DYNSYM ||
            !readAt(file, header.e_shoff + table.sh_link * sizeof(Elf64_Shdr), strings))
            continue;
        // The loop steps one symbol at a time and stops before an entry that would run past the
        // table's end.
        for (std::size_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym{};
            // Undefined entries (imports) and non-default visibility are dropped, leaving only
            // what the module defines and lets out.
            if (!readAt(file, at, sym) || sym.st_shndx == SHN_UNDEF ||
                ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT)
                continue;
            const unsigned type = ELF64_ST_TYPE(sym.st_info);
            // Only functions and data objects count; a name offset outside the string table is
            // skipped.
            if ((type != STT_FUNC && type != STT_OBJECT) || sym.st_name >= strings.sh_size)
                continue;
            names.emplace_back(file.c_str() + strings.sh_offset + sym.st_name);
        }
    }
    // Sorting makes the result independent of table order, to match the sorted list in
    // expectPluginEntries.
    std::sort(names.begin(), names.end());
    return names;
}

void expectPluginEntries(const PluginModule &module, const char *name, const char *caption,
                         _hostInfoStruct &info, _hostPathStruct &paths)
{
    // ASSERT returns on failure, so the calls below never go through a null pointer.
    ASSERT_TRUE(module.initialize && module.setup && module.pshutdown && module.getMainForm &&
                module.getMainButton && module.getConfigForm && module.getConfigButton)
        << "all seven exports";
    std::vector<std::string> ownExports = module.exportedSymbols();
    // These are the resource-registration functions Qt's resource compiler generates.
    std::erase_if(ownExports, [](const std::string &symbol) {
        return symbol.find("qInitResources_") != std::string::npos ||
               symbol.find("qCleanupResources_") != std::string::npos;
    });
    EXPECT_EQ(ownExports, (std::vector<std::string>{"getConfigButton", "getConfigForm", "getMainButton",
                                                     "getMainForm", "initialize", "pshutdown", "setup"}))
        << "nothing but the seven leaves the module";
    EXPECT_STREQ(name, module.initialize("kv480pc"));
    // A missing record on either side must give -1. The good call comes last, so the module ends
    // up set up with the given records.
    EXPECT_EQ(-1, module.setup(nullptr, &paths));
    EXPECT_EQ(-1, module.setup(&info, nullptr));
    EXPECT_EQ(0, module.setup(&info, &paths));
    EXPECT_STREQ(caption, module.getMainButton());
    EXPECT_EQ(nullptr, module.getConfigForm());
    EXPECT_EQ(nullptr, module.getConfigButton());
}

} // namespace kvtest
