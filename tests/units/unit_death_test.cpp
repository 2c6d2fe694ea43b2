// A unit's death: once only, deferred while flying, the dead citizen's
// books, the body it leaves and where that body goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_event_figure_died.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "units/unit_contaminants.h"
#include "units/syndromes/death_report.h"
#include "units/unit_death.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/standing_orders.h"
#include "world/next_ids.h"
#include "world/unit_pair_cache.h"

namespace {

// KILLED is tested against a unit's flags2 and MISSING against the status of a single body part.
constexpr uint32_t KILLED = 1u << 7;
constexpr uint32_t MISSING = 1u << 1;

// Deaths write to many globals, so the fixture saves mode, calendar and history before each test
// and puts them back afterwards. It does not save plotinfo.civ_id or the lists of figures and
// collections; tests that change those reset them at their end.
class unit_death : public unit_action_map {
protected:
    unit_death()
    {
        saved_gamemode_ = gamemode;
        saved_year_ = year;
        saved_tick_ = season_count;
        gamemode = GAMEMODE_KEEPSTEAD;
        year = 100;
        season_count = 50000;
        // A fixed seed makes random choices during a death the same on each run.
        seed_random_from_tick(7);
        // Copies of the pointer lists: the destructor compares against them to tell the events a
        // test has added from those that were there before.
        saved_events_ = world.history.events;
        saved_death_events_ = world.history.death_events;
        saved_event_id_ = next_histevent_global_id;
    }
    ~unit_death() override
    {
        gamemode = saved_gamemode_;
        year = saved_year_;
        season_count = saved_tick_;
        clear_owned_pointer_list(plotinfo.dead_citizens);
        plotinfo.citizens_lost_recent = plotinfo.citizens_lost_total = 0;
        plotinfo.citizens_lost_by_profession.clear();
        // Takes out the callback installed by the music test, so that deaths in later tests do not
        // reach it.
        set_massacre_cue_service(nullptr);
        standingorder_autoforbid_other_corpse = saved_order_;
        // The deaths filed in history go with the test.
        for (history_eventst *e : world.history.events)
            if (std::find(saved_events_.begin(), saved_events_.end(), e) == saved_events_.end()) delete e;
        // Restored after the loop above, which still needs the test's own list. A death event
        // stands in both lists as one object, so it is deleted through the general list alone.
        world.history.events = saved_events_;
        world.history.death_events = saved_death_events_;
        next_histevent_global_id = saved_event_id_;
    }
    // Adds up the flows on one tile, because several may share it, and skips empty slots in the
    // world's list.
    static int32_t smoke_at(int16_t x, int16_t y, int16_t z)
    {
        int32_t density = 0;
        for (const flowst *f : world.flows)
            if (f && f->x == x && f->y == y && f->z == z) density += f->density;
        return density;
    }

private:
    int32_t saved_gamemode_ = 0, saved_year_ = 0, saved_tick_ = 0;
    uint8_t saved_order_ = standingorder_autoforbid_other_corpse;
    std::vector<history_eventst *> saved_events_, saved_death_events_;
    int32_t saved_event_id_ = 0;
};

}  // namespace

// Follows one ordinary death through what it must leave behind: a corpse on the unit's tile, a
// freed cache slot, no running action and body parts marked missing now that the corpse has them.
TEST_F(unit_death, AUnitDiesOnceAndLeavesACorpseWhereItFell)
{
    unitst &u = make_unit(1, 3, 4);
    u.pair_cache_slot = world.unit_pair_cache.take_slot();
    ASSERT_GE(u.pair_cache_slot, 0);
    // Copied because die sets the unit's own slot to -1, and the number is needed to see that the
    // cache has it free again.
    const int32_t slot = u.pair_cache_slot;
    queue(u, UNIT_ACTION_MOVE);
    u.body_part_status.assign(3, 0);

    itemst *body = u.die(false, 0, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(dynamic_cast<item_corpsest *>(body), nullptr);
    EXPECT_EQ(body->pos.x, 3);
    EXPECT_EQ(body->pos.y, 4);
    EXPECT_TRUE(body->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(u.corpse_item_ids, std::vector<int32_t>{body->id});
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_TRUE(u.flags2 & KILLED);
    EXPECT_EQ(u.pair_cache_slot, -1);
    EXPECT_FALSE(world.unit_pair_cache.slot_taken[slot]);
    EXPECT_EQ(busy_count(u), 0);
    for (uint32_t s : u.body_part_status) EXPECT_TRUE(s & MISSING);

    // The dead do not die again.
    EXPECT_EQ(u.die(false, 0, 0), nullptr);
    EXPECT_EQ(u.corpse_item_ids.size(), 1u);
}

// While the projectile flag is set, die stores the cause and returns null without killing. The
// later cause 5 does not replace the first. DEATH_CAUSE_OFFSITE_A is not put off: it kills at once
// and clears the flag, yet the stored cause stays.
TEST_F(unit_death, AFlyingUnitKeepsItsFirstCauseUntilItIsTakenOutOfPlay)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    EXPECT_EQ(u.die(false, DEATH_CAUSE_SHOT, 0), nullptr);
    EXPECT_EQ(u.die(false, 5, 0), nullptr);
    EXPECT_EQ(u.pending_death_cause, DEATH_CAUSE_SHOT);
    EXPECT_FALSE(u.flags2 & KILLED);

    u.die(false, DEATH_CAUSE_OFFSITE_A, 0);
    EXPECT_TRUE(u.flags2 & KILLED);
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PROJECTILE);
    EXPECT_EQ(u.pending_death_cause, DEATH_CAUSE_SHOT);
}

