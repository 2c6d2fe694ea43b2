/*
 * Answers the layer selection's questions from a unit's data. The constructor takes a snapshot of
 * the caste, the shown profession, the weapon, the age and the syndrome classes that are not
 * hidden, while the other queries read the referenced unit at call time, so the unit must outlive
 * the subject and a new subject is needed to pick up changes to the snapshot. The tissue functions
 * take plain values instead of a unit, so a caller without one can use them too. A successful
 * worn-item match leaves its item behind for the palette query, which therefore has to follow it.
 */
#include "render/sprites/creature_unit_subject.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "render/item_textures.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/material_properties.h"
#include "world/world.h"

namespace {

constexpr int16_t MODIFIER_LENGTH = 2, MODIFIER_CURLY = 8, MODIFIER_DENSE = 10;
constexpr uint32_t SCAR_WOUND_BITS = 0x492000C;

// Gives null for a race or caste outside the raws. The queries that use the result then fall back:
// part modifiers pass, the tissue test uses the preview rule and curliness is -1.
const caste_rawst *caste_of(const unitst &unit)
{
    if (unit.race < 0 || unit.race >= int32_t(world.raws.creatures.creatures.size()))
        return nullptr;
    const creature_rawst *creature = world.raws.creatures.creatures[size_t(unit.race)];
    if (!creature || unit.caste < 0 || unit.caste >= int32_t(creature->caste.size()))
        return nullptr;
    return creature->caste[size_t(unit.caste)];
}

int32_t slot_value(const std::vector<int32_t> &values, size_t slot)
{
    return slot < values.size() ? values[slot] : 100;
}

} // namespace

// The slot lists are parallel, and the position k also indexes `values`; the modifier list is
// reached only through the slot's own index. The search runs from the end, so if slots 3 and 7
// both fit, values[7] is returned. `out` is left untouched on failure.
bool caste_tissue_modifier(const caste_rawst &caste, const std::vector<int32_t> &values, int16_t part, int16_t layer,
                           int16_t type, int32_t &out)
{
    for (size_t k = caste.bp_mod_slot_part.size(); k-- > 0;) {
        if (caste.bp_mod_slot_part[k] != part || k >= caste.bp_mod_slot_layer.size() ||
            caste.bp_mod_slot_layer[k] != layer || k >= caste.bp_mod_slot_modifier.size())
            continue;
        const int32_t m = caste.bp_mod_slot_modifier[k];
        if (m < 0 || size_t(m) >= caste.bp_appearance_modifiers.size() ||
            caste.bp_appearance_modifiers[size_t(m)]->type != type)
            continue;
        out = slot_value(values, k);
        return true;
    }
    return false;
}

// The first listed modifier that has started gives the settled colour; a later one that has
// finished replaces it if it ends later, and one still running becomes the moving colour. The
// moving colour shows from 51 percent on. For a later modifier running from day 50 to 149, age 99
// gives 50 * 100 / 100 = 50 and keeps the old colour, while age 100 gives 51 and shows the new
// one. The result is -1 when no modifier applies.
int32_t caste_tissue_colour(const caste_rawst &caste, int16_t part, int16_t layer, int32_t age,
                            const std::vector<int32_t> *choices)
{
    int32_t settled = -1, settled_end = -1, moving = -1, percent = 0;
    for (size_t k = 0; k < caste.color_modifiers.size(); ++k) {
        const caste_color_modifierst *m = caste.color_modifiers[k];
        if (m->start > age || m->color_ids.empty())
            continue;
        bool listed = false;
        for (size_t i = 0; i < m->body_parts.size() && i < m->layers.size(); ++i)
            listed = listed || (m->body_parts[i] == part && m->layers[i] == layer);
        if (!listed)
            continue;
        // A missing or out-of-range choice falls back to the first colour, which the check above
        // guarantees to exist.
        int32_t choice = choices && k < choices->size() ? (*choices)[k] : 0;
        if (choice < 0 || size_t(choice) >= m->color_ids.size())
            choice = 0;
        const int32_t entry = m->color_ids[size_t(choice)];
        const auto change = [&] {
            moving = entry;
            percent = (age - m->start + 1) * 100 / std::max(1, m->end - m->start + 1);
        };
        if (settled == -1) {
            settled = entry;
            settled_end = m->end;
            if (age < m->end)
                change();
        } else if (age < m->end) {
            change();
        } else if (settled_end < m->end) {
            settled = entry;
            settled_end = m->end;
        }
    }
    return percent < 51 ? settled : moving;
}

