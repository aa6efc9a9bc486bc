/*
 * Keeps the plug-in's settings in Assetbook.ini beside the program, and each function opens the
 * file itself. DisplayOptions::load and save walk DisplayKeys and the Switches member-pointer
 * table by the same index, so entry i of one names the key and entry i of the other names the bool
 * it sets. The three custom field names go through NameKeys in the same way.
 */
#include "Plugins/Assetbook/AssetbookSettings.h"

#include "Platform/Paths.h"
#include "Platform/TIniFile.h"

#include <cstdlib>

namespace assetbook {

namespace {

// Index i names customNames[i]; the default name takes i + 1, so key 0 defaults to "Custom 1".
const char *const NameKeys[3] = {"FIELD1NAME", "FIELD2NAME", "FIELD3NAME"};

// The switches in the order of DisplayKeys.
constexpr bool DisplayOptions::*Switches[7] = {
    &DisplayOptions::showDescription, &DisplayOptions::showManufacturer, &DisplayOptions::showModel,
    &DisplayOptions::showTitle,       &DisplayOptions::showCustom1,      &DisplayOptions::showCustom2,
    &DisplayOptions::showCustom3};

} // namespace

std::string settingsPath()
{
    return kv::programPath("Assetbook.ini");
}

std::array<std::string, 3> loadCustomFieldNames()
{
    const kv::TIniFile ini(settingsPath());
    std::array<std::string, 3> names;
    for (std::size_t i = 0; i < 3; ++i)
        names[i] = ini.ReadString("CUSTOMFIELDS", NameKeys[i], "Custom " + std::to_string(i + 1));
    return names;
}

int readImportNumber(const kv::TIniFile &ini, const char *key, int fallback)
{
    const std::string text = ini.ReadString("Import", key, std::to_string(fallback));
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Gives the fallback for empty text or trailing characters: "42" gives 42, and "12x" or ""
    // gives the fallback.
    return text.empty() || *end != '\0' ? fallback : static_cast<int>(value);
}

DisplayOptions DisplayOptions::load()
{
    DisplayOptions options;
    const kv::TIniFile ini(settingsPath());
    for (std::size_t i = 0; i < DisplayKeys.size(); ++i)
        options.*Switches[i] = ini.ReadInteger("DISPLAY", DisplayKeys[i].key, DisplayKeys[i].defaultValue) == 1;
    // The names come from a second, separate read of the same file.
    options.customNames = loadCustomFieldNames();
    return options;
}

void DisplayOptions::save() const
{
    kv::TIniFile ini(settingsPath());
    for (std::size_t i = 0; i < DisplayKeys.size(); ++i)
        ini.WriteInteger("DISPLAY", DisplayKeys[i].key, this->*Switches[i] ? 1 : 0);
    for (std::size_t i = 0; i < 3; ++i)
        ini.WriteString("CUSTOMFIELDS", NameKeys[i], customNames[i]);
}

} // namespace assetbook