// The first part decides between corpse and piece. If it is there, or the unit has no parts, a
// corpse is left; if it is missing but another remains, a piece; if none remains, nothing. Cause
// 22 leaves nothing even from a whole body.
TEST_F(unit_death, TheBodyLeftFollowsWhatIsLeftOfTheParts)
{
    struct row {
        std::vector<uint32_t> parts;
        int16_t cause;
        death_body expected;
    } rows[] = {
        {{}, 0, death_body::corpse},
        {{0, MISSING}, 0, death_body::corpse},
        {{MISSING, 0, MISSING}, 0, death_body::piece},
        {{MISSING, MISSING}, 0, death_body::none},
        {{0, 0}, 22, death_body::none},
    };
    for (const row &r : rows) EXPECT_EQ(choose_death_body(r.parts, r.cause), r.expected);

    // The same choice seen through die itself: with the first part gone and the second left, the
    // item made is a corpse piece.
    unitst &u = make_unit(1, 1, 1);
    u.body_part_status = {MISSING, 0};
    itemst *piece = u.die(false, 0, 0);
    EXPECT_NE(dynamic_cast<item_corpsepiecest *>(piece), nullptr);
}

// Cause 22 is the one that leaves no body in the table above. Here the smoke must lie on the
// unit's own tile with a density of 100.
TEST_F(unit_death, VanishingLeavesSmokeAndNoBody)
{
    unitst &u = make_unit(1, 5, 6);
    EXPECT_EQ(u.die(false, 22, 0), nullptr);
    EXPECT_TRUE(u.corpse_item_ids.empty());
    EXPECT_EQ(smoke_at(5, 6, 0), 100);
}

// The body is made and its id noted on the unit before it is destroyed. A null result from die
// thus does not mean that there was no body, and a noted id may belong to an item that is gone.
TEST_F(unit_death, ABodyToBeDestroyedIsNotReturned)
{
    unitst &u = make_unit(1, 2, 2);
    EXPECT_EQ(u.die(true, 0, 0), nullptr);
    EXPECT_EQ(u.corpse_item_ids.size(), 1u);
    EXPECT_TRUE(world.items.all_items.empty());
}

// Both units die under the same order and differ in cause and option, so the missing flag on the
// second body comes from the slaughter call. The fixture restores the order.
TEST_F(unit_death, StandingOrdersForbidTheBodyUnlessTheSlaughterSaysNot)
{
    standingorder_autoforbid_other_corpse = 1;
    unitst &a = make_unit(1, 2, 2);
    unitst &b = make_unit(2, 3, 3);
    itemst *forbidden = a.die(false, 7, 0);
    itemst *free = b.die(false, DEATH_CAUSE_SLAUGHTER, DEATH_OPTION_NO_FORBID);
    ASSERT_TRUE(forbidden && free);
    EXPECT_TRUE(forbidden->flags & ITEM_FLAG_FORBID);
    EXPECT_FALSE(free->flags & ITEM_FLAG_FORBID);
}

// A death counts as recent up to 16799 ticks back. The record exactly 16800 ticks old is added to
// the list but leaves the count at 9.
TEST_F(unit_death, TenRecentDeadCitizensRaiseTheMassacreCueAndNineDoNot)
{
    // Sized once and not grown, because dead holds pointers to its elements.
    std::vector<death_recordst> records(12);
    std::vector<death_recordst *> dead;
    for (int i = 0; i < 9; ++i) {
        records[i].year = year;
        records[i].tick = season_count - 16799;
        dead.push_back(&records[i]);
    }
    EXPECT_EQ(count_recent_dead_citizens(dead, year, season_count), 9);
    records[9].year = year;
    records[9].tick = season_count - 16800;
    dead.push_back(&records[9]);
    EXPECT_EQ(count_recent_dead_citizens(dead, year, season_count), 9);
    // Across the turn of the year.
    death_recordst &last_year = records[10];
    last_year.year = year - 1;
    // 100 ticks before the end of a year of 403200. At tick 10 of the next year the death is 110
    // ticks old and counts; at tick 16800 it is 16900 old and does not.
    last_year.tick = 403200 - 100;
    EXPECT_EQ(count_recent_dead_citizens({&last_year}, year, 10), 1);
    EXPECT_EQ(count_recent_dead_citizens({&last_year}, year, 16800), 0);
}

