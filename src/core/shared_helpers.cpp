#include "core/shared_helpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/random.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/plant_raw.h"
#include "history/history_text_context.h"
#include "history/name.h"
#include "objects/item_actual.h"
#include "world/world.h"

// The squares are summed in 64 bits: two components of -32768 already reach 2^31.
int32_t distance_2d(int16_t dx, int16_t dy) {
  int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy;
  return int32_t(std::sqrt(float(sum)));
}

int32_t distance_3d(int16_t dx, int16_t dy, int16_t dz) {
  int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy + int64_t(dz) * dz;
  return int32_t(std::sqrt(float(sum)));
}

int16_t manhattan_2d(int16_t dx, int16_t dy) {
  int32_t sum = std::abs(int32_t(dx)) + std::abs(int32_t(dy));
  if (sum > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return int16_t(sum);
}

void make_weight_pair(weight_pairst& out, int32_t a, int32_t b) {
  out = {};
  if (a <= 0 || b <= 0) return;
  // 10 * a * b can pass even 64 bits (about 4.6e19 at the top of the range), so
  // split a first: 10 * a * b = 10 * (ah * 1e6 + al) * b.
  constexpr int64_t million = 1000000;
  int64_t ah = a / million, al = a % million;
  // low = 10 * al * b < 10 * 1e6 * 2^31, fits in 64 bits.
  int64_t low = 10 * al * int64_t(b);
  int64_t whole = 10 * ah * int64_t(b) + low / million;
  out.millionths = int32_t(low % million);
  out.whole = whole > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : int32_t(whole);
}

void decay_entry_counters(std::vector<timed_counterst>& entries, uint32_t& owner_flags) {
  for (timed_counterst& e : entries) {
    if (e.counter > 0) {
      --e.counter;
    } else {
      // In 64 bits so that a large rate cannot wrap a very negative counter.
      int64_t next = int64_t(e.counter) - e.rate;
      e.counter = next < DECAY_COUNTER_FLOOR ? DECAY_COUNTER_FLOOR
                  : next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                               : int32_t(next);
    }
  }
  owner_flags &= ~1u;
}

bool tiletype_is_solid_ice(int16_t tiletype) {
  return tiletype == 83 || (tiletype >= 356 && tiletype <= 360) ||
         (tiletype >= 446 && tiletype <= 464);
}

bool definition_has_flag_in_set(const std::vector<plant_rawst *>& plants, int32_t index) {
  if (index < 0 || index >= (int32_t)plants.size()) return false;
  const flagarrayst& flags = plants[index]->flags;
  for (int32_t bit = 22; bit <= 52; ++bit)
    if (flags.is_set(bit)) return true;
  for (int32_t bit = 59; bit <= 75; ++bit)
    if (flags.is_set(bit)) return true;
  return false;
}

plant_growth_printst* plant_sub_entry(const std::vector<plant_rawst *>& plants, int16_t growth_index,
                                      int16_t mat_type, int32_t plant_index, int32_t entry_index) {
  if (mat_type < 419 || mat_type > 618) return nullptr;
  if (plant_index < 0 || plant_index >= (int32_t)plants.size()) return nullptr;
  const plant_rawst* plant = plants[plant_index];
  if (growth_index < 0 || growth_index >= (int32_t)plant->growths.size()) return nullptr;
  const plant_growthst* growth = plant->growths[growth_index];
  if (entry_index < 0 || entry_index >= (int32_t)growth->prints.size()) return nullptr;
  return growth->prints[entry_index];
}

void fill_modifier_ranges(appearance_specst& appearance, int16_t creature_id) {
  const std::vector<creature_rawst *>& creatures = world.raws.creatures.creatures;
  if (creature_id < 0 || creature_id >= (int32_t)creatures.size()) return;
  const creature_rawst* creature = creatures[creature_id];
  auto draw_byte = [] { return int32_t((mt_genrand() % 2147483647u) >> 23); };
  const std::vector<int32_t>& kinds = creature->appearance_gene_kinds;
  for (int32_t i = 0; i < (int32_t)kinds.size(); ++i) {
    if (kinds[i] == APPEARANCE_GENE_BODY_MODIFIER || kinds[i] == APPEARANCE_GENE_PART_MODIFIER) {
      int32_t a = draw_byte();
      int32_t b = draw_byte();
      appearance_spec_rangest range{i, a < b ? a : b, a < b ? b : a};
      (kinds[i] == APPEARANCE_GENE_BODY_MODIFIER ? appearance.body_ranges : appearance.part_ranges).push_back(range);
    } else if (kinds[i] == APPEARANCE_GENE_COLOR_MODIFIER) {
      appearance.color_picks.push_back({i, -1});
    }
  }
}

item_skin_tannedst* new_item_skin_tanned() { return new item_skin_tannedst(false); }

void namest_clear(namest& name) { name = namest(); }

void init_history_text_context(history_text_contextst& context) { context = history_text_contextst(); }

void no_operation() {}
