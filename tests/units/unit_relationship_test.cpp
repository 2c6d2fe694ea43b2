// How units regard each other: kinship, a hostile group, the arena, and the
// pair table that caches the kind without letting a death or madness go
// stale, also when the table is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "history/entity.h"
#include "history/incident.h"
#include "units/unit_soul.h"
#include "units/unit.h"
#include "units/unit_relationship.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

class unit_relationship : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_units_ = world.units_all;
        saved_entities_ = world.entities;
        saved_mode_ = gamemode;
        saved_type_ = gametype;
        gamemode = GAMEMODE_ADVENTURE;
        gametype = GAMETYPE_NONE;
        a.id = 1;
        b.id = 2;
        world.units_all = {&a, &b};
        unit_pair_cachest &cache = world.unit_pair_cache;
        std::copy(std::begin(cache.slot_taken), std::end(cache.slot_taken), saved_taken_);
        saved_next_ = cache.next_free_slot;
    }
    void TearDown() override
    {
        unit_pair_cachest &cache = world.unit_pair_cache;
        std::copy(std::begin(saved_taken_), std::end(saved_taken_), cache.slot_taken);
        cache.next_free_slot = saved_next_;
        world.units_all = saved_units_;
        world.entities = saved_entities_;
        gamemode = saved_mode_;
        gametype = saved_type_;
    }
    unitst a, b;

private:
    std::vector<unitst *> saved_units_;
    std::vector<historical_entityst *> saved_entities_;
    int32_t saved_mode_ = 0, saved_type_ = 0, saved_next_ = 0;
    uint8_t saved_taken_[UNIT_PAIR_SLOTS];
};

} // namespace

TEST_F(unit_relationship, SelfArenaAndKin)
{
    EXPECT_EQ(a.classify_relationship(a), RELATIONSHIP_SELF);
    gametype = GAMETYPE_ARENA;
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_ARENA_FOE) << "team 0 is nobody's team";
    EXPECT_TRUE(a.is_hostile_to(b));
    a.arena_team = b.arena_team = 2;
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_ARENA_TEAM);
    gametype = GAMETYPE_NONE;

    relationship_resultst r;
    value_contextst context;
    a.relationship_ids[1] = b.id;
    a.relationship_ids[2] = b.id;  // later slots win
    a.evaluate_relationship_with(r, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(r.kind, RELATIONSHIP_KIN);
    EXPECT_EQ(r.kinship, 0);
    EXPECT_EQ(r.score, 100);
    EXPECT_EQ(r.flags & 1, 1);

    relationship_resultst child;
    b.evaluate_relationship_with(child, -1, -1, -1, a.id, 0, context);
    EXPECT_EQ(child.kinship, 42);
    EXPECT_EQ(child.score, 200);
}

TEST_F(unit_relationship, KinInAHostileGroupIsHostile)
{
    historical_entityst band;
    band.id = 30;
    band.type = 2;
    world.entities = {&band};
    a.relationship_ids[1] = b.id;
    b.civ_id = 30;
    a.entity_stance_ids = {30};
    a.entity_stances = {9};
    relationship_resultst r;
    value_contextst context;
    a.evaluate_relationship_with(r, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(r.kinship, 5);
    EXPECT_EQ(r.kind, RELATIONSHIP_HOSTILE_GROUP);
    EXPECT_EQ(r.score, -50);
    EXPECT_EQ(r.groups, (std::vector<int32_t>{30}));
    EXPECT_TRUE(a.is_hostile_to(b)) << "in adventure mode";
}

TEST_F(unit_relationship, TheCacheNeverHidesADeathOrMadness)
{
    historical_entityst civ;
    civ.id = 5;
    civ.type = 0;
    world.entities = {&civ};
    a.civ_id = b.civ_id = 5;
    EXPECT_EQ(a.get_cached_relationship_value(b), RELATIONSHIP_SAME_CIVILISATION);
    ASSERT_GE(a.pair_cache_slot, 0);
    EXPECT_EQ(world.unit_pair_cache.cells[b.pair_cache_slot][a.pair_cache_slot], RELATIONSHIP_SAME_CIVILISATION);
    b.mood = UNIT_MOOD_BERSERK;
    EXPECT_EQ(a.get_cached_relationship_value(b), RELATIONSHIP_MADNESS);
    EXPECT_TRUE(a.is_hostile_to(b));
    b.mood = -1;
    b.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_EQ(a.get_cached_relationship_value(b), 5);
    EXPECT_FALSE(a.is_hostile_to(b));
    b.flags1 = 0;
    a.remove_from_active_list();
    b.remove_from_active_list();

    // A full table answers all the same, each time afresh.
    std::fill(std::begin(world.unit_pair_cache.slot_taken), std::end(world.unit_pair_cache.slot_taken), 1);
    world.unit_pair_cache.next_free_slot = -1;
    EXPECT_EQ(a.get_cached_relationship_value(b), RELATIONSHIP_SAME_CIVILISATION);
    EXPECT_EQ(a.pair_cache_slot, -1);
}

TEST_F(unit_relationship, AnUnexpectedDeathHorrifiesAndHardensAPerson)
{
    for (unitst *u : {&a, &b}) {
        u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    }
    unit_soulst soul;
    a.current_soul = &soul;
    soul.hardening = 95;
    incidentst death;
    death.id = 12;
    death.type = INCIDENT_TYPE_DEATH;
    death.flags = INCIDENT_FLAG_UNEXPECTED;
    death.participants[0].unit_id = b.id;
    a.react_to_event_record(death, 0);
    const emotion_entryst *seen = nullptr;
    for (const emotion_entryst *e : soul.personality.emotions)
        if (e->kind == 2 && e->subject == 12) seen = e;
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->magnitude, 100) << "a person's death at score 0";
    EXPECT_EQ(soul.hardening, 100) << "raised by 10, at most 100";

    // Coming upon the body: a tenth of the horror, and half the hardening.
    soul.hardening = 0;
    a.react_to_event_record(death, 1);
    const emotion_entryst *body = nullptr;
    for (const emotion_entryst *e : soul.personality.emotions)
        if (e->kind == 240) body = e;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->magnitude, 10);
    EXPECT_EQ(soul.hardening, 5);

    // A death that was to be expected leaves nothing.
    const size_t memories = soul.personality.emotions.size();
    death.flags = 0;
    a.react_to_event_record(death, 0);
    EXPECT_EQ(soul.personality.emotions.size(), memories);
    for (emotion_entryst *e : soul.personality.emotions) delete e;
    soul.personality.emotions.clear();
    a.current_soul = nullptr;
}

