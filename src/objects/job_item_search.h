#pragma once
// The item searches of jobs: the matching item nearest to where a search
// starts, looked for first inside containers, bags and held items as the
// criteria call for, then among the loose items of the criteria's world item
// list; and every matching item with their summed amount.

#include <cstdint>
#include <vector>

struct item_match_criteriast;
struct itemst;

// The map position of an item by the search rule: its holder's (container
// item or unit) while it is held, else its own; x = -30000 for none.
void item_search_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z);

// The nearest matching item, or null. Distance: the truncated planar
// distance plus the level difference, strictly below the best so far
// (which starts at 3120). Items for a building are looked for in the active
// burrows over its centre and in the stockpiles it takes from (a strange
// mood's anywhere); the caller's criteria stay as they are.
itemst *find_nearest_item(const item_match_criteriast &criteria);

// Every matching item once, in id order, into `out` (emptied first); answers
// their summed amount (whole bars, spools and pieces when the criteria ask
// for raw materials counted so). The loose phase always runs here.
int32_t collect_matching_items(const item_match_criteriast &criteria, std::vector<itemst *> &out);
