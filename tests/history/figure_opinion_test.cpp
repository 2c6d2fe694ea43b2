// How a figure regards a person: kinship from the family links, the love of
// family, the records that apply, the groups both belong to, the ties that
// override the tallies and the depth at which known incidents stop counting.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "history/agreement.h"
#include "defs/personality_vocab.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/figure_opinion.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/personality.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Builds small families, groups and incidents in the global world and checks how an owner then
// regards another person. Links and records name figures by id, so the helpers register each
// figure in world.history.figures before it is tied to others. An evaluation reads those links,
// records and known incidents and fills a fresh result with kinship, groups, tallies, kind and
// score; other tests check the kinship codes, new records and the tempering of scores directly.
// The destructor deletes the figures and incidents, while identities, cultures and agreements are
// taken out by the tests that add them.
class FigureOpinion : public ::testing::Test {
protected:
    FigureOpinion()
    {
        saved_year_ = year;
        // The calendar year is global, so it is saved first and put back in the destructor. The
        // known topics below are dated 9, one year before this.
        year = 10;
    }
    ~FigureOpinion() override
    {
        year = saved_year_;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures.clear();
        for (incidentst *incident : world.incidents) delete incident;
        world.incidents.clear();
        // The fixture owns its entities through entities_, which is destroyed after this body; the
        // world's plain pointers to them have to go first.
        for (auto &e : entities_) std::erase(world.entities, e.get());
    }

    // The world list holds pointers, so the returned reference stays good when more figures are
    // added. The destructor deletes the figure, so a test must not.
    static history_figurest &figure(int32_t id, int8_t gender = 1)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->gender = gender;
        world.history.figures.push_back(f);
        return *f;
    }
    // Both directions of a parent's tie to a child.
    static void parent_of(history_figurest &parent, history_figurest &child)
    {
        parent.add_hf_link(HISTFIG_HF_LINK_CHILD, child.global_id, 100);
        // The parent's gender picks the link: 0 makes a mother, any other value a father. It
        // therefore has to be set before the tie is made.
        child.add_hf_link(parent.gender == 0 ? HISTFIG_HF_LINK_MOTHER : HISTFIG_HF_LINK_FATHER, parent.global_id, 100);
    }
    // Makes the info record if there is none, but always puts in a new personality. A second call
    // for the same figure would leave the first reference dangling.
    static personalityst &personality(history_figurest &f)
    {
        if (!f.info) f.info = new histfig_infost();
        f.info->personality = std::make_unique<history_figure_personality_profilest>();
        return f.info->personality->personality;
    }
    historical_entityst &entity(int32_t id, int32_t type)
    {
        // Held by pointer, so an entity keeps its address when the vector grows; world.entities
        // relies on that.
        entities_.push_back(std::make_unique<historical_entityst>());
        historical_entityst &e = *entities_.back();
        e.id = id;
        e.type = type;
        world.entities.push_back(&e);
        return e;
    }

    std::vector<std::unique_ptr<historical_entityst>> entities_;
    int32_t saved_year_ = 0;
};

