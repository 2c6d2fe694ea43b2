#include "history/entity_pool.h"

#include <new>

#include "core/id_vector.h"
#include "history/entity.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"

entity_poolst &entity_pool()
{
    static entity_poolst pool(ENTITY_POOL_SMALLEST_BLOCK);
    static const bool linked = (pool.live_list = &world.entities, true);
    (void)linked;
    return pool;
}

historical_entityst *allocate_entity()
{
    uint64_t slot = 0;
    bool reused = false;
    // The slot has left the free map, so no other taker reaches it while the
    // old entity is destroyed and the new one built outside the lock.
    raw_record_slotst<historical_entityst> *memory = pool_take_slot(entity_pool(), slot, reused);
    if (reused) memory->get()->~historical_entityst();
    auto *entity = new (memory->bytes) historical_entityst();
    entity->pool_slot = int64_t(slot);
    return entity;
}

historical_entityst *create_entity()
{
    historical_entityst *entity = allocate_entity();
    entity->unit_chunk_id = next_unitchunk_global_id++;
    entity->unit_chunk_counter = 0;
    entity->id = next_civ_global_id++;
    // A counter behind the list (a damaged save the load did not mend) must
    // not leave the entity out of the list, where the next reclaim would
    // destroy it while in use: it moves past the highest listed id.
    if (insert_record_by_id(entity, world.entities) < 0) {
        entity->id = world.entities.back()->id + 1;
        next_civ_global_id = entity->id + 1;
        world.entities.push_back(entity);
    }
    return entity;
}

void entity_pool_reserve_for_load(int64_t count)
{
    pool_reserve_for_load(entity_pool(), count + ENTITY_POOL_SMALLEST_BLOCK);
}

void entity_pool_release(historical_entityst *entity)
{
    if (!entity) return;
    uint64_t slot = 0;
    // The slot's memory starts with the entity itself.
    if (pool_owns_record(entity_pool(), reinterpret_cast<const raw_record_slotst<historical_entityst> *>(entity), slot))
        pool_release_slot(entity_pool(), slot);
    else
        delete entity;
}

void entity_pool_clear()
{
    pool_clear<raw_record_slotst<historical_entityst>>(
        entity_pool(), [](raw_record_slotst<historical_entityst> &memory) { memory.get()->~historical_entityst(); });
}
