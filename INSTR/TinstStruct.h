#pragma once
// One op-code definition as read from lines 1 and 2 of its "Data\*.in" file, and the maps keyed by
// op code that hold the definitions and their sort numbers.

#include <map>
#include <string>

struct TinstStruct {
    std::string name;  // line 1 as read, op code included ("P - Pass/Fail"); Windows-1252 bytes
    char opCode = 0;   // first character of line 1
    bool flag = false; // line 2 begins with 'Y'
};

// Op codes are ordered as signed chars, whatever the platform's char is, so that maps and lists come
// out in the order the definition files and the analyzer expect.
struct OpCodeLess {
    bool operator()(char a, char b) const
    {
        return static_cast<signed char>(a) < static_cast<signed char>(b);
    }
};

using TinstMap = std::map<char, TinstStruct, OpCodeLess>;
using TsortNumberMap = std::map<char, int, OpCodeLess>;
