// One use of a usable interaction by a unit in play: the checks, the target
// choice for each of the interaction's targets, then each effect on what was
// chosen with the lines that tell the player, and the user's spoken line.

#include <optional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/misc/text_set.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "keepstead/announcement.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "defs/converters/material_reference.h"
#include "units/actions/conflict.h"
#include "units/activity.h"
#include "units/combat/breath_attacks.h"
#include "units/combat/intruder_reveal.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_position.h"
#include "units/interaction_items.h"
#include "units/unit_records.h"
#include "units/unit_summon.h"
#include "world/flood_search.h"
#include "world/line_of_sight.h"
#include "world/tile_operations.h"
#include "world/map_block.h"
#include "world/world.h"

namespace interaction_use_parts {

// Both the "user verb" line and the user's spoken line go out under this type, and
// say_interaction_speech tests it too, so hiding this one type silences both.
constexpr int16_t ANN_INTERACTION_ACTOR = 148;
constexpr int16_t ANN_INTERACTION_TARGET = 149;
constexpr int16_t ANN_SIMPLE_ANIMAL_ACTION = 156;
// While this counter is non-zero on the user, use_interaction adds TARGET_EFFECT_NOT_SELF for a
// cleaning effect, even if the usable interaction carries the clean-self hint.
constexpr int16_t STATUS_COUNTER_NO_SELF_CLEANING = 6;
constexpr int32_t THOUGHT_CLEANED_SELF = 130;
// A cleaning effect with this bit in its syndrome tags makes the user swallow what lay on the
// cleaned unit; see the clean case of usest::perform.
constexpr int32_t SYNDROME_TAG_INGESTED = 0x10;
constexpr int16_t MESSAGE_TIME = 2000;
// A one-shot mark on the unit: the first combat use that passes the level test clears it and
// escalates the unit's conflicts.
constexpr uint32_t UNIT_FLAGS3_ESCALATE_ON_POWER = 1u << 22;

// The null test lets callers pass a missing unit. Outside adventure mode the answer is false
// whatever world.adventurer holds.
bool is_adventurer(const unitst *u) { return gamemode == GAMEMODE_ADVENTURE && u && world.adventurer == u; }

const std::string &user_verb(const can_do_interactionst &usable, const unitst &user)
{
    // Slot 0 holds the wording for the player's own adventurer and slot 1 the wording for everyone
    // else; target_verb follows the same order.
    return is_adventurer(&user) ? usable.verb[0] : usable.verb[1];
}
const std::string &target_verb(const can_do_interactionst &usable, const unitst &target)
{
    return is_adventurer(&target) ? usable.target_verb[0] : usable.target_verb[1];
}

std::string sentence_name(const unitst &u)
{
    std::string out;
    // The second flag is true here, for a name that opens a sentence, while plain_on_target passes
    // false for a name in the middle of one.
    u.get_name_for_text(out, true, true, true);
    return out;
}

struct tilest {
    // -30000 marks an unknown coordinate. Code that needs a real tile tests x against it before
    // using the position.
    int16_t x = -30000, y = -30000, z = -30000;
};
tilest tile_of(const unitst &u)
{
    tilest t;
    get_unit_position(u, t.x, t.y, t.z);
    return t;
}

void announce(int16_t type, const std::string &text, int16_t colour, const tilest &at, unitst *a, unitst *d)
{
    // Tested before the request is built, so a hidden type costs nothing and leaves no report.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = colour;
    request.bright = 1;
    request.pos = {at.x, at.y, at.z};
    request.display_time = MESSAGE_TIME;
    request.unit_a = a;
    request.unit_d = d;
    add_announcement(world.reports, text, request);
}

// One use in progress: the user, its interaction and the marks of the use.
struct usest {
    // These are references to what use_interaction was given and to the target list on its stack,
    // so a usest must not outlive that call. The list is shared by all effects of the use: marks
    // that raise_corpses puts in it are seen by the effects performed later.
    unitst &user;
    const can_do_interactionst &usable;
    const interactionst &interaction;
    interaction_target_listst &list;
    // Set by the first line the user speaks and kept for the whole use, across effects and
    // targets. It also holds back the announcement in user_acts.
    bool spoken = false;
    // Becomes the result of use_interaction. An effect that finds nothing fitting to work on
    // leaves it as it was, so a use whose effects all come to nothing reports false.
    bool acted = false;

    void speak_once(unitst *other)
    {
        // The mark is set even when say_interaction_speech prints nothing, for instance because
        // the interaction has no speech, so the speech is tried once per use and not once per
        // target.
        if (spoken) return;
        user.say_interaction_speech(usable, other);
        spoken = true;
    }

