// How units regard each other: kinship, a hostile group, the arena, and the
// pair table that caches the kind without letting a death or madness go
// stale, also when the table is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "history/cultural_identity.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "history/entity.h"
#include "history/incident.h"
#include "units/unit_soul.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_relationship.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Checks how one unit regards another: the kind and score of their relationship, the stance
// towards groups, and the reaction to deaths. SetUp saves the shared world state, switches to
// adventure mode and registers units a and b, since many calls name the other unit by id and find
// it through the world's lists. Tests then link kin, groups, souls or incidents by hand and ask a
// about b. A second fixture further down adds a culture, a group and historical figures on top of
// this one.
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
        // The slot table is saved because classifying through the cache claims slots, and one test
        // marks the whole table as taken.
        std::copy(std::begin(cache.slot_taken), std::end(cache.slot_taken), saved_taken_);
        saved_next_ = cache.next_free_slot;
    }
    // Runs before a and b are destroyed, so the world's unit list does not keep their addresses
    // after the test.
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
    // Two units count as team mates once they share a team other than 0.
    a.arena_team = b.arena_team = 2;
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_ARENA_TEAM);
    gametype = GAMETYPE_NONE;

    relationship_resultst r;
    value_contextst context;
    a.relationship_ids[1] = b.id;
    // Slot 1 alone gives kinship 5, as the next test shows, so the 0 expected here comes from slot
    // 2.
    a.relationship_ids[2] = b.id;  // later slots win
    a.evaluate_relationship_with(r, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(r.kind, RELATIONSHIP_KIN);
    EXPECT_EQ(r.kinship, 0);
    EXPECT_EQ(r.score, 100);
    EXPECT_EQ(r.flags & 1, 1);

    // The same tie seen from the other end: b has no slot naming a, so its kinship, 42, is worked
    // out from a's slots.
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
    // The tie of kin stays in place to show which side wins. Kinship is still reported as 5, but
    // the kind and the score of -50 come from the hostile group, which is listed in groups.
    a.relationship_ids[1] = b.id;
    b.civ_id = 30;
    // The two lists run in parallel: stance 9 belongs to the group with id 30.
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
    // The first classification gave both units a slot. The cell is indexed by the other unit's
    // slot first and the asking unit's second.
    ASSERT_GE(a.pair_cache_slot, 0);
    EXPECT_EQ(world.unit_pair_cache.cells[b.pair_cache_slot][a.pair_cache_slot], RELATIONSHIP_SAME_CIVILISATION);
    // The cell still holds the peaceful kind stored a moment ago, so the answer shows that the
    // mood is looked at on each call.
    b.mood = UNIT_MOOD_BERSERK;
    EXPECT_EQ(a.get_cached_relationship_value(b), RELATIONSHIP_MADNESS);
    EXPECT_TRUE(a.is_hostile_to(b));
    b.mood = -1;
    // An inactive unit gives 5 and is not hostile, again in spite of the stored kind.
    b.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_EQ(a.get_cached_relationship_value(b), 5);
    EXPECT_FALSE(a.is_hostile_to(b));
    b.flags1 = 0;
    // Leaving the active list gives up the slot. Otherwise a would still have its old one below,
    // where -1 is expected.
    a.remove_from_active_list();
    b.remove_from_active_list();

    // A full table answers all the same, each time afresh.
    std::fill(std::begin(world.unit_pair_cache.slot_taken), std::end(world.unit_pair_cache.slot_taken), 1);
    // Goes with the filled table: no slot is left to hand out, so the kind is worked out without
    // being stored.
    world.unit_pair_cache.next_free_slot = -1;
    EXPECT_EQ(a.get_cached_relationship_value(b), RELATIONSHIP_SAME_CIVILISATION);
    EXPECT_EQ(a.pair_cache_slot, -1);
}

