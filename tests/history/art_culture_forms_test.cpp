// A civilisation's own arts, made when its culture is set up.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/world_raws.h"
#include "history/art_culture_forms.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/scale_rhythm.h"
#include "history/support/language_fixture.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Looks each id up among the records and passes over null entries. An empty id list also gives
// true, so callers check the number of ids separately.
template <class T>
bool all_filed(const std::vector<int32_t> &ids, const std::vector<T *> &list)
{
  return std::all_of(ids.begin(), ids.end(), [&](int32_t id) {
    return std::any_of(list.begin(), list.end(), [id](const T *r) { return r && r->id == id; });
  });
}

// Deletes the records and then empties the list, so the world is not left holding pointers to
// freed memory.
template <class T>
void free_all(std::vector<T *> &list)
{
  for (T *r : list) delete r;
  list.clear();
}

// The generator files its records in the global world, while the entity keeps only their ids. This
// fixture therefore builds the world's language and creatures for each test and takes everything
// down again. The raw is declared before the entity that points at it, so it is destroyed after
// it.
class CultureArtForms : public ::testing::Test {
protected:
  // The five counters are saved in the order poetic, musical, dance, scale, rhythm. The destructor
  // restores them by index, so both lists must change together.
  CultureArtForms()
      : saved_ids{next_poetic_form_global_id, next_musical_form_global_id, next_dance_form_global_id,
                  next_scale_global_id, next_rhythm_global_id}
  {
    fill_rich_language(world.language);
    auto *speakers = new creature_rawst();
    speakers->flags.resize(CREATURE_RAW_FLAG_COUNT);
    speakers->flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS);
    auto *mute = new creature_rawst();
    mute->flags.resize(CREATURE_RAW_FLAG_COUNT);
    // A race is an index into this list: 0 is the people that speaks, 1 the mute one. Reordering
    // the list would swap the meaning of the race numbers in the tests.
    world.raws.creatures.creatures = {speakers, mute};
    raw.flags.resize(ENTITY_RAW_FLAG_COUNT);
    raw.translation_token = "DWARF";
    entity.id = 1;
    entity.race = 0;
    entity.entity_raw = &raw;
  }
  // The world and the id counters outlive the fixture, so records or raised counters left here
  // would carry over into the next test.
  ~CultureArtForms() override
  {
    free_all(world.poetic_forms);
    free_all(world.musical_forms);
    free_all(world.dance_forms);
    free_all(world.scales);
    free_all(world.rhythms);
    world.language.clear();
    world.raws.creatures.clear_creatures();
    next_poetic_form_global_id = saved_ids[0];
    next_musical_form_global_id = saved_ids[1];
    next_dance_form_global_id = saved_ids[2];
    next_scale_global_id = saved_ids[3];
    next_rhythm_global_id = saved_ids[4];
  }
  // The pushed seed makes the draws repeat from run to run, and the pop must follow so that later
  // code does not go on drawing from this generator.
  void generate(uint32_t seed)
  {
    push_random_seed(seed);
    generate_culture_art_forms(entity, -1, -1, 0, 0);
    pop_random_generator();
  }
  int32_t saved_ids[5];
  entity_rawst raw;
  historical_entityst entity;
};

TEST_F(CultureArtForms, EveryArtTheDefinitionAsksForIsMadeAndFiled)
{
  // Only the three arts have a flag set here; the scale and rhythm checked further down come along
  // without a request of their own.
  for (int32_t flag : {ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS, ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS,
                       ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS})
    raw.flags.set_flag(flag);
  generate(3);
  for (const std::vector<int32_t> *ids : {&entity.poetic_form_ids, &entity.musical_form_ids, &entity.dance_form_ids}) {
    EXPECT_GE(ids->size(), 2u);
    EXPECT_LE(ids->size(), 6u);
  }
  EXPECT_TRUE(all_filed(entity.poetic_form_ids, world.poetic_forms));
  EXPECT_TRUE(all_filed(entity.musical_form_ids, world.musical_forms));
  EXPECT_TRUE(all_filed(entity.dance_form_ids, world.dance_forms));
  // These two stop the test on failure because element 0 of each list is read below.
  ASSERT_EQ(entity.scale_ids.size(), 1u);
  ASSERT_EQ(entity.rhythm_ids.size(), 1u);
  EXPECT_TRUE(all_filed(entity.scale_ids, world.scales));
  EXPECT_TRUE(all_filed(entity.rhythm_ids, world.rhythms));
  EXPECT_TRUE(entity.flags & ENTITY_FLAG_HAS_POETIC_FORMS);
  // The musical forms chose among the culture's own scale and rhythm.
  for (const musical_formst *form : world.musical_forms)
    for (const musical_form_passagest *p : form->passages) {
      // A passage may go without a scale or rhythm, marked -1, but any id it does carry must be
      // the culture's single one.
      EXPECT_TRUE(p->scale_id == -1 || p->scale_id == entity.scale_ids[0]);
      EXPECT_TRUE(p->rhythm_id == -1 || p->rhythm_id == entity.rhythm_ids[0]);
    }
  bool festive = false;
  // Purposes 0 and 1 are the ones that count as festive. The expected value is worked out from the
  // forms this seed gave, so the entity flag is checked both ways: set when there is such a form,
  // clear when there is none.
  for (const musical_formst *form : world.musical_forms) festive = festive || form->purpose == 0 || form->purpose == 1;
  EXPECT_EQ(bool(entity.flags & ENTITY_FLAG_HAS_FESTIVE_MUSIC), festive);
}

// Dances alone need a rhythm but no scale; a mute people without pitched
// instruments makes no scale; nothing is asked, nothing is made.
TEST_F(CultureArtForms, OnlyWhatTheCultureCanUse)
{
  // The fixture's people can speak, so the missing scale here comes from asking for dances alone
  // and not from the race.
  raw.flags.set_flag(ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS);
  generate(5);
  EXPECT_TRUE(entity.scale_ids.empty());
  EXPECT_EQ(entity.rhythm_ids.size(), 1u);
  EXPECT_TRUE(entity.poetic_form_ids.empty());
  EXPECT_TRUE(entity.musical_form_ids.empty());
  EXPECT_GE(entity.dance_form_ids.size(), 2u);

  historical_entityst mute;
  mute.id = 2;
  // The mute creature of the fixture's list. Its musical forms are still made, with a rhythm but
  // no scale.
  mute.race = 1;
  entity_rawst music_only;
  music_only.flags.resize(ENTITY_RAW_FLAG_COUNT);
  music_only.flags.set_flag(ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS);
  mute.entity_raw = &music_only;
  push_random_seed(6);
  generate_culture_art_forms(mute, -1, -1, 0, 0);
  pop_random_generator();
  EXPECT_TRUE(mute.scale_ids.empty());
  EXPECT_EQ(mute.rhythm_ids.size(), 1u);
  EXPECT_GE(mute.musical_form_ids.size(), 2u);

  // Two ways of asking for nothing: a definition with no flag set, whose flag array is not even
  // sized here, and an entity that is given no definition at all.
  historical_entityst plain;
  entity_rawst nothing;
  plain.entity_raw = &nothing;
  generate_culture_art_forms(plain, -1, -1, 0, 0);
  historical_entityst undefined;
  generate_culture_art_forms(undefined, -1, -1, 0, 0);
  for (const historical_entityst *e : {&plain, &undefined})
    EXPECT_TRUE(e->poetic_form_ids.empty() && e->rhythm_ids.empty() && e->dance_form_ids.empty());
}

}  // namespace
