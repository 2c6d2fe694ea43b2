#pragma once
// The entity store: every historical entity of the world lives in a slot of
// one pooled store (core/record_pool.h) whose blocks never move, so the
// entity can be held by pointer anywhere. The store hands out the lowest free
// slot; a slot whose entity has left the world's entity list comes free only
// when the store runs out and reclaims, and the old entity is destroyed when
// its slot is handed out again. Also the ids and filing of a new entity.

#include <cstdint>

#include "core/record_pool.h"

struct historical_entityst;

// Growth adds the larger of 500 and the slots so far, so the store doubles.
inline constexpr int64_t ENTITY_POOL_SMALLEST_BLOCK = 500;

using entity_poolst = record_poolst<raw_record_slotst<historical_entityst>, historical_entityst>;
// The store, its live list being the world's entity list.
entity_poolst &entity_pool();

// A freshly constructed entity in the lowest free slot (the slot's old entity
// destroyed first), its slot stored in it; never null. The caller gives it
// its ids and files it in the world's entity list before the next take,
// since a reclaim counts every slot missing from that list as free.
historical_entityst *allocate_entity();
// allocate_entity, then the unit chunk id from next_unitchunk_global_id and
// the id from next_civ_global_id (each counter then advanced), no unit in
// the chunk yet, and the entity filed at its id's place in the world's
// entity list (a counter behind the list first moves past its last id). The caller sets the type, definition, race and the rest.
historical_entityst *create_entity();
// Before a load makes `count` entities: nothing when the store already holds
// count + 500 slots, else it grows once to the larger of that and twice its
// size.
void entity_pool_reserve_for_load(int64_t count);
// An entity the store handed out that no list will hold (a load refused its
// repeated id): its slot comes back, the entity destroyed when the slot is
// taken again. An entity made outside the store is deleted at once.
void entity_pool_release(historical_entityst *entity);
// Destroys the entity of every live or released slot and frees every block;
// the world's entity list must be emptied with it.
void entity_pool_clear();