    // "<user> <verb> <target word>." about a plain act on a target.
    void plain_on_target(unitst &target)
    {
        const std::string &verb = user_verb(usable, user);
        // An empty slot 0 silences the line for every user, even one whose own wording would come
        // from slot 1. The spoken mark is not consulted here, so cleaning three units gives three
        // of these lines but one spoken line.
        if (usable.verb[0].empty() || verb.empty() || user.is_hidden_from_player()) return;
        std::string word;
        // The adventurer is tested first because it may be both user and target: then the word is
        // "yourself" and not a pronoun. Another unit acting on itself gets the reflexive pronoun
        // for its sex, and anyone else is named.
        if (is_adventurer(&target)) {
            word = &target == &user ? "yourself" : "you";
        } else if (&target == &user) {
            get_reflexive_pronoun(user.sex, word);
        } else {
            target.get_name_for_text(word, true, false, true);
        }
        announce(ANN_SIMPLE_ANIMAL_ACTION, sentence_name(user) + " " + verb + " " + word + ".", 1, tile_of(user),
                 &user, &target);
    }
    // "<user> <verb>." about a plain act.
    void plain(unitst *other)
    {
        const std::string &verb = user_verb(usable, user);
        // The same conditions as in plain_on_target: no wording in slot 0, no wording for this
        // user, or a user hidden from the player means no line.
        if (usable.verb[0].empty() || verb.empty() || user.is_hidden_from_player()) return;
        announce(ANN_INTERACTION_ACTOR, sentence_name(user) + " " + verb + ".", 1, tile_of(user), &user, other);
    }
    // "<user> <verb>!" together with the user's line, once a use.
    void user_acts(unitst *other)
    {
        // With four targets the user's line appears for the first one only, while target_affected
        // still reports each of the four. If an earlier effect of the same use has already spoken
        // through speak_once, this line is left out as well.
        if (spoken) return;
        const std::string &verb = user_verb(usable, user);
        if (!usable.verb[0].empty() && !verb.empty() && !user.is_hidden_from_player())
            announce(ANN_INTERACTION_ACTOR, sentence_name(user) + " " + verb + "!", 3, tile_of(user), &user, other);
        // Called even when the announcement above was held back, so a hidden user still speaks,
        // and the mark is set either way.
        speak_once(other);
    }
    // "<target> <target verb>!"
    void target_affected(unitst &target)
    {
        const std::string &verb = target_verb(usable, target);
        // Here the gate is slot 1, the wording for others, unlike the user's lines, which look at
        // slot 0. Whether the target is hidden matters, not whether the user is.
        if (usable.target_verb[1].empty() || verb.empty() || target.is_hidden_from_player()) return;
        announce(ANN_INTERACTION_TARGET, sentence_name(target) + " " + verb + "!", 3, tile_of(target), &user,
                 &target);
    }

    const interaction_targetst *target_at(const interaction_effectst &effect, size_t k) const
    {
        // Null comes back for a position past the effect's list, for an index outside the
        // interaction's targets, and for an empty slot among them, so callers must test the result
        // before reading it.
        if (k >= effect.target_indexes.size()) return nullptr;
        const int32_t index = effect.target_indexes[k];
        if (index < 0 || size_t(index) >= interaction.targets.size()) return nullptr;
        return interaction.targets[size_t(index)];
    }
    // The units the target definition chose, in list order.
    template <class F> void for_each_chosen_unit(const interaction_targetst &t, F &&visit) const
    {
        // An entry belongs to a definition when its chooser is the very same object, so two
        // definitions with equal contents keep their units apart. The kind is tested before the
        // cast because object is untyped and may hold a corpse item instead.
        for (int32_t i = 0; i < list.count; ++i)
            if (list.entries[i].kind == CHOSEN_UNIT && list.choosers[i] == &t)
                visit(*static_cast<unitst *>(list.entries[i].object));
    }
    // Each chosen unit of each of the effect's targets from the first given
    // that are creature targets whose place is the creature (or its part).
    template <class F> void for_each_creature(const interaction_effectst &effect, size_t first, bool body_part_too,
                                              F &&visit) const
    {
        // Effects whose target 0 has another role pass 1 as first: propel, where it is the origin,
        // and contact. A unit chosen by two of the listed targets is visited twice.
        for (size_t k = first; k < effect.target_indexes.size(); ++k) {
            const interaction_targetst *t = target_at(effect, k);
            if (!t || t->get_type() != INTERACTION_TARGET_CREATURE) continue;
            const bool place_fits = t->location_context == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE ||
                                    (body_part_too && t->location_context == INTERACTION_TARGET_LOCATION_CONTEXT_BP);
            if (place_fits) for_each_chosen_unit(*t, visit);
        }
    }

