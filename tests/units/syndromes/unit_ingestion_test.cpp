// A material taken in by mouth reaches the eater through the syndromes its
// caste catches by ingestion; an eaten item brings in its contaminants too.
// Also the two small questions of the shearing and job code: shearable growth
// and whether a job holds the unit as its subject.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "defs/material.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// The unit's race points at the one-caste creature, so the caste lists filled in the constructor
// decide which syndromes of a swallowed material take hold.
class UnitIngestion : public local_map_test {
protected:
  unitst unit;
  one_caste_creature creature;
  UnitIngestion()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    // Ash carries 4 (caught by mouth) and 9 (only by contact); mud carries 6.
    materialst *ash = add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
    materialst *mud = add_builtin(MATERIAL_TYPE_MUD, TEMPERATURE_NONE, TEMPERATURE_NONE);
    // Ash gets two syndromes on purpose: one swallow of it must add 4 and leave 9 out, which shows
    // that the caste's list for the route is consulted and not just the material's.
    for (auto [m, id] : {std::pair{ash, 4}, std::pair{ash, 9}, std::pair{mud, 6}}) {
      auto *syn = new syndromest();
      syn->id = id;
      m->syndrome.push_back(syn);
    }
    unit.race = creature.race;
    unit.caste = 0;
    creature.caste().syndromes_ingested = {4, 6};
    creature.caste().syndromes_contact = {9};
  }
  ~UnitIngestion() override
  {
    for (unit_syndromest *s : unit.syndromes) delete s;
    // The unit is destroyed after this body, so its list is emptied to leave no dangling pointers
    // in it.
    unit.syndromes.clear();
  }
  std::vector<int32_t> active_ids() const
  {
    std::vector<int32_t> ids;
    for (const unit_syndromest *s : unit.syndromes) ids.push_back(s->syndrome_id);
    return ids;
  }
};

}  // namespace

TEST_F(UnitIngestion, OnlyTheIngestionRouteReachesAndAmountZeroStillExposes)
{
  unit.ingest_material(MATERIAL_TYPE_ASH, -1, 0);
  EXPECT_EQ(active_ids(), std::vector<int32_t>{4}) << "contact-only syndrome 9 is not caught by mouth";

  unitst stranger;  // no caste definition: nothing happens
  // Race -1 leads to no caste, so there is no list of syndromes to catch.
  stranger.race = -1;
  stranger.ingest_material(MATERIAL_TYPE_ASH, -1, 100);
  EXPECT_TRUE(stranger.syndromes.empty());

  unit.ingest_material(MATERIAL_TYPE_ASH, 5, 100);  // an index that decodes to nothing new still decodes
  unit.ingest_material(int16_t(-1), -1, 100);       // no material at all
  // The second swallow of ash adds no second record: syndrome 4 is already active.
  EXPECT_EQ(active_ids(), std::vector<int32_t>{4});
}

TEST_F(UnitIngestion, AnItemWithoutMaterialStillExposesToItsContaminants)
{
  item_liquid_miscst drink(true);
  // Without a material of its own the drink can expose the unit through its contaminants alone.
  drink.mat_type = -1;
  for (int16_t mat : {MATERIAL_TYPE_MUD, MATERIAL_TYPE_ASH}) {
    auto *c = new contaminantst();
    c->mat_type = mat;
    c->amount = 10;
    drink.contaminants.push_back(c);
  }
  unit.ingest_item_materials(drink, 100);
  // Mud is first in the loop and carries 6, yet 4 comes first here: the list is ordered by
  // syndrome id, not by exposure.
  EXPECT_EQ(active_ids(), (std::vector<int32_t>{4, 6}));
}

TEST_F(UnitIngestion, ShearableGrowthReachesAtTheThresholdExactly)
{
  unit.part_modifiers = {0, 49, 0};
  EXPECT_FALSE(unit.has_shearable_growth()) << "a caste without shearable layers";
  // This container's push_back hands back the stored pointer, unlike that of std::vector.
  auto *wool = creature.caste().shearable_tissue_layers.push_back(new caste_shearable_tissue_layerst());
  wool->value = 50;
  wool->pair_slots = {-1, 7, 1};  // a negative and an out-of-range slot are passed over
  EXPECT_FALSE(unit.has_shearable_growth());
  // Slot 1 is the one entry of pair_slots inside part_modifiers. At 49 it is below the value of
  // 50, and at 50 it counts, so the threshold itself is enough.
  unit.part_modifiers[1] = 50;
  EXPECT_TRUE(unit.has_shearable_growth());
  unitst stranger;
  stranger.race = -1;
  EXPECT_FALSE(stranger.has_shearable_growth());
}

