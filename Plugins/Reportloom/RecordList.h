#pragma once
// What the record list shows of the test records, and how it orders and searches them. Kept apart
// from the frame so that every rule here reads the records' bytes through recordText() only.

#include "Plugins/Reportloom/TestRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The list's cell texts of one record, columns 0 to 8: number (dataIndex + 1), Parent ID, Device
// ID, date + " " + time, Description, Make, Model, verdict word, new-equipment word. Windows-1252.
std::vector<std::string> recordCells(const TEST_REC &record, int dataIndex);

// The sort key of a "mmm dd yyyy hh:mm:ss" text as the 14-digit number yyyymmddhhmmss. The month
// name is looked up without case among the short month names; a text that does not give a month
// and six runs of digits in their places gives 0.
std::int64_t dateTimeKey(std::string_view text);

// Whether the record is found by an upper-cased search key: an empty key finds every record, any
// other one is a substring of the upper-cased Parent ID, Device ID, Description, Make or Model.
bool recordMatches(const TEST_REC &record, const std::string &upperKey);

// "1 Test Report", "n Test Reports".
std::string testReportCountText(int count);
