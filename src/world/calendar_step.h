#pragma once
// The season-timer advance of the calendar step that both play modes run
// every tenth tick (the calendar's counters are world/calendar.h).

// One step on; at the season's last step the season turns (after winter
// comes spring of the next year). Answers whether the season turned.
bool advance_season_timer();
