#pragma once
// "Assetbook.ini" beside the program: every section and key the plug-in keeps. Each reader opens the
// file, reads and lets it go; nothing is cached between operations.

#include <array>
#include <string>

namespace kv {
class TIniFile;
}

namespace assetbook {

std::string settingsPath();

// The [DISPLAY] switches and [CUSTOMFIELDS] names; an option is on only when its value is exactly 1.
struct DisplayOptions {
    bool showDescription = true;
    bool showManufacturer = true;
    bool showModel = true;
    bool showTitle = true;
    bool showCustom1 = false;
    bool showCustom2 = false;
    bool showCustom3 = false;
    std::array<std::string, 3> customNames{"Custom 1", "Custom 2", "Custom 3"};

    static DisplayOptions load();
    // Writes the seven switches (1 or 0) and the three names exactly as they stand.
    void save() const;
};

std::array<std::string, 3> loadCustomFieldNames();

// A number of the [Import] section, which keeps its values as strings: the fallback for a missing
// key and for a value that is no number.
int readImportNumber(const kv::TIniFile &ini, const char *key, int fallback);

// The [DISPLAY] keys in dialog order, with their defaults.
struct DisplayKey {
    const char *key;
    int defaultValue;
};
inline constexpr std::array<DisplayKey, 7> DisplayKeys{{{"DESCRIPTION", 1},
                                                        {"MANUFACTURER", 1},
                                                        {"MODEL", 1},
                                                        {"TITLE", 1},
                                                        {"CUSTOM1", 0},
                                                        {"CUSTOM2", 0},
                                                        {"CUSTOM3", 0}}};

} // namespace assetbook
