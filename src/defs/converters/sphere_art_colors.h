#pragma once
// Fixed tables keyed by sphere: the colours a priest position may take from
// its deity's spheres, and the verbs and actions that an art image of a
// deity may show.

#include <cstdint>
#include <vector>

// Appends the sphere's candidate colours (foreground, background, brightness)
// to the three lists, in the table's order; nothing for a sphere outside 0 to
// 129. The lists are never cleared.
void get_sphere_colors(int16_t sphere, std::vector<int16_t> &fore, std::vector<int16_t> &back,
                       std::vector<int16_t> &bright);

// Appends the verbs a deity of the sphere may be shown doing alone.
void get_sphere_art_verbs(std::vector<int32_t> &verbs, int16_t sphere);
// Appends the actions a deity of the sphere may be shown doing with another
// creature, one entry to each list per action (-1 for no second verb; kinds
// 0 to 3), drawing where the sphere's actions vary; then evens out lists that
// do not stay in step, with an "ill-sized art actions (n): " line for each cut.
void get_sphere_art_actions(std::vector<int32_t> &main_verbs, std::vector<int32_t> &second_verbs,
                            std::vector<uint8_t> &kinds, int16_t sphere);
