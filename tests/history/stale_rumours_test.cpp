// Reputations credited when the save forgets rumours of stale incidents, the
// counters they land in, and the figure queries the credits ask.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_opinion.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/stale_rumours.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Figures 1 (the knower), 2 (the killer) and 3 (the victim); entity 7; one
// creature whose caste 0 learns and whose caste 1 is a titan beast.
class StaleRumours : public ::testing::Test {
protected:
  // Every figure starts with race 0 and caste 0, meaning the creature pushed below and its
  // learning caste. A test turns a figure into the titan by setting its caste to 1.
  StaleRumours()
  {
    for (int32_t id : {1, 2, 3}) {
      auto *figure = new history_figurest();
      figure->global_id = id;
      figure->race = 0;
      figure->caste = 0;
      world.history.figures.push_back(figure);
    }
    auto *creature = new creature_rawst();
    creature->caste = {new caste_rawst(), new caste_rawst()};
    for (caste_rawst *caste : creature->caste) caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    creature->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_TITAN);
    world.raws.creatures.creatures.push_back(creature);
    entity_.id = 7;
    world.entities.push_back(&entity_);
  }
  // The world is global, so whatever a test put there is deleted here and the lists are emptied
  // for the next one. entity_ is a member of the fixture, so it is only taken out of
  // world.entities, but the rumours it still holds were made with new and are deleted.
  ~StaleRumours() override
  {
    for (incidentst *incident : world.incidents) delete incident;
    world.incidents.clear();
    for (identityst *identity : world.identities) delete identity;
    world.identities.clear();
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
    std::erase(world.entities, &entity_);
    for (dated_referencest *rumour : entity_.knowledge) delete rumour;
    entity_.knowledge.clear();
    world.raws.creatures.clear_creatures();
  }

  // The result is dereferenced unchecked, so this is only for ids 1 to 3. A test that expects a
  // missing figure has to ask world.history.find_figure itself.
  static history_figurest &figure(int32_t id) { return *world.history.find_figure(id); }

  // Setting all three ids to the same figure describes a person recognised for who they are. A
  // reference with only figure and identities filled in stands for someone seen under an assumed
  // identity.
  static figure_identity_refst as_itself(int32_t id)
  {
    figure_identity_refst ref;
    ref.figure = ref.known_figure = ref.true_figure = id;
    return ref;
  }

  // A death of figure 3 at the hands of figure 2, years ago.
  static incidentst &death(int32_t id)
  {
    // Slot 0 is the victim and slot 1 the killer. The casts assign only the figure_identity_refst
    // part of each participant, so the remaining fields keep their defaults.
    auto *incident = new incidentst();
    incident->id = id;
    incident->type = INCIDENT_TYPE_DEATH;
    static_cast<figure_identity_refst &>(incident->participants[0]) = as_itself(3);
    static_cast<figure_identity_refst &>(incident->participants[1]) = as_itself(2);
    world.incidents.push_back(incident);
    return *incident;
  }

  static dated_referencest *rumour_of(int32_t incident_id)
  {
    auto *rumour = new dated_referencest();
    dated_ref_init(*rumour, RUMOUR_KIND_INCIDENT);
    // For a rumour of this kind the incident id sits in id[1], which is where settling looks for
    // it.
    rumour->id[1] = incident_id;
    rumour->year = 1;
    rumour->tick = 0;
    return rumour;
  }

  // Goes through ensure_knowledge because a new figure has no knowledge record until one is asked
  // for.
  static void hears(history_figurest &knower, int32_t incident_id)
  {
    knower.ensure_knowledge().known_topics.push_back(rumour_of(incident_id));
  }

  // What the knower now believes of the figure, by kind.
  static int32_t believed(history_figurest &knower, int32_t of, int32_t kind)
  {
    // The evaluation gathers what the knower holds about the figure into counts, indexed by
    // reputation kind. A kind never credited reads 0, so tests can also check that nothing was
    // added.
    relationship_evaluationst result;
    knower.evaluate_relationship_with(result, &figure(of), -1, &figure(of), 0);
    return result.counts[kind];
  }

  static void link(history_figurest &figure, histfig_entity_link_type kind, int32_t entity_id)
  {
    histfig_entity_linkst *made = make_histfig_entity_link(kind);
    made->entity_id = entity_id;
    made->link_strength = 100;
    figure.entity_links.push_back(made);
  }

  historical_entityst entity_;
};

