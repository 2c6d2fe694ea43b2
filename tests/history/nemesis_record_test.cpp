// The figure-unit link record: its save body, its lookup by figure, whether
// its figure lives, and what releasing it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_mode.h"
#include "core/support/record_bytes.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "defs/interaction/interaction_target.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

// A world with a handful of figures and their records, restored afterwards.
class nemesis_record : public ::testing::Test {
protected:
    // The saved lists are copies of raw pointers, so clearing the world's lists frees no figure or
    // record. The year is pinned at 250 because the old-age checks compare a death year with it;
    // changing it would shift the 252 and 253 cases in the life test.
    void SetUp() override
    {
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
        saved_mode_ = gamemode;
        saved_year_ = year;
        year = 250;
    }
    // Whatever a test left in the two lists is freed before the saved pointers overwrite them, or
    // the last references would be lost. An object a test has taken out of its list is no longer
    // reached here.
    void TearDown() override
    {
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        // Records come from a pool and go back by slot number, whereas figures are plain heap
        // objects and are deleted.
        for (nemesis_recordst *r : world.nemesis.all) nemesis_pool_release_slot(r->pool_slot);
        world.nemesis.all = saved_records_;
        for (auto &list : world.nemesis.role_lists) list.clear();
        gamemode = saved_mode_;
        year = saved_year_;
    }
    // Appends to the end of the world's list, and each test here creates its figures in ascending
    // id order. The list owns the figure until TearDown.
    history_figurest *figure(int32_t id)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->flags.resize(32);
        world.history.figures.push_back(f);
        return f;
    }
    // Links both sides: the record points at the figure, and the figure stores the record's id.
    // The look-up goes through the second link, so a record made without this helper is not found
    // by figure. A null figure gives a record without one.
    nemesis_recordst *record_for(history_figurest *f)
    {
        nemesis_recordst *r = new_nemesis_record();
        r->figure = f;
        if (f) f->nemesis_id = r->id;
        return r;
    }
    std::vector<history_figurest *> saved_figures_;
    std::vector<nemesis_recordst *> saved_records_;
    int32_t saved_mode_ = 0, saved_year_ = 0;
};

} // namespace

TEST_F(nemesis_record, ReadsBackWithItsFigureFoundById)
{
    history_figurest *f = figure(77);
    nemesis_recordst record;
    record.unit_id = 12;
    record.figure = f;
    record.companions = {3, 4};
    record.aux_value = 5;
    record.flags.resize(32);
    record.flags.set_flag(9);
    record.unit_chunk_id = 6;
    record.unit_chunk_slot = 42;
    record.aux_ref_2 = 8;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &file) { record.write(file); });
    // No unit in memory: unit id, a 0 byte, the leader, a 1 byte and the figure's id ...
    ASSERT_GE(bytes.size(), 14u);
    // The unit id fills offsets 0 to 3, so the unit's marker byte is at 4. The leader fills 5 to
    // 8, the figure's marker is at 9 and its id takes 10 to 13, which is why at least 14 bytes are
    // required.
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[9], 1);

    nemesis_recordst back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &file) { return back.read(file, 3547); }, &all));
    EXPECT_TRUE(all);
    // Only the id 77 is on the stream. The pointer is looked up again in the world's figures, so
    // the figure has to be listed there before the read.
    EXPECT_EQ(back.figure, f);
    EXPECT_EQ(back.unit, nullptr);
    EXPECT_TRUE(back.flags.is_set(9));
    // Writing the copy again and comparing all bytes covers the fields that are not checked one by
    // one, such as the companions and the chunk slot.
    EXPECT_EQ(record_bytes([&](compressed_filest &file) { back.write(file); }), bytes);

    // A figure that is gone leaves the link empty.
    world.history.figures.clear();
    nemesis_recordst orphan;
    // The read still succeeds: an id that matches no figure is not treated as damage.
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &file) { return orphan.read(file, 3547); }));
    EXPECT_EQ(orphan.figure, nullptr);
    // Clearing the list above only dropped the pointer, so TearDown will not find this figure and
    // it is deleted by hand.
    delete f;
}

