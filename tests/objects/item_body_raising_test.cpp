// Remains that rise: animated as undead where they lie (or where whoever
// holds them stands), in the dead unit they came from or a new one, and
// brought back to life as the figure they were, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/caste_body.h"
#include "defs/histfig_vocab.h"
#include "defs/interaction/interaction_effect.h"
#include "history/histfig.h"
#include "history/history_event_body_events.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Index of the second part in the caste's plan, the one that the corpses made here have lost.
constexpr int16_t ARM = 1;

// Swaps the world's unit and nemesis lists for empty ones, so that searches and counts see only
// what a test makes. The helpers then add units, corpses and figures, and the destructor takes it
// all down and puts the saved lists back.
class item_body_raising : public local_map_test {
protected:
    one_caste_creature creature;
    // Owns the units that make_unit builds; the world's lists only point at them.
    std::vector<std::unique_ptr<unitst>> kept;  // units the test made itself

    item_body_raising()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        for (int i = 0; i < 2; ++i) creature.caste().body_info.body_parts.push_back(new caste_body_partst());
        creature.caste().body_info.body_parts[ARM]->parent = 0;
        // Copied before clearing, since the destructor restores from these copies.
        saved_units_ = world.units_all;
        world.units_all.clear();
        saved_nemesis_ = world.nemesis.all;
        world.nemesis.all.clear();
    }
    ~item_body_raising() override
    {
        // The active list holds plain pointers to units, so it is emptied before the units go.
        world.units_active.clear();
        for (unitst *u : world.units_all) {
            // A unit's references are deleted while the list still leads to the unit; after the
            // clear below, units made by the raising code could no longer be reached from here.
            for (general_refst *ref : u->general_refs) delete ref;
            u->general_refs.clear();
        }
        world.units_all.clear();
        kept.clear();
        unit_pool_clear();
        // The units are gone by now, so each record drops its pointer before the saved list comes
        // back.
        for (nemesis_recordst *r : world.nemesis.all) r->unit = nullptr;
        world.units_all = saved_units_;
        world.nemesis.all = saved_nemesis_;
        world.nemesis.unit_chunk_id = -1;
        world.nemesis.unit_chunk_counter = 0;
        // Events are counted from the whole history, so those left behind would add to the next
        // test's count.
        for (history_eventst *event : world.history.events) delete event;
        world.history.events.clear();
    }
    // Picks out the events of one class in the order they were recorded. The pointers are borrowed
    // from the history and are good only until the destructor deletes the events.
    template <typename Event>
    static std::vector<const Event *> events_of()
    {
        std::vector<const Event *> out;
        for (const history_eventst *event : world.history.events)
            if (const auto *e = dynamic_cast<const Event *>(event)) out.push_back(e);
        return out;
    }
    // A unit of the creature, listed among all units by id.
    unitst &make_unit(int32_t id, int16_t x, int16_t y)
    {
        // Each unit has its own allocation, so the returned reference stays good when this vector
        // grows.
        kept.push_back(std::make_unique<unitst>());
        unitst &u = *kept.back();
        u.id = id;
        u.race = creature.race;
        u.caste = 0;
        u.body = &creature.caste().body_info;
        u.body_part_status.assign(2, 0);
        u.pos = {x, y, 0};
        // Inserts in ascending id whatever order the tests create units in, so 50 goes after 40
        // and before any higher id.
        auto at = std::lower_bound(world.units_all.begin(), world.units_all.end(), id,
                                   [](const unitst *o, int32_t v) { return o->id < v; });
        world.units_all.insert(at, &u);
        return u;
    }
    // Remains of the creature lying at (x, y), the arm gone.
    item_corpsest &make_corpse(int16_t x, int16_t y, int32_t unit_id = -1, int32_t figure = -1)
    {
        auto *body = new item_corpsest(false);
        body->race = int16_t(creature.race);
        body->caste = 0;
        body->sex = 1;
        body->unit_id = unit_id;
        body->hist_figure_id = figure;
        body->orig_hist_figure_id = figure;
        // The first part is whole and the arm missing. A unit from make_unit has both parts whole,
        // which lets a test tell whose body state a risen unit has.
        body->part_status = {0, int32_t(BODY_PART_STATUS_MISSING)};
        body->size_info[0] = 5000;
        body->add_to_world_lists(true);
        body->move_to_ground(x, y, 0);
        return *body;
    }
    // A died_year of -1 stands for a living figure and any other value here for a dead one. The
    // list is kept in order of global_id.
    history_figurest &make_figure(int32_t id, int32_t died_year)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->died_year = died_year;
        f->name.firstname = "Urist";
        f->name.has_name = true;
        auto at = std::lower_bound(world.history.figures.begin(), world.history.figures.end(), id,
                                   [](const history_figurest *h, int32_t v) { return h->global_id < v; });
        world.history.figures.insert(at, f);
        return *f;
    }
    static bool active(const unitst *u)
    {
        return std::find(world.units_active.begin(), world.units_active.end(), u) != world.units_active.end();
    }

