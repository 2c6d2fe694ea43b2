/*
 * Looks up a topic set by binary search; lower_bound may stop at a larger id, so equality is
 * checked afterwards.
 */
#include "world/topic_set.h"

#include <algorithm>

#include "world/world.h"

const topic_setst *find_topic_set(const worldst &world, int32_t id)
{
    const std::vector<topic_setst *> &sets = world.topic_sets;
    auto it = std::lower_bound(sets.begin(), sets.end(), id,
                               [](const topic_setst *s, int32_t v) { return s->id < v; });
    return it != sets.end() && (*it)->id == id ? *it : nullptr;
}
