#include "Plugins/Limitplan/LimitPages.h"

namespace limitplan {

namespace {

constexpr char InsulationMains[] = "Insulation Resistance, Line 1 + Line 2 to GROUND";
constexpr char InsulationAP[] = "Insulation Resistance, AP to GROUND";
constexpr char ProtectiveEarth[] = "Protective Earth Resistance";
constexpr char OnOffPolarityAP[] = "Equipment On/Off; Polarity normal/reverse; AP open/to GND";
constexpr char OnOffPolarity[] = "Equipment On/Off; Polarity normal/reverse";

std::vector<LimitRow> resistanceRows()
{
    return {{InsulationMains, "", {{"", 0}}}, {InsulationAP, "", {{"", 1}}}, {ProtectiveEarth, "", {{"", 2}}}};
}

std::vector<LimitRow> with(std::vector<LimitRow> rows, const std::vector<LimitRow> &more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

LimitPage iec60601()
{
    return {"TabSheet601", "IEC60601", "IEC60601 Safety Limits", "601",
            with(resistanceRows(),
                 {{"Enclosure Leakage Current for Normal Conditions", OnOffPolarityAP, {{"", 3}}},
                  {"Enclosure Leakage Current for Single-Fault Condition",
                   "GROUND open; or Line 2 open; or SUPPLY on Signal I/O", {{"", 4}}},
                  {"Earth Leakage Current for Normal Conditions", OnOffPolarityAP, {{"", 5}}, "500 uA RMS"},
                  {"Earth Leakage Current for Single-Fault Condition", "Line 2 open", {{"", 6}}, "1000 uA RMS"},
                  {"Patient Leakage Current to GND, or Auxiliary Leakage Current\nfor Normal Conditions",
                   "Equipment On/Off; Polarity normal/reverse; exposed metal to GND",
                   {{"Type B", 7, 8}, {"Type BF", 9, 10}, {"Type CF", 11, 12}}},
                  {"Patient Leakage Current to GND, or Auxiliary Leakage Current\nfor Single-Fault Condition",
                   "GROUND open; or Line 2 open", {{"Type B", 13, 14}, {"Type BF", 15, 16}, {"Type CF", 17, 18}}},
                  {"Patient Leakage Current to GND with SUPPLY on I/O (Type B), or\n"
                   "Patient Leakage Current to SUPPLY (Type BF, CF)",
                   "", {{"Type B", 19}, {"Type BF", 20}, {"Type CF", 21}}}})};
}

LimitPage aami()
{
    return {"TabSheetAAMI", "AAMI-ES1", "AAMI-ES1 Safety Limits", "AAMI",
            with(resistanceRows(),
                 {{"Enclosure Risk Current for Normal Condition", OnOffPolarity, {{"", 3}}},
                  {"Enclosure Risk Current for Single-Fault Condition", "GROUND open", {{"", 4}}},
                  {"Earth Risk Current for Normal Condition", OnOffPolarity, {{"", 5}}},
                  {"Earth Risk Current for Single-Fault Condition", "Line 1 open or Line 2 open", {{"", 6}}},
                  {"Patient-applied Risk Current (source), or Interlead Risk Current\nfor Normal Conditions",
                   OnOffPolarity, {{"Non-isolated", 7}, {"Isolated", 8}}},
                  {"Patient-applied Risk Current (source), or Interlead Risk Current\nfor Single-Fault Condition",
                   "GROUND open or SUPPLY on Signal I/O", {{"Non-isolated", 9}, {"Isolated", 10}}},
                  {"Patient Isolation Risk Current (sink)", "Isolated part to SUPPLY",
                   {{"Non-isolated", -1}, {"Isolated", 11}}}})};
}

// VDE0751 and IEC62353 have the same rows.
LimitPage deviceLeakagePage(const char *sheetName, const char *caption, const char *title, const char *prefix)
{
    return {sheetName, caption, title, prefix,
            with(resistanceRows(),
                 {{"Device Leakage Current, Alternate Method", "", {{"Class I", 3}, {"Class II", 4}}},
                  {"Device Leakage Current, Direct Method", "", {{"Class I", 5}, {"Class II", 6}}},
                  {"Patient Leakage Current, Direct Method", "Type B part, or per IEC60601 for BF, CF parts",
                   {{"Type B", 7, 8}, {"Type BF", 9, 10}, {"Type CF", 11, 12}}},
                  {"Patient Leakage Current to SUPPLY, Alternate Method", "",
                   {{"Type B", -1}, {"Type BF", 13}, {"Type CF", 14}}},
                  {"Patient Leakage Current to SUPPLY, Direct Method", "",
                   {{"Type B", -1}, {"Type BF", 15}, {"Type CF", 16}}}})};
}

LimitPage iec61010()
{
    return {"TabSheet610", "IEC61010", "IEC61010 Safety Limits", "610",
            {{InsulationMains, "", {{"", 0}}},
             {ProtectiveEarth, "", {{"", 2}}},
             {"Leakage Current for Normal Conditions", "Equipment On; Polarity normal/reverse", {{"", 3, 4}}},
             {"Leakage Current for Single-Fault Condition", "GROUND open or Line 2 open", {{"", 5, 6}}}}};
}

void set(L_TABLE &table, std::initializer_list<std::uint16_t> values)
{
    std::size_t i = 0;
    for (std::uint16_t value : values)
        table.entry[i++] = value;
}

} // namespace

const std::vector<LimitPage> &limitPages()
{
    static const std::vector<LimitPage> pages = {
        iec60601(),
        aami(),
        deviceLeakagePage("TabSheetVDE", "VDE0751", "VDE0751 Safety Limits", "VDE"),
        deviceLeakagePage("TabSheetTR", "IEC62353", "IEC62353 Safety Limits", "TR"),
        iec61010(),
    };
    return pages;
}

std::string boxName(const char *prefix, int index)
{
    const std::string base = std::string("txt") + prefix;
    switch (index) {
    case 0:
        return base + "_ir_L1L2";
    case 1:
        return base + "_ir_AP";
    case 2:
        return base + "_pe";
    default:
        return base + "_" + std::to_string(index - 3);
    }
}

TUnitType unitOfEntry(int index)
{
    if (index <= 1)
        return utMegohm;
    return index == 2 ? utMilliohm : utMicroamp;
}

LimitTables defaultLimitTables()
{
    LimitTables tables{};
    set(tables[ltIEC60601], {20, 700, 200, 100, 500, 5000, 10000, 100, 10, 100, 10, 10, 10, 500, 50, 500, 50, 50, 50,
                             5000, 5000, 50});
    set(tables[ltAAMI], {20, 700, 500, 100, 300, 500, 1000, 10, 10, 100, 50, 50});
    for (TLimitTableType t : {ltVDE0751, ltIEC62353})
        set(tables[t], {20, 700, 300, 1000, 500, 500, 100, 100, 10, 100, 10, 10, 10, 5000, 50, 5000, 50});
    set(tables[ltIEC61010], {20, 0, 200, 500, 2000, 3500, 15000});
    return tables;
}

} // namespace limitplan
