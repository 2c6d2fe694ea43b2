#pragma once
// The weather over the loaded map: the countdown to its next change and the
// weather of the 5 x 5 world squares around the map's origin square
// (`weathertimer` and `cur_weather`, world/tile_flags.h).

// A new map starts its weather afresh: the next change 500 to 999 ticks away,
// and every square of the grid clear until the first change.
void refresh_weather_state();