TEST_F(nemesis_record, ABareRecordWritesFortyTwoBytesAndItsFlagBytes)
{
    nemesis_recordst *fresh = new_nemesis_record();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->flags.byte_count, 4);
    // A record from new_nemesis_record already has 4 flag bytes, so it takes 42 + 4 = 46 bytes.
    // The one built directly below has none and stays at 42.
    EXPECT_EQ(record_bytes([&](compressed_filest &file) { fresh->write(file); }).size(), 46u);

    nemesis_recordst bare;
    // Each field gets a different value, so two fields swapped between write and read would show
    // up.
    bare.unit_id = 3;
    bare.group_leader_id = 9;
    bare.aux_value = 2;
    bare.unit_chunk_id = 4;
    bare.unit_chunk_slot = 99;
    bare.departure_leader_id = 5;
    bare.container_item_id = 6;
    bare.aux_ref_1 = 7;
    bare.aux_ref_2 = 8;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &file) { bare.write(file); });
    EXPECT_EQ(bytes.size(), 42u);
    nemesis_recordst back;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &file) { return back.read(file, 0); }));
    EXPECT_EQ(back.unit_id, 3);
    EXPECT_EQ(back.group_leader_id, 9);
    EXPECT_EQ(back.aux_value, 2);
    EXPECT_EQ(back.unit_chunk_id, 4);
    EXPECT_EQ(back.unit_chunk_slot, 99);
    EXPECT_EQ(back.departure_leader_id, 5);
    EXPECT_EQ(back.container_item_id, 6);
    EXPECT_EQ(back.aux_ref_1, 7);
    EXPECT_EQ(back.aux_ref_2, 8);
    EXPECT_EQ(back.flags.byte_count, 0);
    EXPECT_TRUE(back.companions.empty());
}

TEST_F(nemesis_record, ADamagedCompanionCountFailsTheReadAndKeepsNothingHalfRead)
{
    nemesis_recordst record;
    record.companions = {1, 2, 3};
    std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &file) { record.write(file); });
    // The companion count follows unit id, byte, leader and byte: offset 10.
    const struct {
        // A negative count, one far beyond what the stream holds, and the largest int32, which no
        // longer fits 32 bits once multiplied by an element size.
        int32_t count;
    } cases[] = {{-1}, {1000000}, {0x7fffffff}};
    for (const auto &c : cases) {
        std::vector<uint8_t> damaged = bytes;
        // Overwrites the count in place, lowest byte first: 1000000 is 0x000f4240, so offsets 10
        // to 13 become 40, 42, 0f and 00. The cast to unsigned makes the shift well defined for
        // -1, which gives four ff bytes.
        for (int i = 0; i < 4; ++i) damaged[size_t(10 + i)] = uint8_t(uint32_t(c.count) >> (8 * i));
        nemesis_recordst back;
        // The target starts with a companion of its own, so the empty list expected afterwards
        // shows that a failed read drops old entries as well as new ones.
        back.companions = {7};
        EXPECT_FALSE(read_record_bytes(damaged, [&](compressed_filest &file) { return back.read(file, 0); }))
            << c.count;
        EXPECT_TRUE(back.companions.empty()) << c.count;
    }
    // A stream cut short inside the flag bytes fails as well.
    bytes.resize(bytes.size() - 20);
    nemesis_recordst back;
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &file) { return back.read(file, 0); }));
}

