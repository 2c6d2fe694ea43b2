/*
 * Looks the race up by index and walks its appearance genes once, appending entries that carry the
 * gene's own index, so other gene kinds leave gaps.
 */
#include "world/appearance_ranges.h"

#include "core/random.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

void fill_modifier_ranges(forced_appearancest& appearance, int16_t creature_id) {
  const std::vector<creature_rawst *>& creatures = world.raws.creatures.creatures;
  if (creature_id < 0 || creature_id >= (int32_t)creatures.size()) return;
  const creature_rawst* creature = creatures[creature_id];
  // The remainder is at most 2147483646, and dropping its low 23 bits leaves 0 to 255. Two draws
  // come in any order, so the smaller becomes the lower bound.
  auto draw_byte = [] { return int32_t((mt_genrand() % 2147483647u) >> 23); };
  const std::vector<int32_t>& kinds = creature->appearance_gene_kinds;
  for (int32_t i = 0; i < (int32_t)kinds.size(); ++i) {
    if (kinds[i] == APPEARANCE_GENE_BODY_MODIFIER || kinds[i] == APPEARANCE_GENE_PART_MODIFIER) {
      int32_t a = draw_byte();
      int32_t b = draw_byte();
      appearance_rangest range{i, a < b ? a : b, a < b ? b : a};
      (kinds[i] == APPEARANCE_GENE_BODY_MODIFIER ? appearance.body_ranges : appearance.part_ranges).push_back(range);
    } else if (kinds[i] == APPEARANCE_GENE_COLOR_MODIFIER) {
      appearance.color_picks.push_back({i, -1});
    }
  }
}