namespace {

// Puts jobs in the world's job list for one test and takes them out again.
class JobSubject : public ::testing::Test {
protected:
  unitst unit;
  std::vector<jobst *> jobs;
  std::vector<job_list_linkst *> links;
  // The list head belongs to the world and outlives the test, so the first link found there is
  // kept and put back.
  job_list_linkst *saved_next = nullptr;
  JobSubject()
  {
    unit.id = 41;
    saved_next = world.job_handler.list.next;
  }
  ~JobSubject() override
  {
    // The world's list lets go of the test's links before they and their jobs are deleted.
    world.job_handler.list.next = saved_next;
    for (jobst *job : jobs) delete job;
    for (job_list_linkst *link : links) delete link;
  }
  jobst &add_job(int16_t type)
  {
    auto *job = new jobst();
    job->job_type = type;
    auto *link = new job_list_linkst();
    link->item = job;
    // New jobs go in at the front, so the one added last is met first.
    link->next = world.job_handler.list.next;
    world.job_handler.list.next = link;
    jobs.push_back(job);
    links.push_back(link);
    return *job;
  }
  // The class of Ref is what tells a worker from a milkee or a shearee. References are appended,
  // so the order of calls is the order in which the job holds them.
  template <class Ref> void add_ref(jobst &job, int32_t unit_id)
  {
    auto *ref = new Ref();
    ref->unit_id = unit_id;
    job.general_refs.push_back(ref);
  }
};

}  // namespace