TEST_F(unit_relationship, RepliesAboutADeathFollowTheRegardForTheVictim)
{
    incidentst death;
    death.id = 40;
    death.type = INCIDENT_TYPE_DEATH;
    death.participants[0].unit_id = b.id;
    int32_t value = 0, strength = 0;
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 2) << "a stranger";
    a.relationship_ids[1] = b.id;
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 11);
    death.flags = INCIDENT_FLAG_UNEXPECTED;
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 12);
    historical_entityst band;
    band.id = 30;
    band.type = 2;
    world.entities = {&band};
    b.civ_id = 30;
    a.entity_stance_ids = {30};
    a.entity_stances = {9};
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 7);
    EXPECT_EQ(a.react_to_incident_id(999, value, strength), 5);
    death.type = INCIDENT_TYPE_REUNION;
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 13);
}

TEST_F(unit_relationship, RageIsAimedAtWhoCausedIt)
{
    incidentst killing;
    killing.id = 77;
    killing.participants[1].unit_id = b.id;
    const std::vector<incidentst *> saved = world.incidents;
    world.incidents = {&killing};
    unit_soulst soul;
    a.current_soul = &soul;
    a.soldier_mood = 1;
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_UNDECIDED);
    auto *rage = new emotion_entryst();
    rage->emotion = EMOTION_RAGE;
    rage->strength = 100;
    rage->kind = 5;
    rage->flags = 1;
    rage->subject = 77;
    soul.personality.emotions.push_back(rage);
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_MADNESS);
    unitst c;
    c.id = 3;
    world.units_all.push_back(&c);
    EXPECT_NE(a.classify_relationship(c), RELATIONSHIP_MADNESS) << "only the one it is enraged at";
    world.units_all.pop_back();
    delete rage;
    soul.personality.emotions.clear();
    a.current_soul = nullptr;
    world.incidents = saved;
}

TEST_F(unit_relationship, AHostileUnitShowsAFriendlyFaceUnlessThoughtlessTruthfulOrAmongItsOwn)
{
    a.entity_stance_ids = {40};
    a.entity_stances = {9};
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 9) << "no soul, no pretence";
    EXPECT_EQ(a.get_entity_stance_toward(-1, &b), 5);
    EXPECT_EQ(a.get_entity_stance_toward(40, nullptr), 9);
    a.current_soul = new unit_soulst(true);
    a.souls.push_back(a.current_soul);
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 7);
    a.current_soul->personality.facets[FACET_THOUGHTLESSNESS] = 91;
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 9);
    a.current_soul->personality.facets[FACET_THOUGHTLESSNESS] = 50;
    auto *truth = new value_entryst{5, 41};
    a.current_soul->personality.value.push_back(truth);
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 9);
    truth->strength = 40;
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 7);
    // A favoured unit that does not serve the entity hears the truth.
    a.relationship_ids[1] = b.id;
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 9);
    a.relationship_ids[1] = -1;
}