    void perform(const interaction_effectst &effect);
    void emit_material(const interaction_effectst &effect);
    void propel(const interaction_effectst &effect);
    void raise_corpses(const interaction_effectst &effect);
    void pick_nearby_tile(tilest &at, int32_t distance) const;
};

// A tile the user can walk to within the distance, at random; the user's
// own tile when there is none.
void usest::pick_nearby_tile(tilest &at, int32_t distance) const
{
    // The flood leaves its result as stamps on the map tiles, which the loops below read back, so
    // nothing that stamps tiles may come between.
    flood_search(world, map_posst{at.x, at.y, at.z}, int16_t(distance), user.get_movement_flags(true, false), 0);
    // Read after the search, as the base of the accepted stamps. With a base of 500 and a distance
    // of 3, tiles stamped 500 to 503 count as reached.
    const uint32_t first = uint32_t(world.tile_stamp_generation);
    std::vector<tilest> reached;
    // The box spans the distance both ways on all three axes: a distance of 2 looks at 5 x 5 x 5 =
    // 125 tiles.
    for (int32_t z = at.z - distance; z <= at.z + distance; ++z)
        for (int32_t y = at.y - distance; y <= at.y + distance; ++y)
            for (int32_t x = at.x - distance; x <= at.x + distance; ++x) {
                // Positions without a map block, such as those past the map's edge, are skipped
                // before their stamp is asked for.
                if (!world.get_map_block(int16_t(x), int16_t(y), int16_t(z))) continue;
                const uint32_t stamp = map_get_tile_stamp(world, int16_t(x), int16_t(y), int16_t(z));
                if (stamp >= first && stamp <= first + uint32_t(distance))
                    reached.push_back({int16_t(x), int16_t(y), int16_t(z)});
            }
    // random_below needs at least one candidate. With none, the caller's tile stays in place as
    // the fallback.
    if (!reached.empty()) at = reached[random_below(uint32_t(reached.size()))];
}

// A target that stands for a creature or a place a breath can reach.
bool aims_at_creature_or_place(const interaction_targetst *t)
{
    // Taking null lets callers pass the result of target_at directly; a missing target then counts
    // as one that does not fit.
    if (!t) return false;
    const int32_t place = t->location_context;
    if (t->get_type() == INTERACTION_TARGET_CREATURE) return place == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
    return t->get_type() == INTERACTION_TARGET_LOCATION &&
           (place == INTERACTION_TARGET_LOCATION_CONTEXT_LOCATION ||
            place == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE_OR_LOCATION);
}

bool needs_no_material(int16_t breath)
{
    // The fire breaths carry no material, so emit_material neither looks one up for them nor
    // refuses them when mat_type is -1.
    return breath == BREATH_DRAGONFIRE || breath == BREATH_FIREJET || breath == BREATH_FIREBALL;
}
bool carries_items(int16_t breath)
{
    // These two throw items, so their reference is read as an item type with a material and not as
    // a bare material.
    return breath == BREATH_UNDIRECTED_ITEM_CLOUD || breath == BREATH_TRAILING_ITEM_FLOW;
}

// The attack a breath type makes at a target tile; the user's own tile is
// the origin. The path has been laid by the caller for the aimed kinds.
void breathe_at(unitst &user, const can_do_interactionst &usable, int16_t breath, int16_t item_type,
                int16_t item_subtype, int16_t mat_type, int32_t mat_index, const tilest &from, const tilest &to,
                int32_t target_id)
{
    // Three groups by what they need: the flows, webs and fire take origin and target tile, the
    // globs also take the target's id, and the undirected clouds take the origin alone. A breath
    // not listed does nothing.
    switch (breath) {
    case BREATH_TRAILING_DUST_FLOW:
    case BREATH_TRAILING_VAPOR_FLOW:
    case BREATH_TRAILING_GAS_FLOW:
        breathe_trailing_flow(user, mat_type, mat_index, breath, from.x, from.y, from.z, to.x, to.y, to.z, usable);
        break;
    case BREATH_SOLID_GLOB:
    case BREATH_LIQUID_GLOB:
    case BREATH_SHARP_ROCK:
        spit_glob(user, mat_type, mat_index, breath, from.x, from.y, from.z, to.x, to.y, to.z, usable, target_id);
        break;
    case BREATH_WEB_SPRAY:
        shoot_web(user, mat_type, mat_index, from.x, from.y, from.z, to.x, to.y, to.z, usable);
        break;
    case BREATH_DRAGONFIRE: breathe_dragonfire(user, from.x, from.y, from.z, to.x, to.y, to.z, usable); break;
    case BREATH_FIREJET: breathe_fire_jet(user, from.x, from.y, from.z, to.x, to.y, to.z, usable); break;
    case BREATH_FIREBALL: hurl_fireball(user, from.x, from.y, from.z, to.x, to.y, to.z, usable); break;
    case BREATH_TRAILING_ITEM_FLOW:
        breathe_item_flow(user, item_type, item_subtype, mat_type, mat_index, from.x, from.y, from.z, to.x, to.y,
                          to.z, usable);
        break;
    case BREATH_UNDIRECTED_GAS:
    case BREATH_UNDIRECTED_VAPOR:
    case BREATH_UNDIRECTED_DUST:
        breathe_undirected_cloud(user, mat_type, mat_index, breath, from.x, from.y, from.z, usable);
        break;
    case BREATH_UNDIRECTED_ITEM_CLOUD:
        breathe_item_cloud(user, item_type, item_subtype, mat_type, mat_index, from.x, from.y, from.z, usable);
        break;
    default: break;
    }
}

void usest::emit_material(const interaction_effectst &effect)
{
    // The three targets have fixed roles by position: the material first, then two that must each
    // stand for a creature or place. The units of the third are the ones breathed at.
    if (effect.target_indexes.size() < 3) return;
    const interaction_targetst *first = target_at(effect, 0);
    if (!first || first->get_type() != INTERACTION_TARGET_MATERIAL) return;
    const auto &source = static_cast<const interaction_target_materialst &>(*first);
    // The target definition's own material is the starting point. The item type and subtype stay
    // -1 unless the context branch below reads an item reference.
    int16_t breath = source.emission_kind, mat_type = source.mat_type, item_type = -1, item_subtype = -1;
    int32_t mat_index = source.mat_index;
    // With this flag the usable interaction supplies breath and material, and the definition's
    // values are dropped. Both material numbers go back to -1 first, so a reference that yields
    // nothing is caught by the test further down.
    if (source.material_flags & INTERACTION_TARGET_MATERIAL_CONTEXT) {
        breath = usable.breath_kind;
        mat_type = -1;
        mat_index = -1;
        if (!needs_no_material(breath)) {
            // A breath that needs a material but names none ends the effect here, before anything
            // is marked as acted or any move is spent.
            if (usable.material_str[0].empty()) return;
            if (carries_items(breath))
                parse_item_reference(usable.material_item_token, usable.material_item_subtype_token,
                                     usable.material_str[0], usable.material_str[1], usable.material_str[2],
                                     item_type, item_subtype, mat_type, mat_index, -1,
                                     "in play interaction " + interaction.token);
            else
                parse_material_reference(mat_type, mat_index, -1, usable.material_str[0], usable.material_str[1],
                                         usable.material_str[2], std::string(), true);
        }
    }
    // A breath of the user's own body stuff is its figure's own.
    constexpr int16_t CREATURE_MATERIAL_FIRST = 19, CREATURE_MATERIAL_LAST = 218, FIGURE_MATERIAL_OFFSET = 200;
    // Applies only while the user is in its natural race and has a figure. A material of 25 with
    // the user's race as index becomes 225 with the figure's id as index; the range 19 to 218 maps
    // to 219 to 418.
    if (mat_type >= CREATURE_MATERIAL_FIRST && mat_type <= CREATURE_MATERIAL_LAST && mat_index == user.race &&
        user.race == user.natural_race && user.hist_figure_id != -1) {
        mat_type = int16_t(mat_type + FIGURE_MATERIAL_OFFSET);
        mat_index = user.hist_figure_id;
    }
    // Tested only now because the breath may come from either source above. Negative kinds and
    // those past the last known one emit nothing.
    if (breath < 0 || breath > BREATH_SHARP_ROCK) return;
    if (!needs_no_material(breath) && mat_type == -1) return;
    const interaction_targetst *second = target_at(effect, 1), *third = target_at(effect, 2);
    // The second target is checked for its kind only; which units it chose plays no part in the
    // emission.
    if (!aims_at_creature_or_place(second) || !aims_at_creature_or_place(third)) return;
    const tilest from = tile_of(user);
    bool acted_here = false;
    // A return inside this lambda skips just the current unit, and the walk goes on with the next
    // one.
    for_each_chosen_unit(*third, [&](unitst &unit) {
        const tilest to = tile_of(unit);
        // Set before the path is tested, so a chosen unit that turns out to be blocked still makes
        // this an act and still costs the user its move below.
        acted_here = true;
        switch (breath) {
        case BREATH_SPATTER_POWDER:
        // Spatter lands straight on the target's tile: no path is needed, and the return comes
        // before the reveal, so a hidden user stays hidden.
        case BREATH_SPATTER_LIQUID:
            add_spatter_capped(world, to.x, to.y, to.z, mat_type, mat_index,
                               breath == BREATH_SPATTER_POWDER ? MATERIAL_STATE_POWDER : MATERIAL_STATE_LIQUID, 100,
                               true);
            return;
        case BREATH_WEATHER_CREEPING_GAS:
        case BREATH_WEATHER_CREEPING_VAPOR:
        case BREATH_WEATHER_CREEPING_DUST:
        case BREATH_WEATHER_FALLING_MATERIAL: return;
        // The clouds spread from the user's own tile, so they skip the path test that the aimed
        // kinds go through.
        case BREATH_UNDIRECTED_GAS:
        case BREATH_UNDIRECTED_VAPOR:
        case BREATH_UNDIRECTED_DUST:
        case BREATH_UNDIRECTED_ITEM_CLOUD: break;
        default:
            // An aimed breath needs a direction, so a target on the user's own tile is passed
            // over, and so is one without a clear projectile path.
            if (to.x == from.x && to.y == from.y && to.z == from.z) return;
            if (!projectile_path_clear(world, from.x, from.y, from.z, to.x, to.y, to.z, true, false, -1, 1)) return;
            break;
        }
        // Reached only when a breath is really about to leave, so targets passed over above do not
        // give the user away.
        if (user.flags1 & UNIT_FLAGS1_HIDDEN) reveal_from_hiding(user);
        breathe_at(user, usable, breath, item_type, item_subtype, mat_type, mat_index, from, to, unit.id);
    });
    if (!acted_here) return;
    acted = true;
    // Done once after the loop, so breathing at five units costs the same single move as breathing
    // at one. A free action leaves the user's turn untouched.
    if (!(usable.flags & USABLE_INTERACTION_FREE_ACTION)) {
        user.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
        user.roll_move_delay();
    }
}

void usest::propel(const interaction_effectst &effect)
{
    // Target 0 only has to be of a fitting kind. The units flung come from target 1 onward, and
    // the push starts from the user's tile.
    if (effect.target_indexes.size() < 2 || !aims_at_creature_or_place(target_at(effect, 0))) return;
    // Taken once before anyone is flung, so every unit is pushed from the same origin even if the
    // user is itself among them.
    const tilest from = tile_of(user);
    const int32_t force = static_cast<const interaction_effect_propel_unitst &>(effect).propel_force;
    for_each_creature(effect, 1, false, [&](unitst &unit) {
        // Both lines come before the fling because an announcement takes its position from where
        // the unit stands at that moment.
        user_acts(&unit);
        target_affected(unit);
        unit.fling_from(from.x, from.y, from.z, force);
        acted = true;
    });
}

// Resurrect and animate: each chosen corpse or corpse piece that rises is
// used up. Every entry of the list naming it is marked consumed at once, so
// a later corpse target that chose the same item never reaches it after it
// is destroyed; the remains go only after the whole target is done.
void usest::raise_corpses(const interaction_effectst &effect)
{
    // Resurrect and animate share the whole walk and differ only in the call that raises the item;
    // animating also passes the user along.
    const bool animate = effect.get_type() == INTERACTION_EFFECT_KIND_ANIMATE;
    auto &raising = const_cast<interaction_effectst &>(effect);
    for (size_t k = 0; k < effect.target_indexes.size(); ++k) {
        const interaction_targetst *t = target_at(effect, k);
        if (!t || t->get_type() != INTERACTION_TARGET_CORPSE) continue;
        // As long as the target list itself: each entry adds at most one item, so the array cannot
        // overflow while count keeps within that size.
        itemst *used_up[INTERACTION_TARGET_LIST_SIZE];
        int32_t used = 0;
        for (int32_t i = 0; i < list.count; ++i) {
            // The kind is read afresh on each pass because the loop below changes it. If one
            // corpse sits in entries 2 and 5, raising it at 2 turns both to 12 and entry 5 is then
            // skipped.
            if (list.entries[i].kind != CHOSEN_CORPSE || list.choosers[i] != t) continue;
            auto *item = static_cast<itemst *>(list.entries[i].object);
            const int16_t type = item->get_type();
            if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE) continue;
            unitst *risen = animate ? item->animate_corpse(&user, &raising) : item->resurrect_corpse(&raising);
            // A corpse that did not rise keeps its kind and its item, so another target or a later
            // effect of the same use may still try it.
            if (!risen) continue;
            for (int32_t j = 0; j < list.count; ++j)
                if (list.entries[j].kind == CHOSEN_CORPSE && list.entries[j].object == item)
                    list.entries[j].kind = CHOSEN_CONSUMED_CORPSE;
            used_up[used++] = item;
            acted = true;
            // The announcements name the risen unit and not the item, so they have to wait until
            // the raising has succeeded.
            user_acts(risen);
            target_affected(*risen);
        }
        for (int32_t i = 0; i < used; ++i) item_list_remove_and_destroy(used_up[i], false);
    }
}

