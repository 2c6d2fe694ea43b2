// The unit's effect state: a cache of what its wounds' syndrome effect
// blocks do to it (flags, name, symbol, look, speed, attributes,
// personality, skill rolls, erratic behaviour, powers and body), thrown away
// and rebuilt from the blocks whenever the wounds change.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/game_mode.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "units/actions/unit_links.h"
#include "units/creature_interaction_effect.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t ANN_POWER_LEARNED = 258;
constexpr uint32_t FLAGS2_BODY_CURRENT = (1u << 4) | (1u << 5) | (1u << 21);
constexpr uint32_t FLAGS3_LOOK_CURRENT = (1u << 0) | (1u << 1);
constexpr uint32_t FLAGS3_WEIGHT_CURRENT = 1u << 7;
constexpr int32_t PERCENT_CAP = 10000;
constexpr int16_t FACET_CHANGE_LIMIT = 20000;

// Resets every entry to 100; true when one was not.
bool reset_percents(std::vector<int32_t> &list)
{
    bool changed = false;
    for (int32_t &v : list)
        if (v != 100) {
            v = 100;
            changed = true;
        }
    return changed;
}

// Multiplies the unit's list by the block's; a list of another length
// starts again from 100s at the block's length. True on a change.
bool multiply_percents(std::vector<int32_t> &own, const std::vector<int32_t> &block)
{
    if (block.empty()) return false;
    bool changed = false;
    if (own.size() != block.size()) {
        own.assign(block.size(), 100);
        changed = true;
    }
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != 100) {
            own[i] = int32_t(int64_t(block[i]) * own[i] / 100);
            changed = true;
        }
    return changed;
}

int32_t scale_percent(int32_t own, int32_t block)
{
    return int32_t(std::clamp<int64_t>(int64_t(block) * own / 100, 0, PERCENT_CAP));
}

// The power's name when the syndrome effect with this id grants a power that
// has one; empty otherwise.
std::string power_name(int32_t effect_id)
{
    const std::vector<creature_interaction_effectst *> &effects = world.raws.material_registry.syndrome_index.effects;
    for (const creature_interaction_effectst *e : effects) {
        if (!e || e->id != effect_id) continue;
        if (e->get_type() != CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION) return {};
        return static_cast<const creature_interaction_effect_can_do_interactionst *>(e)->usable_interaction.adv_name;
    }
    return {};
}

void learn_power(unitst &u, int32_t effect_id)
{
    const size_t before = u.caste_interactions.ids.size();
    u.caste_interactions.add(effect_id);
    if (u.caste_interactions.ids.size() == before) return;
    if (gamemode != GAMEMODE_ADVENTURE || !world.adventurer || world.adventurer != &u) return;
    const std::string name = power_name(effect_id);
    if (name.empty()) return;
    report_unit_message(u, ANN_POWER_LEARNED, "You have learned the power \"" + name + "\"!", 3, 1, -30000, -30000,
                        -30000);
}

bool reset_effect_state(unitst &u)
{
    u.curse_added_traits = u.curse_removed_traits = 0;
    u.curse_added_traits2 = u.curse_removed_traits2 = 0;
    u.effect_sense_flags = 0;
    u.effect_has_name = false;
    std::copy_n(unit_wound_effectsst().display_tile, 4, u.effect_symbol);
    std::copy_n(unit_wound_effectsst().flash_tile, 4, u.effect_flash);
    u.effect_flash_period = u.effect_flash_time = 0;
    bool look_changed = reset_percents(u.effect_appearance_percent);
    look_changed |= reset_percents(u.part_modifier_percents);
    u.effect_speed_add = 0;
    u.effect_speed_percent = 100;
    if (u.effect_attribute_change) {
        u.effect_attribute_change->reset();
        look_changed = true;
    }
    if (u.current_soul && u.current_soul->personality.uwss_pers_change)
        u.current_soul->personality.uwss_pers_change->fill(0);
    u.effect_skill_roll_percent = 100;
    u.intoxication = 0;
    // A unit that never kept the form it was born in counts as born as it is.
    const bool natural_known = u.natural_race != -1;
    u.shown_race = natural_known ? u.natural_race : u.race;
    u.shown_caste = natural_known ? u.natural_caste : u.caste;
    ++u.caste_interactions.counter;
    return look_changed;
}