TEST_F(FigureOpinion, KinshipIsReadFromTheFamilyLinks)
{
    // Grandparents 1 and 2; their children 3 (mother of 10) and 4 (father
    // of 20); 5 fathers 10 and, with another mother 6, the half-sibling 11;
    // 12 is a full sibling of 10; 7 is 4's wife; 30 is 10's wife.
    history_figurest &grandmother = figure(1, 0), &grandfather = figure(2);
    history_figurest &mother = figure(3, 0), &uncle = figure(4), &father = figure(5), &other_mother = figure(6, 0);
    history_figurest &aunt_by_marriage = figure(7, 0);
    history_figurest &me = figure(10), &half = figure(11), &sibling = figure(12, 0), &cousin = figure(20);
    history_figurest &wife = figure(30, 0);
    for (history_figurest *child : {&mother, &uncle}) {
        parent_of(grandmother, *child);
        parent_of(grandfather, *child);
    }
    parent_of(mother, me);
    parent_of(father, me);
    parent_of(mother, sibling);
    parent_of(father, sibling);
    // Figures 10 and 11 share this father and have different mothers, which is the difference
    // between code 63 for the full sister and 71 for the half-brother.
    parent_of(father, half);
    parent_of(other_mother, half);
    parent_of(uncle, cousin);
    // parent_of writes both directions by itself, but a marriage has to be entered once from each
    // side.
    uncle.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 7, 100);
    aunt_by_marriage.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 4, 100);
    me.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 30, 100);
    wife.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 10, 100);

    // The codes say what the other figure is to figure 10. Uncle 4 is reached by way of mother 3
    // and her parents 1 and 2, and cousin 20 one step further down. The figure itself and an id
    // that no figure has both give -1.
    const struct {
        int32_t other, code;
    } cases[] = {
        {3, 0}, {5, 1}, {30, 5}, {1, 47}, {2, 48}, {12, 63}, {11, 71}, {4, 60}, {20, 58}, {10, -1}, {99, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(me.get_kinship_code(c.other), c.code) << "figure " << c.other;
    // The code depends on who asks: figure 3 is 0 to figure 10, but figure 10 is 42 to figure 3.
    // The last check gets 42 for a daughter as well, so this code does not tell sons from
    // daughters.
    EXPECT_EQ(mother.get_kinship_code(10), 42);
    EXPECT_EQ(grandfather.get_kinship_code(10), 64);
    // The same 62 serves both ways round: 4 reaches 10 through his sister 3, and 3 reaches 20
    // through her brother 4.
    EXPECT_EQ(uncle.get_kinship_code(10), 62);
    EXPECT_EQ(mother.get_kinship_code(20), 62) << "a sister's son is a nephew";
    EXPECT_EQ(grandmother.get_kinship_code(3), 42);
}

TEST_F(FigureOpinion, AStrangerWithNothingKnownIsNothing)
{
    history_figurest &owner = figure(1), &other = figure(2);
    relationship_evaluationst result;
    // The -1 means that no identity is shown. The result is RELATION_NOTHING, which differs from
    // the -1 of a record that was never evaluated.
    owner.evaluate_relationship_with(result, &other, -1, &other, 0);
    EXPECT_EQ(result.kind, RELATION_NOTHING);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.flags, 0);

    // Both ids -1 leave the record as the caller made it.
    relationship_evaluationst untouched;
    world_view_filterst view;
    owner.evaluate_relationship_by_ids(untouched, -1, -1, -1, 0, view);
    // A kind of RELATION_NOTHING here would mean that the evaluation had run after all.
    EXPECT_EQ(untouched.kind, -1);
}

TEST_F(FigureOpinion, KinAreLovedAsMuchAsTheFigureLovesFamily)
{
    history_figurest &mother = figure(1, 0), &child = figure(2);
    parent_of(mother, child);
    personalityst &p = personality(child);
    p.value.push_back(new value_entryst{2, 50});  // FAMILY
    // Has to come before the push below, since it makes sure that the relationship profile exists.
    ensure_relationship_profile(child);
    auto record = std::make_unique<relationship_hf_visualst>();
    record->hf_id = 1;
    record->attitude.love = 40;
    child.info->relationship->hf_visual.push_back(std::move(record));

    relationship_evaluationst result;
    child.evaluate_relationship_with(result, &mother, -1, &mother, 0);
    EXPECT_EQ(result.kinship, 0);
    EXPECT_EQ(result.kind, RELATION_KIN);
    // Kinship gives 500 at a family value of 50, and the love of 40 from the record is added on
    // top.
    EXPECT_EQ(result.score, 500 + 40);
    EXPECT_TRUE(result.flags & RELATION_FLAG_CLOSE);
    // The result points at the attitude inside the owner's record, not at a copy, so it is good
    // only while that record lives.
    EXPECT_EQ(result.subject, &child.info->relationship->hf_visual[0]->attitude);

    // A weaker love of family counts the kin once.
    p.value[0]->strength = 20;
    relationship_evaluationst weaker;
    child.evaluate_relationship_with(weaker, &mother, -1, &mother, 0);
    // At a strength of 20 kinship gives 100 instead of 500, while the recorded love still adds its
    // 40.
    EXPECT_EQ(weaker.score, 100 + 40);
}