TEST_F(StaleRumours, CountersAddRaiseAndKeepTheirKindsSorted)
{
  // The two vectors are parallel: amounts[i] belongs to kinds[i], so an insertion has to shift
  // both at the same place. The last argument chooses between adding and raising to at least the
  // given amount.
  std::vector<int32_t> kinds, amounts;
  change_reputation_amount(kinds, amounts, rep_thief, 5, false);
  change_reputation_amount(kinds, amounts, rep_hero, 30, false);
  change_reputation_amount(kinds, amounts, rep_hero, -10, false);  // a negative amount lowers
  change_reputation_amount(kinds, amounts, rep_thief, 3, true);    // raising below keeps it
  change_reputation_amount(kinds, amounts, rep_poet, 40, true);    // raising a missing kind sets it
  // Hero ends at 30 - 10 = 20. Thief stays at 5, since raising to 3 is below what it has, and poet
  // is new at 40. The kinds are ordered by their value, not by when they came.
  EXPECT_EQ(kinds, (std::vector<int32_t>{rep_hero, rep_poet, rep_thief}));
  EXPECT_EQ(amounts, (std::vector<int32_t>{20, 40, 5}));
  EXPECT_EQ(get_reputation_amount(kinds, amounts, rep_brigand), 0);
  EXPECT_STREQ(reputation_kind_word(rep_knowledge_preserver), "preserver of knowledge");
  // The count is one past the last kind and gets an empty word instead of a read outside the
  // table.
  EXPECT_STREQ(reputation_kind_word(REPUTATION_KIND_COUNT), "");
}

TEST_F(StaleRumours, AnEntityCreditsTheFigureOrTheIdentitiesItShowed)
{
  entity_.add_reputation(as_itself(2), rep_hero, 25);
  // Raising to 10 leaves the 25 already credited, where adding would have given 35.
  entity_.raise_reputation(as_itself(2), rep_hero, 10);
  EXPECT_EQ(figure(2).get_hero_reputation(7), 25);

  auto *mask = new identityst();
  mask->id = 40;
  world.identities.push_back(mask);
  // Once a reference carries identities, the credit goes to those identities and not to the figure
  // behind them.
  figure_identity_refst masked;
  masked.figure = 2;
  masked.identities = {40, 41};  // 41 is gone and is passed over
  entity_.add_reputation(masked, rep_thief, 50);
  ASSERT_EQ(mask->entity_reputations.size(), 1u);
  EXPECT_EQ(mask->entity_reputations[0]->record.kinds, std::vector<int32_t>{rep_thief});
  // add_entity_reputation returns the record figure 2 already has with entity 7 from the hero
  // credit above. The thief amount in it is still 0, so the mask did not give its wearer away.
  EXPECT_EQ(get_reputation_amount(figure(2).add_entity_reputation(7).kinds,
                                  figure(2).add_entity_reputation(7).amounts, rep_thief),
            0);

  figure_identity_refst gone = as_itself(99);
  entity_.add_reputation(gone, rep_hero, 5);  // nothing to credit, nothing made
  EXPECT_EQ(world.history.find_figure(99), nullptr);
}

// The same credit can land in three places: hf_historical for a person known by name, hf_identity
// for one known only under an identity, and hf_visual for one the knower has met.
TEST_F(StaleRumours, AFigureFilesWhatItHearsByHowItKnowsThePerson)
{
  history_figurest &knower = figure(1);
  // The first credit also creates the knower's relationship profile, which the lines below
  // dereference. A figure that has credited nobody has none.
  add_relationship_reputation(knower, as_itself(2), rep_bully, 1);
  EXPECT_EQ(believed(knower, 2, rep_bully), 1);

  // known_figure is left unset, so the knower cannot file this under figure 3. The entry is keyed
  // by identity 12, though no such identity is in world.identities: the id alone is enough.
  figure_identity_refst unrecognised;
  unrecognised.figure = 3;
  unrecognised.identities = {12};
  raise_relationship_reputation(knower, unrecognised, rep_poet, 60);
  const history_figure_relationship_profilest &profile = *knower.info->relationship;
  ASSERT_EQ(profile.hf_identity.size(), 1u);
  EXPECT_EQ(profile.hf_identity[0]->id, 12);
  EXPECT_EQ(profile.hf_identity[0]->reputation_amounts, std::vector<int32_t>{60});

  // A figure it has met and knows as itself takes the credit in that record.
  auto seen = std::make_unique<relationship_hf_visualst>();
  seen->hf_id = 3;
  seen->flags = 1;
  // The record is moved into the profile, which owns it from here on, so it is read back through
  // hf_visual[0] below.
  knower.info->relationship->hf_visual.push_back(std::move(seen));
  add_relationship_reputation(knower, as_itself(3), rep_hero, 4);
  EXPECT_EQ(knower.info->relationship->hf_visual[0]->reputation_kinds, std::vector<int32_t>{rep_hero});
  EXPECT_EQ(knower.info->relationship->hf_historical.size(), 1u);  // only figure 2's

  // With neither a figure nor an identity there is nothing to file under, so the credit is dropped
  // and no record is made.
  figure_identity_refst nobody;
  add_relationship_reputation(knower, nobody, rep_hero, 4);
  EXPECT_EQ(knower.info->relationship->hf_historical.size(), 1u);
}

