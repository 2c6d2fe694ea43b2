#pragma once
// Small helpers of the adventure combat, health and trade screens: the
// interface picture that stands for a body part, the rectangle of the trade
// screen's item list and the order of its goods.

#include <cstdint>

#include "render/interface_icons.h"

struct unitst;

// The picture of the unit's body part: by the first of its flags that has
// one; a limb by the grasping or standing part that hangs from it; anything
// else, or an index outside the body, the internal-organ picture.
interface_icon get_body_part_combat_icon(const unitst &unit, int16_t body_part);

// The trade list panel between columns a and b: left a + 15, right b - 4,
// top 4, bottom the grid's row count - 5.
void get_trade_list_rect(int32_t a, int32_t b, int32_t &left, int32_t &right, int32_t &top,
                         int32_t &bottom);

// -1, 0 or 1 as the first object orders before, with or after the second: by
// kind, then by subkind.
template <class T>
int32_t compare_by_kind_then_subkind(const T *first, const T *second)
{
    const int16_t ka = first->get_type(), kb = second->get_type();
    if (ka != kb)
        return ka < kb ? -1 : 1;
    const int16_t sa = first->get_subtype(), sb = second->get_subtype();
    if (sa != sb)
        return sa < sb ? -1 : 1;
    return 0;
}