int32_t caste_tissue_style(const caste_rawst &caste, int16_t part, int16_t layer, const std::vector<int16_t> &styles)
{
    const std::vector<caste_body_partst *> &parts = caste.body_info.body_parts;
    if (part < 0 || size_t(part) >= parts.size() || !parts[size_t(part)])
        return -1;
    const caste_body_partst &p = *parts[size_t(part)];
    if (layer < 0 || size_t(layer) >= p.layers.size() || !p.layers[size_t(layer)])
        return -1;
    const int32_t slot = p.layers[size_t(layer)]->style_slot;
    return slot >= 0 && size_t(slot) < styles.size() ? styles[size_t(slot)] : -1;
}

bool caste_tissue_passes(const caste_rawst &caste, const layer_tissue_conditionst &c, size_t at,
                         const std::vector<int32_t> &values, int32_t age, const std::vector<int32_t> *choices,
                         int32_t style)
{
    if (at >= c.body_parts.size() || at >= c.tissue_layers.size())
        return false;
    const int16_t part = c.body_parts[at], layer = c.tissue_layers[at];
    if (!c.colors.empty() &&
        !std::binary_search(c.colors.begin(), c.colors.end(), caste_tissue_colour(caste, part, layer, age, choices)))
        return false;
    int32_t v = 0;
    // A bound of -1 leaves that side open, and a tissue without a length modifier passes. With
    // minimum 50 and maximum -1, a value of 30 fails and 200 passes. Density below works the same
    // way.
    if ((c.min_length != -1 || c.max_length != -1) &&
        caste_tissue_modifier(caste, values, part, layer, MODIFIER_LENGTH, v) &&
        ((c.min_length != -1 && v < c.min_length) || (c.max_length != -1 && v > c.max_length)))
        return false;
    if ((c.min_density != -1 || c.max_density != -1) &&
        caste_tissue_modifier(caste, values, part, layer, MODIFIER_DENSE, v) &&
        ((c.min_density != -1 && v < c.min_density) || (c.max_density != -1 && v > c.max_density)))
        return false;
    // The lowest bit of flags accepts an unshaped tissue, whose style is -1. A styled tissue must
    // still be in shapings, so with the bit set and an empty list only unshaped tissues pass.
    if (!c.shapings.empty() || (c.flags & 1)) {
        if ((c.flags & 1) && style == -1)
            return true;
        return style != -1 && std::find(c.shapings.begin(), c.shapings.end(), int16_t(style)) != c.shapings.end();
    }
    return true;
}

namespace {

// Whether the syndrome shows a tile its bearer may hide.
bool concealable(const unit_syndromest &s)
{
    // Effects and their states are paired by position, so an effect without a state is not
    // considered. The caller must have checked that the syndrome pointer is not null.
    const size_t n = std::min(s.syndrome->effects.size(), s.effect_states.size());
    for (size_t i = 0; i < n; ++i) {
        const auto *display =
            dynamic_cast<const creature_interaction_effect_display_symbolst *>(s.syndrome->effects[i]);
        if (display && (display->display_flags & 1))
            return true;
    }
    return false;
}

// Hiding is the default: a missing counter or a value of 0 hides, and a value of 1 or more shows.
bool hides_by_counter(const unitst &unit)
{
    // The counter is only read; the lookup itself is not const.
    const int32_t *counter = const_cast<unitst &>(unit).get_status_counter(47);
    return counter == nullptr || *counter < 1;
}

// Whether the bearer keeps a concealable syndrome hidden now.
bool hiding_syndromes(const unitst &unit)
{
    if (gamemode == GAMEMODE_KEEPSTEAD)
        return unit.get_current_identity() != nullptr && hides_by_counter(unit);
    if (gamemode != GAMEMODE_ADVENTURE)
        return false;
    // The adventurer is decided by the counter alone, before the entity links are looked at. For
    // others in this mode, one link of an accepted kind to an entity of an accepted type is enough
    // to hide, and a unit without a historical figure hides nothing.
    if (!world.units_active.empty() && &unit == world.adventurer)
        return hides_by_counter(unit);
    int32_t hint = -1;
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id, hint);
    if (!figure)
        return false;
    for (const histfig_entity_linkst *link : figure->entity_links) {
        if (!link)
            continue;
        const int32_t kind = link->get_type();
        if (kind != 0 && kind != 2 && kind != 4 && kind != 6)
            continue;
        const historical_entityst *entity = get_entity_by_id(world.entities, link->entity_id);
        if (entity && entity->type <= 7 && entity->type != 2 && entity->type != 5)
            return true;
    }
    return false;
}

} // namespace