TEST_F(JobSubject, OnlyTheSubjectReferenceOfTheJobTypeCounts)
{
  // Cutting the list off here hides jobs from outside the test, which could otherwise name unit
  // 41.
  world.job_handler.list.next = nullptr;
  EXPECT_FALSE(unit.is_job_subject());

  jobst &shear = add_job(JOB_SHEAR);
  add_ref<general_ref_unit_workerst>(shear, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "the worker is no subject";
  add_ref<general_ref_unit_milkeest>(shear, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "a reference of another kind";

  // For job type 108 the milkee reference is the one that names the subject, as the last check of
  // this test shows.
  jobst &milk = add_job(108);
  add_ref<general_ref_unit_milkeest>(milk, 40);
  add_ref<general_ref_unit_milkeest>(milk, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "only the first milkee reference names the subject";

  add_ref<general_ref_unit_sheareest>(shear, 41);
  EXPECT_TRUE(unit.is_job_subject());

  jobst &other = add_job(JOB_SMOOTH_WALL);
  add_ref<general_ref_unit_patientst>(other, 41);
  // The list now runs other, milk, shear. The search must pass the first job, whose patient
  // reference is not counted, and find unit 40 as the first milkee of the second.
  unit.id = 40;
  EXPECT_TRUE(unit.is_job_subject()) << "unit 40 is the milkee";
  unit.id = 41;
}

namespace {

// A creature target that accepts every unit, and an effect that counts how
// often it acts: the test sees the passing-on without the effects' own work.
struct accepting_targetst : interaction_targetst {
  int32_t get_type() const override { return INTERACTION_TARGET_CREATURE; }
  bool can_target_unit(unitst *, const interactionst *) const override { return true; }
};
struct counting_effectst : interaction_effectst {
  // Points at the fixture's counter, so that effects held by an interaction in the world's raws
  // can report back to the test.
  int32_t *acted = nullptr;
  void apply_to_unit(unitst *, interaction_contextst *, bool, std::optional<int32_t>, std::optional<int32_t>) override
  {
    ++*acted;
  }
};

constexpr int32_t FIGURE_ID = 918273;

// A cursed figure of the test creature whose curse ties the interaction
// "passed" to a body material: a vampire's blood.
class FigureBodyMaterial : public UnitIngestion {
protected:
  history_figurest *figure = nullptr;
  creature_interaction_effect_body_mat_interactionst *tie = nullptr;
  // The length of the interaction list before the fixture adds to it. The destructor pops back to
  // this length and leaves earlier definitions alone.
  size_t first_interaction = 0;
  int32_t acted = 0;
  FigureBodyMaterial()
  {
    auto *blood = new materialst();
    blood->token = "BLOOD";
    creature.creature().material.push_back(blood);
    auto *sweat = new materialst();
    sweat->token = "SWEAT";
    creature.creature().material.push_back(sweat);
    // Blood is pushed before sweat, which makes it the creature's first material. The caste's
    // blood type and index must name that same material, or the reserved blood token matches
    // nothing.
    creature.caste().blood_mat_type = 19;  // the creature's first material
    creature.caste().blood_mat_index = creature.race;

    auto &list = world.raws.interactions.definitions;
    first_interaction = list.size();
    auto *passed = new interactionst();
    // The id is taken just before the push, so it equals the interaction's position in the list.
    passed->id = int32_t(list.size());
    passed->sources.push_back(make_interaction_source(INTERACTION_SOURCE_INGESTION));
    auto *target = new accepting_targetst();
    target->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
    passed->targets.push_back(target);
    for (int i = 0; i < 2; ++i) {  // two indexes accepting the eater still act once
      auto *effect = new counting_effectst();
      effect->acted = &acted;
      effect->target_indexes = {0, 0};
      passed->effects.push_back(effect);
    }
    list.push_back(passed);

    auto *curse = new interactionst();
    curse->id = int32_t(list.size());
    auto *add = new interaction_effect_add_syndromest();
    auto *syndrome = new syndromest();
    tie = new creature_interaction_effect_body_mat_interactionst();
    tie->interaction_id = passed->id;
    tie->syndrome_tags = 0x10;
    tie->mat_token = "RESERVED_BLOOD";
    syndrome->effects.push_back(tie);
    add->syndromes.push_back(syndrome);
    curse->effects.push_back(add);
    list.push_back(curse);

    figure = new history_figurest();
    figure->global_id = FIGURE_ID;
    figure->race = int16_t(creature.race);
    figure->caste = 0;
    histfig_curse_infost &record = figure->ensure_curse_info();
    // The two lists run in parallel: entry 0 says that effect 0 of the curse interaction applies.
    // That is the add-syndrome effect, whose syndrome holds the tie, so the tie is reached from
    // the figure through these numbers.
    record.interaction_ids = {curse->id};
    record.effect_numbers = {0};
    world.history.figures.push_back(figure);  // the largest id: the list stays sorted
  }
  ~FigureBodyMaterial() override
  {
    auto &figures = world.history.figures;
    figures.erase(std::find(figures.begin(), figures.end(), figure));
    delete figure;
    // The cache is keyed by figure id, and each test of this fixture uses FIGURE_ID again with a
    // creature of its own, so an entry left behind could stand for the wrong race.
    world.raws.creatures.figure_race_cache.erase(FIGURE_ID);
    auto &list = world.raws.interactions.definitions;
    while (list.size() > first_interaction) {
      // Deleting from the back takes the curse first and then the interaction it passes on.
      delete list.back();
      list.pop_back();
    }
  }
};

}  // namespace

TEST_F(FigureBodyMaterial, ReservedBloodMatchesOnlyTheFiguresOwnBlood)
{
  // With a figure id as the index, 219 is the first material of the figure's creature and 220 the
  // second. The caste names the same blood as type 19 with the race as index.
  unit.ingest_material(219, FIGURE_ID, 100);  // the figure's blood
  // There are two effects with two target indexes each. Acting once per index would give 4.
  EXPECT_EQ(acted, 2) << "each effect of the passed interaction acts once";

  acted = 0;
  unit.ingest_material(220, FIGURE_ID, 100);  // its sweat
  EXPECT_EQ(acted, 0);

  // The material still has the token BLOOD, but the caste's blood is now another one. The reserved
  // name goes by the caste's blood and not by the token.
  creature.caste().blood_mat_index = creature.race + 1;  // blood of another race
  unit.ingest_material(219, FIGURE_ID, 100);
  EXPECT_EQ(acted, 0);
  unit.ingest_material(219, -1, 100);
  EXPECT_EQ(acted, 0) << "no figure named";
}

TEST_F(FigureBodyMaterial, ANamedMaterialPassesOnOnlyWhenLastingAndByIngestion)
{
  // A plain name is compared with the material's own token, so sweat now passes the interaction on
  // although it is not the caste's blood.
  tie->mat_token = "SWEAT";
  unit.ingest_material(220, FIGURE_ID, 100);
  EXPECT_EQ(acted, 2);

  struct caset {
    uint32_t tags;
    int32_t end;
  };
  // Each row breaks one condition: the first keeps the endless end of -1 but has another tag, the
  // second keeps the tag but ends at 50.
  for (const caset &c : {caset{0x2, -1}, caset{0x10, 50}}) {
    acted = 0;
    tie->syndrome_tags = c.tags;
    tie->end = c.end;
    unit.ingest_material(220, FIGURE_ID, 100);
    EXPECT_EQ(acted, 0) << "tags " << c.tags << " end " << c.end;
  }
}