TEST_F(StaleRumours, CasteFlagsFollowTheCurseAndTheState)
{
  history_figurest &subject = figure(1);
  // Curse tags are bits of their own, numbered apart from the caste flags: bit 16 answers for
  // NO_EAT and bit 24 for INTELLIGENT_SPEAKS.
  constexpr uint32_t NO_EAT_TAG = 1u << 16, CAN_SPEAK_TAG = 1u << 24;
  EXPECT_FALSE(subject.has_caste_flag(CASTE_RAW_FLAG_NO_EAT));
  subject.ensure_curse_info().added_tags = NO_EAT_TAG;
  EXPECT_TRUE(subject.has_caste_flag(CASTE_RAW_FLAG_NO_EAT));
  // The tag is now both added and removed, and removal wins.
  subject.ensure_curse_info().removed_tags = NO_EAT_TAG;
  EXPECT_FALSE(subject.has_caste_flag(CASTE_RAW_FLAG_NO_EAT));
  EXPECT_TRUE(subject.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS));  // from the caste

  world.raws.creatures.creatures[0]->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
  // A curse name on a figure that is no ghost makes it an animated corpse. That overrides both
  // sources: the caste's speech is lost, and NO_EAT holds although removed_tags still carries its
  // bit.
  subject.ensure_curse_info().name = "zombie";
  EXPECT_FALSE(subject.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS));  // animated
  EXPECT_TRUE(subject.has_caste_flag(CASTE_RAW_FLAG_NO_EAT));                // forced on a corpse
  // The name is cleared before the ghost flag is set, so the next check no longer sees an animated
  // corpse and the caste's speech counts again.
  subject.ensure_curse_info().name.clear();
  subject.flags.resize(16);
  subject.flags.set_flag(HISTFIG_FLAG_GHOST);
  EXPECT_TRUE(subject.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS));  // a ghost still speaks

  history_figurest &raceless = figure(2);
  // Without a race there is no caste to consult, so the answer can come only from the curse tags.
  raceless.race = -1;
  raceless.ensure_curse_info().added_tags = CAN_SPEAK_TAG;
  EXPECT_TRUE(raceless.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS));
  EXPECT_FALSE(raceless.has_caste_flag(200));  // beyond the table: no tag, no caste

  history_figurest &burnt = figure(3);
  burnt.flags.resize(16);
  // The argument decides what is destroyed. After 38 the bones must still be there, and after 12
  // skin, meat and bones are all gone. Both calls act on the same figure, so the bones flag is
  // what tells them apart.
  burnt.mark_remains_destroyed(38);
  EXPECT_FALSE(burnt.flags.is_set(HISTFIG_FLAG_BONES_DESTROYED));
  burnt.mark_remains_destroyed(12);
  EXPECT_TRUE(burnt.flags.is_set(HISTFIG_FLAG_SKIN_DESTROYED) && burnt.flags.is_set(HISTFIG_FLAG_MEAT_DESTROYED) &&
              burnt.flags.is_set(HISTFIG_FLAG_BONES_DESTROYED));
}

TEST_F(StaleRumours, StanceComesFromTheFiguresTies)
{
  history_figurest &subject = figure(1);
  // No entity at all and an entity without ties give the same neutral 5.
  EXPECT_EQ(subject.get_entity_stance(-1), 5);
  EXPECT_EQ(subject.get_entity_stance(7), 5);
  link(subject, HISTFIG_ENTITY_LINK_SQUAD, 7);
  EXPECT_EQ(subject.get_entity_stance(7), 6);
  link(figure(2), HISTFIG_ENTITY_LINK_PRISONER, 7);
  // The position link is added after the prisoner link and still does not change the result, so
  // the stance depends on the kind of tie and not on the order of the links.
  link(figure(2), HISTFIG_ENTITY_LINK_POSITION, 7);
  EXPECT_EQ(figure(2).get_entity_stance(7), 10);  // held there, whatever else it is
}