bool layer_dye_display_mode()
{
    // These two game types come first, so they show dyes whatever the mode and its display setting
    // say.
    if (gametype == 4 || gametype == 5)
        return true;
    if (gamemode == GAMEMODE_KEEPSTEAD)
        return d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE);
    if (gamemode == GAMEMODE_ADVENTURE)
        return d_init.display_flags.is_set(D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE);
    return false;
}

int32_t layer_palette_from_item(const itemst &item)
{
    // The colour byte counts from one: 1 means descriptor 0, and 0 becomes -1, no colour. A byte
    // past the end of the descriptor list also gives -1.
    const int32_t c = item_colour_byte(item) - 1;
    return c >= 0 && size_t(c) < world.raws.descriptors.colors.size() ? c : -1;
}

int32_t layer_item_dye(const itemst &item)
{
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made)
        return -1;
    // A dye that yields no colour does not end the search. With a thread dye of colour 4, then a
    // decoration without dye, then a coloration without any colour, the walk from the end passes
    // over two entries and returns 4.
    for (size_t k = made->improvements.size(); k-- > 0;) {
        const itemimprovementst *d = made->improvements[k];
        const dye_blockst *dye = nullptr;
        if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(d))
            dye = &thread->dye;
        else if (const auto *coloration = dynamic_cast<const itemimprovement_colorationst *>(d))
            dye = &coloration->dye;
        if (!dye)
            continue;
        if (dye->dye_colors.color != -1)
            return dye->dye_colors.color;
        if (const int16_t c = get_material_color_descriptor(world, dye->dye_mat_type, dye->dye_mat_index); c != -1)
            return c;
    }
    return -1;
}

