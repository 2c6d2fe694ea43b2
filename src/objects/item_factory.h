#pragma once
// The item factory: a new item of any type, subtype and material, with a
// fresh id in the world's list of every item. It is neither placed nor filed
// in the kind lists; callers do that.

#include <cstdint>

struct itemst;

// Null for type -1; a figurine for any type outside 0 to 92. With
// `entity_chooses` the entity (by id; -1 or unknown: none) fills in what it
// chooses; subtype -1 picks a subtype. A cart tool gets its vehicle.
itemst *item_handlerst_create_item(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                                   int32_t entity_id, bool entity_chooses);
