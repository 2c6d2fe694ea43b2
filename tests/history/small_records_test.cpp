/*
 * Checks the starting values of three small records. The history text context is filled with other
 * values and then reset by init_history_text_context, while specific_refst and population_entryst
 * are examined just as construction leaves them. Unset ids and indexes are -1 and not 0, because 0
 * can be a real index.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "history/history_text_context.h"
#include "history/site_population.h"
#include "persist/specific_ref.h"

TEST(SmallRecords, StartAtTheirDefaults) {
  history_text_contextst context;
  // Fields are dirtied first so that the reset has something to overwrite: figure_id must go from
  // 5 back to -1 and number from 9 back to 1, not 0.
  context.flags = HISTORY_TEXT_LINK_MARKUP;
  context.figure_id = 5;
  context.speaker_figure_id = 6;
  context.number = 9;
  context.sphere = 3;
  context.creature_flags = 2;
  init_history_text_context(context);
  EXPECT_EQ(context.flags, 0);
  EXPECT_EQ(context.known_figures, nullptr);
  EXPECT_EQ(context.interrogation, nullptr);
  for (int32_t id : {context.artifact_id, context.entity_id, context.figure_id, context.speaker_figure_id,
                     context.familiar_histfig_id, context.site_id, context.region_id, context.layer_id,
                     context.population_id, context.structure_id, context.other_subject_id,
                     context.image_set_id, context.divination_set_id, int32_t(context.sphere),
                     int32_t(context.arch_element), int32_t(context.justification),
                     int32_t(context.family_relationship), int32_t(context.profession),
                     int32_t(context.race), int32_t(context.caste)})
    EXPECT_EQ(id, -1);
  EXPECT_EQ(context.number, 1);
  EXPECT_EQ(context.creature_flags, 0);

  specific_refst ref;
  EXPECT_EQ(ref.kind, -1);
  EXPECT_EQ(ref.object, nullptr);
  EXPECT_EQ(ref.object2, nullptr);

  population_entryst population;
  EXPECT_EQ(population.kind, 0);
  EXPECT_EQ(population.race, -1);
  // Count and maximum start equal and far from zero, so a fresh entry cannot be recognised by a
  // zero count.
  EXPECT_EQ(population.count, 10000001);
  EXPECT_EQ(population.count_max, 10000001);
  EXPECT_EQ(population.away_tally, 0u);
  for (int32_t v : {population.owner_entity_id, population.origin, population.origin_extra,
                    population.interaction_id, population.interaction_instance_id, population.effect_index})
    EXPECT_EQ(v, -1);
}