void apply_effect(const interaction_effectst &effect, unitst &unit)
{
    const_cast<interaction_effectst &>(effect).apply_to_unit(&unit, nullptr, false, std::nullopt, std::nullopt);
}

void usest::perform(const interaction_effectst &effect)
{
    switch (effect.get_type()) {
    case INTERACTION_EFFECT_KIND_CLEAN: {
        const auto &clean = static_cast<const interaction_effect_cleanst &>(effect);
        for_each_creature(effect, 0, false, [&](unitst &unit) {
            plain_on_target(unit);
            speak_once(&unit);
            if (clean.syndrome_tags & SYNDROME_TAG_INGESTED) {
                // Copied first: ingesting may change what the unit carries.
                std::vector<std::pair<int16_t, int32_t>> surface;
                // Gathered and swallowed before the effect is applied below, so the user takes in
                // what was there before the cleaning. Only contaminants with the lowest placement
                // bit set count, and it is the user who ingests them, not the unit being cleaned.
                for (const body_contaminantst *c : unit.body_contaminants)
                    if (c && (c->placement & 1)) surface.emplace_back(c->mat_type, c->mat_index);
                for (const auto &[type, index] : surface) user.ingest_material(type, index, 0);
            }
            apply_effect(effect, unit);
            // The thought goes to a user that cleaned itself; cleaning another unit gives none
            // here.
            if (&unit == &user) {
                thought_circumstancest thought;
                thought.kind = THOUGHT_CLEANED_SELF;
                thought.strength = 25;
                thought.subject = -1;
                thought.emotion = 0;
                user.add_emotion(thought);
            }
            acted = true;
        });
        break;
    }
    case INTERACTION_EFFECT_KIND_CHANGE_WEATHER: {
        // The weather has no target unit, so the lines name none, and the effect works from the
        // user's tile.
        plain(nullptr);
        speak_once(nullptr);
        const tilest at = tile_of(user);
        static_cast<const interaction_effect_change_weatherst &>(effect).apply_to_weather(at.x, at.y, at.z);
        acted = true;
        break;
    }
    case INTERACTION_EFFECT_KIND_HIDE:
        // In this mode hiding does nothing: no line, no speech, and acted stays as it was, so an
        // interaction with only this effect reports false.
        if (gamemode == GAMEMODE_KEEPSTEAD) break;
        for_each_creature(effect, 0, false, [&](unitst &unit) {
            plain(&unit);
            speak_once(&unit);
            apply_effect(effect, unit);
            acted = true;
        });
        break;
    case INTERACTION_EFFECT_KIND_CONTACT:
        // Starts at target 1 and, alone among the effects here, also accepts a creature target
        // whose place is a body part.
        for_each_creature(effect, 1, true, [&](unitst &unit) {
            plain_on_target(unit);
            speak_once(&unit);
            apply_effect(effect, unit);
            acted = true;
        });
        break;
    case INTERACTION_EFFECT_KIND_CHANGE_ITEM_QUALITY:
        for_each_creature(effect, 0, false, [&](unitst &unit) {
            user_acts(&unit);
            target_affected(unit);
            // Everything the unit carries is changed, not one chosen item. A unit carrying nothing
            // still counts as acted upon.
            for (unit_inventory_itemst *entry : unit.inventory)
                if (entry && entry->item) const_cast<interaction_effectst &>(effect).apply_to_item(entry->item);
            acted = true;
        });
        break;
    case INTERACTION_EFFECT_KIND_ADD_SYNDROME:
        for_each_creature(effect, 0, false, [&](unitst &unit) {
            user_acts(&unit);
            target_affected(unit);
            apply_effect(effect, unit);
            // Follows the effect so that the wound effects are worked out with the new syndrome
            // already applied.
            unit.apply_wound_effects(true, true);
            acted = true;
        });
        break;
    case INTERACTION_EFFECT_KIND_CREATE_ITEM:
        for_each_creature(effect, 0, false, [&](unitst &unit) {
            user_acts(&unit);
            target_affected(unit);
            const tilest at = tile_of(unit);
            // A unit without a known position gets no items, since there is no tile to put them
            // on.
            if (at.x != -30000)
                create_items_for_interaction(world, static_cast<const interaction_effect_create_itemst &>(effect), at.x,
                                             at.y, at.z);
            acted = true;
        });
        break;
    case INTERACTION_EFFECT_KIND_SUMMON_UNIT: {
        const interaction_targetst *first = target_at(effect, 0);
        if (!first) break;
        // -1 stands for a target that gives no usable place, and the summoning is then dropped
        // before any line is shown. 0 means the user's own tile, and a larger value a random
        // reachable tile within that distance.
        int32_t distance = -1;
        const int32_t place = first->location_context;
        if ((first->get_type() == INTERACTION_TARGET_CREATURE &&
             place == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE) ||
            (first->get_type() == INTERACTION_TARGET_LOCATION &&
             (place == INTERACTION_TARGET_LOCATION_CONTEXT_LOCATION ||
              place == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE_OR_LOCATION)))
            distance = 0;
        else if (first->get_type() == INTERACTION_TARGET_LOCATION &&
                 place == INTERACTION_TARGET_LOCATION_RANDOM_NEARBY_LOCATION)
            distance = first->nearby_distance;
        if (distance < 0) break;
        tilest at = tile_of(user);
        // Skipped when the user's position is unknown, because the search needs a real tile to
        // start from.
        if (distance > 0 && at.x != -30000) pick_nearby_tile(at, distance);
        user_acts(nullptr);
        summon_unit_for_interaction(world, &user, static_cast<const interaction_effect_summon_unitst &>(effect),
                                    nullptr, at.x, at.y, at.z);
        acted = true;
        break;
    }
    case INTERACTION_EFFECT_KIND_MATERIAL_EMISSION: emit_material(effect); break;
    case INTERACTION_EFFECT_KIND_PROPEL_UNIT: propel(effect); break;
    case INTERACTION_EFFECT_KIND_RESURRECT:
    case INTERACTION_EFFECT_KIND_ANIMATE: raise_corpses(effect); break;
    default:
        // Raising a ghost does nothing in play.
        break;
    }
}

