#pragma once
// Worn item planning: which body part each piece of clothing or armour of a
// re-planned outfit goes on, following the layers of the item definitions
// (how much room a piece takes, how much it lets under it, and that two
// shaped pieces never share a part).

#include <cstdint>
#include <vector>

struct itemst;
struct unitst;
struct armor_properties;

// The layering of a worn kind's subtype (body armour, legwear, shoes, gloves,
// helms); null for another kind or a subtype out of range.
const armor_properties *worn_item_layering(int16_t type, int16_t subtype);

// The wear data of an item kind: its layer (0 under, 1 over, 2 armour, 3
// cover), how much room it takes, how much it lets lie under it, and whether
// it is shaped (two shaped pieces never share a part). The five clothing
// kinds answer their definition's; amulets, crowns, packs, quivers and
// splints sit on the cover layer and rings, earrings, bracelets and casts
// under, taking no room and letting anything under; every other kind (and a
// clothing subtype out of range) takes nothing, lets nothing under and is
// shaped.
struct item_wear_datast {
    int32_t layer = 0;
    int32_t size = 0;
    int32_t permit = 0;
    bool shaped = true;
};
item_wear_datast get_item_wear_data(int16_t type, int16_t subtype);
inline int32_t get_item_wear_layer(int16_t type, int16_t subtype) { return get_item_wear_data(type, subtype).layer; }
inline int32_t get_item_layer_size(int16_t type, int16_t subtype) { return get_item_wear_data(type, subtype).size; }
inline int32_t get_item_layer_permit(int16_t type, int16_t subtype) { return get_item_wear_data(type, subtype).permit; }
inline bool is_item_wear_shaped(int16_t type, int16_t subtype) { return get_item_wear_data(type, subtype).shaped; }

// The outfit being planned: one entry per piece, in the order planned.
struct wear_planst {
    struct entryst {
        int16_t body_part = -1;
        int16_t item_type = -1, item_subtype = -1;
        int32_t layer = 0;
    };
    std::vector<entryst> entries;

    void add(int16_t body_part, int16_t item_type, int16_t item_subtype, int32_t layer)
    {
        entries.push_back({body_part, item_type, item_subtype, layer});
    }
};

// Puts the item (body armour, shoes, helm, gloves or legwear) on the best of
// the body parts that can take it (`wear_parts`, in the unit's order): a part
// where it fits under the outer layers and over the inner ones, a part
// without a piece of its own layer first, the later part of equal ones.
// False, and the plan unchanged, for another kind or when no part fits.
bool plan_worn_item(const itemst *item, const std::vector<int16_t> &wear_parts, wear_planst &plan);

// The unit's present body parts on which an item of the kind is worn, in the
// body's order: body armour on upper-body parts, legwear on lower-body parts,
// shoes on stance parts, helms on heads, gloves, rings and bracelets on
// grasping parts, amulets on throats and earrings on hearing parts; empty for
// every other kind and for a unit without a body.
void get_wear_parts(const unitst &unit, int16_t type, std::vector<int16_t> &parts);
