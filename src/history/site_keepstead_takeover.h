#pragma once
// Keepstead play taking over a loaded map: the work orders and track marks of
// its former life wiped, walls reshaped round finished buildings, a reclaimed
// site's strangers told apart and its unfinished empty buildings dropped,
// stockpile tiles marked and the items found on the map forbidden.

struct worldst;

void prepare_map_for_keepstead(worldst &world);
