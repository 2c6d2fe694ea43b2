// A unit's own, now-and-then use of its usable interactions (the innate ones
// of its caste and those its syndromes grant), the test whether one may be
// used now in a given context, and the two target choosers every use runs.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/crash_context.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/creature/caste_records.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "history/history_event_hf_act_on_building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/syndromes/interaction_usage.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/path_moves.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_OUT_OF_PLAY = 1u << 1;  // kept out of target choice
// Serves three ends: the size of the kept array in nearest_keepst, the default when a target has
// no count of its own, and the ceiling for a count that is given.
constexpr int32_t MAX_CHOSEN_PER_TARGET = 100;
constexpr int32_t POLITENESS_GATE = 40;
// Two bits that must both be set, so the test compares the masked value with the whole mask
// instead of checking for nonzero.
constexpr uint16_t WORLD_SQUARE_THICK_FOG = 0x80 | 0x100;
constexpr uint32_t ITEM_SKIPPED_FOR_TARGETS = 0x10 | 0x400 | 0x800;
constexpr uint32_t ITEM_FLAG_IN_FLIGHT = 0x2;

// A world interaction by position, or null.
const interactionst *interaction_at(int32_t index)
{
    // The sign is tested before the cast to size_t, because a negative index such as -1 would turn
    // into a huge unsigned number.
    const std::vector<interactionst *> &list = world.raws.interactions.definitions;
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

// The world's syndrome effect with this global id, or null.
const creature_interaction_effectst *syndrome_effect_by_id(int32_t id)
{
    // A plain scan over the whole effect list, run again for each granted entry that is current
    // and not waiting.
    for (const creature_interaction_effectst *e : world.raws.material_registry.syndrome_index.effects)
        if (e && e->id == id) return e;
    return nullptr;
}

// The user may only curse an enemy; some codes count as enemies unless a
// citizen of the player's keepstead would be turning on its own.
bool is_hostile_relation(const unitst &user, int32_t relation)
{
    // The first group is hostile in every game mode. The second group depends on the user: with
    // relation 28 a citizen in keepstead mode gets false, while the same relation in another mode
    // gives true. A code in neither group is not hostile, so a new relation code has to be added
    // here before curses and attacks can aim at it.
    switch (relation) {
    case 8: case 14: case 16: case 17: case 19: case 21: case 30: return true;
    case 2: case 28: case 29: case 34: return !(gamemode == GAMEMODE_KEEPSTEAD && user.is_player_civ_member());
    default: return false;
    }
}

// Whether the interaction only ever emits material (a breath, a spit): the
// polite will still use those in a quarrel.
bool only_emits_material(const interactionst *interaction)
{
    // An interaction that cannot be found counts as harmless here, and so does one with no
    // effects, since the loop then finds nothing to object to.
    if (!interaction) return true;
    for (const interaction_effectst *e : interaction->effects)
        if (e && e->get_type() != INTERACTION_EFFECT_KIND_MATERIAL_EMISSION) return false;
    return true;
}

// A unit without a soul has no facet to read and is let through. With the gate at 40, a politeness
// of 39 allows any interaction, while 40 or more allows only those that pass only_emits_material.
bool personality_allows(const unitst &unit, const can_do_interactionst &usable)
{
    if (!unit.current_soul) return true;
    if (unit.current_soul->personality.get_facet(FACET_POLITENESS) < POLITENESS_GATE) return true;
    return only_emits_material(interaction_at(usable.interaction_index));
}

// The usage hints against the context's reason.
bool usage_fits(const unitst &unit, const can_do_interactionst &usable, const interaction_usage_contextst &context)
{
    const std::vector<int32_t> &hints = usable.usage_hint;
    // An interaction with no hints is open to these four reasons and closed to idle use and
    // negative social replies. The return comes before the switch, so the personality test for
    // torment is not applied to it.
    if (hints.empty())
        return context.usage == INTERACTION_USAGE_COMBAT || context.usage == INTERACTION_USAGE_CHOSEN ||
               context.usage == INTERACTION_USAGE_FLEEING || context.usage == INTERACTION_USAGE_TORMENT;
    // For the reasons that look at hints, one matching hint is enough; other hints on the same
    // interaction do not count against it.
    switch (context.usage) {
    case INTERACTION_USAGE_COMBAT:
        return has_interaction_hint(hints, USAGE_HINT_MAJOR_CURSE) || has_interaction_hint(hints, USAGE_HINT_ATTACK) ||
               has_interaction_hint(hints, USAGE_HINT_DEFEND) || has_interaction_hint(hints, USAGE_HINT_MINOR_CURSE);
    case INTERACTION_USAGE_IDLE:
        return has_interaction_hint(hints, USAGE_HINT_GREETING) || has_interaction_hint(hints, USAGE_HINT_CLEAN_SELF) ||
               has_interaction_hint(hints, USAGE_HINT_CLEAN_FRIEND);
    case INTERACTION_USAGE_CHOSEN: return true;
    case INTERACTION_USAGE_FLEEING: return has_interaction_hint(hints, USAGE_HINT_FLEEING);
    // Three conditions hold together: the hint, one of the two relation codes the context may
    // carry, and the user's personality.
    case INTERACTION_USAGE_NEGATIVE_SOCIAL:
        return has_interaction_hint(hints, USAGE_HINT_NEGATIVE_SOCIAL_RESPONSE) &&
               (context.relation == 2 || context.relation == 28) && personality_allows(unit, usable);
    case INTERACTION_USAGE_TORMENT:
        return has_interaction_hint(hints, USAGE_HINT_TORMENT) && personality_allows(unit, usable);
    default: return false;
    }
}

// A required body part the unit has lost: the selector words that do not
// convert write their line and match nothing.
bool misses_required_part(const unitst &unit, const can_do_interactionst &usable)
{
    // Answers true as soon as one part that fits a requirement is missing, even if other parts
    // that fit it are still there. A requirement that fits no part of this body is not counted as
    // missing.
    if (!unit.body) return false;
    // Type and name are two lists paired by index; the shorter one sets the limit, so a type
    // without its name is ignored.
    const size_t pairs = std::min(usable.bp_required_type.size(), usable.bp_required_name.size());
    for (size_t i = 0; i < pairs; ++i) {
        const int16_t kind = body_part_selector_kind_from_token(usable.bp_required_type[i], true);
        if (kind < 0) continue;
        const std::string &name = usable.bp_required_name[i];
        // Only a selection by type reads the name as a flag word. For the other kinds the flag
        // stays -1, and an unknown flag word is stopped by the flag >= 0 test below.
        const int16_t flag = kind == BODY_PART_SELECTOR_BY_TYPE ? body_part_flag_from_token(name, true) : -1;
        const std::vector<caste_body_partst *> &parts = unit.body->body_parts;
        for (size_t p = 0; p < parts.size(); ++p) {
            const caste_body_partst &part = *parts[p];
            bool matches = false;
            if (kind == BODY_PART_SELECTOR_BY_TYPE) matches = flag >= 0 && part.flags.is_set(flag);
            else if (kind == BODY_PART_SELECTOR_BY_TOKEN) matches = part.token == name;
            else matches = part.category == name || name == "ALL";
            // The status list runs parallel to the body parts by index. A part beyond the end of
            // that list is taken as present.
            if (matches && p < unit.body_part_status.size() && (unit.body_part_status[p] & BODY_PART_STATUS_MISSING))
                return true;
        }
    }
    return false;
}

// The settings of a target name in the usable interaction, when it has any.
struct target_settingsst {
    // While this is false the choosers skip the reach tests altogether, so the zero range below
    // does not act as a limit of zero tiles.
    bool present = false;
    int32_t flags = 0, range = 0, most = MAX_CHOSEN_PER_TARGET;
};

// Settings are tied to the target by name, and the first entry with that name wins. The per-target
// lists may be shorter than the name list, so each is checked for length on its own.
target_settingsst settings_for(const can_do_interactionst &usable, const interaction_targetst &target)
{
    target_settingsst s;
    for (size_t i = 0; i < usable.target.size(); ++i) {
        if (usable.target[i] != target.name) continue;
        s.present = true;
        s.flags = i < usable.target_location.size() ? usable.target_location[i] : 0;
        // A target listed without a range gets one so large that distance does not rule out
        // anything on an ordinary map.
        s.range = i < usable.target_range.size() ? usable.target_range[i] : 500000;
        for (size_t m = 0; m < usable.max_target_name.size() && m < usable.max_target_count.size(); ++m)
            if (usable.max_target_name[m] == target.name) {
                const int32_t n = usable.max_target_count[m];
                // A count from 1 to 100 is taken as it is: 5 stays 5, while 0 or 250 becomes 100.
                s.most = n >= 1 && n <= MAX_CHOSEN_PER_TARGET ? n : MAX_CHOSEN_PER_TARGET;
                break;
            }
        break;
    }
    return s;
}

// The root is cut down to a whole number, not rounded. Offsets of 3, 4 and 0 give 5, and a
// diagonal neighbour at 1, 1, 0 gives 1.41 and so 1, the same as a straight neighbour.
int32_t straight_distance(const unitst &user, int16_t x, int16_t y, int16_t z)
{
    const float dx = float(x - user.pos.x), dy = float(y - user.pos.y), dz = float(z - user.pos.z);
    return int16_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Keeps the nearest `most` candidates on the stack: equals go after the kept
// ones, and a full list takes only someone nearer than its last.
struct nearest_keepst {
    struct entry {
        int32_t distance;
        void *object;
    };
    // The first count slots are sorted from near to far, and the slots after them are not
    // initialised. Readers must stop at count.
    entry kept[MAX_CHOSEN_PER_TARGET];
    size_t count = 0;
    size_t most;

    // The clamp keeps the limit within 1 to 100. The lower end makes kept[count - 1] valid once
    // the list is full; the upper end keeps insertion inside the array.
    explicit nearest_keepst(int32_t m) : most(size_t(std::clamp(m, 1, MAX_CHOSEN_PER_TARGET))) {}
    void offer(int32_t distance, void *object)
    {
        // Lowering count gives up the last slot, and the insertion below fills the gap. With a
        // limit of 2 and distances 3 and 7 kept, an offer of 5 drops the 7 and leaves 3 and 5,
        // while an offer of 7 is turned away.
        if (count >= most) {
            if (distance >= kept[count - 1].distance) return;
            --count;
        }
        size_t at = count;
        // The strict comparison stops the shift at an equal distance, which is what keeps earlier
        // offers ahead of later ones.
        while (at > 0 && kept[at - 1].distance > distance) {
            kept[at] = kept[at - 1];
            --at;
        }
        kept[at] = {distance, object};
        ++count;
    }
};

// The liquid bits of the effect flags at a tile; a tile without a block has
// neither liquid.
bool liquids_fit(int16_t x, int16_t y, int16_t z, uint16_t effect_flags)
{
    const int32_t water = world.get_water_level(x, y, z), magma = world.get_magma_level(x, y, z);
    // Each bit is a separate demand and all that are set must hold, so a target may ask for water
    // and forbid magma at once.
    if ((effect_flags & TARGET_EFFECT_IN_WATER) && water == 0) return false;
    if ((effect_flags & TARGET_EFFECT_NO_WATER) && water > 0) return false;
    if ((effect_flags & TARGET_EFFECT_IN_MAGMA) && magma == 0) return false;
    if ((effect_flags & TARGET_EFFECT_NO_MAGMA) && magma > 0) return false;
    return true;
}

// Applies the target's own settings, so callers use it only when those are present. A distance
// equal to the range still fits. The range is compared first, so sight and step are not worked out
// for anything too far away.
bool reach_fits(const unitst &user, const target_settingsst &s, int16_t x, int16_t y, int16_t z, int32_t posture,
                int32_t distance)
{
    if (distance > s.range) return false;
    if ((s.flags & USABLE_TARGET_LINE_OF_SIGHT) &&
        !has_line_of_sight(world, user.pos.x, user.pos.y, user.pos.z, x, y, z, posture))
        return false;
    // Touchable means that the user could step from its own tile to the target's tile, so being
    // near is not enough when the way between them is barred.
    if ((s.flags & USABLE_TARGET_TOUCHABLE) && !is_step_possible(world, map_posst{user.pos.x, user.pos.y, user.pos.z},
                                                                 map_posst{x, y, z}))
        return false;
    return true;
}

// Adds to a list that may already hold picks for other targets. True means at least one candidate
// went in, so it is false both when nothing was kept and when the list was already full.
bool append_kept(interaction_target_listst &list, const nearest_keepst &keep, int32_t kind,
                 const interaction_targetst &target)
{
    bool added = false;
    for (size_t k = 0; k < keep.count; ++k) {
        const nearest_keepst::entry &e = keep.kept[k];
        // Candidates come nearest first, so when room runs out it is the farthest ones that are
        // left out.
        if (list.count >= INTERACTION_TARGET_LIST_SIZE) break;
        list.entries[list.count] = {kind, e.object};
        // The chooser sits at the same index as its entry and is a bare pointer, so the target
        // must outlive the list.
        list.choosers[list.count] = &target;
        ++list.count;
        added = true;
    }
    return added;
}

// The grime threshold of a clean effect's bits.
int32_t grime_threshold(uint16_t effect_flags)
{
    // Tested from the highest bit down, so when several bits are set the greatest threshold
    // applies: bits 0 and 2 together give 3.
    if (effect_flags & TARGET_EFFECT_CLEAN_GRIME_2) return 3;
    if (effect_flags & TARGET_EFFECT_CLEAN_GRIME_1) return 2;
    if (effect_flags & TARGET_EFFECT_CLEAN_GRIME_0) return 1;
    return 0;
}

bool has_something_to_clean(const unitst &k, uint16_t effect_flags)
{
    // A contaminant with the lowest placement bit set is enough by itself, whichever of the clean
    // bits asked.
    for (const body_contaminantst *c : k.body_contaminants)
        if (c && (c->placement & 1)) return true;
    const int32_t g = grime_threshold(effect_flags);
    // A threshold of 0 means no grime bit was set. Without this return, a part with no grime at
    // all would satisfy the >= test below.
    if (g <= 0) return false;
    for (size_t p = 0; p < k.body_part_status.size(); ++p)
        if (k.get_part_grime(int16_t(p)) >= g) return true;
    return false;
}

// K disturbed the user: the structure-disturbing event the user keeps names
// K's figure as its actor.
bool is_disturber_of(const unitst &user, const unitst &k)
{
    // On both sides -1 stands for none. Leaving early keeps a unit without a figure from matching
    // an event that has no actor recorded.
    if (user.disturbed_by_event_id == -1 || k.hist_figure_id == -1) return false;
    const auto *event =
        dynamic_cast<const history_event_hf_act_on_buildingst *>(world.history.find_event(user.disturbed_by_event_id));
    // The cast gives null when the event is not found or is of another kind, and then nobody
    // counts as the disturber.
    return event && event->hist_fig_id == k.hist_figure_id;
}

// The unit filter shared by the given-unit and the whole-map choice.
bool unit_passes(unitst &user, const can_do_interactionst &usable, const interactionst &interaction,
                 const interaction_targetst &target, int32_t posture, uint16_t effect_flags, unitst &k,
                 const target_settingsst &s, int32_t &distance)
{
    // These hints bind whatever the context's reason is, and also for a unit handed in by the
    // caller: a curse or attack does not go to the user itself or to a unit that is not hostile.
    const std::vector<int32_t> &hints = usable.usage_hint;
    if (has_interaction_hint(hints, USAGE_HINT_MAJOR_CURSE) || has_interaction_hint(hints, USAGE_HINT_MINOR_CURSE) ||
        has_interaction_hint(hints, USAGE_HINT_ATTACK)) {
        if (&k == &user) return false;
        if (!is_hostile_relation(user, user.get_cached_relationship_value(k))) return false;
    }
    if (target.get_type() == INTERACTION_TARGET_CREATURE && !target.can_target_unit(&k, &interaction)) return false;
    int16_t x, y, z;
    get_unit_position(k, x, y, z);
    // The distance is handed back to the caller for ranking. It is written only from this point
    // on, so it may be read only when the function returns true.
    distance = straight_distance(user, x, y, z);
    if (s.present) {
        if (!reach_fits(user, s, x, y, z, posture, distance)) return false;
        // With settings present the user is refused as its own target unless one of the two self
        // flags is set. Without settings, only the effect flags below can rule on self-targeting.
        if (s.flags & USABLE_TARGET_SELF_ONLY) {
            if (&k != &user) return false;
        } else if (&k == &user && !(s.flags & USABLE_TARGET_SELF_ALLOWED)) {
            return false;
        }
    }
    if ((effect_flags & TARGET_EFFECT_NOT_SELF) && &k == &user) return false;
    if ((effect_flags & TARGET_EFFECT_SELF_ONLY) && &k != &user) return false;
    if (s.present && (s.flags & USABLE_TARGET_DISTURBER_ONLY) && !is_disturber_of(user, k)) return false;
    // An x of -30000 marks a unit without a position, so there is no tile to look up. It fails a
    // demand for water or magma and passes a ban on them.
    if (x == -30000) {
        if (effect_flags & (TARGET_EFFECT_IN_WATER | TARGET_EFFECT_IN_MAGMA)) return false;
    } else if (!liquids_fit(x, y, z, effect_flags)) {
        return false;
    }
    // If any clean bit is set, a unit with nothing to clean is refused, so the effect is not spent
    // on it.
    if ((effect_flags & (TARGET_EFFECT_CLEAN_GRIME_0 | TARGET_EFFECT_CLEAN_GRIME_1 | TARGET_EFFECT_CLEAN_GRIME_2 |
                         TARGET_EFFECT_CLEAN_SURFACE)) &&
        !has_something_to_clean(k, effect_flags))
        return false;
    return true;
}

// Tries each entry of a list once from a random start; the first use that
// acts sets its wait and ends the try.
template <class Usable, class Wait>
bool try_each_from_random_start(size_t n, Usable usable_at, Wait wait_at)
{
    // An empty list leaves here, before the random pick and the remainder by n, neither of which
    // has a meaning for zero.
    if (n == 0) return false;
    const size_t start = random_below(uint32_t(n));
    for (size_t k = 0; k < n; ++k) {
        // Wraps round the end so that every entry gets its turn: with n = 4 and a start of 2 the
        // order is 2, 3, 0, 1.
        const size_t i = (start + k) % n;
        // The call both tests and performs the use, so it must not be repeated. The wait is set
        // only after it has succeeded.
        if (usable_at(i)) {
            wait_at(i);
            return true;
        }
    }
    return false;
}

// The usable interaction of a syndrome-granted entry when it may be tried:
// current, not waiting, a granting effect with a resolved interaction.
const can_do_interactionst *granted_interaction(const unitst &u, size_t entry)
{
    const unit_interaction_setst &set = u.caste_interactions;
    // The ids, added_at and values lists are parallel, and an entry that any one of them lacks is
    // treated as not usable.
    if (entry >= set.ids.size() || entry >= set.added_at.size() || entry >= set.values.size()) return nullptr;
    // An entry is current when its added_at equals the set's counter. A value other than 0 is a
    // wait still running, put there by try_granted_and_innate_interactions.
    if (set.added_at[entry] != set.counter || set.values[entry] != 0) return nullptr;
    const creature_interaction_effectst *e = syndrome_effect_by_id(set.ids[entry]);
    // This kind check is what makes the static_cast below valid, so it has to stay ahead of it.
    if (!e || e->get_type() != CREATURE_INTERACTION_EFFECT_CAN_DO_INTERACTION) return nullptr;
    const can_do_interactionst &usable =
        static_cast<const creature_interaction_effect_can_do_interactionst *>(e)->usable_interaction;
    return usable.interaction_index != -1 ? &usable : nullptr;
}

// Likewise for an innate entry: a CAN_DO_INTERACTION entry of the caste.
const can_do_interactionst *innate_interaction(const unitst &u, size_t entry)
{
    const unit_interaction_setst &set = u.caste_interactions;
    if (!u.body || entry >= set.innate_indices.size() || entry >= set.innate_waits.size()) return nullptr;
    if (set.innate_waits[entry] != 0) return nullptr;
    // The set holds only a position in the body's interaction list, so it is checked against the
    // body before it is used.
    const int32_t index = set.innate_indices[entry];
    if (index < 0 || size_t(index) >= u.body->interactions.size()) return nullptr;
    const caste_body_interactionst *ci = u.body->interactions[size_t(index)];
    if (!ci || ci->kind != CASTE_BODY_INTERACTION_CAN_DO_INTERACTION || ci->interaction.interaction_index == -1)
        return nullptr;
    return &ci->interaction;
}

}  // namespace

// At most one interaction is used per call. Innate entries are tried only when no granted entry
// acted, so granted ones have precedence and the random start varies the order only within each
// group.
bool try_granted_and_innate_interactions(unitst &unit, int32_t posture, const interaction_usage_contextst &context,
                                         unit_situationst *situation)
{
    unit_interaction_setst &set = unit.caste_interactions;
    const can_do_interactionst *used = nullptr;
    // Remembers which interaction acted, so that the wait callback can read its wait_period. The
    // callback runs only after a success, when used is no longer null. A null from the lookup
    // counts as a failed try and moves on to the next entry.
    auto use = [&](const can_do_interactionst *usable) {
        if (!usable || !unit.use_interaction(*usable, posture, context, situation)) return false;
        used = usable;
        return true;
    };
    if (try_each_from_random_start(
            set.ids.size(), [&](size_t i) { return use(granted_interaction(unit, i)); },
            [&](size_t i) { set.values[i] = used->wait_period; }))
        return true;
    return try_each_from_random_start(
        set.innate_indices.size(), [&](size_t i) { return use(innate_interaction(unit, i)); },
        [&](size_t i) { set.innate_waits[i] = used->wait_period; });
}

void unitst::try_in_play_interactions(unit_situationst *situation)
{
    if (undead_info || (flags3 & UNIT_FLAGS3_GHOST) || mood != -1 || soldier_mood == 3 || soldier_mood == 4) return;
    // The bound is a tenth of 2^31, rounded up. The draw is taken before the check for empty sets,
    // so swapping the two would change how many random numbers are consumed.
    if (random_draw() >= 214748365) return;  // one time in ten
    crash_context_guard phase(crash_phase::performing_social_actions);
    if (caste_interactions.ids.empty() && caste_interactions.innate_indices.empty()) return;
    interaction_usage_contextst context;
    // With the idle reason, usage_fits accepts only interactions hinted as a greeting or as
    // cleaning oneself or a friend; one without hints is not accepted.
    context.usage = INTERACTION_USAGE_IDLE;
    try_granted_and_innate_interactions(*this, get_posture(), context, situation);
}

// Returns the code of the first test that fails, in the order place, usage, speech, body parts.
// When several things are wrong, the caller learns only the first.
int32_t unitst::check_usable_interaction(const can_do_interactionst &usable,
                                         const interaction_usage_contextst &context) const
{
    // A deliberately chosen use skips the location hints, but it still has to pass the speech and
    // body part tests below.
    if (context.usage != INTERACTION_USAGE_CHOSEN) {
        int16_t x, y, z;
        get_unit_position(*this, x, y, z);
        // A unit without a tile fails each location hint handled below, even those that ask for
        // the absence of water or magma.
        const bool tile = x != -30000;
        for (int32_t hint : usable.location_hint) {
            switch (hint) {
            case LOCATION_HINT_IN_WATER:
                if (!tile || world.get_water_level(x, y, z) == 0) return INTERACTION_LIQUID_HINT_FAILS;
                break;
            case LOCATION_HINT_IN_MAGMA:
                if (!tile || world.get_magma_level(x, y, z) == 0) return INTERACTION_LIQUID_HINT_FAILS;
                break;
            case LOCATION_HINT_NO_WATER:
                if (!tile || world.get_water_level(x, y, z) > 0) return INTERACTION_LIQUID_HINT_FAILS;
                break;
            case LOCATION_HINT_NO_MAGMA:
                if (!tile || world.get_magma_level(x, y, z) > 0) return INTERACTION_LIQUID_HINT_FAILS;
                break;
            case LOCATION_HINT_NO_THICK_FOG: {
                if (!tile) return INTERACTION_THICK_FOG;
                // Without world data, or with a world of zero width, there is no square to look
                // up, and this hint is taken as met.
                if (world.world_data && world.world_data->width > 0) {
                    int16_t sx, sy;
                    get_region_square_of_tile(world, sx, sy, x, y, z);
                    if ((world.world_data->square(sx, sy).sky & WORLD_SQUARE_THICK_FOG) == WORLD_SQUARE_THICK_FOG)
                        return INTERACTION_THICK_FOG;
                }
                break;
            }
            case LOCATION_HINT_OUTSIDE:
                if (!tile || !(get_tile_designation(world, x, y, z) & DESIG_OUTSIDE)) return INTERACTION_NOT_OUTSIDE;
                break;
            default: break;
            }
        }
    }
    if (!usage_fits(*this, usable, context)) return INTERACTION_WRONG_USAGE;
    // An undead user is refused here without can_speak being asked.
    if ((usable.flags & USABLE_INTERACTION_VERBAL) && (undead_info || !can_speak())) return INTERACTION_CANNOT_SPEAK;
    if (misses_required_part(*this, usable)) return INTERACTION_MISSING_BODY_PART;
    return INTERACTION_USABLE;
}

bool choose_corpse_targets(unitst &user, const can_do_interactionst &usable, const interactionst &,
                           const interaction_targetst &target, int32_t posture, interaction_target_listst &list,
                           uint16_t effect_flags)
{
    if (target.get_type() != INTERACTION_TARGET_CORPSE) return false;
    const target_settingsst s = settings_for(usable, target);
    nearest_keepst keep(s.present ? s.most : MAX_CHOSEN_PER_TARGET);
    const std::vector<itemst *> *corpses = world.items.list(WORLD_ITEM_LIST_BODY_COMPONENTS);
    std::vector<uint32_t> states;
    // Both arms yield a temporary vector, so the loop walks a copy of the list, and a null list
    // simply gives no turns.
    for (itemst *item : corpses ? *corpses : std::vector<itemst *>()) {
        if (!item || (item->flags & ITEM_SKIPPED_FOR_TARGETS)) continue;
        // The flag alone does not exclude a corpse; it must also carry a projectile reference. The
        // flag is tested first, so the references are searched only for items that have it.
        if ((item->flags & ITEM_FLAG_IN_FLIGHT) && item->has_general_ref_kind(GENERAL_REF_PROJECTILE)) continue;
        auto *body = dynamic_cast<item_body_componentst *>(item);
        if (!body) continue;
        // The view below points at this buffer, which is refilled for each corpse. The view is
        // therefore good only until the next turn of the loop.
        states.assign(body->part_status.begin(), body->part_status.end());
        corpse_body_viewst view;
        view.race = body->race;
        view.caste = body->caste;
        view.part_states = &states;
        if (!target.can_target_corpse(&view)) continue;
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        const int32_t distance = straight_distance(user, x, y, z);
        if (s.present) {
            if (!reach_fits(user, s, x, y, z, posture, distance)) continue;
            // A corpse cannot stand as the disturber, so a target limited to disturbers takes
            // none.
            if (s.flags & USABLE_TARGET_DISTURBER_ONLY) continue;
        }
        if (!liquids_fit(x, y, z, effect_flags)) continue;
        keep.offer(distance, item);
    }
    return append_kept(list, keep, CHOSEN_CORPSE, target);
}

bool choose_unit_targets(unitst &user, const can_do_interactionst &usable, const interactionst &interaction,
                         const interaction_targetst &target, int32_t posture, interaction_target_listst &list,
                         uint16_t effect_flags, const interaction_usage_contextst &context)
{
    const target_settingsst s = settings_for(usable, target);
    int32_t distance = 0;
    // A given unit is judged alone: if it fails, the result is false and the map is not searched
    // for someone else. It passes the same filter as the others, but the nearest-first ranking and
    // the per-target count do not come into play.
    if (context.given_unit) {
        unitst &k = *context.given_unit;
        if ((k.flags1 & UNIT_FLAGS1_OUT_OF_PLAY) ||
            !unit_passes(user, usable, interaction, target, posture, effect_flags, k, s, distance))
            return false;
        if (list.count >= INTERACTION_TARGET_LIST_SIZE) return false;
        list.entries[list.count] = {CHOSEN_UNIT, &k};
        list.choosers[list.count] = &target;
        ++list.count;
        return true;
    }
    nearest_keepst keep(s.present ? s.most : MAX_CHOSEN_PER_TARGET);
    // The user is not skipped here; whether it may be its own target is settled in unit_passes.
    for (unitst *k : world.units_active) {
        if (!k || (k->flags1 & UNIT_FLAGS1_OUT_OF_PLAY)) continue;
        if (unit_passes(user, usable, interaction, target, posture, effect_flags, *k, s, distance))
            keep.offer(distance, k);
    }
    return append_kept(list, keep, CHOSEN_UNIT, target);
}