bool apply_effect_block(unitst &u, const unit_wound_effectsst &b)
{
    u.curse_added_traits |= b.added_tags1;
    u.curse_removed_traits |= b.removed_tags1;
    u.curse_added_traits2 |= b.added_tags2;
    u.curse_removed_traits2 |= b.removed_tags2;
    if (b.has_display_name) {
        u.effect_has_name = true;
        u.effect_name = b.name_singular;
        u.effect_name_plural = b.name_plural;
        u.effect_name_adjective = b.name_adjective;
    }
    if (b.display_tile[0] != 0) std::copy_n(b.display_tile, 4, u.effect_symbol);
    if (b.flash_tile[0] != 0) {
        std::copy_n(b.flash_tile, 4, u.effect_flash);
        u.effect_flash_period = b.flash_period;
        u.effect_flash_time = b.flash_time;
    }
    u.effect_sense_flags |= b.sense_flags;

    bool look_changed = multiply_percents(u.effect_appearance_percent, b.body_modifier_values);
    look_changed |= multiply_percents(u.part_modifier_percents, b.bp_modifier_values);

    u.effect_speed_add += b.speed_add;
    if (b.speed_percent != 100) u.effect_speed_percent = scale_percent(u.effect_speed_percent, b.speed_percent);
    if (b.skill_roll_percent != 100)
        u.effect_skill_roll_percent = scale_percent(u.effect_skill_roll_percent, b.skill_roll_percent);
    if (b.erratic_behavior > 0) u.intoxication = std::clamp(u.intoxication + b.erratic_behavior, 0, 100);

    if (b.attribute_changes) {
        if (!u.effect_attribute_change) u.effect_attribute_change = new attribute_modifier_blockst();
        u.effect_attribute_change->combine(*b.attribute_changes);
        look_changed = true;
    }
    if (u.current_soul && b.facet_changes) {
        std::unique_ptr<facet_change_arrayst> &own = u.current_soul->personality.uwss_pers_change;
        if (!own) own = facet_change_array_new();
        for (size_t i = 0; i < own->size(); ++i)
            if (b.facet_changes[i] != 0)
                (*own)[i] = int16_t(std::clamp<int32_t>((*own)[i] + b.facet_changes[i], -FACET_CHANGE_LIMIT,
                                                        FACET_CHANGE_LIMIT));
    }
    const size_t powers = std::min(b.interaction_effect_ids.size(), b.interaction_marks.size());
    for (size_t i = 0; i < powers; ++i)
        if (b.interaction_marks[i] == b.step_count) learn_power(u, b.interaction_effect_ids[i]);
    if (b.transform_race != -1) {
        u.shown_race = b.transform_race;
        u.shown_caste = int16_t(b.transform_caste);
    }
    if (look_changed) u.flags3 &= ~FLAGS3_LOOK_CURRENT;
    return look_changed;
}

}  // namespace

void rebuild_effect_state(unitst &u, bool announce, bool drop_items)
{
    bool body_changed = reset_effect_state(u);
    if (body_changed) u.flags3 &= ~FLAGS3_LOOK_CURRENT;
    // From the last wound to the first, so that the first wound's name,
    // symbol and body win.
    for (size_t i = u.wounds.size(); i-- > 0;)
        if (u.wounds[i] && u.wounds[i]->effects) body_changed |= apply_effect_block(u, *u.wounds[i]->effects);
    // A look or strength that changed, or one that has just gone back to
    // normal, reshapes the body for its age.
    if (body_changed) u.update_body_size(u.get_age_in_days(), false);
    if (u.race != u.shown_race || u.caste != u.shown_caste) u.transform(announce, drop_items);
}

void unitst::apply_wound_effects(bool announce, bool drop_items)
{
    rebuild_effect_state(*this, announce, drop_items);
    // Whatever depends on the body and its strength is worked out again.
    flags2 &= ~FLAGS2_BODY_CURRENT;
    flags3 &= ~FLAGS3_WEIGHT_CURRENT;
}