TEST_F(unit_death, ACitizenIsRecordedOnceAndTheTenthDeathCuesTheMusic)
{
    // Static so that the lambda can count without a capture, and set to zero by hand because a
    // static keeps its value if the test is run again.
    static int cues = 0;
    cues = 0;
    set_massacre_cue_service([] { ++cues; });
    plotinfo.civ_id = 9;
    // Gives a unit what the test's citizens have in common: the keepstead's civilisation, a
    // historical figure and a mind that learns. Profession 3 is the index under which the losses
    // are expected.
    auto citizen = [&](int32_t id) -> unitst & {
        unitst &u = make_unit(id, 1, 1);
        u.hist_figure_id = 100 + id;
        u.civ_id = 9;
        u.profession = 3;
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        return u;
    };
    // Nine deaths at the same tick are all recent, yet the cue stays silent; the tenth below sets
    // it off once.
    for (int32_t id = 1; id <= 9; ++id) citizen(id).die(false, 0, 0);
    EXPECT_EQ(cues, 0);
    EXPECT_EQ(plotinfo.dead_citizens.size(), 9u);
    EXPECT_EQ(plotinfo.citizens_lost_total, 9);
    ASSERT_GT(plotinfo.citizens_lost_by_profession.size(), 3u);
    EXPECT_EQ(plotinfo.citizens_lost_by_profession[3], 9);

    // Mood 7 separates the two books. The death is recorded and counts as the tenth for the cue,
    // but the tally of lost citizens stays at 9.
    unitst &berserk = citizen(10);
    berserk.mood = 7;
    berserk.die(false, 0, 0);
    EXPECT_EQ(cues, 1);
    EXPECT_EQ(plotinfo.dead_citizens.size(), 10u);
    EXPECT_EQ(plotinfo.citizens_lost_total, 9);  // out of its mind: not counted lost
    EXPECT_EQ(plotinfo.dead_citizens.back()->ghost_kind, 5);  // a berserker's violent ghost
    // A second call on a dead unit must not file it again.
    berserk.die(false, 0, 0);
    EXPECT_EQ(plotinfo.dead_citizens.size(), 10u);

    // A stranger is no citizen.
    make_unit(11, 1, 1).die(false, 0, 0);
    EXPECT_EQ(plotinfo.dead_citizens.size(), 10u);
    // Reset by hand, as the fixture's destructor clears the records and tallies but not this id.
    plotinfo.civ_id = -1;
}

// Each row sets one of the two mood fields and leaves the other at -1, so both the present mood
// and its copy are seen to lead to a ghost kind.
TEST_F(unit_death, GhostKindsFollowTheMoodTakenFirst)
{
    unitst &u = make_unit(1, 1, 1);
    struct row {
        int16_t mood, mood_copy, expected;
    } rows[] = {{-1, 4, 0}, {-1, 3, 1}, {7, -1, 5}, {5, -1, 6}, {6, -1, 7}, {-1, 2, 4}, {-1, 0, 3}, {-1, 1, 2}};
    for (const row &r : rows) {
        u.mood = r.mood;
        u.mood_copy = r.mood_copy;
        EXPECT_EQ(choose_ghost_kind(u), r.expected) << r.mood << " " << r.mood_copy;
    }
    // Soulless with no moods: a haunt, forlorn only with places to miss.
    u.mood = u.mood_copy = -1;
    // Asked twenty times so that a result which varied with the random state would show up.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(choose_ghost_kind(u), 9);
}

// Values and bands are matched by index, and most pairs sit on the two sides of a step: 91 is in
// band 1 and 90 in 2, 76 in 2 and 75 in 3, 40 in 4 and 39 in 5. 100 has band 0 to itself here,
// while 0 and -5 share band 8.
TEST_F(unit_death, FacetBands)
{
    const int32_t values[] = {100, 91, 90, 76, 75, 61, 60, 40, 39, 25, 24, 10, 9, 1, 0, -5};
    const int32_t bands[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(facet_band(values[i]), bands[i]) << values[i];
}

// Landing carries out the death that was put off in flight. The unit is at the carrier's x of 4
// afterwards and not at its old 2, and the cause from the first call is kept.
TEST_F(unit_death, AUnitKilledInTheAirDiesWhenItLands)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_PROJECTILE;
    EXPECT_EQ(u.die(false, DEATH_CAUSE_SHOT, 0), nullptr);
    proj_unitst carrier(false);
    carrier.unit = &u;
    carrier.cur_pos = {4, 5, 0};
    carrier.land(false);
    EXPECT_TRUE(u.flags2 & KILLED);
    ASSERT_EQ(u.corpse_item_ids.size(), 1u);
    EXPECT_EQ(u.pos.x, 4);
    EXPECT_EQ(u.pending_death_cause, DEATH_CAUSE_SHOT);
}

// An x of map_size_x + 5 is outside the map, so the body cannot lie on a tile. It is still made,
// returned and noted on the unit, but flagged ITEM_FLAG_ENCASED.
TEST_F(unit_death, ABodyOffTheMapIsHeldWhereItLies)
{
    unitst &u = make_unit(1, 1, 1);
    u.pos = {int16_t(world.map_size_x + 5), 1, 0};
    itemst *body = u.die(false, 0, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->flags & ITEM_FLAG_ENCASED);
    EXPECT_EQ(u.corpse_item_ids, std::vector<int32_t>{body->id});
}

