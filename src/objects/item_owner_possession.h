#pragma once
// Items several units hold at once (a weapon stuck in a wound and still in
// its wielder's hand, an object two wrestlers grab): who keeps it, and what
// the player is told.

struct itemst;

// The holders' claim is settled: a holder the item is stuck in scores 0,
// every other one its wrestling roll; one of the best keeps the item (and
// any artifact in it), the others let go. With `report`, and the adventurer
// among the holders or `report_uninvolved`, the outcome is announced.
void report_possession_change(itemst &item, bool gained, bool report, bool report_uninvolved);
