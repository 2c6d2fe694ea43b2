#pragma once
// The icon that stands for a building on the information sheets: chosen by
// its kind, and for furnaces, workshops, siege engines, traps, constructions
// and stockpiles by subtype or stockpile category.

#include <cstdint>

struct buildingst;

// The texture slot (TS_...) of the icon for the kind, subtype and stockpile
// category word; -1 when the kind has no icon. A custom workshop's or
// furnace's own icon comes from its definition, through `building_icon`.
int32_t building_icon_slot(int16_t type, int16_t subtype, uint32_t stockpile_categories);
// The icon's texture index, 0 when none.
int32_t building_icon(const buildingst &building);
// The same for a kind of building not yet built: `custom_type` names a custom
// workshop's or furnace's definition (-1 none).
int32_t building_kind_icon(int16_t type, int16_t subtype, int32_t custom_type, uint32_t stockpile_categories);