TEST_F(FigureOpinion, ALoverInAHatedGroupStaysALover)
{
    entity(8, 3);
    cultural_identityst culture;
    culture.id = 4;
    culture.entity_links.push_back({8, 0, {2}, {10000}, 0});  // hated, with no grievance
    // The world now points at a local object, which is why the end of the test takes it out again.
    world.cultural_identities.push_back(&culture);
    auto *shown = new identityst();
    shown->id = 50;
    shown->entity_id = 8;
    world.identities.push_back(shown);
    history_figurest &owner = figure(1), &lover = figure(2);
    // The hatred reaches the owner only through this culture; the owner has no link of its own to
    // entity 8.
    owner.inherited_group_id = 4;
    owner.add_hf_link(HISTFIG_HF_LINK_LOVER, 2, 100);

    relationship_evaluationst result;
    // The lover is met under identity 50 with no true figure given. Group 8 comes from that
    // identity, as figure 2 itself has no entity link.
    owner.evaluate_relationship_with(result, &lover, 50, nullptr, 0);
    EXPECT_EQ(result.groups, (std::vector<int32_t>{8}));
    // The hatred is tallied all the same, but the lover's tie decides the kind.
    EXPECT_EQ(result.counts[rep_hated_group], 1);
    EXPECT_EQ(result.kind, RELATION_LOVER);
    EXPECT_EQ(result.score, 150);
    EXPECT_TRUE(result.flags & RELATION_FLAG_CLOSE);

    // Without the tie the same person is a member of a hated group.
    owner.remove_hf_links(HISTFIG_HF_LINK_LOVER, 2);
    relationship_evaluationst stranger;
    owner.evaluate_relationship_with(stranger, &lover, 50, nullptr, 0);
    EXPECT_EQ(stranger.kind, RELATION_HATED_GROUP);
    // With the tie gone, the tally that was overruled before now names the kind, and the score
    // falls from 150 to -50.
    EXPECT_EQ(stranger.score, -50);

    // Both pointers leave the world lists before the culture goes out of scope and the identity is
    // deleted.
    std::erase(world.cultural_identities, &culture);
    std::erase(world.identities, shown);
    delete shown;
}

TEST_F(FigureOpinion, SharedGroupsAndTheFiguresStanceNameComrades)
{
    entity(8, 3);
    history_figurest &owner = figure(1), &comrade = figure(2);
    // The owner holds a position and the other is a plain member. Both links count as belonging,
    // so entity 8 is shared although the kinds of link differ.
    owner.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, 8, 100);
    comrade.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 8, 100);
    relationship_evaluationst result;
    owner.evaluate_relationship_with(result, &comrade, -1, &comrade, 0);
    EXPECT_EQ(result.groups, (std::vector<int32_t>{8}));
    EXPECT_EQ(result.counts[rep_comrade], 1);
    // One comrade tally is enough to make the relation friendly; there is no personal tie or
    // record between the two.
    EXPECT_EQ(result.kind, RELATION_FRIENDLY);
}

