// Small operations on a unit that combat, behaviour, the keepstead's events
// and the conversation code call: building toppling, fear, breaking the ties
// between two units, family money, the open wound area of a tissue layer, the
// fluid left in a fluid layer and the mark a blow leaves on the resting
// adventurer.

#include <algorithm>
#include <cstdint>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Answers questions about a unit's nature and changes its ties, purse and per-layer lists. Both
// money setters write the unit's own purse and then call share_money, which copies the figure to
// the family. Breaking ties records enmity between historical figures first and then clears group
// leaders, calling itself for an adventurer's followers. The layer lists are indexed by number and
// grow when written, so a reader has to allow for a list that is still too short.
constexpr uint32_t SMALL_OPS_F1_DEAD = 1u << 1;
constexpr uint32_t SMALL_OPS_F2_FIGURE_LINKED = 1u << 6;
constexpr uint32_t SMALL_OPS_F2_OPEN_AREA_SET = 1u << 13;
constexpr uint32_t SMALL_OPS_F2_DEFENDER = 1u << 18;
constexpr uint32_t SMALL_OPS_F2_RESIDENT = 1u << 19;
constexpr uint32_t SMALL_OPS_F3_NO_FEAR_STATE = 1u << 10;
constexpr uint32_t SMALL_OPS_F3_GHOST = 1u << 12;
constexpr uint32_t SMALL_OPS_F4_AGITATED = 1u << 12;
constexpr uint32_t SMALL_OPS_CURSE_NOFEAR = 1u << 15;
constexpr uint32_t SMALL_OPS_CURSE_CRAZED = 1u << 27;
constexpr int16_t SMALL_OPS_PROFESSION_CHILD = 103;
constexpr int16_t SMALL_OPS_PROFESSION_BABY = 104;
constexpr int16_t SMALL_OPS_MOOD_BERSERK = 7;
constexpr int16_t SMALL_OPS_MOOD_BABY = 8;

bool is_young(const unitst &u)
{
    return u.profession == SMALL_OPS_PROFESSION_CHILD || u.profession == SMALL_OPS_PROFESSION_BABY;
}

const caste_rawst *unit_caste(const unitst &u) { return world.raws.creatures.get_caste(u.race, u.caste); }

// Family money is kept the same for all who share it.
void share_money(unitst &unit)
{
    const int32_t value = unit.money;
    // Relationship slot 1 holds the spouse and slots 2 and 3 the parents, with -1 for nobody.
    // Parents receive the figure only from a child or baby; children are found by searching the
    // active units for one that names this unit as parent.
    if (unitst *spouse = unit.relationship_ids[1] == -1 ? nullptr : find_unit_by_id(world.units_all, unit.relationship_ids[1]))
        spouse->money = value;
    if (is_young(unit))
        for (int32_t slot : {3, 2})
            if (unit.relationship_ids[slot] != -1)
                if (unitst *parent = find_unit_by_id(world.units_all, unit.relationship_ids[slot])) parent->money = value;
    for (unitst *other : world.units_active) {
        if (!other || other == &unit || (other->flags1 & SMALL_OPS_F1_DEAD) || !is_young(*other)) continue;
        if (other->relationship_ids[2] == unit.id || other->relationship_ids[3] == unit.id) other->money = value;
    }
}

void become_enemy_of_entities_of(history_figurest &figure, const history_figurest &other)
{
    // Only members, mercenaries, slaves and prisoners count as belonging to an entity, and
    // religions are left out. The two figures must be different, since links are added to one
    // while the other's list is walked.
    for (const histfig_entity_linkst *link : other.entity_links) {
        const histfig_entity_link_type kind = link->get_type();
        if (kind != HISTFIG_ENTITY_LINK_MEMBER && kind != HISTFIG_ENTITY_LINK_MERCENARY &&
            kind != HISTFIG_ENTITY_LINK_SLAVE && kind != HISTFIG_ENTITY_LINK_PRISONER)
            continue;
        const historical_entityst *entity = find_in_id_vector(world.entities, link->entity_id);
        if (!entity || entity->type == ENTITY_TYPE_RELIGION) continue;
        // An enemy link that already exists is kept as it is, so repeated quarrels do not pile up
        // duplicates.
        if (!figure.find_entity_link(HISTFIG_ENTITY_LINK_ENEMY, entity->id))
            figure.add_entity_link(HISTFIG_ENTITY_LINK_ENEMY, entity->id, 100);
    }
}

} // namespace

uint8_t unitst::get_building_destroyer_level() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return 0;
    if (flags1 & ((1u << 6) | (1u << 7) | (1u << 11))) return 0;
    if (flags3 & SMALL_OPS_F3_GHOST) return 0;
    if (is_player_civ_member()) return 0;
    // Residents topple nothing unless they also carry the defender flag.
    if ((flags2 & SMALL_OPS_F2_RESIDENT) && !(flags2 & SMALL_OPS_F2_DEFENDER)) return 0;
    const caste_rawst *raw = unit_caste(*this);
    return raw ? uint8_t(raw->buildingdestroyer & 0xFF) : 0;
}

