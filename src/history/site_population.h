#pragma once
// population_entryst: one population without names of one creature or plant
// kind (roaming beasts, vermin, a site owner's animals, trees), kept by map
// features, world regions and sites, with its saved form.

#include <cstdint>

class compressed_filest;

// A count of this value means the population has no limit.
inline constexpr int32_t POPULATION_UNLIMITED = 10000001;

struct population_entryst {
    int16_t kind = 0;  // 0 kept by number, 1 vermin; others are unlimited
    int16_t race = -1;  // the creature, or for plants (kind 5) the plant definition
    int32_t count = POPULATION_UNLIMITED;
    int32_t count_max = POPULATION_UNLIMITED;
    uint32_t away_tally = 0;  // run time only, not saved
    // Six links, -1 when unset: a site's population names its owner, origin and
    // the interaction that made it.
    int32_t owner_entity_id = -1;
    int32_t origin = -1;
    int32_t origin_extra = -1;
    // The interaction that made the creatures, if any.
    int32_t interaction_id = -1;
    int32_t interaction_instance_id = -1;
    int32_t effect_index = -1;

    // Every field but the run-time tally, in declaration order; the reader
    // leaves the tally as it was made.
    bool write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// One group of the people living at a site: how many, of which creature,
// from which entity population, breed and cultural identity. The two links
// are -1 for the site's own people (set, the group belongs elsewhere).
struct site_population_entryst {
    int32_t count = 0;
    int16_t race = -1;
    int32_t entity_population_id = -1;
    int32_t link_id = -1;
    int32_t breed_id = -1;
    int32_t cultural_identity_id = -1;
    int32_t second_link_id = -1;
};

// The record's own form, for the lists of sites and map features.
bool write_site_wild_population(compressed_filest &file, const population_entryst &population);
bool read_site_wild_population(compressed_filest &file, population_entryst &population);