TEST_F(FigureOpinion, KnownKillingsWeighOnlyNearTheTop)
{
    history_figurest &owner = figure(1), &killer = figure(2), &victim = figure(3);
    auto *incident = new incidentst();
    incident->id = 5;
    incident->type = INCIDENT_TYPE_DEATH;
    // Participant 0 is the one who died and participant 1 the killer. The known figure is the same
    // as the real one in both, so nobody is in disguise.
    incident->participants[0].figure = incident->participants[0].known_figure = 3;
    incident->participants[1].figure = incident->participants[1].known_figure = 2;
    world.incidents.push_back(incident);
    auto *topic = new dated_referencest();
    topic->kind = 2;
    // The topic refers to the incident by its id. Without this entry in the owner's knowledge, the
    // death would exist in the world but the owner would not know of it.
    topic->id[1] = 5;
    topic->year = 9;
    owner.ensure_knowledge().known_topics.push_back(topic);
    (void)victim;

    for (int32_t depth : {0, 1}) {
        relationship_evaluationst result;
        owner.evaluate_relationship_with(result, &killer, -1, &killer, depth);
        EXPECT_EQ(result.counts[rep_hunter], 1) << "depth " << depth;  // the victim cannot think
        // The example beside a tally is the id of the incident behind it; with nothing counted it
        // stays -1.
        EXPECT_EQ(result.count_example[rep_hunter], 5);
    }
    relationship_evaluationst deep;
    // Depth 2 is the first at which the incident no longer counts, though owner, killer and
    // knowledge are unchanged.
    owner.evaluate_relationship_with(deep, &killer, -1, &killer, 2);
    EXPECT_EQ(deep.counts[rep_hunter], 0);
    EXPECT_EQ(deep.count_example[rep_hunter], -1);
}

TEST_F(FigureOpinion, AWorkCarriedOffFromItsClaimantMakesAThiefOrATreasureHunter)
{
    history_figurest &owner = figure(1), &taker = figure(2), &kin = figure(3);
    // A shared source figure puts the two in one family line without a single link between them.
    // The third case below depends on it.
    owner.family_source_hfid = kin.family_source_hfid = 40;
    auto *incident = new incidentst();
    incident->id = 6;
    incident->type = INCIDENT_TYPE_ARTIFACT_MOVED;
    // The key that ties the incident to a claim: the claim made in the loop carries the same 70.
    incident->detail_key = 70;
    incident->artifact_block = new incident_artifact_blockst();
    // The first figure is the one who took the work. The second, set for each case, is the one it
    // was taken from.
    incident->artifact_block->first.figure = incident->artifact_block->first.known_figure = 2;
    world.incidents.push_back(incident);
    auto *topic = new dated_referencest();
    topic->kind = 2;
    topic->id[1] = 6;
    topic->year = 9;
    owner.ensure_knowledge().known_topics.push_back(topic);

    struct caset {
        int32_t kind, from;
        bool claimed;
        int32_t thief, treasure_hunter;
    };
    // With a claim, and with the work taken from the owner or the owner's line, kind 4 adds 50 to
    // the thief tally and kind 3 adds 50 to the treasure hunter's. If either condition fails, both
    // tallies stay 0.
    const caset cases[] = {
        {4, 1, true, 50, 0},   // stolen from the owner's own claim
        {3, 1, true, 0, 50},   // taken back from the owner in a search
        {4, 3, true, 50, 0},   // from one of the owner's family line
        {4, 2, true, 0, 0},    // from someone else
        {4, 1, false, 0, 0},   // the owner claims nothing of it
    };
    for (const caset &c : cases) {
        incident->artifact_block->kind = c.kind;
        incident->artifact_block->second.figure = c.from;
        // One owner serves all the cases, so the claim of the case before has to be cleared.
        // Otherwise the last case, which has none, would still find it.
        ensure_relationship_profile(owner).entries.clear();
        if (c.claimed) {
            history_figure_relationship_profilest::entryst claim;
            claim.values[0] = 70;
            ensure_relationship_profile(owner).entries.push_back(claim);
        }
        relationship_evaluationst result;
        owner.evaluate_relationship_with(result, &taker, -1, &taker, 0);
        EXPECT_EQ(result.counts[rep_thief], c.thief) << "kind " << c.kind << " from " << c.from;
        EXPECT_EQ(result.counts[rep_treasure_hunter], c.treasure_hunter) << "kind " << c.kind << " from " << c.from;
    }
}

