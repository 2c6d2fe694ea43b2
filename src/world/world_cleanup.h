#pragma once
// Housekeeping of a long-running game: the seed cap keeps the keepstead's
// seed items at or below its setting while keeping the variety of seeds, and
// the periodic cleanup destroys what was marked for removal and drops the
// dated entries, activities and army controllers that have lost their
// purpose.

struct itemst;
struct worldst;

// Seeds beyond KEEPSTEAD_SEED_CAP are removed (marked for the next cleanup):
// first those of no plant or of trees and grasses, then merchants' seeds,
// then the most plentiful kinds evened out, then the rest in list order.
void enforce_seed_cap(worldst &world);
void periodic_cleanup(worldst &world);
// Removes an item from the world in the first phase: its references, its
// lists, flag bits 4 and 17; the next cleanup destroys it.
void remove_item_for_cleanup(itemst &item);
