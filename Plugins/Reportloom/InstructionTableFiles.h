#pragma once
// The two instruction tables that name the steps of a report's procedure section, as received with
// the test records: "DATA\mit.tmp" (master, 1044 records of 44 bytes) and "DATA\pit.tmp"
// (proprietary, 1488 records), and how the files of one completed download are saved.
//
// The files a download brings (the tables, the raw dumps, the export's "DATA\testProc.tmp") land
// together or none does. When one cannot be written, a table that an earlier download left must not
// stay behind, where it would name other records' steps: those copies are removed and the user told.

#include <string>
#include <string_view>
#include <vector>

std::string masterTablePath();
std::string proprietaryTablePath();

// One file of a download and the bytes it is to hold.
struct DownloadFile {
    std::string path;
    std::string_view bytes;
    bool namesSteps = false; // a table: never kept from an earlier download
};

// Saves the files together. When any cannot be written shows "Could not write " + path + "." ("File
// Error", warning) for the first of them, removes the earlier copies of the tables among them and
// leaves the others as they were. Returns whether every file now holds its bytes.
bool saveDownloadFiles(const std::vector<DownloadFile> &files);