// The words are meant to follow "has", which is why so many begin with "been". The flag picks
// between a death seen and a body found, and the null killer is what turns into "somebody".
TEST_F(unit_death, CauseWordsAsSeenAndAsFound)
{
    struct row {
        int16_t cause;
        bool seen;
        const char *text;
    } rows[] = {
        {0, true, "died of old age."},
        {0, false, "been found dead."},
        {1, false, "been found, starved to death."},
        {15, true, "been crushed under the collapsing ceiling."},
        {18, false, "fallen into a deep chasm."},
        {20, true, "been murdered by somebody!"},
        {22, true, "vanished."},
        {23, true, "died."},
        {24, false, "died."},
        {44, false, "been put to rest."},
        {45, true, "been scared to death!"},
        {45, false, "been found dead, contorted in fear!"},
        {48, true, "been drained of blood by somebody!"},
        {48, false, "been found dead, completely drained of blood!"},
        {53, false, "been found dead, drowned."},
        {54, true, "been executed."},
        {55, true, "died."},
    };
    for (const row &r : rows) EXPECT_EQ(death_cause_text(r.cause, r.seen, nullptr), r.text) << r.cause;
}

// In keepstead mode a member of the civilisation is announced and a stranger is not, while in
// adventure mode a stranger's death is announced too, under another report type.
TEST_F(unit_death, ResidentsAndAdventureDeathsAreAnnounced)
{
    uint32_t saved_flags[D_INIT_ANNOUNCEMENT_TYPES];
    std::memcpy(saved_flags, d_init.announcement_flags, sizeof saved_flags);
    // Every announcement type is set to be shown in both modes, so that a missing report cannot be
    // due to the player's settings.
    for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
    world.reports.reports.clear();
    plotinfo.civ_id = 9;

    unitst &citizen = make_unit(1, 1, 1);
    citizen.civ_id = 9;
    std::string name;
    // Taken while the unit is alive, so the expected text does not depend on what dying does to
    // the name.
    citizen.get_name_with_training(name, false);
    citizen.die(false, 5, 0);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    // The article is put in front only for a unit without a name of its own.
    EXPECT_EQ(world.reports.reports.back()->text, (citizen.name.has_name ? "" : "The ") + name + " has drowned.");
    EXPECT_EQ(world.reports.reports.back()->type, 106);
    EXPECT_EQ(world.reports.reports.back()->color, 5);

    make_unit(2, 1, 1).die(false, 0, 0);  // a stranger to the keepstead
    EXPECT_EQ(world.reports.reports.size(), 1u);

    gamemode = GAMEMODE_ADVENTURE;
    make_unit(3, 1, 1).die(false, 0, 0);
    ASSERT_EQ(world.reports.reports.size(), 2u);
    EXPECT_EQ(world.reports.reports.back()->type, 105);
    EXPECT_NE(world.reports.reports.back()->text.find(" has died of old age."), std::string::npos);

    // The fixture covers neither the reports nor these settings, so the test puts them back
    // itself.
    world.reports.reports.clear();
    plotinfo.civ_id = -1;
    std::memcpy(d_init.announcement_flags, saved_flags, sizeof saved_flags);
}

// One wound spans a kept part and the missing part 1, the other lies on the missing part alone.
// The first must be split between unit and piece, and the second must move over whole.
TEST_F(unit_death, TheMissingPartsTakeTheirWoundsAndCoatingsToTheBody)
{
    unitst &u = make_unit(1, 2, 2);
    u.body_part_status = {0, MISSING, 0};
    unit_woundst *wound = u.add_wound();
    wound->attacker_unit_id = 44;
    wound->pain = 0;
    for (int32_t part : {0, 1}) {
        auto *entry = new unit_wound_partst();
        entry->body_part = part;
        wound->parts.push_back(entry);
    }
    unit_woundst *whole = u.add_wound();  // its one entry is on a missing part
    auto *entry = new unit_wound_partst();
    entry->body_part = 1;
    whole->parts.push_back(entry);
    auto coat = [&](int16_t part, int32_t amount) {
        auto *c = new body_contaminantst();
        c->mat_type = 0;
        c->body_part = part;
        c->amount = amount;
        u.body_contaminants.push_back(c);
    };
    coat(-1, 5);
    coat(1, 3);
    coat(2, 7);
    coat(-1, 1);

    auto *piece = dynamic_cast<item_body_componentst *>(
        item_handlerst_create_item(ITEM_TYPE_CORPSEPIECE, -1, u.race, u.caste, -1, false));
    ASSERT_NE(piece, nullptr);
    // Copied before the transfer because the second wound leaves the unit, after which its pointer
    // may no longer be good.
    const int32_t wound_id = wound->id, whole_id = whole->id;
    transfer_wounds_to_body_items(u, {piece});

    // The unit keeps the wound's entry on its remaining part; the wound left
    // with nothing goes.
    ASSERT_EQ(u.wounds.size(), 1u);
    EXPECT_EQ(u.wounds[0]->id, wound_id);
    ASSERT_EQ(u.wounds[0]->parts.size(), 1u);
    EXPECT_EQ(u.wounds[0]->parts[0]->body_part, 0);
    // Losing wounds changes what was worked out from them, so the unit must be marked for its
    // cached body values to be renewed.
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_BODY_CACHES_STALE);

    ASSERT_EQ(piece->wounds.size(), 2u);
    for (const unit_woundst *w : piece->wounds) {
        ASSERT_EQ(w->parts.size(), 1u);
        EXPECT_EQ(w->parts[0]->body_part, 1);
    }
    // The wounds arrive in the reverse of their order on the unit.
    EXPECT_EQ(piece->wounds[0]->id, whole_id);
    EXPECT_EQ(piece->wounds[1]->id, wound_id);
    // The half that moved keeps the attacker of the wound it was split from.
    EXPECT_EQ(piece->wounds[1]->attacker_unit_id, 44);

    // Whole-body coatings are shared, leaving 1 on the unit; the missing
    // part's coating moves; the rest stay.
    ASSERT_EQ(u.body_contaminants.size(), 3u);
    // Of the coating of 5 on the whole body, 1 stays and 4 go over; the coating of 1 has nothing
    // to spare. That gives the 4 on the piece, next to the 3 that came with part 1.
    EXPECT_EQ(u.body_contaminants[0]->amount, 1);
    EXPECT_EQ(u.body_contaminants[1]->body_part, 2);
    EXPECT_EQ(u.body_contaminants[2]->amount, 1);
    int32_t whole_on_piece = 0, part_on_piece = 0;
    for (const contaminantst *c : piece->contaminants) {
        if (c->body_part_id == -1) whole_on_piece += c->amount;
        if (c->body_part_id == 1) part_on_piece += c->amount;
        EXPECT_NE(c->body_part_id, 2);
    }
    EXPECT_EQ(whole_on_piece, 4);
    EXPECT_EQ(part_on_piece, 3);
    // The test made this item directly and no death placed it anywhere, so it has to remove it
    // itself.
    piece->destroy();
}

