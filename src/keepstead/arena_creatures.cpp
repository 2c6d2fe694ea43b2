/*
 * Builds a creature from the arena panel's choices and puts it on the map. arena_creature_tool
 * takes a target tile from the input and calls place_arena_creature, which creates the unit,
 * applies the chosen condition, sets it on its tile, fills in body and soul, then adds skills,
 * equipment, a profession and grooming. The order matters, since later steps read what earlier
 * ones left on the unit, such as its position, body parts and race.
 */
#include "keepstead/arena_creatures.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/appearance_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "keepstead/arena_creature_panel.h"
#include "keepstead/arena_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_arena_name.h"
#include "units/unit_records.h"
#include "units/unit_soul_setup.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

// The grooming the arena gives: a part name and the styles it allows, each
// of weight 100, with no length bounds of its own.
struct arena_style_partst {
    // Compared with the id of the caste's tissue style units, so the spelling must match exactly.
    const char *part;
    std::vector<int16_t> styles;
};

const std::vector<arena_style_partst> &arena_style_parts()
{
    static const std::vector<arena_style_partst> parts = {
        {"HAIR",
         {TISSUE_SHAPING_NEATLY_COMBED, TISSUE_SHAPING_BRAIDED, TISSUE_SHAPING_DOUBLE_BRAIDS, TISSUE_SHAPING_PONY_TAILS,
          TISSUE_SHAPING_CLEAN_SHAVEN}},
        {"SIDEBURNS", {TISSUE_SHAPING_NEATLY_COMBED, TISSUE_SHAPING_BRAIDED, TISSUE_SHAPING_CLEAN_SHAVEN}},
        {"MOUSTACHE", {TISSUE_SHAPING_NEATLY_COMBED, TISSUE_SHAPING_DOUBLE_BRAIDS, TISSUE_SHAPING_CLEAN_SHAVEN}},
        {"BEARD",
         {TISSUE_SHAPING_NEATLY_COMBED, TISSUE_SHAPING_BRAIDED, TISSUE_SHAPING_DOUBLE_BRAIDS,
          TISSUE_SHAPING_CLEAN_SHAVEN}},
    };
    return parts;
}

constexpr int32_t ARENA_STYLE_WEIGHT = 100;

// The part appearance-modifier slot a styleable unit's length drives and
// that modifier's range; false when it drives none.
bool styled_length_range(const caste_rawst &caste, int32_t unit, int32_t &slot, int32_t &least, int32_t &most)
{
    // Follows two links, from the styleable unit to a slot and from the slot to a modifier. Each
    // index is checked before use, and a negative or too large one ends the search with false.
    if (unit < 0 || size_t(unit) >= caste.styleable_length_slots.size()) return false;
    slot = caste.styleable_length_slots[size_t(unit)];
    if (slot < 0 || size_t(slot) >= caste.bp_mod_slot_modifier.size()) return false;
    const int32_t m = caste.bp_mod_slot_modifier[size_t(slot)];
    if (m < 0 || size_t(m) >= caste.bp_appearance_modifiers.size()) return false;
    const caste_part_appearance_modifierst *modifier = caste.bp_appearance_modifiers[size_t(m)];
    if (!modifier) return false;
    // Takes the extremes of the whole range table, so the result does not depend on the order of
    // its entries.
    least = *std::min_element(std::begin(modifier->ranges), std::end(modifier->ranges));
    most = *std::max_element(std::begin(modifier->ranges), std::end(modifier->ranges));
    return true;
}

// Tests a style against the drawn length and the highest minimum among the driven layers. A length
// of 50 allows neat combing but no braids, and a clean shave needs every layer to be able to reach
// 0.
bool style_allowed(int16_t style, int32_t length, int32_t least)
{
    switch (style) {
    case TISSUE_SHAPING_NEATLY_COMBED: return length >= 10;
    case TISSUE_SHAPING_BRAIDED:
    case TISSUE_SHAPING_DOUBLE_BRAIDS:
    case TISSUE_SHAPING_PONY_TAILS: return length >= 100;
    case TISSUE_SHAPING_CLEAN_SHAVEN: return least <= 0;
    default: return true;
    }
}

