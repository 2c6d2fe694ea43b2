#pragma once
// `widgets::unit_list`: the sortable, filterable list of creatures (units, and
// the small live animals held as items) that the creature, unit selector,
// justice, labor and squad screens share. Its owner fills the source entries,
// filters, orderings and row callbacks and chooses the columns with
// add_options; the list rebuilds every row lazily, on the next feed or render
// of a visible list after its refresh flag is set.
//
// The list keeps each entry as {kind, id}, never as a pointer: every rebuild
// looks the units and items up again, so one that died and was forgotten, or
// left the world, drops out instead of being followed through a freed record.
// Callbacks get the looked-up record (unit_list_record), valid for that call.
//
// Everything here runs on the simulation thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "ui/layout.h"
#include "ui/sort_widget.h"
#include "ui/widget.h"

struct itemst;
struct unitst;

namespace widgets {

class table;
class textbox;

enum unit_list_entry_kind : int32_t {
  UNIT_LIST_ENTRY_UNIT = 0,
  UNIT_LIST_ENTRY_ITEM = 1,
};

// What the list keeps of a unit or item.
struct unit_list_entry {
  int32_t kind = UNIT_LIST_ENTRY_UNIT;
  int32_t id = -1;
  bool operator==(const unit_list_entry &other) const = default;
};

struct unit_list_entry_hash {
  size_t operator()(const unit_list_entry &e) const {
    return std::hash<int64_t>()((int64_t(e.kind) << 32) ^ uint32_t(e.id));
  }
};

// An entry with the record it names, found for the current pass; exactly one
// of the two pointers is set.
struct unit_list_record {
  unit_list_entry entry;
  unitst *unit = nullptr;
  itemst *item = nullptr;

  // The record as the shared list helpers take it (get_entry_label).
  std::variant<unitst *, itemst *> choice() const {
    if (unit) return unit;
    return item;
  }
};

// The column options (values of add_options).
enum unit_list_options : int32_t {
  OPTION_PORTRAIT = 1,
  OPTION_NAME = 2,
  OPTION_RECENTER = 3,
  OPTION_SHEET = 4,
  OPTION_JOB = 5,
  OPTION_ACTIVITY = 6,
  OPTION_HAPPINESS = 7,
  OPTION_SPECIALIZATION = 8,
  OPTION_DETAILS = 9,
  OPTION_SKILLS = 10,
  OPTION_SELECTION = 11,
  OPTION_NAME_WITH_TRAINING = 12,
  OPTION_NO_WORLD_ENTRIES = 13,
  OPTION_RESERVED = 14,
  OPTION_ACTIVATE_ON_CURSOR = 15,
};

// Bits of unit_list::option_bits.
enum : uint8_t {
  UNIT_LIST_NAME_WITH_TRAINING = 1,   // option 12
  UNIT_LIST_NO_WORLD_ENTRIES = 2,     // option 13
  UNIT_LIST_RESERVED = 4,             // option 14
  UNIT_LIST_ACTIVATE_ON_CURSOR = 8,   // option 15
};

inline constexpr int32_t UNIT_LIST_SKILL_SLOTS = 149;

class unit_list : public container {
 public:
  using comparator = std::function<bool(const unit_list_record &, const unit_list_record &)>;
  using predicate = std::function<bool(const unit_list_record &)>;
  using unit_row_callback = std::function<void(const std::shared_ptr<container> &, unitst &)>;
  using item_row_callback = std::function<void(const std::shared_ptr<container> &, itemst &)>;
  using selection_callback = std::function<void(const unit_list_record &, bool)>;

  using sort_key = sort_keyst<unit_list_record>;
  struct queued_row {
    unit_list_entry entry;
    std::weak_ptr<container> row;
  };

  // The "Unit List" table and the "Filter box", the text filter first among
  // the exclusion filters, and selection by membership in selected_entries.
  unit_list();
  ~unit_list() override;

  void feed(ui_key_set &keys) override;
  void render(uint32_t tick) override;

  // Appends the options with their header cells and option bits; the rows
  // follow at the next rebuild (unit_list_options.cpp).
  void add_options(const std::vector<int32_t> &values);
  // The entries as the rows will show them: found in the world, filtered,
  // sorted by the sort keys, then the fixed orderings, then the front groups.
  // Fills the source from the world once when it is empty (unless option 13).
  std::vector<unit_list_record> get_list_copy();
  // Rebuilds every row now. Asked for while the list is already rebuilding or
  // drawing (an activation run by the rebuild itself, say), it only sets the
  // refresh flag, so the request is served by the next pass.
  void rebuild();
  void set_cursor(int32_t index);
  // Clicks the header sort of that key name from code (a missing name does
  // nothing), so an owner can preset the sort.
  void press_sort(const std::string &name, bool additive);
  // The row is rebuilt in place by the next render.
  void queue_unit_row(const std::shared_ptr<container> &row, const unitst &unit);
  void queue_item_row(const std::shared_ptr<container> &row, const itemst &item);
  // The optional first row, choosing no unit at all.
  void add_no_unit_button(const std::string &caption, std::function<void()> action);