TEST_F(nemesis_record, IsFoundThroughItsFiguresRecordIdOnly)
{
    history_figurest *with = figure(10), *without = figure(11);
    nemesis_recordst *a = record_for(with);
    nemesis_recordst *b = new_nemesis_record();
    b->figure = without;  // names the figure, but the figure does not name it
    EXPECT_EQ(nemesis_recordst::find_by_figure_id(world.nemesis.all, 10), a);
    EXPECT_EQ(nemesis_recordst::find_by_figure_id(world.nemesis.all, 11), nullptr);
    // Figure 12 does not exist and -1 stands for no figure; both give null, as does an empty
    // record list even though figure 10 names a record.
    EXPECT_EQ(nemesis_recordst::find_by_figure_id(world.nemesis.all, 12), nullptr);
    EXPECT_EQ(nemesis_recordst::find_by_figure_id(world.nemesis.all, -1), nullptr);
    EXPECT_EQ(nemesis_recordst::find_by_figure_id({}, 10), nullptr);
}

// The look-up takes the slot where an id would stand if ids had no gaps,
// and trusts it unread when the list has none. Over gapless lists (the
// world's, a slice from its middle), lists with gaps (after a release, every
// other record) and figures without a record, every answer is still the one
// a plain scan of both lists gives.
TEST_F(nemesis_record, TheLookUpAgreesWithAPlainScanWithAndWithoutGaps)
{
    // The ids have gaps, and those with remainder 1 (1, 10, 31 and 61) get no record. That leaves
    // ten records for fourteen figures.
    const int32_t figure_ids[] = {0, 1, 2, 5, 9, 10, 11, 30, 31, 32, 60, 61, 90, 200};
    for (int32_t id : figure_ids) {
        history_figurest *f = figure(id);
        if (id % 3 != 1) record_for(f);
    }
    // The reference answer: find the figure by id, then scan the given list for the record id it
    // names. A figure whose record is not in this list gives null, which matters for the slice and
    // for the list of every other record.
    auto plain = [](const std::vector<nemesis_recordst *> &list, int32_t figure_id) -> nemesis_recordst * {
        if (figure_id == -1) return nullptr;
        for (history_figurest *f : world.history.figures) {
            if (f->global_id != figure_id) continue;
            for (nemesis_recordst *r : list)
                if (f->nemesis_id != -1 && r->id == f->nemesis_id) return r;
            return nullptr;
        }
        return nullptr;
    };
    // Counts the non-null answers, so the test cannot pass by comparing null with null throughout.
    // The four passes should find 10 + 6 + 10 + 5 = 31.
    int32_t found = 0;
    auto agrees = [&](const std::vector<nemesis_recordst *> &list, const char *which) {
        // The range runs past both ends, from below the -1 that means no figure to above 201, the
        // highest id used, and includes every id in between that has no figure.
        for (int32_t id = -2; id <= 203; ++id) {
            nemesis_recordst *expected = plain(list, id);
            EXPECT_EQ(nemesis_recordst::find_by_figure_id(list, id), expected) << which << ", figure " << id;
            found += expected != nullptr;
        }
    };
    agrees(world.nemesis.all, "all, no gap");
    // Dropping two records at each end makes the first id in the list differ from the first one
    // created, so a look-up has to count from the list's own start.
    const std::vector<nemesis_recordst *> slice(world.nemesis.all.begin() + 2, world.nemesis.all.end() - 2);
    agrees(slice, "a slice, no gap");

    nemesis_recordst *gone = world.nemesis.all[3];
    gone->release();  // its figure still names the id that is gone
    // release() has taken the record out of the world's list, so TearDown will not return its slot
    // and it is done here, after the unlinking.
    nemesis_pool_release_slot(gone->pool_slot);
    record_for(figure(201));
    agrees(world.nemesis.all, "all after a release");
    std::vector<nemesis_recordst *> some;
    for (size_t i = 0; i < world.nemesis.all.size(); i += 2) some.push_back(world.nemesis.all[i]);
    agrees(some, "every other");
    EXPECT_GT(found, 20);
}