// Hair, sideburns, moustache and beard each get a length and a style the
// length allows; the length lands on the appearance values it drives (a
// clean shave none). Units keep no per-layer style list, so only the length
// the chosen style leaves is written.
void groom_arena_creature(unitst &u, const caste_rawst &caste)
{
    const auto &parts = arena_style_parts();
    for (size_t pi = parts.size(); pi-- > 0;) {
        const arena_style_partst &part = parts[pi];
        for (size_t si = caste.tissue_style_units.size(); si-- > 0;) {
            const caste_tissue_style_unitst *unit = caste.tissue_style_units[si];
            if (!unit || unit->id != part.part) continue;
            // Draws 0 to 300, then narrows it to what every layer can hold. A draw of 250 over
            // layers reaching 200 and 150 becomes 150, which is still long enough for braids.
            int32_t length = int32_t(random_below(301));
            int32_t least = 0;
            for (size_t li = unit->pair_slots.size(); li-- > 0;) {
                int32_t slot = -1, a = 0, b = 0;
                if (!styled_length_range(caste, unit->pair_slots[li], slot, a, b)) continue;
                length = std::min(length, b);
                least = std::max(least, a);
            }
            // Runs parallel to unit->styles, so the index drawn below picks the style directly.
            // Styles that the arena does not offer or the length rules out weigh 0.
            std::vector<int32_t> weights;
            weights.reserve(unit->styles.size());
            for (int16_t style : unit->styles) {
                const bool offered = std::find(part.styles.begin(), part.styles.end(), style) != part.styles.end();
                weights.push_back(offered && style_allowed(style, length, least) ? ARENA_STYLE_WEIGHT : 0);
            }
            // With no style possible there is nothing to draw from, so this unit is skipped and
            // its lengths stay as they were.
            if (std::none_of(weights.begin(), weights.end(), [](int32_t w) { return w > 0; })) continue;
            const int16_t style = unit->styles[size_t(weighted_random_index(weights))];
            if (style == TISSUE_SHAPING_CLEAN_SHAVEN) length = 0;
            for (size_t li = unit->pair_slots.size(); li-- > 0;) {
                int32_t slot = -1, a = 0, b = 0;
                if (!styled_length_range(caste, unit->pair_slots[li], slot, a, b)) continue;
                // Each slot is held to its own range, so a length of 50 on a slot ranging from 100
                // to 300 is stored as 100.
                if (size_t(slot) < u.part_modifiers.size()) u.part_modifiers[size_t(slot)] = std::clamp(length, a, b);
            }
        }
    }
}

// The last grasping part, not lost, that holds nothing yet; -1 none.
int16_t free_grasp(const unitst &u)
{
    if (!u.body) return -1;
    const auto &body_parts = u.body->body_parts;
    for (size_t p = body_parts.size(); p-- > 0;) {
        if (!body_parts[p] || !body_parts[p]->flags.is_set(BODY_PART_FLAG_GRASP)) continue;
        // Parts with status bit 0x2 are passed over. A part beyond the end of the status list has
        // no such bit and remains a candidate.
        if (p < u.body_part_status.size() && (u.body_part_status[p] & 0x2)) continue;
        // Only entries in weapon mode occupy a grasp; something worn on the same part does not.
        const bool holding = std::any_of(u.inventory.begin(), u.inventory.end(), [p](const unit_inventory_itemst *e) {
            return e && e->mode == INVENTORY_WEAPON && e->body_part_id == int16_t(p);
        });
        if (!holding) return int16_t(p);
    }
    return -1;
}

// Makes the chosen items one by one and tries to put each on the unit. Weapons, shields and
// ammunition go to a free grasp, other items to a slot that accepts them, and what finds no place
// is laid on the unit's tile, so the unit's position must already be set.
void give_arena_equipment(unitst &u, const arena_creature_panelst &panel)
{
    // The lists are read in parallel, so the shortest one limits how many entries are used.
    const size_t entries = std::min({panel.equipment_types.size(), panel.equipment_subtypes.size(),
                                     panel.equipment_material_types.size(), panel.equipment_material_indices.size(),
                                     panel.equipment_counts.size()});
    // Counts over all entries, not per entry, so gloves alternate between handedness 1 and 2 even
    // when the pair comes from two entries.
    int32_t gloves_made = 0;
    for (size_t i = 0; i < entries; ++i) {
        const int16_t type = panel.equipment_types[i];
        const int32_t count = panel.equipment_counts[i];
        for (int32_t n = 0; n < count; ++n) {
            itemst *item = item_handlerst_create_item(type, panel.equipment_subtypes[i],
                                                      panel.equipment_material_types[i],
                                                      panel.equipment_material_indices[i], -1, true);
            if (!item) continue;
            if (auto *made = dynamic_cast<item_craftedst *>(item)) made->maker_race = int16_t(u.race);
            const bool ammo = type == ITEM_TYPE_AMMO;
            // Ammunition becomes a single stack: a count of 25 makes one item of stack size 25,
            // and the break below ends the loop after it.
            if (ammo) item->set_stack_size(count);
            if (auto *gloves = dynamic_cast<item_glovesst *>(item)) gloves->handedness = (gloves_made++ % 2) ? 2 : 1;
            item->add_to_world_lists(true);
            if (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_SHIELD || ammo) {
                // Looked up afresh for each item, as the one before may have taken a grasp. Once
                // none is free, further weapons and shields go to the ground.
                const int16_t part = free_grasp(u);
                if (part != -1) u.add_inventory_item(item, INVENTORY_WEAPON, part, -1, false);
                else item->place_on_ground(false, u.pos.x, u.pos.y, u.pos.z, false);
            } else {
                int16_t mode = 0, part = -1;
                int32_t insert_at = -1;
                // Serves only as a test here; the mode, part and position it fills in are not
                // passed on to equip_item.
                if (u.get_equip_slot_for_item(item, mode, part, insert_at, false)) u.equip_item(item, false, false);
                else item->place_on_ground(false, u.pos.x, u.pos.y, u.pos.z, false);
            }
            if (ammo) break;
        }
    }
}

} // namespace

