// The goods category of an item: which of the fixed categories (Leather,
// Wood, Metal Bars ... Cups/Mugs/Goblets) the item falls into, containers
// answering for what they hold as well.

#include "objects/item_goods_class.h"

#include "defs/converters/goods_categories.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"

namespace {

constexpr int32_t GOODS_CLASS_COUNT = 107;
constexpr int32_t GOODS_CLASS_PETS = 24;
constexpr int16_t GOODS_CLASS_MISCELLANEOUS = 51;
// Contents nest only a few deep; a damaged chain that loops back on itself
// must not hang the answer.
constexpr int32_t CONTENTS_DEPTH_LIMIT = 64;

bool matches_at_depth(const itemst &item, int32_t item_class, int32_t depth);

// Whether something the container holds answers for the class; a cage also
// counts the creatures it holds as pets.
bool contents_match(const itemst &item, int32_t item_class, bool is_cage, int32_t depth)
{
    if (depth >= CONTENTS_DEPTH_LIMIT) return false;
    for (general_refst *ref : item.general_refs) {
        const int32_t kind = ref->get_type();
        if (kind == GENERAL_REF_CONTAINS_ITEM) {
            const itemst *inside = ref->get_item();
            if (inside && matches_at_depth(*inside, item_class, depth + 1)) return true;
        } else if (is_cage && kind == GENERAL_REF_CONTAINS_UNIT && item_class == GOODS_CLASS_PETS && ref->get_unit()) {
            return true;
        }
    }
    return false;
}

bool matches_at_depth(const itemst &item, int32_t item_class, int32_t depth)
{
    if (item_class < 0 || item_class >= GOODS_CLASS_COUNT) return false;
    const int16_t type = item.get_type();
    if (item_in_goods_category((int16_t)item_class, type, item.get_subtype(), item.get_mat_type(),
                               item.get_mat_index()))
        return true;
    switch (type) {
    case ITEM_TYPE_CAGE: return contents_match(item, item_class, true, depth);
    case ITEM_TYPE_BAG:
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_BIN:
    case ITEM_TYPE_TOOL: return contents_match(item, item_class, false, depth);
    default: return false;
    }
}

}  // namespace

bool matches_item_reference(const itemst &item, int32_t item_class) { return matches_at_depth(item, item_class, 0); }

int16_t get_item_class(const item_constructedst &item)
{
    for (int32_t c = 0; c < GOODS_CLASS_COUNT; ++c)
        if (matches_item_reference(item, c)) return (int16_t)c;
    return GOODS_CLASS_MISCELLANEOUS;
}
