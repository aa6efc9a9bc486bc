#pragma once
// One entry of the master instruction table: 44 bytes, the same image in memory, in "Data\mit.dat"
// and in the instruction blocks on the wire.

#include <cstddef>
#include <cstdint>
#include <span>

#pragma pack(push, 1)
// The record form: what files and the wire carry.
struct _instructionStruct {
    char category;   // 'A'..'Z', ' ' for none, 0 when the entry is empty
    char opCode;     // 0 when the entry is empty
    char text[42];   // at most 41 characters and a NUL at text[41]
};

class TInstr {
public:
    static constexpr std::size_t TextLength = 41; // characters kept, a NUL always follows

    TInstr();
    TInstr(const TInstr &other);
    TInstr &operator=(const TInstr &other);

    void set(char newCategory, char newOpCode, const char *newText);
    void fromRecord(const _instructionStruct &record);
    void toRecord(_instructionStruct &record) const;
    // The 44 bytes of the record form, for images and files.
    void toBytes(std::span<std::uint8_t, 44> out) const;
    void fromBytes(std::span<const std::uint8_t, 44> in);

    void clear();
    bool isEmpty() const { return category == 0 || opCode == 0; }

    char category;
    char opCode;
    char text[42];
};
#pragma pack(pop)

static_assert(sizeof(_instructionStruct) == 44);
static_assert(offsetof(_instructionStruct, opCode) == 1);
static_assert(offsetof(_instructionStruct, text) == 2);
static_assert(sizeof(TInstr) == 44);
static_assert(offsetof(TInstr, opCode) == 1);
static_assert(offsetof(TInstr, text) == 2);
