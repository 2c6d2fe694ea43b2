#include "objects/artifact.h"

#include "core/id_vector.h"
#include "objects/item.h"
#include "world/next_ids.h"
#include "world/world.h"

artifact_recordst *artifact_recordst::create()
{
    auto *record = new artifact_recordst();
    record->flags.resize(24);
    record->id = next_artifact_global_id++;
    id_vector_insert(record, world.artifacts);
    return record;
}

artifact_recordst::~artifact_recordst()
{
    // Leaving the list first keeps the item's teardown, which deletes the
    // artifact it finds there, from deleting this record a second time.
    for (size_t i = world.artifacts.size(); i-- > 0;) {
        if (world.artifacts[i] != this) continue;
        world.artifacts.erase(world.artifacts.begin() + std::ptrdiff_t(i));
        break;
    }
    itemst *bound = item;
    item = nullptr;
    if (!bound) return;
    if (!(bound->flags & ITEM_FLAG_UNLISTED)) {
        bound->remove_all_refs(0);
        bound->remove_from_world_lists();
    }
    world.items.pending_deletion.insert(bound);
    bound->destroy();
}