bool layer_item_condition_matches(const layer_item_conditionst &c, const creature_layerst &layer,
                                  const itemst &item, int32_t position_part, int16_t mode, int16_t body_part,
                                  bool is_weapon, bool unit_subject, bool dye_display_mode)
{
    // A position part of -1 accepts an item on any body part. This check and the wield, held and
    // hauled flags apply only to units.
    if (unit_subject && position_part != -1 && body_part != position_part)
        return false;
    if (item.get_type() != c.item_type)
        return false;
    if (!c.subtypes.empty() && !std::binary_search(c.subtypes.begin(), c.subtypes.end(), int32_t(item.get_subtype())))
        return false;
    if (unit_subject) {
        if ((c.flags & LAYER_ITEM_WIELD) && !is_weapon)
            return false;
        if ((c.flags & LAYER_ITEM_ANY_HELD) && mode != INVENTORY_WEAPON)
            return false;
        if ((c.flags & LAYER_ITEM_ANY_HAULED) && mode != INVENTORY_HAULED)
            return false;
    }
    const int32_t quality = item.get_quality(), wear = item.get_wear();
    if (quality < c.min_quality || quality > c.max_quality || wear < c.min_wear || wear > c.max_wear)
        return false;
    if (const layer_material_conditionst *m = layer.material) {
        item_match_criteriast criteria;
        criteria.flags1 = m->flags1;
        criteria.flags2 = m->flags2;
        criteria.use_flags2 = m->flags2 != 0;
        criteria.flags3 = m->flags3;
        criteria.use_flags3 = m->flags3 != 0;
        if (!job_item_matches_item(criteria, item))
            return false;
    }
    // Type and index must match in the same pair: with (0, 3) and (5, 7) listed, an item of type 0
    // and index 7 fails.
    if (const layer_material_conditionst *m = layer.material; m && !m->mat_types.empty()) {
        bool listed = false;
        for (size_t i = 0; i < m->mat_types.size() && i < m->mat_indexes.size(); ++i)
            listed = listed || (m->mat_types[i] == item.get_mat_type() && m->mat_indexes[i] == item.get_mat_index());
        if (!listed)
            return false;
    }
    // Dyes and professions are alternative ways to choose a layer. In dye mode a layer with dyes
    // needs the item's dye in its sorted list, and one with only profession categories is refused.
    // Outside dye mode a layer with only dyes is refused, while one with both passes here because
    // layer_passes has already tested the profession. A layer with neither passes in both modes.
    if (dye_display_mode) {
        if (!layer.dyes.empty()) {
            // Undyed items list as -1.
            const int32_t dye = layer_item_dye(item);
            if (!std::binary_search(layer.dyes.begin(), layer.dyes.end(), dye))
                return false;
        } else if (!layer.profession_categories.empty()) {
            return false;
        }
    } else if (!layer.dyes.empty() && layer.profession_categories.empty()) {
        return false;
    }
    return true;
}

unit_layer_subjectst::unit_layer_subjectst(const unitst &u) : unit(u)
{
    preview = false;
    caste = u.caste;
    profession = u.profession;
    if (const identityst *identity = u.get_current_identity(); identity && identity->profession != -1)
        profession = identity->profession;
    // This check follows the identity override, so it covers both sources: a profession outside 0
    // to 134 becomes 102.
    if (profession < 0 || profession > 134)
        profession = 102;
    dye_display_mode = layer_dye_display_mode();
    caste_raw = caste_of(u);
    weapon = get_weapon_item(u, true);
    age_days = u.get_age_in_days();
    // Whether the unit is hiding is settled once for all its syndromes. A concealable one then
    // adds none of its classes, though a class it shares with a visible syndrome is still listed.
    const bool hiding = hiding_syndromes(u);
    for (const unit_syndromest *s : u.syndromes)
        if (s && s->syndrome && !(hiding && concealable(*s)))
            for (const std::string &name : s->syndrome->syndrome_classes)
                if (std::find(syndrome_classes.begin(), syndrome_classes.end(), name) == syndrome_classes.end())
                    syndrome_classes.push_back(name);
}

bool unit_layer_subjectst::ghost() const { return (unit.flags3 & UNIT_FLAGS3_GHOST) != 0; }

bool unit_layer_subjectst::has_syndrome_class(const std::string &name) const
{
    return std::find(syndrome_classes.begin(), syndrome_classes.end(), name) != syndrome_classes.end();
}

// Going through uint32_t means a negative id is not sign-extended to 64 bits, unlike the item id
// used as a seed in equipment_matches. Changing either cast would change the draws for negative
// ids.
uint64_t unit_layer_subjectst::random_seed() const { return uint64_t(uint32_t(unit.id)); }

int32_t unit_layer_subjectst::body_size() const { return unit.size; }

int32_t unit_layer_subjectst::hauled_count() const
{
    int32_t n = 0;
    for (const unit_inventory_itemst *entry : unit.inventory)
        n += entry && entry->mode == INVENTORY_HAULED ? 1 : 0;
    return n;
}

// A part outside the status list counts as not missing, so a demand for a present part passes and
// a demand for a missing one fails.
bool unit_layer_subjectst::part_missing(int16_t part) const
{
    return part >= 0 && size_t(part) < unit.body_part_status.size() &&
           (unit.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING) != 0;
}

