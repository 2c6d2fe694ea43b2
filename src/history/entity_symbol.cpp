/*
 * Finds or makes a group's emblem and redraws it from a design. The emblem is an index into three
 * parallel lists of the group, whose id and subid lead to the image in the world's store.
 * Redrawing changes that stored image in place, so the group's references stay valid, and then
 * picks a display character from the result. ensure_group_emblem has to come first for a group
 * that may have no emblem, because apply_designed_symbol does not make one.
 */
#include "history/entity_symbol.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "history/name.h"
#include "world/world.h"

uint8_t choose_symbol_char(const art_imagest &image)
{
  std::vector<int32_t> candidates;
  int32_t largest = 0;
  for (const auto &element : image.elements) {
    if (!element) continue;
    int32_t tile = 0, size = 0;
    element->get_glyph(tile, size);
    // A larger element throws out the earlier candidates. Sizes 0, 2, 2 leave the last two; when
    // all weigh 0, all stay.
    if (size > largest) {
      largest = size;
      candidates.clear();
    }
    if (size == largest) candidates.push_back(tile);
  }
  if (candidates.empty()) return 8;
  // A lone candidate uses up no random number.
  const int32_t chosen = candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
  if (chosen == 0 || chosen == 32 || chosen == 255) return 8;
  return uint8_t(chosen);
}

namespace {

size_t symbol_count(const historical_entityst &group)
{
  return std::min(group.art_image_types.size(), std::min(group.art_image_ids.size(), group.art_image_subids.size()));
}

// The first kind-0 symbol, or the count when there is none.
size_t find_emblem(const historical_entityst &group)
{
  const size_t symbols = symbol_count(group);
  for (size_t i = 0; i < symbols; ++i)
    if (group.art_image_types[i] == 0) return i;
  return symbols;
}

}  // namespace

int32_t ensure_group_emblem(historical_entityst &group)
{
  const size_t emblem = find_emblem(group);
  if (emblem < symbol_count(group)) return int32_t(emblem);
  int32_t chunk_id = -1;
  int16_t slot = -1;
  // The image is allocated before the lists are touched, so a failure leaves the group as it was.
  if (!allocate_art_image(world.art_images, chunk_id, slot)) return -1;
  // The three lists are parallel: any stray tail of one is cut first.
  const size_t n = symbol_count(group);
  group.art_image_types.resize(n);
  group.art_image_ids.resize(n);
  group.art_image_subids.resize(n);
  group.art_image_types.push_back(0);
  group.art_image_ids.push_back(chunk_id);
  group.art_image_subids.push_back(slot);
  return int32_t(n);
}

void apply_designed_symbol(historical_entityst &group, const art_imagest &design)
{
  if (design.elements.empty()) return;
  const size_t emblem = find_emblem(group);
  if (emblem == symbol_count(group)) return;
  const int16_t slot = group.art_image_subids[emblem];
  if (slot < 0 || slot >= ART_IMAGE_CHUNK_SLOTS) return;
  art_imagest *image = get_art_image(world.art_images, group.art_image_ids[emblem], slot);
  if (!image) return;

  image->event_id = design.event_id;
  image->elements.clear();
  image->properties.clear();
  // Elements are cloned, so the image and the design share none.
  for (const auto &element : design.elements)
    if (element)
      if (art_image_elementst *copy = element->clone()) image->elements.emplace_back(copy);
  for (const auto &property : design.properties)
    if (property)
      if (art_image_propertyst *copy = property->clone()) image->properties.emplace_back(copy);
  namest_copy(image->name, design.name);

  // The character list may lag behind the symbols: for emblem 2 and one character it grows to
  // three.
  if (group.symbol_chars.size() <= emblem) group.symbol_chars.resize(emblem + 1, 0);
  group.symbol_chars[emblem] = choose_symbol_char(*image);
}