TEST_F(unit_relationship, AnUnexpectedDeathHorrifiesAndHardensAPerson)
{
    // Both are marked as intelligent so that the victim counts as a person. The flag set is sized
    // before a flag is set in it.
    for (unitst *u : {&a, &b}) {
        u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    }
    unit_soulst soul;
    a.current_soul = &soul;
    // 95 plus 10 would be 105, so this start value reaches the cap of 100.
    soul.hardening = 95;
    incidentst death;
    death.id = 12;
    death.type = INCIDENT_TYPE_DEATH;
    death.flags = INCIDENT_FLAG_UNEXPECTED;
    // The first participant of a death is the victim.
    death.participants[0].unit_id = b.id;
    a.react_to_event_record(death, 0);
    const emotion_entryst *seen = nullptr;
    // The memory is found by its kind and by its subject, which is the id of the incident.
    for (const emotion_entryst *e : soul.personality.emotions)
        if (e->kind == 2 && e->subject == 12) seen = e;
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->magnitude, 100) << "a person's death at score 0";
    EXPECT_EQ(soul.hardening, 100) << "raised by 10, at most 100";

    // Coming upon the body: a tenth of the horror, and half the hardening.
    soul.hardening = 0;
    // The second argument tells finding the body, 1, from the death itself, 0. The magnitude falls
    // from 100 to 10 and the hardening from 10 to 5.
    a.react_to_event_record(death, 1);
    const emotion_entryst *body = nullptr;
    for (const emotion_entryst *e : soul.personality.emotions)
        if (e->kind == 240) body = e;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->magnitude, 10);
    EXPECT_EQ(soul.hardening, 5);

    // A death that was to be expected leaves nothing.
    const size_t memories = soul.personality.emotions.size();
    // Without the UNEXPECTED flag the same death adds no emotion, so the count must stay the same.
    death.flags = 0;
    a.react_to_event_record(death, 0);
    EXPECT_EQ(soul.personality.emotions.size(), memories);
    for (emotion_entryst *e : soul.personality.emotions) delete e;
    soul.personality.emotions.clear();
    // soul is a local and ends before the fixture does, so a must let go of it here.
    a.current_soul = nullptr;
}

TEST_F(unit_relationship, RepliesAboutADeathFollowTheRegardForTheVictim)
{
    // The reply is a number that changes with the regard for the victim: 2 for a stranger, 11 for
    // kin, 12 for kin whose death was unexpected.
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
    // The stance against the victim's group outweighs the kinship, which is still set, and turns
    // 12 into 7.
    a.entity_stances = {9};
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 7);
    // No incident has this id, which gives a reply of its own, 5.
    EXPECT_EQ(a.react_to_incident_id(999, value, strength), 5);
    death.type = INCIDENT_TYPE_REUNION;
    EXPECT_EQ(a.react_to_incident_topic(death, value, strength), 13);
}

TEST_F(unit_relationship, RageIsAimedAtWhoCausedIt)
{
    incidentst killing;
    killing.id = 77;
    // The second participant is the one the rage will turn on; the first is left unset.
    killing.participants[1].unit_id = b.id;
    const std::vector<incidentst *> saved = world.incidents;
    world.incidents = {&killing};
    unit_soulst soul;
    a.current_soul = &soul;
    // The mood alone aims at nobody: without an emotion to name a culprit, b is still undecided.
    a.soldier_mood = 1;
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_UNDECIDED);
    auto *rage = new emotion_entryst();
    rage->emotion = EMOTION_RAGE;
    rage->strength = 100;
    rage->kind = 5;
    rage->flags = 1;
    // The emotion points to its incident by id, 77, and the incident in turn points to b. That
    // chain is what makes b the target.
    rage->subject = 77;
    soul.personality.emotions.push_back(rage);
    EXPECT_EQ(a.classify_relationship(b), RELATIONSHIP_MADNESS);
    unitst c;
    c.id = 3;
    // c is a local, so it is taken out of the list again before the test ends.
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
    // With nobody to deceive, the real stance is given.
    EXPECT_EQ(a.get_entity_stance_toward(40, nullptr), 9);
    a.current_soul = new unit_soulst(true);
    a.souls.push_back(a.current_soul);
    // From here on a has a soul and can pretend: the real 9 is shown to b as 7.
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 7);
    // A facet of 91 ends the pretence, and setting it back to 50 restores it.
    a.current_soul->personality.facets[FACET_THOUGHTLESSNESS] = 91;
    EXPECT_EQ(a.get_entity_stance_toward(40, &b), 9);
    a.current_soul->personality.facets[FACET_THOUGHTLESSNESS] = 50;
    // Value 5 held at strength 41 makes a show its real stance, while 40 does not: the limit lies
    // between the two.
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

