// The token tables: building every table the program declares (the start-up
// cost, which must stay well under 5 ms in all), and lookups in both
// directions, which must not depend on the size of the vocabulary.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "defs/announcement_tokens.h"
#include "defs/attributes.h"
#include "defs/converters/definition_tokens.h"
#include "defs/converters/entity_converters.h"
#include "defs/converters/item_type_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/creature_flags.h"
#include "defs/entity_vocab.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/material_vocab.h"
#include "defs/name_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"

namespace {

// A static library member is linked only when something uses it: touch every
// module that declares tables, so that all of them are built here as they are
// in the game.
const void *const LINKED[] = {
    &mental_attribute_tokens, &creature_flag_table, &entity_raw_flag_tokens,   &biome_type_tokens,
    &inorganic_flag_tokens,   &item_type_tokens,    &labor_tokens,             &material_flag_tokens,
    &name_type_tokens,        &value_type_table,    &profession_tokens,        &site_type_table,
    &skill_table,             (const void *)&announcement_type_from_token,     (const void *)&season_from_token,
    (const void *)&material_type_from_token,        (const void *)&inclusion_type_from_token,
    (const void *)&item_type_from_token,            (const void *)&skill_from_token,
};

void BM_build_every_token_table(benchmark::State &state)
{
  benchmark::DoNotOptimize(LINKED);
  size_t tables = 0, rows = 0;
  for (auto _ : state) {
    tables = rows = 0;
    for_each_token_table([&](const token_table_basest &t) {
      ++tables;
      rows += t.rebuild_copy();
    });
    benchmark::DoNotOptimize(rows);
  }
  state.counters["tables"] = double(tables);
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_build_every_token_table)->Unit(benchmark::kMicrosecond);

// Every token of a vocabulary in turn, hit, then as a near miss.
template <class T>
void lookup_tokens(benchmark::State &state, const token_tablest<T> &table)
{
  std::vector<std::string> tokens, misses;
  table.for_each([&](const std::string &token, T) {
    tokens.push_back(token);
    misses.push_back(token + "_");
  });
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.get_value(tokens[i]));
    benchmark::DoNotOptimize(table.get_value(misses[i]));
    if (++i == tokens.size()) i = 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}

void BM_token_to_value_small(benchmark::State &state) { lookup_tokens(state, ethic_response_tokens); }
void BM_token_to_value_skills(benchmark::State &state) { lookup_tokens(state, skill_table); }
void BM_token_to_value_entity_flags(benchmark::State &state) { lookup_tokens(state, entity_raw_flag_tokens); }
BENCHMARK(BM_token_to_value_small);
BENCHMARK(BM_token_to_value_skills);
BENCHMARK(BM_token_to_value_entity_flags);

void BM_value_to_token(benchmark::State &state)
{
  int16_t v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(profession_tokens.find_token(v));
    if (++v == 140) v = -2;
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_value_to_token);

// The converters that write a word, through their whole path.
void BM_converter_round_trip(benchmark::State &state)
{
  std::string out;
  int16_t v = 0;
  for (auto _ : state) {
    get_profession_token(v, out);
    benchmark::DoNotOptimize(profession_from_token(out, false));
    std::string announcement;
    get_announcement_type_token(v, announcement);
    benchmark::DoNotOptimize(announcement_type_from_token(announcement));
    if (++v == PROFESSION_COUNT) v = 0;
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_converter_round_trip);

}  // namespace