bool unit_layer_subjectst::part_scarred(int16_t part) const
{
    for (const unit_woundst *wound : unit.wounds)
        if (wound)
            for (const unit_wound_partst *entry : wound->parts)
                if (entry && entry->body_part == part && (entry->flags1 & SCAR_WOUND_BITS))
                    return true;
    return false;
}

// Every listed type must have a value inside the one shared range. A part without such a modifier
// fails here, whereas caste_tissue_passes lets a missing length or density through. Layer -1
// selects the slots of the part itself.
bool unit_layer_subjectst::part_modifiers_pass(const layer_bp_conditionst &c, int16_t part) const
{
    if (!caste_raw)
        return true;
    for (int16_t type : c.modifier_types) {
        int32_t v = 0;
        if (!caste_tissue_modifier(*caste_raw, unit.part_modifiers, part, -1, type, v) || v < c.modifier_min[0] ||
            v > c.modifier_max[0])
            return false;
    }
    return true;
}

bool unit_layer_subjectst::tissue_passes(const layer_tissue_conditionst &c, size_t at) const
{
    if (at >= c.body_parts.size() || at >= c.tissue_layers.size())
        return false;
    if (!caste_raw)
        return layer_subjectst::tissue_passes(c, at);
    // The unit keeps neither colour choices nor tissue styles: the first
    // colour of each modifier stands and every tissue is unshaped.
    return caste_tissue_passes(*caste_raw, c, at, unit.part_modifiers, age_days, nullptr, -1);
}

bool unit_layer_subjectst::equipment_matches(const layer_item_conditionst &c, const creature_layerst &layer) const
{
    // The condition is recognised by its address, so callers must pass the very object held in
    // worn_items, not a copy. Shut-off conditions that are not in that list never change the
    // remembered item.
    const bool worn_list = std::find(layer.worn_items.begin(), layer.worn_items.end(), &c) != layer.worn_items.end();
    // Both loops run from the end, so the last fitting caste entry is tried first and, within it,
    // the last fitting item wins. A caste of -1 stands for any caste, and each entry brings its
    // own body part.
    for (size_t p = c.castes.size(); p-- > 0;) {
        if (c.castes[p] != caste && c.castes[p] != -1)
            continue;
        const int32_t part = p < c.body_parts.size() ? c.body_parts[p] : -1;
        for (size_t i = unit.inventory.size(); i-- > 0;) {
            const unit_inventory_itemst *entry = unit.inventory[i];
            if (!entry || !entry->item)
                continue;
            if (!layer_item_condition_matches(c, layer, *entry->item, part, entry->mode, entry->body_part_id,
                                              entry->item == weapon, true, dye_display_mode))
                continue;
            // The item's id is the seed, so the draw stays with the item whoever wears it. An item
            // that fails the draw is passed over and the search goes on to the next one.
            if (worn_list) {
                bool random_ok = true;
                for (size_t r = 0; r < layer.random_part_names.size() && random_ok; ++r)
                    random_ok = random_part_index_passes(uint64_t(int64_t(entry->item->id)), layer.random_part_names[r],
                                                         layer.random_part_indexes[r],
                                                         uint32_t(layer.random_part_counts[r]));
                if (!random_ok)
                    continue;
                matched_item = entry->item;
            }
            return true;
        }
    }
    return false;
}

// The remembered item is not cleared when a match fails, so the answer belongs to a layer only
// right after that layer's own worn-item match.
int32_t unit_layer_subjectst::equipment_palette() const
{
    return matched_item ? layer_palette_from_item(*matched_item) : -1;
}

// A missing caste, a position past the condition's lists or a tissue without this modifier gives
// -1, which layer_effective_tiles takes as reaching no swap.
int32_t unit_layer_subjectst::tissue_curliness(const layer_tissue_conditionst &c, size_t at) const
{
    int32_t v = -1;
    if (caste_raw && at < c.body_parts.size() && at < c.tissue_layers.size() &&
        caste_tissue_modifier(*caste_raw, unit.part_modifiers, c.body_parts[at], c.tissue_layers[at], MODIFIER_CURLY, v))
        return v;
    return -1;
}
