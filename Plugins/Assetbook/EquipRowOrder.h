#pragma once
// Which records a view of the equipment list shows and in which order, without any widget: the
// sort of the shown rows by one field and the record search. The frame's grid and the benchmark
// both use these.

#include "Plugins/Assetbook/TequipRec.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a grid column shows: 0 to 6 the record's texts, then the frame's own values.
using TfieldDesignator = std::uint16_t;
inline constexpr TfieldDesignator FieldRecordNumber = 997;
inline constexpr TfieldDesignator FieldTestProc = 998;
inline constexpr TfieldDesignator FieldTestProcTitle = 999;

// Test procedure number -> its title (41 characters at most).
using TestProcTitles = std::map<int, std::string>;
// The title of a procedure number; empty when it has none.
std::string testProcTitle(const TestProcTitles &titles, int number);

// Orders rowIndex (record positions) by the field with a stable sort, then reverses the whole list
// for descending: positions and procedures by value, texts byte by byte (capitals first), titles
// without regard to case. A designator that is none of these sorts by control number.
void sortRowIndex(const std::vector<TequipRec> &records, const TestProcTitles &titles, TfieldDesignator field,
                  bool ascending, std::vector<std::uint32_t> &rowIndex);

// The search texts of one search, trimmed; an empty one searches nothing.
struct RecordSearch {
    std::string description, manufacturer, model, general;
    bool empty() const { return description.empty() && manufacturer.empty() && model.empty() && general.empty(); }
};

// The positions of the records that match, joined in the order description, manufacturer, model,
// control number, procedure title, custom 1 to 3 (the first three take the general text when their
// own is empty; the others search the general text only). Each record appears once, under the first
// search that found it. Case does not matter on either side.
std::vector<std::uint32_t> searchRecords(const std::vector<TequipRec> &records, const TestProcTitles &titles,
                                         const RecordSearch &search);
