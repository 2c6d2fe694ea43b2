#pragma once
// An outfit planned piece by piece before it is made: each piece bound to a
// body part and a wear layer and fitted against the pieces planned before it
// and what the unit already wears; then the whole plan is made by the
// entity's clothing makers and put on.

#include <cstdint>
#include <vector>

struct historical_entityst;
struct uniform_templatest;
struct unitst;

// The plan of one outfitting, all lists index-aligned; within a body part the
// pieces stay in ascending layer order, equal layers in the order added.
struct outfit_planst {
    std::vector<int16_t> item_types;  // ARMOR, SHOES, HELM, GLOVES or PANTS
    std::vector<int16_t> subtypes;
    std::vector<int32_t> layers;
    std::vector<int32_t> body_parts;
    std::vector<uint8_t> armor_levels;  // 0 for clothing and uniform pieces
    std::vector<const uniform_templatest *> uniforms;  // the uniform a piece comes from, or null
    std::vector<int16_t> uniform_slots;          // -1 none
    std::vector<int16_t> uniform_spec_indexes;   // -1 none

    size_t size() const { return item_types.size(); }
    // Puts the piece before the first piece of its body part on a higher
    // layer, else at the end.
    void add_entry(int16_t item_type, int16_t subtype, int32_t layer, int32_t body_part, uint8_t armor_level,
                   const uniform_templatest *uniform, int16_t uniform_slot, int16_t spec_index);
    // The room at the layer on the body part: the size of the pieces up to
    // that layer (`below`), the least permit the pieces above leave
    // (`room`, 10000 with none) and whether a shaped piece is planned there.
    void measure_part(int32_t body_part, int32_t layer, int32_t &below, int32_t &room, bool &shaped) const;
};

// Whether a piece of the item kind fits at its own layer on the body part,
// against the plan and the unit's worn items (a null unit wears nothing): it
// takes no more than the room left, lets under it at least what lies below,
// and is not shaped where something shaped already is.
bool outfit_piece_fits(const outfit_planst &plan, const unitst *unit, int32_t body_part, int16_t item_type,
                       int16_t subtype);

// Makes every planned piece (a uniform piece with the uniform's request, any
// other with the entity's style), owned by the unit where the play rules let
// it own it, gloves and shoes matched to the pair already worn, put on under
// the first worn piece of a higher layer on its part, marked as made for a
// member and, with `register_items`, filed in the world's item lists.
void issue_outfit(historical_entityst &entity, unitst &unit, const outfit_planst &plan, bool register_items);
