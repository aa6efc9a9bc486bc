#pragma once
// The filter and sort of an instruction list: which table positions an editor shows, in which order.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"

#include <cstdint>
#include <string>
#include <vector>

class Tfilter {
public:
    // Sort codes, as the editors' column headers set them.
    enum SortCode : std::uint8_t {
        Unsorted = 0,
        EntryAscending = 1,
        EntryDescending = 2,
        CategoryAscending = 3,
        CategoryDescending = 4,
        OpCodeAscending = 5,
        OpCodeDescending = 6,
    };

    Tfilter() = default;

    // Empties both selections, sort code 0, forgets table and category map; returns 0.
    int reset();
    void setSortColumn(std::uint8_t code) { sortColumn = code; }

    // Rebuilds result: the positions of the used entries with a letter or blank category that pass
    // the selections, in the order of the sort code. Codes 3 to 6 look up op-code names and throw
    // InstructionNameError as the lookups do; result then stays empty. Category texts are looked up
    // in categoryMap, which gains the letters it did not hold.
    void apply(const std::vector<TInstr> &table, std::vector<int> &result, TcategoryMap &categoryMap);

    // What one table position sorts by; built by sortKey() from the table and category map of the
    // last apply(). Texts compare byte by byte as unsigned bytes, op codes as signed bytes.
    struct SortKey {
        std::string first;  // category sort: the category text
        std::string second; // category sort: the op-code name; op-code sort: the category text
        signed char opCode = 0;
        int position = 0;
    };
    // The key of a table position for a sort code; codes 3 to 6 throw InstructionNameError as the
    // name lookups do.
    SortKey sortKey(std::uint8_t code, int position) const;
    // The order of a sort code: a strict total order with the position as the last key, so no two
    // positions tie. A descending code is its ascending order with the two sides swapped, which makes
    // it the ascending order reversed, equal entries included.
    static bool precedes(std::uint8_t code, const SortKey &a, const SortKey &b);

    const std::vector<TInstr> *table = nullptr;
    TcategoryMap *categoryMap = nullptr;
    bool includeOpCodeA = false; // entries with op code 'A' (calls of another autosequence) shown
    std::uint8_t sortColumn = Unsorted;
    std::vector<char> categories; // selected designators 'A'..'Z'; empty selects all
    std::vector<char> opCodes;    // selected op codes; empty selects all

private:
    std::vector<int> candidates() const;
    std::vector<int> selected(const std::vector<int> &positions) const;
    void sortPositions(std::vector<int> &positions) const;
};