// A caster that animates the dead must itself be of the unliving unless it
// is beyond aging already.
bool may_animate(const unitst &user)
{
    // A user not subject to aging passes whatever its caste. For the others, a caste that cannot
    // be found counts as a refusal.
    if (!user.is_subject_to_aging()) return true;
    const caste_rawst *caste = world.raws.creatures.get_caste(user.race, user.caste);
    return caste && (caste->caste_flags.is_set(CASTE_RAW_FLAG_NOT_LIVING) ||
                     caste->caste_flags.is_set(CASTE_RAW_FLAG_NIGHT_CREATURE));
}

}  // namespace interaction_use_parts

bool unitst::use_interaction(const can_do_interactionst &usable, int32_t posture,
                             const interaction_usage_contextst &context, unit_situationst *situation)
{
    // The cheap refusals come first, and until the combat branch none of them changes the unit.
    // False covers both a refused use and one whose effects did nothing; true means at least one
    // effect acted.
    if (check_usable_interaction(usable, context) != INTERACTION_USABLE) return false;
    const std::vector<interactionst *> &all = world.raws.interactions.definitions;
    if (usable.interaction_index < 0 || size_t(usable.interaction_index) >= all.size()) return false;
    const interactionst &interaction = *all[size_t(usable.interaction_index)];
    if (interaction.flags.is_set(INTERACTION_FLAG_EXPERIMENT_ONLY)) return false;
    if (context.usage == INTERACTION_USAGE_COMBAT) {
        // Without a situation the level is -1, so a combat use is refused. Only levels 5 and 6 let
        // it go on.
        const int32_t level = situation ? situation->target_level : -1;
        if (level != 5 && level != 6) return false;
        if (flags3 & interaction_use_parts::UNIT_FLAGS3_ESCALATE_ON_POWER) {
            // Cleared before the call, so one mark leads to one escalation and the next combat use
            // finds it gone.
            flags3 &= ~interaction_use_parts::UNIT_FLAGS3_ESCALATE_ON_POWER;
            escalate_conflicts();
        }
    }
    // One word gathers the flags of all effects and goes to every chooser, so a hint on one effect
    // narrows the targets of the others too.
    uint16_t effect_flags = 0;
    for (const interaction_effectst *e : interaction.effects) {
        if (!e) continue;
        for (int32_t hint : e->location_hints) {
            if (hint == LOCATION_HINT_IN_WATER) effect_flags |= TARGET_EFFECT_IN_WATER;
            else if (hint == LOCATION_HINT_IN_MAGMA) effect_flags |= TARGET_EFFECT_IN_MAGMA;
            else if (hint == LOCATION_HINT_NO_WATER) effect_flags |= TARGET_EFFECT_NO_WATER;
            else if (hint == LOCATION_HINT_NO_MAGMA) effect_flags |= TARGET_EFFECT_NO_MAGMA;
        }
        if (e->get_type() == INTERACTION_EFFECT_KIND_CLEAN) {
            const int32_t grime = static_cast<const interaction_effect_cleanst *>(e)->grime_level;
            // Levels 0, 1 and 2 each have their own bit, and any other value, such as 3, falls to
            // the surface bit.
            effect_flags |= grime == 0   ? TARGET_EFFECT_CLEAN_GRIME_0
                            : grime == 1 ? TARGET_EFFECT_CLEAN_GRIME_1
                            : grime == 2 ? TARGET_EFFECT_CLEAN_GRIME_2
                                         : TARGET_EFFECT_CLEAN_SURFACE;
            if (get_status_counter(interaction_use_parts::STATUS_COUNTER_NO_SELF_CLEANING) ||
                !has_interaction_hint(usable.usage_hint, USAGE_HINT_CLEAN_SELF))
                effect_flags |= TARGET_EFFECT_NOT_SELF;
            // Without the clean-friend hint the choice is narrowed to the user. An interaction
            // with only the clean-self hint thus gets SELF_ONLY and, unless the status counter is
            // set, not NOT_SELF.
            if (!has_interaction_hint(usable.usage_hint, USAGE_HINT_CLEAN_FRIEND)) effect_flags |= TARGET_EFFECT_SELF_ONLY;
        } else if (e->get_type() == INTERACTION_EFFECT_KIND_ANIMATE && !interaction_use_parts::may_animate(*this)) {
            return false;
        }
    }
    interaction_target_listst list;
    bool all_chosen = true;
    for (const interaction_targetst *t : interaction.targets) {
        if (!t) continue;
        switch (t->get_type()) {
        case INTERACTION_TARGET_CORPSE:
            // The compound assignment does not short-circuit: each chooser runs and fills the list
            // even after an earlier one has failed.
            all_chosen &= choose_corpse_targets(*this, usable, interaction, *t, posture, list, effect_flags);
            break;
        case INTERACTION_TARGET_CREATURE:
        case INTERACTION_TARGET_LOCATION:
            all_chosen &= choose_unit_targets(*this, usable, interaction, *t, posture, list, effect_flags, context);
            break;
        default: break;
        }
    }
    // Every corpse, creature and location target must have found something. One that stays empty
    // stops the use before any effect, line or speech. Material targets fall to the default case
    // and do not count.
    if (!all_chosen) return false;
    // A power used in the fight counts as a blow: the fight is not a quiet one.
    if (situation && situation->conflict_event) situation->conflict_event->quiet_step_count = 0;
    // Effects run in their order in the interaction against the one shared list, so a corpse used
    // up by an earlier effect is already marked when a later one looks for it.
    interaction_use_parts::usest use{*this, usable, interaction, list};
    for (const interaction_effectst *e : interaction.effects)
        if (e) use.perform(*e);
    return use.acted;
}