namespace {

// Units of culture 4, which holds an opinion of group 40.
class unit_culture_stance : public unit_relationship {
protected:
    // The base runs first, because it saves the entity list that is replaced here. Stances are
    // drawn at random, so the seed is fixed as well.
    void SetUp() override
    {
        unit_relationship::SetUp();
        culture_.id = 4;
        world.cultural_identities.push_back(&culture_);
        group_.id = 40;
        group_.type = 2;
        world.entities = {&group_};
        a.cultural_identity = 4;
        push_random_seed(81);
    }
    // The base does not save the cultures or the figures, so they are taken out of the world by
    // address while they still exist.
    void TearDown() override
    {
        pop_random_generator();
        std::erase(world.cultural_identities, &culture_);
        for (auto &f : figures_) std::erase(world.history.figures, f.get());
        unit_relationship::TearDown();
    }
    // Gives the unit a soul of its own and returns the personality, so that a test can adjust what
    // the unit answers from.
    personalityst &soul_of(unitst &u)
    {
        u.current_soul = new unit_soulst(true);
        u.souls.push_back(u.current_soul);
        return u.current_soul->personality;
    }
    // Adds a figure to the world and ties the unit to it by id. The list is sorted again after
    // each addition, so the ids ascend in whatever order a test asks for them.
    history_figurest &figure_for(unitst &u, int32_t id)
    {
        figures_.push_back(std::make_unique<history_figurest>());
        history_figurest &f = *figures_.back();
        f.global_id = id;
        world.history.figures.push_back(&f);
        std::sort(world.history.figures.begin(), world.history.figures.end(),
                  [](const history_figurest *x, const history_figurest *y) { return x->global_id < y->global_id; });
        u.hist_figure_id = id;
        return f;
    }

    cultural_identityst culture_;
    historical_entityst group_;
    // Owns the figures, while the world's list borrows them. Growing this vector moves the
    // pointers and not the figures, so references returned by figure_for stay valid.
    std::vector<std::unique_ptr<history_figurest>> figures_;
};

} // namespace

TEST_F(unit_culture_stance, TheCulturesOpinionIsDrawnOnceAndKept)
{
    // The link offers a single opinion, so the draw has one outcome and the stance is 9.
    culture_.entity_links.push_back({40, 0, {2}, {10000}, 0});
    EXPECT_EQ(a.get_base_entity_stance(40), 9);
    culture_.entity_links[0].opinions = {0};
    EXPECT_EQ(a.get_base_entity_stance(40), 9) << "kept, not drawn again";
    EXPECT_EQ(a.get_base_entity_stance(41), 5) << "no opinion of that group";
    // Both answers were stored, also the 5 for a group the culture has no link to.
    EXPECT_EQ(a.entity_stance_ids, (std::vector<int32_t>{40, 41}));
}

TEST_F(unit_culture_stance, CourageAndGrievanceTurnAHatredIntoHostility)
{
    culture_.entity_links.push_back({40, 0, {2}, {10000}, 30});
    value_contextst context;
    // The link's last number, 30, is the grievance. It falls short of 50, so the stance stays at 9
    // instead of rising to 10.
    EXPECT_EQ(a.get_entity_stance(40, context), 9) << "no soul: a grievance of 50 is needed";
    EXPECT_TRUE(context.built);
    personalityst &p = soul_of(a);
    // The bravery facet moves the limit. At 30 a grievance of 30 is enough and 24 is not; at 95
    // even 100 is too little; at 5 a grievance of 1 will do.
    const struct {
        int16_t bravery;
        int32_t grievance;
        int16_t stance;
    } cases[] = {{30, 30, 10}, {30, 24, 9}, {95, 100, 9}, {5, 1, 10}};
    for (const auto &c : cases) {
        p.facets[FACET_BRAVERY] = c.bravery;
        culture_.entity_links[0].standing = c.grievance;
        // The context is filled on first use, so each case gets a new one and takes nothing over
        // from the case before.
        value_contextst fresh;
        EXPECT_EQ(a.get_entity_stance(40, fresh), c.stance) << c.bravery << " / " << c.grievance;
    }
}

