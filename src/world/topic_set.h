#pragma once
// The world's topic sets: numbered sets of groups of entries that a unit may
// raise in a conversation, one entry drawn at random.

#include <cstdint>
#include <vector>

struct worldst;

struct topic_setst {
    int32_t id = -1;
    std::vector<std::vector<int32_t>> groups;
};

// The set with the id in the world's list (kept sorted by id), or null.
const topic_setst *find_topic_set(const worldst &world, int32_t id);
