#pragma once
// The analyzer's equipment image that PEQR carries: 18,432 slots of 22 bytes (1536 blocks of 264),
// slot i the packed record i of the list, every slot without a record 22 bytes 0xFF. The data import
// plug-in uploads the same image, so it is built here only.

#include "Plugins/Assetbook/TequipRec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::size_t EquipImageSlots = 18432;
inline constexpr std::uint32_t EquipImageBlocks = 1536;
inline constexpr std::size_t EquipImageSize = EquipImageBlocks * 264;
static_assert(EquipImageSlots * sizeof(EQUIP_RECORD) == EquipImageSize);

using EquipmentImage = std::vector<std::uint8_t>;

// Every record packed as the analyzer's slot, in list order.
std::vector<EQUIP_RECORD> packRecords(const std::vector<TequipRec> &records);

// The image of the packed list. A list longer than the image has slots is refused with
// std::length_error, never cut.
EquipmentImage buildEquipmentImage(const std::vector<EQUIP_RECORD> &packed);
