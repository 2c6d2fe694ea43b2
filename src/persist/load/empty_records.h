#pragma once
// The constructors of the small world records that are made empty and filled
// later (by the space allocation reader before the save sections fill them,
// by the local map generator and by the site files): each allocates the
// record, sets its defaults, appends it to the end of its world list and
// returns it. Records whose defaults are their members' own are made by
// `append_empty_record`.

#include <vector>

struct local_populationst;
struct wave_sourcest;
struct wavest;
struct worldst;
struct tomb_triggerst;

template <class T> T *append_empty_record(std::vector<T *> &list)
{
    list.push_back(nullptr);  // a failed growth leaves nothing allocated
    T *record = new T();
    list.back() = record;
    return record;
}

// Map event list 5 (tomb triggers): the curse, the site, the structure and
// the position are -1.
tomb_triggerst *new_zone_box_record(worldst &world);
// Map event list 11: the countdown is a random 0 to 49.
wave_sourcest *new_wave_source(worldst &world);
// Map event list 12: the step countdown is a random 40 to 47, the life 120.
wavest *new_wave(worldst &world);
// An animal group of the local map: unlimited count, no population named.
local_populationst *new_local_population(worldst &world);
