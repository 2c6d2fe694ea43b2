// A material taken in by mouth reaches the eater through the syndromes its
// caste catches by ingestion; an eaten item brings in its contaminants too.
// Also the two small questions of the shearing and job code: shearable growth
// and whether a job holds the unit as its subject.

#include <gtest/gtest.h>

#include <vector>

#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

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
  stranger.race = -1;
  stranger.ingest_material(MATERIAL_TYPE_ASH, -1, 100);
  EXPECT_TRUE(stranger.syndromes.empty());

  unit.ingest_material(MATERIAL_TYPE_ASH, 5, 100);  // an index that decodes to nothing new still decodes
  unit.ingest_material(int16_t(-1), -1, 100);       // no material at all
  EXPECT_EQ(active_ids(), std::vector<int32_t>{4});
}

TEST_F(UnitIngestion, AnItemWithoutMaterialStillExposesToItsContaminants)
{
  item_liquid_miscst drink(true);
  drink.mat_type = -1;
  for (int16_t mat : {MATERIAL_TYPE_MUD, MATERIAL_TYPE_ASH}) {
    auto *c = new contaminantst();
    c->mat_type = mat;
    c->amount = 10;
    drink.contaminants.push_back(c);
  }
  unit.ingest_item_materials(drink, 100);
  EXPECT_EQ(active_ids(), (std::vector<int32_t>{4, 6}));
}

TEST_F(UnitIngestion, ShearableGrowthReachesAtTheThresholdExactly)
{
  unit.part_modifiers = {0, 49, 0};
  EXPECT_FALSE(unit.has_shearable_growth()) << "a caste without shearable layers";
  auto *wool = creature.caste().shearable_tissue_layers.push_back(new caste_shearable_tissue_layerst());
  wool->value = 50;
  wool->pair_slots = {-1, 7, 1};  // a negative and an out-of-range slot are passed over
  EXPECT_FALSE(unit.has_shearable_growth());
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
  job_list_linkst *saved_next = nullptr;
  JobSubject()
  {
    unit.id = 41;
    saved_next = world.job_handler.list.next;
  }
  ~JobSubject() override
  {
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
    link->next = world.job_handler.list.next;
    world.job_handler.list.next = link;
    jobs.push_back(job);
    links.push_back(link);
    return *job;
  }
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
  world.job_handler.list.next = nullptr;
  EXPECT_FALSE(unit.is_job_subject());

  jobst &shear = add_job(JOB_SHEAR);
  add_ref<general_ref_unit_workerst>(shear, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "the worker is no subject";
  add_ref<general_ref_unit_milkeest>(shear, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "a reference of another kind";

  jobst &milk = add_job(108);
  add_ref<general_ref_unit_milkeest>(milk, 40);
  add_ref<general_ref_unit_milkeest>(milk, 41);
  EXPECT_FALSE(unit.is_job_subject()) << "only the first milkee reference names the subject";

  add_ref<general_ref_unit_sheareest>(shear, 41);
  EXPECT_TRUE(unit.is_job_subject());

  jobst &other = add_job(JOB_SMOOTH_WALL);
  add_ref<general_ref_unit_patientst>(other, 41);
  unit.id = 40;
  EXPECT_TRUE(unit.is_job_subject()) << "unit 40 is the milkee";
  unit.id = 41;
}
