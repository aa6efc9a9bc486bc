/*
 * Keeps the text of the 44-byte instruction entry terminated on every path. Copying, assignment
 * and record conversion use copyText; set zero-fills and then copies with strncpy; clear marks an
 * empty entry with zero category and op code and 0xFF text. toBytes and fromBytes go through
 * _instructionStruct, whose layout the header's static asserts tie to TInstr.
 */
#include "INSTR/TInstr.h"

#include <cstring>

namespace {

// Every copy keeps at most 41 text bytes and puts the NUL at text[41], so that even the 0xFF filler
// of an empty entry, once copied, is a terminated text.
void copyText(char (&target)[42], const char (&source)[42])
{
    // Only 41 bytes are copied, and the NUL is then written.
    std::memcpy(target, source, TInstr::TextLength);
    target[TInstr::TextLength] = 0;
}

} // namespace

TInstr::TInstr()
{
    clear();
}

TInstr::TInstr(const TInstr &other)
    : category(other.category)
    , opCode(other.opCode)
{
    copyText(text, other.text);
}

TInstr &TInstr::operator=(const TInstr &other)
{
    category = other.category;
    opCode = other.opCode;
    copyText(text, other.text);
    return *this;
}

void TInstr::set(char newCategory, char newOpCode, const char *newText)
{
    category = newCategory;
    opCode = newOpCode;
    // Zero-filling first means no earlier text remains past the end of the new one.
    std::memset(text, 0, sizeof text);
    // A null newText leaves an empty text.
    if (newText)
        std::strncpy(text, newText, TextLength);
    text[TextLength] = 0;
}

void TInstr::fromRecord(const _instructionStruct &record)
{
    category = record.category;
    opCode = record.opCode;
    copyText(text, record.text);
}

void TInstr::toRecord(_instructionStruct &record) const
{
    record.category = category;
    record.opCode = opCode;
    copyText(record.text, text);
}

void TInstr::toBytes(std::span<std::uint8_t, 44> out) const
{
    _instructionStruct record;
    toRecord(record);
    // sizeof record is 44, the size of the span.
    std::memcpy(out.data(), &record, sizeof record);
}

void TInstr::fromBytes(std::span<const std::uint8_t, 44> in)
{
    _instructionStruct record;
    std::memcpy(&record, in.data(), sizeof record);
    fromRecord(record);
}

void TInstr::clear()
{
    category = 0;
    opCode = 0;
    // A cleared text has no NUL; the copy paths and entryText bound their reads.
    std::memset(text, 0xFF, sizeof text);
}
