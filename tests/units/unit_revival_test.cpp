// A dead unit brought back: what a risen corpse and remains raised to life
// keep and lose, the spilled-guts trail starting where the unit rises, and
// the fights still going on that forget a risen corpse.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_revival.h"
#include "world/world.h"

namespace {

// Builds a dead unit loaded with leftovers from its former life, runs one of the two revival calls
// on it and compares the fields with what should be left. A table test puts both calls through the
// same checks, with and without spilled guts. A second test places a fight in the global
// world.activities before reviving, because the corpse's revival reaches its conflict records
// through that list.
constexpr uint32_t FLAGS1_HOSTILE_ARRIVAL = 1u << 4, FLAGS1_MERCHANT = 1u << 6;
// These three bits are new after either revival. With bit 4 kept, the whole word must come to
// 0x80C010, so a leftover inactive or merchant bit fails the comparison.
constexpr uint32_t FLAGS1_ROSE = (1u << 14) | (1u << 15) | (1u << 23);
constexpr uint32_t FLAGS2_DIED = 1u << 7;

// A unit that died mid-stay: hungry, pregnant, moody, in a parley, with an
// animation record and a stale trail.
void make_dead(unitst &u, bool guts)
{
    u.id = 7;
    u.hist_figure_id = 70;
    u.pos = {3, 4, 0};
    u.flags1 = UNIT_FLAGS1_INACTIVE | FLAGS1_HOSTILE_ARRIVAL | FLAGS1_MERCHANT;
    u.flags2 = FLAGS2_DIED | (guts ? UNIT_FLAGS2_GUTS_SPILLED : 0u);
    // Kind 50 is lost on both paths, kind 14 stays with a corpse only, and 9 and 84 survive both.
    for (int16_t kind : {9, 14, 50, 84}) u.set_status_counter(kind, 100);
    u.mood = 7;
    u.hunger_timer = u.thirst_timer = 5000;
    u.pain = 40;
    u.pending_death_cause = 3;
    u.incident_id = 8;
    u.pregnancy_timer = 900;
    u.pregnancy_genes = new unit_genesst();
    u.father_figure_id = 12;
    u.parley_entries = {{4, 0}};
    u.undead_info = new unit_undead_infost();
    u.training_level = 2;
    // Differs from pos on purpose: a revival that left the old trail alone would fail whether or
    // not the guts are spilled.
    u.remembered_pos[0] = {9, 9, 0};
}

// Keeps the order of the counters, so the comparison also fails if revival reorders the survivors.
std::vector<int16_t> status_kinds(const unitst &u)
{
    std::vector<int16_t> kinds;
    for (const unit_status_counterst *c : u.status_counters) kinds.push_back(c->kind);
    return kinds;
}

}  // namespace

TEST(unit_revival, ACorpseKeepsWhatItsAnimationRestsOnRemainsStartAfresh)
{
    struct casest {
        bool corpse, guts;
        std::vector<int16_t> kept;
    } cases[] = {
        {true, true, {9, 14, 84}},
        {false, true, {9, 84}},
        {true, false, {9, 14, 84}},
    };
    for (const casest &c : cases) {
        unitst u;
        make_dead(u, c.guts);
        if (c.corpse) revive_corpse_unit(u);
        else revive_remains_unit(u);
        const char *what = c.corpse ? "corpse" : "remains";
        EXPECT_EQ(status_kinds(u), c.kept) << what;
        EXPECT_EQ(u.flags1, FLAGS1_HOSTILE_ARRIVAL | FLAGS1_ROSE) << what;
        EXPECT_FALSE(u.flags2 & FLAGS2_DIED) << what;
        EXPECT_EQ(u.mood, -1) << "even a berserk rage ends";
        EXPECT_EQ(u.hunger_timer, 0);
        EXPECT_EQ(u.thirst_timer, 0);
        EXPECT_EQ(u.pain, 0);
        EXPECT_EQ(u.pending_death_cause, -1);
        EXPECT_EQ(u.incident_id, -1);
        EXPECT_EQ(u.pregnancy_timer, 0);
        EXPECT_EQ(u.pregnancy_genes, nullptr);
        EXPECT_EQ(u.father_figure_id, -1);
        EXPECT_TRUE(u.parley_entries.empty());
        EXPECT_EQ(u.undead_info, nullptr);
        EXPECT_EQ(u.training_level, 9);
        // Without spilled guts both remembered positions must equal a default map_posst, so the
        // stale {9, 9, 0} has to be wiped, not just left unused.
        const map_posst trail = c.guts ? map_posst{3, 4, 0} : map_posst{};
        EXPECT_EQ(u.remembered_pos[0], trail) << what << c.guts;
        EXPECT_EQ(u.remembered_pos[1], trail) << what << c.guts;
    }
}

TEST(unit_revival, ARisenCorpseLeavesTheFightsStillGoingOn)
{
    auto *fight = new activity_entryst();
    fight->id = 500;
    fight->type = ACTIVITY_KIND_CONFLICT;
    auto *open = new activity_event_conflictst();
    auto *over = new activity_event_conflictst();
    // The finished flag is the one difference between the two events, so it alone explains why
    // their sides end up different.
    over->flags |= ACTIVITY_EVENT_FINISHED;
    for (activity_event_conflictst *event : {open, over}) {
        conflict_sidest *side = event->add_side();
        // Unit 5 and figure 50 are bystanders whose entries must survive when 7 and 70 are taken
        // out.
        side->unit_ids = {5, 7};
        side->figure_ids = {50, 70};
        fight->events.push_back(event);
    }
    world.activities.push_back(fight);

    // Remains go first, while the lists still hold 7; after the corpse's revival an untouched list
    // could no longer be told from a cleaned one.
    unitst remains;
    make_dead(remains, false);
    revive_remains_unit(remains);
    EXPECT_EQ(open->sides[0]->unit_ids, (std::vector<int32_t>{5, 7})) << "only the corpse's revival looks";

    unitst corpse;
    make_dead(corpse, false);
    revive_corpse_unit(corpse);
    EXPECT_EQ(open->sides[0]->unit_ids, (std::vector<int32_t>{5}));
    EXPECT_EQ(open->sides[0]->figure_ids, (std::vector<int32_t>{50}));
    EXPECT_EQ(over->sides[0]->unit_ids, (std::vector<int32_t>{5, 7})) << "an ended fight stays as it was";

    // The global list must drop the pointer before the delete, or later tests would walk a
    // dangling entry.
    world.activities.erase(std::find(world.activities.begin(), world.activities.end(), fight));
    delete fight;
}