TEST_F(unit_culture_stance, ValuesAndEthicsFallBackToTheCultureAndItsGroup)
{
    // b has neither a soul nor a culture, and 65535 stands for the lack of an answer.
    EXPECT_EQ(b.get_ethic_stance(ETHIC_KILL_ENTITY_MEMBER), 65535) << "nothing answers";
    EXPECT_EQ(a.get_value_strength(5), 0) << "no soul holds no values";
    culture_.ethics[ETHIC_KILL_ENTITY_MEMBER] = 10;
    culture_.values[5] = 30;
    EXPECT_EQ(a.get_ethic_stance(ETHIC_KILL_ENTITY_MEMBER), 10);
    // The group the culture counts as its own answers before the culture.
    group_.ethics[ETHIC_KILL_ENTITY_MEMBER] = 14;
    culture_.entity_links.push_back({40, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
    EXPECT_EQ(a.get_ethic_stance(ETHIC_KILL_ENTITY_MEMBER), 14);
    // A soul answers from what it was brought up to hold.
    personalityst &p = soul_of(a);
    // With a soul the unit answers from the culture the soul names, so the ethic goes back from
    // the group's 14 to the culture's 10.
    p.ethic_value_default_cultural_identity_id = 4;
    EXPECT_EQ(a.get_ethic_stance(ETHIC_KILL_ENTITY_MEMBER), 10);
    EXPECT_EQ(a.get_value_strength(5), 30);
    // An entry of the soul's own comes before the culture's 30.
    p.value.push_back(new value_entryst{5, -20});
    EXPECT_EQ(a.get_value_strength(5), -20);
    group_.values[6] = 12;
    // The unit itself still belongs to culture 4, but the soul now names no culture, so the group
    // it names answers with 12.
    p.ethic_value_default_cultural_identity_id = -1;
    p.ethic_value_default_enid = 40;
    EXPECT_EQ(a.get_value_strength(6), 12) << "the civilisation's, without a culture";
}

TEST_F(unit_culture_stance, AUnitWithAFigureHandsTheEvaluationToIt)
{
    history_figurest &mine = figure_for(a, 100);
    figure_for(b, 101);
    mine.add_hf_link(HISTFIG_HF_LINK_LOVER, 101, 100);
    relationship_resultst r;
    value_contextst context;
    // Passing figure 101 lets the two figures decide, and the link between them gives kind 27 with
    // a score of 150.
    a.evaluate_relationship_with(r, -1, -1, 101, b.id, 0, context);
    EXPECT_EQ(r.kind, 27);
    EXPECT_EQ(r.score, 150);
    EXPECT_TRUE(r.flags & 1);
    EXPECT_EQ(a.classify_relationship(b), 27);
    // The creatures are weighed first.
    b.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // The lover's link is still there, so the changed kind shows that the creatures were compared
    // before the figures.
    b.caste_flags.set_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
    relationship_resultst undead;
    a.evaluate_relationship_with(undead, -1, -1, 101, b.id, 0, context);
    EXPECT_EQ(undead.kind, RELATIONSHIP_LIFE_AGAINST_UNLIFE);
    // Described by nothing but its unit, the other is weighed unit to unit.
    b.caste_flags.clear_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
    relationship_resultst bare;
    // b does have figure 101, but the call leaves it out: the evaluation goes by the ids it is
    // given, so the link is not seen.
    a.evaluate_relationship_with(bare, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(bare.kind, RELATIONSHIP_UNDECIDED);
}

// Two units with figures are classed by their figures whatever creatures
// they are, but for the enemies of life, whom the creatures tell apart.
TEST_F(unit_culture_stance, TwoFiguresClassTheirUnitsButForTheEnemiesOfLife)
{
    history_figurest &mine = figure_for(a, 100);
    figure_for(b, 101);
    mine.add_hf_link(HISTFIG_HF_LINK_LOVER, 101, 100);
    constexpr uint32_t WILD_MARK = 1u << 30;
    b.flags2 |= WILD_MARK;
    relationship_resultst weighed;
    value_contextst context;
    a.evaluate_relationship_with(weighed, -1, -1, 101, b.id, 0, context);
    EXPECT_EQ(weighed.kind, RELATIONSHIP_SAME_WILD_RACE) << "weighing looks at the creatures first";
    EXPECT_EQ(a.classify_relationship(b), 27) << "a wild lover is still a lover";
    // The mark is cleared so that the cases below turn on life and unlife alone.
    b.flags2 &= ~WILD_MARK;

    // In the second row a carries no mark but is undead, and that is enough to put it on the same
    // side as b.
    struct casest {
        bool a_unlife, b_unlife, a_undead;
        int32_t kind;
    } cases[] = {
        {false, true, false, RELATIONSHIP_LIFE_AGAINST_UNLIFE},
        {false, true, true, RELATIONSHIP_UNLIFE},
        {true, false, false, RELATIONSHIP_UNLIFE_AGAINST_LIFE},
        {true, true, false, RELATIONSHIP_UNLIFE},
    };
    for (unitst *u : {&a, &b}) u->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    for (const casest &c : cases) {
        // Clears as well as sets, since a mark from the case before would otherwise carry over.
        auto mark = [](unitst &u, bool on) {
            if (on) u.caste_flags.set_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
            else u.caste_flags.clear_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
        };
        mark(a, c.a_unlife);
        mark(b, c.b_unlife);
        if (c.a_undead) a.undead_info = new unit_undead_infost();
        EXPECT_EQ(a.classify_relationship(b), c.kind) << c.a_unlife << c.b_unlife << c.a_undead;
        // Freed and set to null in each case, so the next one starts with a living a.
        delete a.undead_info;
        a.undead_info = nullptr;
    }
}

TEST_F(unit_culture_stance, AFiguresCultureKnowsWhatItsPeopleHeard)
{
    history_figurest &mine = figure_for(a, 100);
    dated_referencest heard;
    // An entry of kind 2 names its incident in the second id, here 9.
    heard.kind = 2;
    heard.id[1] = 9;
    heard.year = 0;
    heard.tick = 0;
    culture_.knowledge.push_back(&heard);
    EXPECT_FALSE(a.culture_knows_of_incident(9)) << "the figure belongs to no culture yet";
    // The unit has had culture 4 since SetUp, but one with a figure goes by the culture of the
    // figure.
    mine.inherited_group_id = 4;
    EXPECT_TRUE(a.culture_knows_of_incident(9));
    EXPECT_FALSE(a.culture_knows_of_incident(8));
    // A superseded entry no longer counts as knowledge.
    heard.flags = DATED_REF_FLAG_SUPERSEDED;
    EXPECT_FALSE(a.culture_knows_of_incident(9));
    // heard is a local and culture_ outlives it, so the pointer is dropped here.
    culture_.knowledge.clear();
}

TEST_F(unit_culture_stance, ThePeopleOfADifferentCultureAreFriendsByItsCivilisationOrByWhomTheOtherIsTakenFor)
{
    cultural_identityst theirs, elsewhere;
    theirs.id = 5;
    // Cultures 4 and 5 differ, but both name civilisation 40, and that makes their people friends.
    theirs.civ_id = 40;
    culture_.civ_id = 40;
    elsewhere.id = 6;
    world.cultural_identities = {&culture_, &theirs, &elsewhere};
    b.cultural_identity = 5;
    relationship_resultst same_civ;
    value_contextst context;
    a.evaluate_relationship_with(same_civ, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(same_civ.kind, RELATIONSHIP_FRIENDLY_GROUP);

    // Culture 6 names no civilisation, so nothing connects the two and the result is undecided.
    b.cultural_identity = 6;
    relationship_resultst stranger;
    a.evaluate_relationship_with(stranger, -1, -1, -1, b.id, 0, context);
    EXPECT_EQ(stranger.kind, RELATIONSHIP_UNDECIDED);
    // The figure the other is taken for counts culture 6 among its own.
    history_figurest &taken_for = figure_for(b, 101);
    // b gives up its own figure, so figure 101 can enter the evaluation just through the first id
    // argument, as the one b is taken for.
    b.hist_figure_id = -1;
    ensure_relationship_profile(taken_for).group_ids = {6};
    relationship_resultst known;
    value_contextst context2;
    a.evaluate_relationship_with(known, 101, -1, -1, b.id, 0, context2);
    EXPECT_EQ(known.kind, RELATIONSHIP_FRIENDLY_GROUP);
    // The other two cultures are locals, so the list goes back to the fixture's own before they
    // end.
    world.cultural_identities = {&culture_};
}