// With both parts present the whole wound goes to the corpse, bleeding included, and the unit is
// left with none.
TEST_F(unit_death, TheCorpseCarriesTheDeadUnitsWounds)
{
    unitst &u = make_unit(1, 2, 2);
    u.body_part_status.assign(2, 0);
    unit_woundst *wound = u.add_wound();
    auto *entry = new unit_wound_partst();
    entry->body_part = 1;
    entry->bleeding = 6;
    wound->parts.push_back(entry);

    auto *body = dynamic_cast<item_body_componentst *>(u.die(false, 4, 0));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(u.wounds.empty());
    ASSERT_EQ(body->wounds.size(), 1u);
    ASSERT_EQ(body->wounds[0]->parts.size(), 1u);
    EXPECT_EQ(body->wounds[0]->parts[0]->bleeding, 6);
}

// The witnesses listed are the killer, one tile away, and the onlooker, several tiles off. The
// unconscious unit is close by but sees nothing, and the same goes for the one without
// CASTE_RAW_FLAG_EXTRAVISION.
TEST_F(unit_death, ThoseInSightWitnessTheDeathAndTheIncidentRemembersIt)
{
    unitst &victim = make_unit(1, 3, 4);
    unitst &killer = make_unit(2, 4, 4);
    unitst &onlooker = make_unit(3, 10, 10);
    unitst &sleeper = make_unit(4, 5, 5);
    unitst &blind = make_unit(6, 6, 5);  // needs eyes and has none
    for (unitst *u : {&killer, &onlooker, &sleeper, &blind}) u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    for (unitst *u : {&killer, &onlooker, &sleeper}) u->caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
    sleeper.unconscious = 5;
    // Slot 4 holds the unit's last attacker. Death reads the killer from there, which is how it
    // becomes the incident's second participant.
    victim.relationship_ids[4] = killer.id;
    victim.body_part_status.assign(1, 0);
    victim.die(false, 7, 0);  // struck down: old age would blame no one

    const incidentst *incident = find_in_id_vector(world.incidents, victim.incident_id);
    ASSERT_NE(incident, nullptr);
    EXPECT_EQ(incident->type, INCIDENT_TYPE_DEATH);
    EXPECT_EQ(incident->death_cause, 7);
    EXPECT_EQ(incident->participants[0].unit_id, victim.id);
    EXPECT_EQ(incident->participants[1].unit_id, killer.id);
    // Incidents store world coordinates: the local 3 plus 48 tiles for each step of the region's
    // offset.
    EXPECT_EQ(incident->x, 3 + 48 * world.region_x);
    EXPECT_EQ(incident->witnesses, (std::vector<int32_t>{killer.id, onlooker.id}));
    ASSERT_EQ(onlooker.incident_reports.size(), 1u);
    EXPECT_EQ(onlooker.incident_reports[0]->incident_id, incident->id);
    EXPECT_TRUE(sleeper.incident_reports.empty());
    EXPECT_TRUE(blind.incident_reports.empty());

    // A slaughtered animal leaves no incident.
    unitst &beast = make_unit(5, 6, 6);
    beast.body_part_status.assign(1, 0);
    // Compared as a count, because the first death has already left an incident in the list.
    const size_t before = world.incidents.size();
    beast.die(false, DEATH_CAUSE_SLAUGHTER, DEATH_OPTION_NO_FORBID);
    EXPECT_EQ(world.incidents.size(), before);
    EXPECT_EQ(beast.incident_id, -1);
}

