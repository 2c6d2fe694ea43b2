// The token tables: building every table the program declares (the start-up
// cost, which must stay well under 5 ms in all), and lookups in both
// directions, which must not depend on the size of the vocabulary. Then the
// graphics names: a file of 10,000 named-tile lines over every family must
// read in at most 15 ms, and one name lookup take at most 100 ns.

#include <benchmark/benchmark.h>

#include <memory>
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
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "render/screen.h"
#include "render/texture_indices.h"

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

// One line per tile name with fields its family accepts, repeated to 10,000
// lines; names whose fields depend on loaded definitions are left out.
std::vector<std::string> graphics_file_lines()
{
  std::vector<std::string> names;
  for (const texture_tokenst *t = texture_tokens_begin(); t != texture_tokens_end(); ++t) {
    const bool plain = t->kind == texture_token_kind::slot || t->kind == texture_token_kind::list ||
                       t->kind == texture_token_kind::span;
    if (!t->tile || !plain) continue;
    std::string line = std::string("[TILE_GRAPHICS:PAGE:0:0:") + t->name;
    bool usable = true;
    for (int i = 0; i < t->field_count; ++i) {
      const texture_fieldst &f = t->field[i];
      if (f.kind == texture_field_kind::number || f.kind == texture_field_kind::any_number)
        line += ":" + std::to_string(f.lo);
      else if (f.kind == texture_field_kind::words || f.kind == texture_field_kind::converter)
        line += std::string(":") + texture_wordlist(f.wordlist).words[0];
      else
        usable = false;
    }
    if (usable) names.push_back(line + "]");
  }
  std::vector<std::string> lines{"graphics_bench"};
  for (size_t k = 0; lines.size() <= 10000; ++k) lines.push_back(names[k % names.size()]);
  return lines;
}

void BM_read_graphics_file_10000_lines(benchmark::State &state)
{
  graphics_storest store;
  auto page = std::make_unique<tile_pagest>();
  page->token = "PAGE";
  page->columns = page->rows = 1;
  page->tile_textures = page->grey_tile_textures = {1};
  page->loaded = true;  // no image: every line resolves to texture 1
  store.tile_pages.push_back(std::move(page));
  const std::vector<std::string> lines = graphics_file_lines();
  for (auto _ : state) {
    read_graphics_file(store, lines, ".");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines.size() - 1));
  gps.reset_texture_indices();
}
BENCHMARK(BM_read_graphics_file_10000_lines)->Unit(benchmark::kMillisecond);

void BM_graphics_name_lookup(benchmark::State &state)
{
  std::vector<std::string> names;
  for (const texture_tokenst *t = texture_tokens_begin(); t != texture_tokens_end(); ++t) names.push_back(t->name);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_texture_token(names[k]));
    if (++k == names.size()) k = 0;
  }
}
BENCHMARK(BM_graphics_name_lookup);

}  // namespace