TEST_F(nemesis_record, LifeFollowsDeathGhostsOldAgeAndTheUnit)
{
    history_figurest *f = figure(1);
    nemesis_recordst *r = record_for(f);
    // The argument decides whether a death of old age that is close at hand already counts. With a
    // death year of 252 below, true gives dead and false gives alive.
    EXPECT_TRUE(r->is_alive(true));

    f->died_year = 200;
    // A death year other than -1 means dead whatever the argument; the ghost flag overrides that.
    EXPECT_FALSE(r->is_alive(false));
    f->flags.set_flag(HISTFIG_FLAG_GHOST);
    EXPECT_TRUE(r->is_alive(false));
    f->flags.clear_flag(HISTFIG_FLAG_GHOST);
    f->died_year = -1;

    // Due to die of age within two years.
    f->age_death_year = 252;
    gamemode = GAMEMODE_KEEPSTEAD;
    EXPECT_FALSE(r->is_alive(true));
    EXPECT_TRUE(r->is_alive(false));
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_TRUE(r->is_alive(true));
    gamemode = GAMEMODE_KEEPSTEAD;
    f->age_death_year = 253;
    EXPECT_TRUE(r->is_alive(true));
    f->age_death_year = 252;

    // A curse that stops aging, unless it takes it away again, or one that
    // holds the figure undead keeps it alive.
    histfig_curse_infost &curse = f->ensure_curse_info();
    EXPECT_FALSE(r->is_alive(true));
    curse.added_life = LIFE_FLAG_NO_AGING;
    EXPECT_TRUE(r->is_alive(true));
    // The same bit is now both added and removed, and the removal wins.
    curse.removed_life = LIFE_FLAG_NO_AGING;
    EXPECT_FALSE(r->is_alive(true));
    // The undead state is enough by itself: the no-aging bit is still cancelled here.
    curse.undead_state = true;
    EXPECT_TRUE(r->is_alive(true));

    unitst unit;
    r->unit = &unit;
    EXPECT_TRUE(r->is_alive(true));
    // With a unit attached its own state counts too: bit 31 of flags1 makes the answer false
    // although the figure is still held undead.
    unit.flags1 |= 1u << 31;
    EXPECT_FALSE(r->is_alive(true));
    // The unit lives on this test's stack while the record lasts until TearDown, so the link must
    // not outlast the unit.
    r->unit = nullptr;

    nemesis_recordst no_figure;
    EXPECT_FALSE(no_figure.is_alive(false));
}

TEST_F(nemesis_record, ReleasingLeavesNoTraceOfItsId)
{
    nemesis_recordst *gone = record_for(figure(1));
    nemesis_recordst *other = record_for(figure(2));
    nemesis_recordst *third = record_for(figure(3));
    other->group_leader_id = gone->id;
    // The id appears twice, so the release has to remove each occurrence and still keep the third
    // record's id between them.
    other->companions = {gone->id, third->id, gone->id};
    third->departure_leader_id = gone->id;
    world.nemesis.role_lists[0].push_back(gone);
    world.nemesis.role_lists[20].push_back(gone);
    world.nemesis.role_lists[20].push_back(third);
    // Copied first, so that the check below does not depend on what the released record still
    // holds.
    const int32_t id = gone->id;

    gone->release();
    EXPECT_EQ(other->group_leader_id, -1);
    EXPECT_EQ(other->companions, std::vector<int32_t>{third->id});
    EXPECT_EQ(third->departure_leader_id, -1);
    EXPECT_TRUE(world.nemesis.role_lists[0].empty());
    EXPECT_EQ(world.nemesis.role_lists[20], std::vector<nemesis_recordst *>{third});
    EXPECT_TRUE(std::none_of(world.nemesis.all.begin(), world.nemesis.all.end(),
                             [&](const nemesis_recordst *r) { return r->id == id; }));

    // While the world is cleared the others are left as they are.
    other->group_leader_id = third->id;
    world.nemesis.clearing = 1;
    third->release();
    world.nemesis.clearing = 0;
    EXPECT_EQ(other->group_leader_id, third->id);
    // Of three records only the first has left the list. With clearing set, the third stays listed
    // even after its own release, and TearDown still returns its slot.
    EXPECT_EQ(world.nemesis.all.size(), 2u);
}

