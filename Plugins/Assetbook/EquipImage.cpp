#include "Plugins/Assetbook/EquipImage.h"

#include <cstring>
#include <stdexcept>

std::vector<EQUIP_RECORD> packRecords(const std::vector<TequipRec> &records)
{
    std::vector<EQUIP_RECORD> packed(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].toEquipRecord(packed[i]);
    return packed;
}

EquipmentImage buildEquipmentImage(const std::vector<EQUIP_RECORD> &packed)
{
    if (packed.size() > EquipImageSlots)
        throw std::length_error("more equipment records than the analyzer image has slots");
    EquipmentImage image(EquipImageSize, 0xFF);
    if (!packed.empty())
        std::memcpy(image.data(), packed.data(), packed.size() * sizeof(EQUIP_RECORD));
    return image;
}