private:
    std::vector<unitst *> saved_units_;
    std::vector<nemesis_recordst *> saved_nemesis_;
};

}  // namespace

TEST_F(item_body_raising, TheDeadUnitRisesAgainInTheBodyItsRemainsKept)
{
    unitst &dead = make_unit(40, 1, 1);
    dead.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The corpse lies away from the unit's own place at (1, 1), so the position checked later can
    // only come from the remains.
    item_corpsest &body = make_corpse(6, 7, dead.id, 12);
    interaction_effect_animatest raising;
    raising.interaction_id = 4;
    raising.effect_number = 1;
    unitst *risen = body.animate(nullptr, &raising, nullptr);
    // The same object comes back, not a copy: the dead unit is used again and its inactive flag
    // cleared.
    ASSERT_EQ(risen, &dead);
    // A figure's remains raised are a desecration kept in history.
    const auto abused = events_of<history_event_body_abusedst>();
    // An assert, because the lines below index the first event.
    ASSERT_EQ(abused.size(), 1u);
    EXPECT_EQ(abused[0]->bodies, (std::vector<int32_t>{12}));
    EXPECT_EQ(abused[0]->abuse_type, BODY_ABUSE_ANIMATED);
    // The two details are the effect's interaction_id, 4, and its effect_number, 1.
    EXPECT_EQ(abused[0]->abuse_detail[0], 4);
    EXPECT_EQ(abused[0]->abuse_detail[1], 1);
    EXPECT_EQ(abused[0]->abuser_hfid, -1) << "nobody raised it";
    EXPECT_FALSE(dead.flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_NE(dead.undead_info, nullptr) << "the effect made it an animated body";
    // The unit had both arms' entries at 0, so this state was taken over from the corpse.
    EXPECT_TRUE(dead.body_part_status[ARM] & BODY_PART_STATUS_MISSING);
    EXPECT_EQ(dead.secondary_hist_figure_id, 12);
    // Taken from the corpse's size_info[0], which make_corpse sets to 5000.
    EXPECT_EQ(dead.size, 5000);
    EXPECT_EQ(dead.pos.x, 6);
    EXPECT_EQ(dead.pos.y, 7);
    EXPECT_TRUE(dead.flags1 & UNIT_FLAGS1_PRONE) << "it rises from the ground";
    EXPECT_TRUE(active(&dead));

    // A unit that left the map is not the one that rises: a new one does.
    unitst &gone = make_unit(41, 1, 1);
    gone.flags1 |= UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE;
    // The corpse still names unit 41, but the gone flag rules that unit out.
    item_corpsest &other = make_corpse(3, 3, gone.id);
    // Read before the call, since the new unit is expected to take this very id and move the
    // counter on.
    const int32_t next_id = next_unit_global_id;
    unitst *fresh = other.animate(nullptr, nullptr, nullptr);
    ASSERT_NE(fresh, nullptr);
    // The one event is still the one from the first corpse.
    EXPECT_EQ(events_of<history_event_body_abusedst>().size(), 1u) << "remains of no figure are no news";
    EXPECT_NE(fresh, &gone);
    EXPECT_EQ(fresh->id, next_id);
    EXPECT_EQ(fresh->race, creature.race);
    EXPECT_EQ(fresh->sex, 1);
}

TEST_F(item_body_raising, RemainsHeldByAUnitRiseWhereTheHolderStands)
{
    unitst &holder = make_unit(50, 9, 4);
    item_corpsest &body = make_corpse(2, 2);
    body.flags |= ITEM_FLAG_IN_CONTAINER;
    // The reference leads from the remains to the holder by id. The corpse was put on the ground
    // at (2, 2), so a result of (9, 4) must come from the holder.
    general_refst *ref = make_general_ref(GENERAL_REF_UNIT_HOLDER);
    ref->set_id(holder.id);
    body.general_refs.push_back(ref);
    unitst *risen = body.animate(&holder, nullptr, nullptr);
    ASSERT_NE(risen, nullptr);
    EXPECT_EQ(risen->pos.x, 9);
    EXPECT_EQ(risen->pos.y, 4);
}

TEST_F(item_body_raising, RemainsOfNoKnownCreatureDoNotRise)
{
    item_corpsest &body = make_corpse(2, 2);
    // One past the fixture's creature, a race number with no creature behind it.
    body.race = int16_t(creature.race + 1);
    const size_t units = world.units_all.size();
    EXPECT_EQ(body.animate(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(body.resurrect(nullptr, nullptr, true), nullptr);
    // Neither failed attempt may leave a half-made unit in the world's list.
    EXPECT_EQ(world.units_all.size(), units);
}

TEST_F(item_body_raising, AFigureComesBackToLifeOnceAndOnlyWhenDead)
{
    history_figurest &figure = make_figure(30, 100);
    // The unit id is -1, so there is no old body to wake and a fresh unit has to be made for
    // figure 30.
    item_corpsest &body = make_corpse(5, 5, -1, 30);
    unitst *alive = body.resurrect(nullptr, nullptr, true);
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(alive->hist_figure_id, 30);
    EXPECT_EQ(alive->name.firstname, "Urist") << "a fresh unit carries the figure's name";
    // Coming back clears the year of death, which makes the figure count as living again.
    EXPECT_EQ(figure.died_year, -1);
    // The nemesis list started empty, so this record was made by the resurrection.
    EXPECT_NE(nemesis_recordst::find_by_figure_id(world.nemesis.all, 30), nullptr);
    EXPECT_FALSE(alive->flags1 & UNIT_FLAGS1_INACTIVE);
    EXPECT_EQ(alive->pos.x, 5);
    EXPECT_TRUE(active(alive));
    const auto revived = events_of<history_event_hist_figure_revivedst>();
    ASSERT_EQ(revived.size(), 1u);
    EXPECT_EQ(revived[0]->hfid, 30);

    // The same figure again: its unit lives, so nothing rises.
    figure.died_year = 100;
    // The year of death was set back by hand, so the figure looks dead again and only its living
    // unit can stop the second attempt.
    item_corpsest &again = make_corpse(6, 6, -1, 30);
    const size_t units = world.units_all.size();
    EXPECT_EQ(again.resurrect(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(world.units_all.size(), units);
    EXPECT_EQ(figure.died_year, 100) << "nothing changed";

    // A figure that lives, and a ghost, stay as they are.
    history_figurest &living = make_figure(31, -1);
    EXPECT_EQ(make_corpse(7, 7, -1, 31).resurrect(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(living.died_year, -1);
    // This figure is dead since year 90, which would allow a return; the ghost flag alone has to
    // prevent it.
    history_figurest &ghost = make_figure(32, 90);
    // The flag needs storage to be set in, and a new figure may have none. The assert below makes
    // sure that it took, as the refusal would otherwise have no cause.
    if (ghost.flags.byte_count == 0) ghost.flags.resize(8);
    ghost.flags.set_flag(HISTFIG_FLAG_GHOST);
    ASSERT_TRUE(ghost.flags.is_set(HISTFIG_FLAG_GHOST));
    EXPECT_EQ(make_corpse(8, 8, -1, 32).resurrect(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(ghost.died_year, 90);
    // The count was taken after the first return, so none of the three refusals added a unit.
    EXPECT_EQ(world.units_all.size(), units);
}
