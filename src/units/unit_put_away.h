#pragma once
// What an idle citizen does with what it hauls.

struct itemst;
struct unitst;

// In keepstead mode a citizen without a job (not a pack animal, curious beast
// or a creature that brings its kills home) takes the storage job its hauled
// item asks for, or drops the item; a chained one drops it at once. The item
// is the given one, else the first hauled; without a given item the next
// hauled one follows each drop. An item that serves one of the unit's
// activities stays.
void put_away_hauled_item(unitst &unit, itemst *item);