  // Row building (unit_list_rows.cpp): the row's cells, one per option.
  void build_single_unit(const std::shared_ptr<container> &row, unitst &unit);
  void build_single_item(const std::shared_ptr<container> &row, itemst &item);

  // The table of rows; made with the list and found again by name.
  std::shared_ptr<table> get_table();
  bool refresh_pending() const { return (refresh_flags & 1) != 0; }
  void request_refresh() { refresh_flags |= 1; }
  // The record of an entry now, or an empty record when it no longer exists.
  static unit_list_record resolve(const unit_list_entry &entry);

  std::vector<sort_key> sort_keys;
  std::vector<comparator> fixed_orderings;
  std::vector<predicate> front_groups;
  sort_direction_map descending_keys;
  uint8_t refresh_flags = 1;  // bit 0: rebuild on the next pass
  uint8_t option_bits = 0;
  std::vector<predicate> exclusion_filters;
  std::vector<unit_row_callback> unit_row_openers, unit_row_closers;
  std::vector<item_row_callback> item_row_openers, item_row_closers;
  std::function<void()> leave_callback;
  std::vector<int32_t> options;
  std::vector<unit_list_entry> source_entries;
  std::unordered_set<unit_list_entry, unit_list_entry_hash> selected_entries;
  // Lower-cased job text last shown for each unit; never cleared.
  std::unordered_map<unit_list_entry, std::string, unit_list_entry_hash> job_texts;
  int32_t cursor_row = 0;
  predicate selected_test;
  std::vector<selection_callback> selection_callbacks;
  std::mutex list_mutex;
  std::array<int32_t, UNIT_LIST_SKILL_SLOTS> skill_weights{};
  std::string filter_text;
  std::vector<queued_row> queued_rows;
  std::shared_ptr<widget> no_unit_row;

 private:
  // Set while this list holds list_mutex; a nested request is deferred.
  bool busy_ = false;
  void rebuild_locked();
  void rebuild_queued_rows();
  bool text_filter_hides(const unit_list_record &record) const;
  void on_filter_entry(const textbox &box);
  // The body row at the cursor, when the list answers keys.
  bool row_at_cursor(const widget &row, bool require_hotkeys);
  void add_row_frame(const std::shared_ptr<container> &row, const unit_list_entry &entry, bool unit_row);
  void add_selection_cell(const std::shared_ptr<container> &row, const unit_list_entry &entry);
  // The portrait, name, recenter and sheet cells; false for other options.
  bool add_unit_record_cell(const std::shared_ptr<container> &row, int32_t option, unitst &unit, int32_t &height,
                            bool &portrait);
  bool add_item_record_cell(const std::shared_ptr<container> &row, int32_t option, const itemst &item,
                            int32_t &height, bool &portrait);
  // A unit row's recenter or sheet button was used: the list hides and its
  // owner may close the window that holds it.
  void leave_after_use();
};

// The six sort keys (unit_list_options.cpp).
bool compare_entry_names(const unit_list_record &a, const unit_list_record &b);
bool compare_entry_professions(const unit_list_record &a, const unit_list_record &b);
bool compare_entry_stress(const unit_list_record &a, const unit_list_record &b);
bool compare_entry_category(const unit_list_record &a, const unit_list_record &b);
// The job and skills keys read the list's job texts and skill weights.
unit_list::comparator job_comparator(const unit_list &list);
unit_list::comparator skills_comparator(const unit_list &list);
// The comparator of a header's key name ("Name", "Cat", "Prof", "Job",
// "Stress", "Skills"); empty for any other name.
unit_list::comparator sort_key_comparator(const unit_list &list, const std::string &name);

// The sum over a unit's skills of weight x rating; skills outside the weight
// table count nothing. 0 for an item or a unit without a soul.
int64_t unit_skill_score(const unit_list_record &record, const std::array<int32_t, UNIT_LIST_SKILL_SLOTS> &weights);

}  // namespace widgets

// The header sorts of a unit list keep their keys in the list.
template <>
struct widgets::sort_owner<widgets::unit_list> {
  using entry = widgets::unit_list_record;
  static std::vector<widgets::sort_keyst<entry>> &sort_keys(widgets::unit_list &l) { return l.sort_keys; }
  static widgets::sort_direction_map &descending_keys(widgets::unit_list &l) { return l.descending_keys; }
  static void request_refresh(widgets::unit_list &l) { l.request_refresh(); }
};
