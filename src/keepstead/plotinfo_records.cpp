/*
 * Empties the keepstead's sub-records and makes new squad alerts and routines. The clear functions
 * work on a record in place, so the same call serves to reset one for reuse and, from the
 * destructors, to release it at the end. Lists of owning pointers go through
 * clear_owned_pointer_list, while lists of plain values are just emptied. New alerts and routines
 * share one template that takes an id from the list's counter and keeps the list sorted by id.
 */
#include "keepstead/plotinfo_records.h"

#include <algorithm>

#include "core/id_vector.h"

void plotinfo_clear_waypoints(plotinfo_waypointsst &w)
{
  w.cursor_value = 0;
  w.selected = 0;
  w.mode = 0;
  w.symbol_tile = 33;
  w.symbol_attributes[0] = 11;
  w.symbol_attributes[1] = 0;
  w.symbol_attributes[2] = 1;
  w.symbol_attributes[3] = 0;
  w.second_value = 0;
  w.second_flag = 0;
  clear_owned_pointer_list(w.points);
  clear_owned_pointer_list(w.routes);
  // Ids may start again from 0 only because both lists are now empty; pointers to points or routes
  // taken earlier are dead from here on.
  w.next_point_id = w.next_route_id = 0;
  clear_owned_pointer_list(w.records);
  w.point_lists.clear();
  w.marks.clear();
  w.tail_byte = 0;
  w.tail_shorts[0] = w.tail_shorts[1] = 0;
  std::fill(std::begin(w.tail_ints), std::end(w.tail_ints), 0);
  w.tail_flag = 0;
}

void plotinfo_clear_burrows(plotinfo_burrowsst &b)
{
  clear_owned_pointer_list(b.list);
  b.next_id = 0;
}

void plotinfo_clear_name_lists(plotinfo_name_listsst &n)
{
  clear_owned_pointer_list(n.lists);
  n.next_list_id = 0;
  clear_owned_pointer_list(n.entries);
  n.next_entry_id = 0;
}

void plotinfo_clear_item_kind_lists(plotinfo_item_kind_listsst &l)
{
  for (int i = 0; i < ITEM_KIND_LIST_COUNT; ++i) {
    l.first[i].clear();
    l.second[i].clear();
    l.third[i].clear();
  }
  l.extra_a.clear();
  l.extra_b.clear();
  clear_owned_pointer_list(l.records);
  l.flags = 0;
  // The two lists match entry by entry, so they must be emptied together.
  l.pair_item_ids.clear();
  l.pair_unit_ids.clear();
}

void plotinfo_clear_labor_settings(plotinfo_labor_settingsst &l)
{
  l.mode = 1;
  clear_owned_pointer_list(l.work_details);
  std::fill(std::begin(l.options), std::end(l.options), uint8_t(0));
  // Runs after the fill, which would wipe these ones. Option 0 stays off; with the five below, 14
  // of the 94 options start on.
  for (int i = 1; i <= 9; ++i) l.options[i] = 1;
  for (int i : {23, 37, 74, 75, 77}) l.options[i] = 1;
  l.extra.clear();
}

void plotinfo_clear_invasions(plotinfo_invasionsst &i)
{
  clear_owned_pointer_list(i.list);
  i.next_id = 0;
  // The crews are held by unique_ptr, so emptying the vector deletes them.
  i.ram_crews.clear();
}

void plotinfo_clear_owned_records(plotinfo_owned_recordsst &o)
{
  clear_owned_pointer_list(o.list);
  // Ids start at 1 here, not 0 as in the other lists, matching the member's default.
  o.next_id = 1;
}

void plotinfo_clear_plain_records(plotinfo_plain_recordsst &p) { clear_owned_pointer_list(p.list); }

plotinfo_waypointsst::~plotinfo_waypointsst() { plotinfo_clear_waypoints(*this); }
plotinfo_burrowsst::~plotinfo_burrowsst() { plotinfo_clear_burrows(*this); }
plotinfo_name_listsst::~plotinfo_name_listsst() { plotinfo_clear_name_lists(*this); }
plotinfo_item_kind_listsst::~plotinfo_item_kind_listsst() { plotinfo_clear_item_kind_lists(*this); }
// The member defaults leave every option 0, so the constructor runs the clear to switch on the
// starting ones.
plotinfo_labor_settingsst::plotinfo_labor_settingsst() { plotinfo_clear_labor_settings(*this); }
plotinfo_labor_settingsst::~plotinfo_labor_settingsst() { plotinfo_clear_labor_settings(*this); }
void plotinfo_clear_alerts(plotinfo_alertsst &a)
{
  clear_owned_pointer_list(a.list);
  a.next_id = 0;
  a.tail_value = 0;
}

void plotinfo_clear_routines(plotinfo_routinesst &r)
{
  clear_owned_pointer_list(r.list);
  r.next_id = 0;
}

namespace {

// Files a record given the list's next id at its sorted place.
template <typename T>
T *create_sorted_record(std::vector<T *> &list, int32_t &next_id)
{
  T *record = new T();
  record->id = next_id++;
  // With the counter past every held id this finds the end and the insert appends. With ids 0, 1,
  // 5 and a counter of 1, it finds the held 1, so the new record gets 6 and the counter becomes 7.
  const auto at = std::lower_bound(list.begin(), list.end(), record->id,
                                   [](const T *r, int32_t id) { return r->id < id; });
  if (at != list.end() && (*at)->id == record->id) {
    // A record already holds the id: the new one takes the id after the
    // largest held, which the list is sorted by, so each id stays one
    // record's and the new record is owned by the list.
    record->id = list.back()->id + 1;
    next_id = record->id + 1;
    list.push_back(record);
    return record;
  }
  list.insert(at, record);
  return record;
}

}  // namespace

military_alertst *plotinfo_alertsst::create_alert() { return create_sorted_record(list, next_id); }

military_routinest *plotinfo_routinesst::create_routine(const std::string &name)
{
  military_routinest *routine = create_sorted_record(list, next_id);
  // Naming after filing is fine, as the order depends on the id alone.
  routine->name = name;
  return routine;
}

plotinfo_alertsst::~plotinfo_alertsst() { plotinfo_clear_alerts(*this); }
plotinfo_routinesst::~plotinfo_routinesst() { plotinfo_clear_routines(*this); }
plotinfo_invasionsst::~plotinfo_invasionsst() { plotinfo_clear_invasions(*this); }
plotinfo_owned_recordsst::~plotinfo_owned_recordsst() { plotinfo_clear_owned_records(*this); }
plotinfo_plain_recordsst::~plotinfo_plain_recordsst() { plotinfo_clear_plain_records(*this); }
