#pragma once
// What a load derives once every section is read and the region is active:
// the world keeps these lists and links only in memory, so the file holds
// none of them and they are made again from the records they index.

// The rebuild pass of a loaded game, run before the play screen is placed:
// an adventure finds its adventurer again (the last nemesis record marked
// NEMESIS_FLAG_ACTIVE_ADVENTURER), riders go back into the world's rider list, flows into the flow lists of
// their map blocks, buildings in play into their kind lists, zones into
// their owners' (and spouses') lists of owned zones, items in play into
// their kind lists, and occupations into their holders' lists; an item an
// embark tile stores while it is also in play leaves the tile's list with
// an errorlog line; the map's
// flood stamps start afresh and the random source is seeded from the clock.
// Every list is filled without duplicates, so what a loader already filed
// stays once.
void rebuild_loaded_game();
