// Caste-flag tests with the curse words, and the unit's standing toward the
// player: member, friend, and the category by which lists show it.
#include <cstddef>

#include "core/game_mode.h"
#include "core/version.h"
#include "defs/creature_flags.h"
#include "defs/curse_tags.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Answers how a unit stands toward the player by running through ordered tests on its flags,
// civilisation and group, where the first test that applies decides. The order therefore carries
// meaning: the same flags can give another answer if two tests change places. Caste traits are
// read through has_caste_flag, which lays undeath, ghosthood and curses over the caste's own
// flags, so those states reach the tests below it. Many answers also depend on the game mode and
// on the civilisation in plotinfo. The queries change nothing on the unit.
constexpr uint32_t HOSTILE_ARRIVAL = UNIT_FLAGS1_HOSTILE_ARRIVAL | UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B;
// Narrower than HOSTILE_ARRIVAL: tests using this mask let a unit pass that has only the
// UNIT_FLAGS1_HOSTILE_ARRIVAL bit.
constexpr uint32_t INVADER = UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B;
constexpr uint32_t VISITING_GROUP =
    UNIT_FLAGS1_VISITING_GROUP_A | UNIT_FLAGS1_VISITING_GROUP_B | UNIT_FLAGS1_VISITING_GROUP_C;

bool berserk(const unitst &u) { return u.mood == UNIT_MOOD_BERSERK; }
bool crazed(const unitst &u) { return u.has_caste_flag(CASTE_RAW_FLAG_CRAZED); }
bool opposed(const unitst &u) { return u.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE); }
bool ghost(const unitst &u) { return (u.flags3 & UNIT_FLAGS3_GHOST) != 0; }
bool grouped(const unitst &u) { return u.group_link.id != -1; }
// The visitor flag is left out because is_member_or_guest judges visitors by their guest flag;
// counts_for_player adds it to the mask itself.
constexpr uint32_t SET_APART2 = UNIT_FLAGS2_EXCLUDED | UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_UNINVITED;
constexpr uint32_t UNIT_FLAGS2_WILD_MARK = 1u << 30;

// The unit holding the cage a caged unit is in, or null.
const unitst *cage_holder(const unitst &u)
{
    for (general_refst *ref : u.general_refs) {
        // Only the first containing item counts, and only a unit holding that item directly. A
        // cage standing on its own gives null.
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        itemst *cage = ref->get_item();
        if (!cage) return nullptr;
        for (general_refst *held : cage->general_refs)
            if (held->get_type() == GENERAL_REF_UNIT_HOLDER) return held->get_unit();
        return nullptr;
    }
    return nullptr;
}

// The race lives in the deepest cavern layer (the underworld).
bool lives_in_underworld(const unitst &u)
{
    const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
    // A race of -1 or beyond the table counts as not living there, instead of indexing outside the
    // list.
    if (u.race < 0 || static_cast<size_t>(u.race) >= creatures.size())
        return false;
    return creatures[static_cast<size_t>(u.race)]->min_depth == 5;
}

} // namespace

static_assert(CASTE_RAW_FLAG_OPPOSED_TO_LIFE == 11 && CASTE_RAW_FLAG_INTELLIGENT_SPEAKS == 57 &&
                  CASTE_RAW_FLAG_INTELLIGENT_LEARNS == 58 && CASTE_RAW_FLAG_CRAZED == 161,
              "the curse table names caste flags by number");

bool unitst::has_caste_flag(int32_t flag) const
{
    if (flag < 0)
        return false;
    // Flags past the curse table cannot be altered by a curse, so the caste's own value stands.
    if (flag >= CURSE_FLAG_TABLE_SIZE)
        return caste_flags.is_set(flag);
    // Undeath is asked before ghosthood, and either one settles the matter when its table entry
    // forces or forbids the flag. Only an entry that leaves the flag alone passes on to the next
    // test.
    if (undead_info && CURSE_FLAG_TABLE.animated[flag] != CURSE_STATE_LEAVES)
        return CURSE_FLAG_TABLE.animated[flag] == CURSE_STATE_FORCES;
    if ((flags3 & UNIT_FLAGS3_GHOST) && CURSE_FLAG_TABLE.ghost[flag] != CURSE_STATE_LEAVES)
        return CURSE_FLAG_TABLE.ghost[flag] == CURSE_STATE_FORCES;
    const int bit = CURSE_FLAG_TABLE.tag_bit[flag];
    if (bit < 0)
        return caste_flags.is_set(flag);
    const uint32_t mask = 1u << bit;
    // Removal wins: a trait that is both removed and added by curses reads as absent, even if the
    // caste has it.
    if (curse_removed_traits & mask)
        return false;
    return caste_flags.is_set(flag) || (curse_added_traits & mask) != 0;
}

bool unitst::can_learn() const
{
    return !undead_info && has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
}

