#pragma once
// entity_populationst: a civilisation's population record, made by world
// generation: the races it holds with their counts, the civilisation that owns
// it, and a gene pool per race. The owning entity keeps the record's id.

#include <cstdint>
#include <vector>

#include "history/name.h"

class compressed_filest;
struct forced_appearancest;

// First version whose entity populations keep their ties to entities.
inline constexpr int32_t ENTITY_POPULATION_LINKS_VERSION = 3553;

struct entity_populationst {
    int32_t id = -1;  // its index in the world's list when it was made
    namest name;
    std::vector<int16_t> races;
    std::vector<int32_t> counts;   // parallel to races
    std::vector<int32_t> counts2;  // parallel to races
    int32_t layer_id = -1;
    int32_t value = 0;
    uint32_t flags = 0;  // bit 0 set for one kind of population
    int32_t civ_id = -1;
    std::vector<forced_appearancest *> appearances;  // owned, one per race, null allowed
    // Its people's ties to entities, in parallel: the kind (1 worships) and
    // the entity; saved from ENTITY_POPULATION_LINKS_VERSION on.
    std::vector<int32_t> link_kinds, link_entity_ids;

    entity_populationst() = default;
    ~entity_populationst();
    entity_populationst(const entity_populationst &) = delete;
    entity_populationst &operator=(const entity_populationst &) = delete;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);
};
