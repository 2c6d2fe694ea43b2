#pragma once
// The parameter editor of the world creation screen's detailed page: the
// list of parameter entries over the selected world-generation parameter
// set, one per editable field in a fixed order, each pointing straight at
// the set's field so that a change through an entry changes the set at
// once. The list is valid only while that set exists and stays selected.

#include <memory>
#include <vector>

class viewscreen_new_regionst;
class world_gen_param_basest;
struct world_gen_param_setst;

using world_gen_param_entry_list = std::vector<std::unique_ptr<world_gen_param_basest>>;

// Replaces `entries` with the 191 entries over `set`; the ranges that
// follow the map size (square counts, mesh sizes) are fixed from the set's
// dimensions now.
void build_param_entry_list(world_gen_param_entry_list &entries, world_gen_param_setst &set);

// The screen's entries rebuilt over its selected set.
void build_param_entries(viewscreen_new_regionst &screen);