// Tests the power to learn from the caste and the curse words directly. Unlike can_learn it does
// not consult the ghost table, so a ghost may get different answers from the two.
bool unitst::is_resident() const
{
    if (undead_info)
        return false;
    constexpr int learns_bit = curse_tag_bit(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // A negative bit number would make the shift below undefined, so this is settled at compile
    // time.
    static_assert(learns_bit >= 0, "a curse can give or take the power to learn");
    const uint32_t mask = 1u << learns_bit;
    if (curse_removed_traits & mask)
        return false;
    return caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) || (curse_added_traits & mask) != 0;
}

bool unitst::can_speak() const
{
    return !undead_info && has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
}

bool unitst::is_player_civ_member() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD)
        return false;
    if (berserk(*this) || crazed(*this) || opposed(*this))
        return false;
    if (undead_info || ghost(*this))
        return false;
    if (flags1 & (HOSTILE_ARRIVAL | VISITING_GROUP))
        return false;
    // Tame units belong whatever their civilisation, even with civ_id -1, but only after the
    // hostile and undead tests above have let them through.
    if (flags1 & UNIT_FLAGS1_TAME)
        return true;
    if ((flags2 & (UNIT_FLAGS2_EXCLUDED | UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_UNINVITED | UNIT_FLAGS2_VISITOR)) ||
        (flags4 & UNIT_FLAGS4_AGITATED))
        return false;
    // The keepstead's own civilisation can be -1 as well; without this test, a unit of no
    // civilisation would match it.
    if (civ_id == -1)
        return false;
    return civ_id == plotinfo.civ_id;
}

bool unitst::is_friendly_to_player() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD || berserk(*this) || crazed(*this) || opposed(*this) || undead_info ||
        ghost(*this))
        return false;
    // An arrival is settled here for good: it is friendly only with both an arrival link and the
    // friendly flag, and the visitor rules below never see it.
    if (flags1 & HOSTILE_ARRIVAL)
        return arrival_link_id != -1 && (flags4 & UNIT_FLAGS4_FRIENDLY_ARRIVAL);
    if (flags1 & VISITING_GROUP)
        return true;
    if (flags2 & UNIT_FLAGS2_VISITOR)
        return true;
    if (flags1 & UNIT_FLAGS1_TAME)
        return false;
    if ((flags2 & (UNIT_FLAGS2_EXCLUDED | UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_UNINVITED)) || grouped(*this) ||
        (flags4 & UNIT_FLAGS4_AGITATED))
        return false;
    // The civilisation is not looked at, so an unmarked unit of any civilisation counts as
    // friendly. A member can therefore also be friendly; the two answers do not exclude each
    // other.
    return true;
}

const historical_entityst *unitst::get_player_civ_status() const
{
    if (!is_player_civ_member() && !is_friendly_to_player()) return nullptr;
    return plotinfo.civ_id == -1 ? nullptr : get_entity_by_id(world.entities, plotinfo.civ_id);
}

int16_t unitst::get_list_category() const
{
    if (berserk(*this))
        return 5;
    if (crazed(*this))
        return 14;
    if (opposed(*this))
        return 1;
    if (ghost(*this))
        return 15;
    auto last_rule = [this]() -> int16_t { return (flags2 & UNIT_FLAGS2_RESIDENT) ? 3 : 4; };
    if (gamemode == GAMEMODE_ADVENTURE) {
        if (civ_id != -1)
            return 2;
        if (grouped(*this))
            return (flags2 & UNIT_FLAGS2_ADVENTURE_GROUPED) ? 0 : last_rule();
        // A unit whose figure link marks it (nemesis flag 0) lists as 2; the
        // figure links of units are not kept yet, so none does.
        return last_rule();
    }
    if (flags1 & INVADER)
        return 6;
    if (flags1 & VISITING_GROUP)
        return 8;
    if (flags1 & UNIT_FLAGS1_TAME)
        return 7;
    // Having a civilisation comes before the visitor test: a visitor from the player's own
    // civilisation is listed as 10, while a visitor without one gets 8 below.
    if (civ_id != -1) {
        const bool settled = civ_id == plotinfo.civ_id &&
                             !(flags2 & (UNIT_FLAGS2_RESIDENT | UNIT_FLAGS2_UNINVITED | UNIT_FLAGS2_VISITOR)) &&
                             !(flags4 & UNIT_FLAGS4_AGITATED);
        return settled ? 7 : 10;
    }
    if (flags2 & UNIT_FLAGS2_VISITOR)
        return 8;
    if (grouped(*this)) {
        // The underworld is asked about at two points. An agitated unit from there gets 9 when
        // grouped, but 16 when it has no group, since the agitated test then comes first.
        if (lives_in_underworld(*this))
            return 9;
        return (group_link.second == -1 && group_link.third == -1) ? 0 : 11;
    }
    if (flags2 & UNIT_FLAGS2_UNINVITED)
        return 12;
    if (flags4 & UNIT_FLAGS4_AGITATED)
        return 16;
    if (lives_in_underworld(*this))
        return 9;
    return (flags2 & UNIT_FLAGS2_RESIDENT) ? 13 : 8;
}