bool unitst::can_be_scared() const
{
    if (flags3 & (SMALL_OPS_F3_GHOST | SMALL_OPS_F3_NO_FEAR_STATE)) return false;
    if (mood == SMALL_OPS_MOOD_BERSERK || mood == SMALL_OPS_MOOD_BABY) return false;
    if (soldier_mood >= 0 && soldier_mood <= 4) return false;
    // Crazed can come from the caste or from a curse, and a curse that removes the trait cancels
    // either source.
    if (caste_flags.is_set(CASTE_RAW_FLAG_CRAZED)) {
        if (!(curse_removed_traits & SMALL_OPS_CURSE_CRAZED)) return false;
    } else if ((curse_added_traits & SMALL_OPS_CURSE_CRAZED) && !(curse_removed_traits & SMALL_OPS_CURSE_CRAZED)) {
        return false;
    }
    // From here the first match decides. Agitation beats a trait of fearlessness, a removed NOFEAR
    // beats an added one, and the caste is asked last. A caste that cannot be found counts as able
    // to be scared.
    if (flags4 & SMALL_OPS_F4_AGITATED) return true;
    if (curse_removed_traits & SMALL_OPS_CURSE_NOFEAR) return true;
    if (curse_added_traits & SMALL_OPS_CURSE_NOFEAR) return false;
    const caste_rawst *raw = unit_caste(*this);
    return !raw || !raw->caste_flags.is_set(CASTE_RAW_FLAG_NOFEAR);
}

void unitst::break_ties_with(unitst &other)
{
    const auto transformed = [](const unitst &u) { return u.natural_race != -1 && u.race != u.natural_race; };
    if (transformed(*this) || transformed(other)) return;
    if (pair_cache_slot >= 0 && pair_cache_slot < 500) clear_pair_cache_entries();
    // Works one way: this unit's figure becomes an enemy of the other's entities, and the other
    // figure gains no links here.
    if ((flags2 & SMALL_OPS_F2_FIGURE_LINKED) && (other.flags2 & SMALL_OPS_F2_FIGURE_LINKED)) {
        history_figurest *mine = get_historical_figure();
        const history_figurest *theirs = other.get_historical_figure();
        if (mine && theirs) become_enemy_of_entities_of(*mine, *theirs);
    }
    if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == this && other.group_leader_id == id) {
        other.group_leader_id = -1;
        for (unitst *follower : world.units_active) {
            if (!follower || follower == &other || follower->group_leader_id != id) continue;
            // Cleared before the nested call, which then fails the leader test above and does not
            // start a walk of its own. It also means the follower leaves the group even if that
            // call returns early over a changed race.
            follower->group_leader_id = -1;
            break_ties_with(*follower);
        }
    }
    if (other.group_leader_id == id) other.group_leader_id = -1;
    if (group_leader_id == other.id) group_leader_id = -1;
}

void unitst::set_money(int32_t value)
{
    if (!plotinfo.economy_active) return;
    money = value;
    share_money(*this);
}

// Adding 100 to 2147483600 stops at 2147483647. The sum is made in 64 bits so that it can be
// clamped before it is narrowed.
void unitst::add_money(int32_t amount)
{
    if (!plotinfo.economy_active) return;
    // Saturates rather than wrapping: a purse never flips sign.
    money = int32_t(std::clamp<int64_t>(int64_t(money) + amount, INT32_MIN, INT32_MAX));
    share_money(*this);
}

void unitst::update_layer_open_area(int32_t layer)
{
    if (layer < 0) return;
    flags2 |= SMALL_OPS_F2_OPEN_AREA_SET;
    if (layer_open_area.size() <= size_t(layer)) layer_open_area.resize(size_t(layer) + 1, 0);
    // Taken after the resize, which may move the list. The area restarts at 0, so closed wounds
    // drop out, and then takes the largest fully penetrated contact area, not the sum: 20 and 35
    // give 35.
    int32_t &area = layer_open_area[size_t(layer)];
    area = 0;
    for (size_t w = wounds.size(); w-- > 0;) {
        const unit_woundst *wound = wounds[w];
        if (!wound) continue;
        for (size_t p = wound->parts.size(); p-- > 0;) {
            const unit_wound_partst *part = wound->parts[p];
            if (part && part->global_layer_id == layer && part->penetration_percent == 100)
                area = std::max(area, part->contact_area);
        }
    }
}

int32_t unitst::get_layer_fluid_amount(int32_t slot) const
{
    if (slot < 0) return 0;
    // A slot the list has not reached reads as 100. The setter fills skipped slots with the same
    // 100, so growing the list does not change what they report.
    return size_t(slot) < layer_fluid_amounts.size() ? layer_fluid_amounts[size_t(slot)] : 100;
}

void unitst::set_layer_fluid_amount(int32_t slot, int32_t amount)
{
    if (slot < 0) return;
    if (layer_fluid_amounts.size() <= size_t(slot)) layer_fluid_amounts.resize(size_t(slot) + 1, 100);
    layer_fluid_amounts[size_t(slot)] = amount;
}

void unitst::note_struck_adventurer(adventurest &state)
{
    if (gamemode != GAMEMODE_ADVENTURE || world.units_active.empty() || !state.resting || paralysis >= 100 ||
        world.adventurer != this)
        return;
    struck_while_resting = 1;
    state.interrupted = 1;
}