void unitst::say_interaction_speech(const can_do_interactionst &usable, unitst *other)
{
    if (!is_announcement_shown(d_init.announcement_flags, interaction_use_parts::ANN_INTERACTION_ACTOR)) return;
    // An interaction without speech ends here, which also keeps random_below from being called
    // with zero choices.
    if (usable.verbal_speech_index.empty()) return;
    const int32_t set = usable.verbal_speech_index[random_below(uint32_t(usable.verbal_speech_index.size()))];
    std::string line;
    get_text_set_line(world.raws.text_sets, set, line);
    // The bright 4 remains for a speaker that matches none of the cases below, and for every
    // speaker in other game modes.
    int16_t colour = 4;
    uint8_t bright = 1;
    if (gamemode == GAMEMODE_ADVENTURE) {
        const unitst *adventurer = world.adventurer;
        // The first match wins: the adventurer itself, then a member of its group, then a unit
        // whose conflict level toward it is -1. A group member therefore keeps colour 3 whatever
        // its conflict level.
        if (adventurer == this) {
            colour = 3;
        } else if (adventurer && group_leader_id == adventurer->id) {
            colour = 3;
            bright = 0;
        } else if (adventurer && get_conflict_level(*this, *adventurer) == -1) {
            colour = 7;
            bright = 0;
        }
    } else if (gamemode == GAMEMODE_KEEPSTEAD) {
        // Members of the player's civilization get the bright form and merely friendly units the
        // dim one, so a unit that is both shows as a member.
        if (is_player_civ_member()) {
            colour = 3;
        } else if (is_friendly_to_player()) {
            colour = 3;
            bright = 0;
        }
    }
    announcement_requestst request;
    request.type = interaction_use_parts::ANN_INTERACTION_ACTOR;
    request.color = colour;
    request.bright = bright;
    // The position is written straight into the request, so the line is reported from the
    // speaker's tile and not from the other unit's.
    get_unit_position(*this, request.pos.x, request.pos.y, request.pos.z);
    request.unit_a = this;
    request.unit_d = other;
    add_announcement(world.reports, "\"" + line + "\"", request);
}