bool unitst::is_member_or_guest() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD)
        return false;
    if (berserk(*this) || crazed(*this) || opposed(*this) || undead_info || ghost(*this))
        return false;
    if (flags1 & (HOSTILE_ARRIVAL | VISITING_GROUP))
        return false;
    if (flags1 & UNIT_FLAGS1_TAME)
        return true;
    if ((flags2 & SET_APART2) || (flags4 & UNIT_FLAGS4_AGITATED))
        return false;
    // Visitors skip the civilisation test altogether: only the guest flag lets them in, even if
    // they share the player's civilisation.
    if (!(flags2 & UNIT_FLAGS2_VISITOR))
        return civ_id != -1 && civ_id == plotinfo.civ_id;
    return (flags3 & UNIT_FLAGS3_GUEST) != 0;
}

bool unitst::counts_for_player() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD)
        return false;
    // In the arena everyone counts, and ghosts count whatever their other flags, although
    // is_player_civ_member turns them away.
    if (gametype == GAMETYPE_ARENA || ghost(*this))
        return true;
    if (flags1 & (INVADER | VISITING_GROUP))
        return false;
    if (flags1 & UNIT_FLAGS1_TAME)
        return true;
    if ((flags2 & (SET_APART2 | UNIT_FLAGS2_VISITOR)) || (flags4 & UNIT_FLAGS4_AGITATED))
        return false;
    return civ_id != -1 && civ_id == plotinfo.civ_id;
}

bool unitst::is_wild_creature() const
{
    if (gamemode == GAMEMODE_ADVENTURE)
        return civ_id == -1 && grouped(*this);
    if (berserk(*this) || (flags1 & INVADER))
        return false;
    // This group counts as wild without a look at civilisation or group link. It is tested before
    // the other two, so a unit carrying several of these flags is still wild.
    if (flags1 & UNIT_FLAGS1_VISITING_GROUP_B)
        return true;
    if (flags1 & (UNIT_FLAGS1_VISITING_GROUP_A | UNIT_FLAGS1_VISITING_GROUP_C))
        return false;
    if ((flags2 & (UNIT_FLAGS2_VISITOR | UNIT_FLAGS2_EXCLUDED | UNIT_FLAGS2_UNINVITED)) ||
        (flags1 & UNIT_FLAGS1_TAME) || (flags4 & UNIT_FLAGS4_AGITATED))
        return false;
    return civ_id == -1 && grouped(*this);
}

bool unitst::has_wild_mark() const
{
    if (gamemode == GAMEMODE_ADVENTURE)
        return civ_id == -1 && (flags2 & UNIT_FLAGS2_WILD_MARK);
    // Here all three visiting groups are ruled out, unlike in is_wild_creature, and the mark
    // itself replaces the group link.
    if (berserk(*this) || (flags1 & (INVADER | VISITING_GROUP | UNIT_FLAGS1_TAME)))
        return false;
    if ((flags2 & (UNIT_FLAGS2_EXCLUDED | UNIT_FLAGS2_VISITOR | UNIT_FLAGS2_UNINVITED)) || civ_id != -1)
        return false;
    return (flags2 & UNIT_FLAGS2_WILD_MARK) != 0;
}

bool unitst::is_hidden_from_player() const
{
    if (debug_visible_ambushers)
        return false;
    // Cages held by caged units could lead back here: a loop ends unseen.
    static thread_local int holder_depth = 0;
    // The guard lowers the count on every return path. It is raised before the test below, so the
    // sixteenth nested call no longer looks for a holder and judges the unit by its own flags and
    // place.
    struct depth_guard {
        depth_guard() { ++holder_depth; }
        ~depth_guard() { --holder_depth; }
    } guard;
    const unitst *holder =
        (flags1 & UNIT_FLAGS1_CAGED) && holder_depth < 16 ? cage_holder(*this) : nullptr;
    if (gamemode == GAMEMODE_ADVENTURE) {
        if (this != world.adventurer && (flags1 & UNIT_FLAGS1_HIDDEN))
            return true;
        return holder ? holder->is_hidden_from_player() : false;
    }
    if (gamemode != GAMEMODE_KEEPSTEAD || gametype == GAMETYPE_ARENA)
        return false;
    const bool member = is_player_civ_member();
    if ((flags1 & UNIT_FLAGS1_HIDDEN) && !member)
        return true;
    // A caged unit is as hidden as whoever carries its cage, so its own position is not looked up,
    // not even for a member.
    if (holder)
        return holder->is_hidden_from_player();
    if (member)
        return false;
    int16_t x = 0, y = 0, z = 0;
    get_unit_position(*this, x, y, z);
    // This coordinate marks a unit without a place on the map, which has no tile to look up.
    if (x == -30000)
        return false;
    const map_blockst *b = world.get_map_block(x, y, z);
    // Blocks are 16 by 16 tiles, so the low four bits give the tile inside one: x = 37 is column
    // 5.
    return b && (b->designation[x & 15][y & 15] & DESIG_HIDDEN) != 0;
}
