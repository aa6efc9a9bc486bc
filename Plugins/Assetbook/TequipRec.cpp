/*
 * Keeps one equipment record in fixed buffers and maps field designators 0 to 6 onto them through
 * buffer. Every public field accessor checks the designator first with checkedField, which throws
 * code 11. Writing cuts the text to fit and swaps quotes, and toEquipRecord packs the control
 * number and procedure into the analyzer's slot layout.
 */
#include "Plugins/Assetbook/TequipRec.h"

#include <algorithm>
#include <cstring>

TequipRec::TequipRec()
{
    clear();
}

std::size_t TequipRec::checkedField(int designator)
{
    if (designator < 0 || designator >= FieldCount)
        throw TERException("", ERINVALIDFIELD);
    return static_cast<std::size_t>(designator);
}

char *TequipRec::buffer(std::size_t field)
{
    // The non-const overload reuses the const switch, so the designator-to-buffer mapping lives in
    // one place.
    return const_cast<char *>(static_cast<const TequipRec *>(this)->buffer(field));
}

const char *TequipRec::buffer(std::size_t field) const
{
    switch (field) {
    case 0: return controlNumber;
    case 1: return description;
    case 2: return manufacturer;
    case 3: return model;
    case 4: return custom1;
    case 5: return custom2;
    // Callers pass only 0 to 6, through checkedField or the loop bound in clear, so the default
    // case is custom 3.
    default: return custom3;
    }
}

bool TequipRec::setField(const char *text, int designator)
{
    const std::size_t field = checkedField(designator);
    if (!text)
        return false;
    char *target = buffer(field);
    const std::size_t size = FieldSizes[field];
    // Zero-filling first keeps the cut copy NUL-terminated; a 30-byte text put into the 22-byte
    // model buffer keeps 21 bytes, and byte 21 stays 0.
    std::memset(target, 0, size);
    const std::size_t length = strnlen(text, size - 1);
    std::copy_n(text, length, target);
    std::replace(target, target + length, '"', '\'');
    return true;
}

bool TequipRec::getField(int designator, const char *&text) const
{
    text = buffer(checkedField(designator));
    return true;
}

const char *TequipRec::field(int designator) const
{
    return buffer(checkedField(designator));
}

bool TequipRec::setTestProc(std::uint16_t number)
{
    if (number < FirstTestProc || number > LastTestProc)
        return false;
    testProc = number;
    return true;
}

void TequipRec::clear()
{
    for (std::size_t field = 0; field < FieldCount; ++field)
        std::memset(buffer(field), 0, FieldSizes[field]);
    testProc = FirstTestProc;
}

bool TequipRec::toEquipRecord(EQUIP_RECORD &slot) const
{
    std::memset(slot.controlNumber, ' ', sizeof slot.controlNumber);
    // Blank-padded, then up to 17 bytes copied without the NUL, so "A12" becomes "A12" followed by
    // 14 spaces.
    std::memcpy(slot.controlNumber, controlNumber, strnlen(controlNumber, sizeof slot.controlNumber));
    slot.terminator = 0;
    // Low byte first: procedure 300 (0x012C) is stored as 0x2C, then 0x01.
    slot.testProc[0] = static_cast<std::uint8_t>(testProc & 0xFF);
    slot.testProc[1] = static_cast<std::uint8_t>(testProc >> 8);
    slot.filler[0] = slot.filler[1] = 0xFF;
    return true;
}

bool TequipRec::operator==(const TequipRec &other) const
{
    if (testProc != other.testProc)
        return false;
    for (std::size_t field = 0; field < FieldCount; ++field)
        if (std::strcmp(buffer(field), other.buffer(field)) != 0)
            return false;
    return true;
}