// The government's answer to ETHIC_KILL_ENTITY_MEMBER is the one thing that changes between the
// rows. Capital and serious punishment each make a crime with its own penalties, while a reprimand
// leaves the incident without one.
TEST_F(unit_death, AMurderOfOneOfOursIsACrimeOnlyWhereTheLawPunishesIt)
{
    const int32_t saved_civ = plotinfo.civ_id;
    historical_entityst *const saved_law = plotinfo.site_government;
    historical_entityst law;
    law.id = 40;
    plotinfo.site_government = &law;
    plotinfo.civ_id = 5;
    unitst &killer = make_unit(1, 4, 4);
    struct casest {
        int16_t response;
        bool crime;
        int32_t punishment[3];
    };
    int32_t id = 10;
    for (const casest &c : {casest{ETHIC_RESPONSE_PUNISH_CAPITAL, true, {50, 8, 0}},
                            casest{ETHIC_RESPONSE_PUNISH_SERIOUS, true, {0, 1, 1}},
                            casest{ETHIC_RESPONSE_PUNISH_REPRIMAND, false, {0, 0, 0}}}) {
        law.ethics[ETHIC_KILL_ENTITY_MEMBER] = c.response;
        // A fresh victim for each row, since a unit dies once; the id counts up to keep them
        // apart.
        unitst &victim = make_unit(id++, 3, 3);
        victim.civ_id = 5;
        victim.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        victim.relationship_ids[4] = killer.id;
        victim.body_part_status.assign(1, 0);
        victim.die(false, 20, 0);
        const incidentst *incident = find_in_id_vector(world.incidents, victim.incident_id);
        ASSERT_NE(incident, nullptr);
        // The incident names the government even where no crime follows, so this is checked before
        // the branch.
        EXPECT_EQ(incident->entity, 40);
        if (!c.crime) {
            EXPECT_EQ(incident->crime_id, -1) << "a reprimand makes no crime of it";
            continue;
        }
        const crimest *crime = find_in_id_vector(world.crimes, incident->crime_id);
        ASSERT_NE(crime, nullptr) << c.response;
        EXPECT_EQ(crime->kind, CRIME_KIND_MURDER);
        // The array is copied into a vector so that the three values are compared, and printed on
        // failure, as one.
        EXPECT_EQ(std::vector<int32_t>(crime->punishment, crime->punishment + 3),
                  std::vector<int32_t>(c.punishment, c.punishment + 3));
        EXPECT_EQ(crime->criminal.unit_id, killer.id);
        EXPECT_EQ(crime->victim_unit_id, victim.id);
        EXPECT_EQ(crime->incident_id, incident->id);
        EXPECT_EQ(crime->group_id, 40);
    }
    // Clears the crimes filed by the deaths, then takes the local government out of plotinfo
    // before it goes out of scope.
    for (crimest *crime : world.crimes) delete crime;
    world.crimes.clear();
    plotinfo.site_government = saved_law;
    plotinfo.civ_id = saved_civ;
}

// The ghost shares the tile with the unit that dies, and the third unit stands one tile to the
// side. Both must survive, so neither being on the tile nor being near it is enough to be killed.
TEST_F(unit_death, DestroyingATileKillsWhoStandsThereButAGhostOnlyDropsItsLoad)
{
    unitst &caught = make_unit(1, 5, 5);
    unitst &ghost = make_unit(2, 5, 5);
    unitst &beside = make_unit(3, 6, 5);
    caught.body_part_status.assign(1, 0);
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    destroy_tile_contents(world, 5, 5, 0, 30);
    EXPECT_TRUE(caught.flags2 & KILLED);
    EXPECT_FALSE(ghost.flags2 & KILLED);
    EXPECT_FALSE(beside.flags2 & KILLED);
}

// A figure without a year of death takes the current one, while the ghost's figure keeps year 50.
// Overwriting it would move a death that history already holds.
TEST_F(unit_death, TheFigureOfTheDeadDiesThisYearButAGhostsDoesNotAgain)
{
    history_figurest figure, ghost_figure;
    figure.global_id = 500;
    ghost_figure.global_id = 501;
    ghost_figure.died_year = 50;
    world.history.figures.push_back(&figure);
    world.history.figures.push_back(&ghost_figure);
    unitst &u = make_unit(1, 2, 2);
    u.hist_figure_id = 500;
    u.die(false, 0, 0);
    EXPECT_EQ(figure.died_year, year);
    unitst &g = make_unit(2, 3, 3);
    g.hist_figure_id = 501;
    g.flags3 |= UNIT_FLAGS3_GHOST;
    g.die(false, 0, 0);
    EXPECT_EQ(ghost_figure.died_year, 50);
    // The figures are locals, so the world must let go of them before the test ends.
    world.history.figures.clear();
}

