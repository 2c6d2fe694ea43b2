#pragma once
// The records of a masterwork (quality 5): the announcement, the maker's
// pride and the history event that ties the work to the maker's figure. A
// made item or meal records itself (`itemst::announce_masterpiece`); a dyed
// thing and a meal's cooking record theirs here.

#include <cstdint>

struct dye_blockst;
struct item_foodst;
struct itemst;
struct unitst;

// The dyer's masterpiece of the dye: " has dyed a masterpiece!", the pride,
// and the event of the item and its dye; the event id goes to `event_slot`.
// Nothing below quality 5.
void record_dye_masterpiece(unitst &dyer, itemst &item, const dye_blockst &dye, int32_t &event_slot);
// The cook's masterpiece of an ingredient: " has cooked a masterpiece!", the
// pride, and the meal's event with the cook's skill at cooking.
void record_cooked_masterpiece(unitst &cook, item_foodst &meal, int32_t skill);
