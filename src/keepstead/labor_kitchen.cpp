/*
 * Computes the hash by which the kitchen page's food map finds the entry for an item and material.
 */
#include "keepstead/labor_kitchen.h"

#include "core/fnv1a.h"

size_t labor_kitchen_food_key_hash::operator()(const labor_kitchen_interface_food_key &key) const {
  const int64_t a = key.item_type, b = key.item_subtype, c = key.mat_type, d = key.mat_index;
  // Fields can overlap: type 0 with subtype 256 folds like type 1 with subtype 0, and the key's
  // operator== separates them.
  const uint64_t v = uint64_t(((c << 16) + d) << 16) ^ uint64_t((a << 8) + b);
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(v >> (8 * i));
  return size_t(fnv1a(bytes, sizeof(bytes)));
}