// Follows the last blow into history: attacker, weapon and launcher are copied from the victim
// into the death event, which is then filed with the slayer's kills and with the battle.
TEST_F(unit_death, HistoryNamesTheSlayerAndItsWeaponUnlessNoOneCausedTheDeath)
{
    history_figurest slain, starved, slayer;
    slain.global_id = 500;
    starved.global_id = 501;
    slayer.global_id = 502;
    world.history.figures = {&slain, &starved, &slayer};
    unitst &killer = make_unit(1, 4, 4);
    killer.hist_figure_id = 502;
    killer.race = 6;
    killer.caste = 1;
    killer.name.firstname = "Urist";
    // The values run id, type, subtype, material type and material index. They differ between the
    // two items so that a mix-up of weapon and launcher would show.
    const unit_hit_itemst arrow{900, 24, 3, 0, 0x12345}, bow{901, 25, 1, 420, 7};
    // Leaves the traces of a blow on a unit without a fight: the attacker's id in slot 4 and both
    // items in its combat state.
    auto struck_by_killer = [&](unitst &u) {
        u.relationship_ids[4] = killer.id;
        u.get_combat_state().last_hit_weapon = arrow;
        u.get_combat_state().last_hit_launcher = bow;
    };

    // The battle the killer fights in takes the death: the victim belongs to
    // no happening of its own.
    history_event_collection_battlest battle;
    battle.id = 7;
    // Large ids that come after the new event's. Finding that event in front of them later shows
    // that it is inserted in id order and not put at the end.
    battle.events = {500000, 999999};
    world.history.collections = {&battle};
    killer.event_collection_id = 7;

    unitst &victim = make_unit(2, 3, 3);
    victim.hist_figure_id = 500;
    struck_by_killer(victim);
    victim.die(false, DEATH_CAUSE_SHOT, 0);
    // back() on an empty vector is undefined, so the test stops here if no death was filed.
    ASSERT_FALSE(world.history.death_events.empty());
    const auto *shot = dynamic_cast<const history_event_hist_figure_diedst *>(world.history.death_events.back());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->hfid, 500);
    EXPECT_EQ(shot->slayer_hfid, 502);
    EXPECT_EQ(shot->slayer_race, 6);
    EXPECT_EQ(shot->slayer_caste, 1);
    EXPECT_EQ(shot->slayer_item_id, 900);
    EXPECT_EQ(shot->slayer_item_type, 24);
    EXPECT_EQ(shot->slayer_item_subtype, 3);
    EXPECT_EQ(shot->slayer_mat_index, 0x12345);
    EXPECT_EQ(shot->slayer_shooter_item_id, 901);
    EXPECT_EQ(shot->slayer_shooter_mat_type, 420);
    EXPECT_EQ(shot->cause, DEATH_CAUSE_SHOT);
    EXPECT_EQ(shot->year, year);
    EXPECT_EQ(shot->seconds, season_count);
    // The death is kept in both lists as the same object.
    EXPECT_EQ(find_in_id_vector(world.history.events, shot->id), shot);
    ASSERT_TRUE(slayer.info && slayer.info->kills);
    // The slayer's list holds the id of the death event, not that of the dead figure.
    EXPECT_EQ(slayer.info->kills->killed_figures, std::vector<int32_t>{shot->id});
    EXPECT_EQ(slayer.name.firstname, "Urist") << "the slayer figure takes the killer's name";
    EXPECT_EQ(battle.events, (std::vector<int32_t>{shot->id, 500000, 999999}));

    // Hunger kills whoever last struck the unit: no slayer and no weapon, and
    // the last blow is forgotten.
    unitst &hungry = make_unit(3, 5, 5);
    hungry.hist_figure_id = 501;
    struck_by_killer(hungry);
    // Cause 1 has no slayer. The blow was set up just as for the first victim, so the -1 values
    // below come from the cause.
    hungry.die(false, 1, 0);
    const auto *hunger = dynamic_cast<const history_event_hist_figure_diedst *>(world.history.death_events.back());
    ASSERT_NE(hunger, nullptr);
    ASSERT_NE(hunger, shot);
    EXPECT_EQ(hunger->hfid, 501);
    EXPECT_EQ(hunger->cause, 1);
    for (int32_t v : {hunger->slayer_hfid, hunger->slayer_race, hunger->slayer_caste, hunger->slayer_item_id,
                      hunger->slayer_mat_index, hunger->slayer_shooter_item_id, hunger->slayer_shooter_mat_index})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(hunger->slayer_item_type, -1);
    EXPECT_EQ(hungry.relationship_ids[4], -1);
    EXPECT_EQ(hungry.combat_state->last_hit_weapon.id, -1);
    EXPECT_EQ(hungry.combat_state->last_hit_launcher.mat_type, -1);
    EXPECT_EQ(slayer.info->kills->killed_figures.size(), 1u);
    // Its own happening takes it; a second joining changes nothing.
    EXPECT_EQ(battle.events.size(), 3u) << "a death with no attacker and no happening joins nothing";
    // The event is already in the killer's battle, so joining again must not list it twice.
    join_death_collections(shot->id, victim, &killer);
    EXPECT_EQ(battle.events.size(), 3u);

    // A unit with no figure leaves no death in history.
    const size_t deaths = world.history.death_events.size();
    unitst &nobody = make_unit(4, 6, 6);
    // Has an attacker and a weapon but no figure, which is enough to keep its death out of
    // history.
    struck_by_killer(nobody);
    nobody.die(false, DEATH_CAUSE_SHOT, 0);
    EXPECT_EQ(world.history.death_events.size(), deaths);
    world.history.figures.clear();
    world.history.collections.clear();
}