TEST_F(FigureOpinion, ACompanionBoundInServiceIsTheOwnersMaster)
{
    history_figurest &owner = figure(1), &leader = figure(2);
    // The returned link is kept because the test later writes the agreement's id into it.
    histfig_hf_linkst *link = owner.add_hf_link(HISTFIG_HF_LINK_COMPANION, 2, 100);
    ASSERT_NE(link, nullptr);

    relationship_evaluationst plain;
    owner.evaluate_relationship_with(plain, &leader, -1, &leader, 0);
    EXPECT_EQ(plain.kind, RELATION_COMPANION);
    EXPECT_EQ(plain.score, 25);

    auto *agreement = new agreementst();
    agreement->id = 33;
    auto *party = new agreement_partyst();
    auto *entry = new agreement_party_entryst();
    entry->value[0] = 39;
    party->entries.push_back(entry);
    agreement->parties.push_back(party);
    world.agreements.push_back(agreement);
    // The link leads to the agreement by id: 33 finds it in world.agreements, and its party entry
    // holds the 39 that turns the companion into a master.
    link->companion_values[0] = 33;

    relationship_evaluationst bound;
    owner.evaluate_relationship_with(bound, &leader, -1, &leader, 0);
    EXPECT_EQ(bound.kind, RELATION_MASTER);
    // The same companion link gave a score of 25 before the agreement was attached.
    EXPECT_EQ(bound.score, 15000 + 50);
    EXPECT_TRUE(bound.flags & RELATION_FLAG_CLOSE);

    // Any other term of the agreement leaves a plain companion.
    entry->value[1] = 1;
    relationship_evaluationst other;
    owner.evaluate_relationship_with(other, &leader, -1, &leader, 0);
    // The 39 is still in place, so a second value beside it is enough to undo the bond.
    EXPECT_EQ(other.kind, RELATION_COMPANION);

    // Taken out of the world list before it is deleted, so that the list never holds a dangling
    // pointer.
    std::erase(world.agreements, agreement);
    delete agreement;
}

TEST_F(FigureOpinion, NewHearsayRecordsOfKinStartCloseAndTakeTheOwnersCharacter)
{
    history_figurest &father = figure(1), &mother = figure(2, 0), &other_mother = figure(3, 0);
    history_figurest &owner = figure(10), &half = figure(11), &spouse = figure(12, 0), &stranger = figure(13);
    parent_of(father, owner);
    parent_of(mother, owner);
    parent_of(father, half);
    parent_of(other_mother, half);
    // The spouse counts only by its own link to the owner.
    owner.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 13, 100);
    spouse.add_hf_link(HISTFIG_HF_LINK_SPOUSE, 10, 100);
    (void)stranger;
    // Figure 11 is close through the shared father. Figure 12 names the owner as spouse and is
    // close; 13 is named by the owner but has no link back and is not. Figure 3 is only the
    // half-brother's mother, and 99 does not exist.
    const struct {
        int32_t other;
        bool close;
    } cases[] = {{11, true}, {1, true}, {12, true}, {13, false}, {3, false}, {99, false}};
    for (const auto &c : cases) {
        const relationship_hf_historicalst *record = get_historical_relationship(owner, c.other);
        // Even the unknown figure 99 gets a record; only the id -1, tried further down, gives
        // null.
        ASSERT_NE(record, nullptr);
        const attitude_recordst &a = record->attitude;
        // The owner has no personality in this test, so the starting values of 100 or 0 show
        // without any tempering.
        EXPECT_EQ(a.love, c.close ? 100 : 0) << "figure " << c.other;
        EXPECT_EQ(a.loyalty, c.close ? 100 : 0) << "figure " << c.other;
        EXPECT_EQ(a.fear, 0);
    }
    // An existing record is handed back unchanged.
    relationship_hf_historicalst *kept = get_historical_relationship(owner, 11);
    // Writes into the stored record through the returned pointer. The next call has to find the 7;
    // a newly made record for this kin would say 100.
    kept->attitude.love = 7;
    EXPECT_EQ(get_historical_relationship(owner, 11)->attitude.love, 7);
    EXPECT_EQ(get_historical_relationship(owner, -1), nullptr);

    // A trusting owner's kin end at trust 100, not above; a fearful,
    // distrustful one adds its suspicion to a new identity.
    personalityst &p = personality(half);
    // The half-brother is now the owner of the record and figure 10 his kin, so the start is a
    // close one and trust is held at 100.
    p.facets[FACET_TRUST] = 95;
    EXPECT_EQ(get_historical_relationship(half, 10)->attitude.trust, 100);
    p.facets[FACET_TRUST] = 5;
    // An existing record is not tempered again, so the changed facet can only be seen on a record
    // that is new, here the one for identity 70.
    EXPECT_EQ(get_identity_relationship(half, 70)->attitude.trust, -50);
}