int16_t arena_creature_profession(int32_t draw)
{
    // Standard, mechanic and administrator each stand twice, so an even draw gives each of them 2
    // chances in 15 and the others 1. Draws 3 and 11, for instance, both give a mechanic.
    static const int16_t professions[15] = {
        PROFESSION_FISHERMAN, PROFESSION_HUNTER,    PROFESSION_STANDARD,  PROFESSION_MECHANIC, PROFESSION_ADMINISTRATOR,
        PROFESSION_FARMER,    PROFESSION_MINER,     PROFESSION_BLACKSMITH, PROFESSION_CRAFTSMAN, PROFESSION_JEWELER,
        PROFESSION_STANDARD,  PROFESSION_MECHANIC,  PROFESSION_ADMINISTRATOR, PROFESSION_CARPENTER,
        PROFESSION_STONEWORKER};
    return draw >= 0 && draw < 15 ? professions[draw] : int16_t(PROFESSION_STANDARD);
}

unitst *place_arena_creature(worldst &w, const arena_creature_panelst &panel, int16_t x, int16_t y, int16_t z)
{
    const creature_handlerst &creatures = w.raws.creatures;
    const creature_rawst *creature = creatures.get_creature(panel.race);
    // A choices the definitions no longer hold makes nothing rather
    // than a unit without a body.
    if (!creature || !creatures.get_caste(panel.race, panel.caste)) return nullptr;

    unitst *u = unitst::create();
    if (!u) return nullptr;
    u->civ_id = -1;
    u->profession = PROFESSION_STANDARD;
    u->set_race_and_caste(panel.race, panel.caste, false);
    // Applied before the soul is made, because the next step looks at whether the condition left
    // the unit with undead_info and gives no soul if so.
    if (panel.condition >= 0 && size_t(panel.condition) < panel.conditions.size() && panel.conditions[size_t(panel.condition)])
        panel.conditions[size_t(panel.condition)]->apply_to_unit(u, nullptr, true, std::nullopt, std::nullopt);
    if (!u->undead_info) u->create_soul();
    // Keeps the profession held at this point; the random one drawn near the end replaces only
    // `profession`.
    u->profession2 = u->profession;
    u->pos.x = x, u->pos.y = y, u->pos.z = z;
    // Tested before the tile is marked, or the new unit would find its own mark and be knocked
    // down on an empty tile.
    if (w.get_occupancy(x, y, z) & OCC_UNIT) u->knock_down();
    else set_occupancy_flags(w, x, y, z, OCC_UNIT);
    u->set_target_position(x, y, z, 3, -1);
    u->add_to_active_list();
    // The flag is up only around the two set-up calls and must be lowered again afterwards, or the
    // unit would keep it for good.
    u->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    unit_set_up_appearance(*u);
    unit_set_up_soul_contents(*u, true, false, false);
    u->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;

    // A natural_race of -1 means none is recorded, and the current race is used. Should that
    // lookup find nothing, the panel's creature supplies the name.
    const creature_rawst *natural = creatures.get_creature(u->natural_race != -1 ? u->natural_race : u->race);
    name_arena_creature(w, *u, natural ? *natural : *creature);
    u->arena_team = panel.side;
    // Castes with the learning flag are not made tame, whatever the panel says.
    if (panel.tame && !creatures.caste_has_flag(panel.race, panel.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS))
        u->flags1 |= UNIT_FLAGS1_TAME;
    u->set_body_temperatures(true, true, true);
    // Clears only bit 0 of each part. Bit 0x2, which free_grasp tests when the equipment is handed
    // out, is kept.
    for (uint32_t &status : u->body_part_status) status &= ~1u;
    for (size_t i = std::min(panel.skills.size(), panel.skill_levels.size()); i-- > 0;)
        u->set_skill_rating(panel.skills[i], panel.skill_levels[i], true, true);
    give_arena_equipment(*u, panel);
    u->profession = arena_creature_profession(int32_t(random_below(15)));
    // Race and caste are read back from the unit rather than the panel, so grooming follows what
    // the unit is by now.
    if (const caste_rawst *caste = creatures.get_caste(u->race, u->caste)) groom_arena_creature(*u, *caste);
    return u;
}

bool arena_creature_tool(ui_key_set &keys)
{
    int32_t x = -30000, y = -30000;
    // Finding a target uses up the click or key, so one press places one creature.
    if (!arena_tool_target(keys, x, y)) return false;
    place_arena_creature(world, game.main_interface.arena_creature_panel, int16_t(x), int16_t(y), int16_t(scrollz));
    return true;
}