TEST_F(nemesis_record, TheTitleIsTheHighestPositionThenTheProfession)
{
    one_caste_creature creature;
    creature.creature().singular[PROFESSION_MINER] = "miner";
    history_figurest *f = figure(5);
    f->race = (int16_t)creature.race;
    f->caste = 0;
    f->u_type = PROFESSION_MINER;
    nemesis_recordst *r = record_for(f);
    // Old text shows that the title is replaced, not appended to.
    std::string title = "old";
    r->get_title(title, -1);
    EXPECT_EQ(title, "Miner");

    historical_entityst entity;
    entity.id = 9;
    auto *position = new entity_positionst();
    position->id = 1;
    position->name[0] = "baron";
    position->precedence = 10;
    entity.positions.own.push_back(position);
    auto *assignment = new entity_position_assignmentst();
    assignment->id = 1;
    // The assignment ties the two together: histfig 5 is the figure above and position_id 1 is the
    // position just added.
    assignment->histfig = 5;
    assignment->position_id = 1;
    entity.positions.assignments.push_back(assignment);
    // The entity is a local object, so the world's list must be put back before the test returns.
    std::vector<historical_entityst *> saved = world.entities;
    world.entities = {&entity};
    r->get_title(title, -1);
    EXPECT_EQ(title, "baron/Miner");
    // The standard profession adds nothing to a title, which leaves the position's name without a
    // slash.
    f->u_type = PROFESSION_STANDARD;
    r->get_title(title, 9);
    EXPECT_EQ(title, "baron");
    r->get_title(title, 10);  // no position toward another entity
    EXPECT_EQ(title, "");
    world.entities = saved;
}

TEST_F(nemesis_record, TheTitleFollowsTheHoldersSexAndASpousesHigherPosition)
{
    history_figurest *holder = figure(6);
    history_figurest *spouse = figure(7);
    holder->u_type = spouse->u_type = PROFESSION_STANDARD;
    nemesis_recordst *holder_record = record_for(holder);
    nemesis_recordst *spouse_record = record_for(spouse);
    // Only figure 7 carries the link, and only figure 6 holds the seat, so the spouse's title has
    // to come through this link to the holder's position.
    spouse->add_hf_link(HISTFIG_HF_LINK_SPOUSE, 6, 100);

    historical_entityst entity;
    entity.id = 9;
    auto *position = new entity_positionst();
    position->id = 1;
    position->name[0] = "monarch";
    position->name_female[0] = "queen";
    position->spouse_name[0] = "consort";
    position->spouse_male[0] = "prince consort";
    position->precedence = 1;
    entity.positions.own.push_back(position);
    auto *seat = new entity_position_assignmentst();
    seat->id = 1;
    seat->histfig = 6;
    seat->position_id = 1;
    entity.positions.assignments.push_back(seat);
    std::vector<historical_entityst *> saved = world.entities;
    world.entities = {&entity};

    struct title_case {
        // Sex 0 selects the female name, 1 the male one and -1 the general one. No male name is
        // set for the holder, so sex 1 falls back to "monarch".
        int8_t holder_sex, spouse_sex;
        const char *holder_title, *spouse_title;
    } cases[] = {
        {0, 1, "queen", "prince consort"},
        {1, 0, "monarch", "consort"},  // no female spouse title: the general one
        {-1, -1, "monarch", "consort"},
    };
    for (const title_case &c : cases) {
        holder->gender = c.holder_sex;
        spouse->gender = c.spouse_sex;
        std::string title;
        holder_record->get_title(title, -1);
        EXPECT_EQ(title, c.holder_title);
        spouse_record->get_title(title, 9);
        EXPECT_EQ(title, c.spouse_title);
    }
    world.entities = saved;
}