TEST_F(StaleRumours, AKillingHeardOfMakesAKillerAHeroAndTheRumourGoes)
{
  death(5);
  // The incident holds only ids, so settling reads the victim's caste as it is at that moment.
  // Changing it after death(5) but before the settling is therefore enough.
  figure(3).caste = 1;  // the victim is a titan, a beast
  hears(figure(1), 5);
  figure(1).settle_stale_rumors({5});
  EXPECT_TRUE(figure(1).info->knowledge->known_topics.empty());
  EXPECT_EQ(believed(figure(1), 2, rep_hero), 100);
  EXPECT_EQ(believed(figure(1), 2, rep_hunter), 1);  // the fixture's creature is of the smallest size
  // The titan caste lacks INTELLIGENT_LEARNS, so its death counts as a hunt and a heroic deed but
  // not as a killing of a person.
  EXPECT_EQ(believed(figure(1), 2, rep_killer), 0);

  // A thinking victim makes a killer, and an enemy of the knower's own group
  // makes a hero of its killer.
  death(6);
  figure(3).caste = 0;
  link(figure(3), HISTFIG_ENTITY_LINK_ENEMY, 7);
  // This tie makes entity 7 the knower's own group. The victim's enmity towards it matters to the
  // knower only through this link.
  link(figure(1), HISTFIG_ENTITY_LINK_POSITION, 7);
  hears(figure(1), 6);
  figure(1).settle_stale_rumors({6});
  EXPECT_EQ(believed(figure(1), 2, rep_killer), 1);
  // Credits add up across settlings: 100 for the titan and 1 more for the enemy.
  EXPECT_EQ(believed(figure(1), 2, rep_hero), 101);
}

TEST_F(StaleRumours, NothingIsCreditedForTheKnowersOwnDeedsOrAVanishedIncident)
{
  death(5);
  hears(figure(2), 5);          // the killer itself heard of it
  // Incident 9 is named as stale below but is not in world.incidents. Its rumour must go without a
  // credit, as there are no participants to look up.
  hears(figure(2), 9);          // an incident no longer kept
  auto *kept = rumour_of(4);    // about an incident that is not stale
  // Put in front of the stale rumours, so the removal has to keep an entry while taking out those
  // that follow it.
  figure(2).ensure_knowledge().known_topics.insert(figure(2).ensure_knowledge().known_topics.begin(), kept);
  auto *marked = rumour_of(4);
  // Incident 4 is not in the stale list, so this rumour goes only because of its discard flag,
  // while the unflagged one about the same incident stays.
  marked->flags |= RUMOUR_FLAG_DISCARD;
  figure(2).ensure_knowledge().known_topics.push_back(marked);
  figure(2).settle_stale_rumors({5, 9});
  ASSERT_EQ(figure(2).info->knowledge->known_topics.size(), 1u);
  EXPECT_EQ(figure(2).info->knowledge->known_topics[0], kept);
  // No credit means that not even an empty relationship profile is made.
  EXPECT_EQ(figure(2).info->relationship, nullptr);
}

TEST_F(StaleRumours, AnEntityRemembersTheKillerOfItsEnemyAndItsPerformers)
{
  death(5);
  // The enmity is what earns figure 2 a hero credit from entity 7, in addition to the killer
  // credit for a thinking victim.
  link(figure(3), HISTFIG_ENTITY_LINK_ENEMY, 7);
  auto *show = new incidentst();
  show->id = 8;
  show->type = INCIDENT_TYPE_PERFORMANCE;
  show->performance = new incident_performancest();
  // Figure 1 appears twice in one show, each entry with its own quality and kind: 70 in kind 1
  // counts towards poet, -4 in kind 3 towards dancer.
  for (auto [quality, kind] : {std::pair{70, 1}, std::pair{-4, 3}}) {
    auto *entry = new incident_performer_entryst();
    entry->value1 = quality;
    entry->value2 = kind;
    entry->performer = as_itself(1);
    show->performance->performers.push_back(entry);
  }
  world.incidents.push_back(show);
  // Incident 11 is not among the settled ones, so its rumour has to be the single one left.
  entity_.knowledge = {rumour_of(5), rumour_of(8), rumour_of(11)};
  entity_.settle_stale_rumors({5, 8});

  ASSERT_EQ(entity_.knowledge.size(), 1u);
  EXPECT_EQ(rumour_incident_id(*entity_.knowledge[0]), 11);
  const reputation_recordst &killer = figure(2).add_entity_reputation(7);
  EXPECT_EQ(get_reputation_amount(killer.kinds, killer.amounts, rep_killer), 1);
  EXPECT_EQ(get_reputation_amount(killer.kinds, killer.amounts, rep_hero), 1);  // the victim's size
  const reputation_recordst &artist = figure(1).add_entity_reputation(7);
  // Twice 70 would be 140, so the result also shows the cap of 100.
  EXPECT_EQ(get_reputation_amount(artist.kinds, artist.amounts, rep_poet), 100);  // twice 70, capped
  EXPECT_EQ(get_reputation_amount(artist.kinds, artist.amounts, rep_dancer), 0);  // a poor show counts 0
}

} // namespace