// The weapons are real items here, found by the ids in the last blow. A kill with a figure is
// filed by its event, and one without is counted by race, caste and whether it was reanimated.
TEST_F(unit_death, TheKillIsKeptByTheSlayerAndByTheWeaponAndLauncherOfTheLastBlow)
{
    history_figurest slain, slayer;
    slain.global_id = 500;
    slayer.global_id = 502;
    world.history.figures = {&slain, &slayer};
    item_weaponst arrow(true), bow(true);
    arrow.id = 900;
    bow.id = 901;
    const std::vector<itemst *> saved_items = world.items.all_items;
    // The world's item list is swapped for these two locals and must be put back before they are
    // destroyed.
    world.items.all_items = {&arrow, &bow};
    unitst &killer = make_unit(1, 4, 4);
    killer.hist_figure_id = 502;
    auto struck_by_killer = [&](unitst &u) {
        u.relationship_ids[4] = killer.id;
        u.get_combat_state().last_hit_weapon = unit_hit_itemst{900, 24, 0, 0, 0};
        u.get_combat_state().last_hit_launcher = unit_hit_itemst{901, 25, 0, 0, 0};
    };

    unitst &victim = make_unit(2, 3, 3);
    victim.hist_figure_id = 500;
    struck_by_killer(victim);
    victim.die(false, DEATH_CAUSE_SHOT, 0);
    EXPECT_EQ(slain.died_year, year);
    EXPECT_EQ(slain.died_season_count, season_count);
    const int32_t event = world.history.death_events.back()->id;
    // Weapon and launcher are both credited, each with the same event and the same slayer.
    for (const item_actualst *item : {static_cast<item_actualst *>(&arrow), static_cast<item_actualst *>(&bow)}) {
        ASSERT_TRUE(item->history_record && item->history_record->kill_tally);
        EXPECT_EQ(item->history_record->kill_tally->events, std::vector<int32_t>{event});
        EXPECT_EQ(item->history_record->kill_tally->slayers, std::vector<int32_t>{502});
    }

    // A creature with no figure of its own goes into the slayer's tally and
    // the weapons' by its kind; a reanimated one is counted as such.
    unit_undead_infost undead;
    for (int i = 0; i < 2; ++i) {
        unitst &beast = make_unit(int32_t(3 + i), int16_t(5 + i), 5);
        beast.race = 7;
        beast.caste = 0;
        if (i == 1) beast.undead_info = &undead;
        struck_by_killer(beast);
        beast.die(false, DEATH_CAUSE_SHOT, 0);
        // The record is a local of this test, so the unit must not keep pointing to it.
        beast.undead_info = nullptr;
    }
    ASSERT_TRUE(slayer.info && slayer.info->kills);
    const auto &kills = *slayer.info->kills;
    ASSERT_EQ(kills.tally_counts.size(), 2u) << "the living and the reanimated are tallied apart";
    EXPECT_EQ(kills.tally_races, (std::vector<int16_t>{7, 7}));
    EXPECT_EQ(kills.tally_undead_flags, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(kills.tally_counts, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(arrow.history_record->kill_tally->killed_count, (std::vector<int32_t>{1, 1}));
    // Three kills for the one slayer: the victim with a figure and the two beasts. The counts by
    // kind above cover the beasts alone.
    EXPECT_EQ(arrow.history_record->kill_tally->slayer_kill_counts, std::vector<int32_t>{3});

    world.items.all_items = saved_items;
    world.history.figures.clear();
}

// The job is linked to the world's handler as well as the unit, as a real one would be. Death must
// clear the unit's pointer to it.
TEST_F(unit_death, TheDeadLetGoOfTheirJob)
{
    unitst &u = make_unit(1, 3, 4);
    auto *job = new jobst();
    job->id = 31;
    world.job_handler.link_job(job);
    u.current_job = job;
    u.die(false, 0, 0);
    EXPECT_EQ(u.current_job, nullptr);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_INACTIVE);
    // Deletes the job only if the handler still has it, which covers both outcomes without freeing
    // it twice.
    if (jobst *left = world.job_handler.find_job(31)) delete_job(left);
}

// The learner is marked although it belongs to another people. Pet and stray differ only in having
// an owner, and that marks the pet. The last animal has an owner but is neither tame nor of the
// civilisation, so it is not marked.
TEST_F(unit_death, TheRemainsOfAPersonOrAnOwnedPetAreMarkedAnUnownedAnimalsAreNot)
{
    const int32_t saved_civ = plotinfo.civ_id;
    plotinfo.civ_id = 5;
    unitst &stranger = make_unit(1, 1, 1);  // a learner of another people
    stranger.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    stranger.civ_id = 9;
    unitst &pet = make_unit(2, 2, 1), &stray = make_unit(3, 3, 1), &wild = make_unit(4, 4, 1);
    for (unitst *animal : {&pet, &stray}) {
        animal->civ_id = 5;
        animal->flags1 |= UNIT_FLAGS1_TAME;
    }
    // Slot 0 holds the owner. The stranger is the first to die in the loop, so the pet is marked
    // even though its owner is dead by then.
    pet.relationship_ids[0] = stranger.id;
    wild.relationship_ids[0] = stranger.id;  // an owner, but no member of the keepstead
    struct casest {
        unitst *unit;
        bool marked;
    };
    for (const casest c : {casest{&stranger, true}, casest{&pet, true}, casest{&stray, false}, casest{&wild, false}}) {
        itemst *body = c.unit->die(false, 7, 0);
        ASSERT_NE(body, nullptr) << c.unit->id;
        EXPECT_EQ((body->flags & ITEM_FLAG_CITIZEN_REMAINS) != 0, c.marked) << c.unit->id;
    }
    plotinfo.civ_id = saved_civ;
}