TEST_F(FigureOpinion, TheOwnersCharacterColoursTheScores)
{
    history_figurest &owner = figure(1);
    personalityst &p = personality(owner);
    // Scores stay between -100 and 100. A love facet of 95 doubles 40 to 80, while 80 lifts 90
    // only to the limit; a hate facet of 95 takes -60 down to -100. Low bravery doubles a fear of
    // 30 to 60, and high bravery leaves a quarter, 7 in whole numbers.
    const struct {
        int32_t facet;
        int16_t value;
        attitude_recordst before, after;
    } cases[] = {
        {FACET_LOVE_PROPENSITY, 95, {0, 0, 0, 40, 0}, {0, 0, 0, 80, 0}},
        {FACET_LOVE_PROPENSITY, 80, {0, 0, 0, 90, 0}, {0, 0, 0, 100, 0}},
        {FACET_HATE_PROPENSITY, 95, {0, 0, 0, -60, 0}, {0, 0, 0, -100, 0}},
        {FACET_BRAVERY, 5, {0, 0, 30, 0, 0}, {0, 0, 60, 0, 0}},
        {FACET_BRAVERY, 95, {0, 0, 30, 0, 0}, {0, 0, 7, 0, 0}},
        {FACET_GRATITUDE, 5, {60, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},   // duty 5 as well
        {FACET_GRATITUDE, 95, {60, 0, 0, 0, 0}, {100, 0, 0, 0, 0}},
        {FACET_TRUST, 70, {0, 0, 0, 0, 95}, {0, 0, 0, 0, 100}},
    };
    for (const auto &c : cases) {
        // All facets return to 50 first, so that only the facet of the current case stands out and
        // nothing is left over from the one before.
        for (int16_t &f : p.facets) f = 50;
        p.facets[c.facet] = c.value;
        // Both gratitude cases run with low duty: a gratitude of 5 then wipes out a loyalty of 60,
        // while 95 still raises it to 100.
        if (c.facet == FACET_GRATITUDE) p.facets[FACET_DUTIFULNESS] = 5;
        // The call changes the scores in place, so it works on a copy of the case's values.
        attitude_recordst scores = c.before;
        temper_relationship_scores(owner, scores, nullptr);
        EXPECT_EQ(scores.loyalty, c.after.loyalty) << c.facet << "=" << c.value;
        EXPECT_EQ(scores.fear, c.after.fear) << c.facet << "=" << c.value;
        EXPECT_EQ(scores.love, c.after.love) << c.facet << "=" << c.value;
        EXPECT_EQ(scores.trust, c.after.trust) << c.facet << "=" << c.value;
    }
}

} // namespace
