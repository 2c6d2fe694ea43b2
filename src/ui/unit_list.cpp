// The unit list: its entries, filtering and sorting, the lazy rebuild, the
// cursor and the queued single-row rebuilds.
#include "ui/unit_list.h"

#include <algorithm>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "input/interface_key_ids.h"
#include "objects/item.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/portraits.h"
#include "ui/table.h"
#include "ui/text_entry.h"
#include "ui/textbox.h"
#include "ui/widget_names.h"
#include "units/unit.h"
#include "world/world.h"

namespace widgets {

namespace {

constexpr int32_t FILTER_LENGTH = 33;
// With TEXT_ENTRY_EAT_FINISH_KEYS, the key that ends typing is used up by the field and not left
// for the list.
constexpr uint32_t FILTER_ENTRY_FLAGS = TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY |
                                        TEXT_ENTRY_EAT_FINISH_KEYS;  // 0x57

// Holds the list's lock and marks it busy for as long as it lives.
class busy_guard {
 public:
  busy_guard(std::mutex &m, bool &busy) : lock_(m), busy_(busy) { busy_ = true; }
  ~busy_guard() { busy_ = false; }
  busy_guard(const busy_guard &) = delete;
  busy_guard &operator=(const busy_guard &) = delete;

 private:
  // Declared before `busy_` so that the lock is taken before the flag is set; on the way out the
  // destructor body clears the flag while the lock is still held.
  std::lock_guard<std::mutex> lock_;
  bool &busy_;
};

}  // namespace

unit_list::unit_list() {
  get_table();
  auto filter = add_child_named<textbox>("Filter box", FILTER_LENGTH, FILTER_ENTRY_FLAGS);
  filter->set_anchor(2);
  filter->offset_left = 2;
  filter->min_height = 3;
  filter->bound_keys.insert(interface_key::FILTER);
  filter->tooltip = std::string("Filter the unit list by name or job.");
  filter->tooltip_position = TOOLTIP_SCREEN_TOP_RIGHT;
  filter->on_entry = [this](textbox &box) { on_filter_entry(box); };

  // The text filter is an ordinary entry in this vector, so emptying the vector also turns off
  // filtering by text.
  exclusion_filters.push_back([this](const unit_list_record &r) { return text_filter_hides(r); });
  selected_test = [this](const unit_list_record &r) { return selected_entries.count(r.entry) != 0; };
}

unit_list::~unit_list() = default;

// The way the other methods reach the table. The settings are applied again on each call, so a
// different spacing or offset set elsewhere lasts only until the next one.
std::shared_ptr<table> unit_list::get_table() {
  auto t = add_child_named<table>(WIDGET_NAME_UNIT_LIST);
  if (!t) return t;
  t->set_anchor(11);
  t->offset_left = -2;
  t->header->spacing = 1;
  t->body->spacing = 0;
  // The list keeps its own cursor in `cursor_row`, so the table's cell selection must not take the
  // scroll and SELECT keys.
  t->keys_enabled = 0;
  return t;
}

unit_list_record unit_list::resolve(const unit_list_entry &entry) {
  // Entries carry a kind and an id and are looked up at each use, so no pointer is kept between
  // frames. Both pointers stay null when the id is not found.
  unit_list_record record;
  record.entry = entry;
  if (entry.kind == UNIT_LIST_ENTRY_UNIT)
    record.unit = find_in_id_vector(world.units_all, entry.id);
  else if (entry.kind == UNIT_LIST_ENTRY_ITEM)
    record.item = find_in_id_vector(world.items.all_items, entry.id);
  return record;
}

void unit_list::on_filter_entry(const textbox &box) {
  const std::string old = filter_text;
  filter_text = box.value;
  string_to_lower(filter_text);
  // Compared after lowering the case, so retyping a letter in the other case causes no rebuild.
  if (filter_text != old) request_refresh();
}

bool unit_list::text_filter_hides(const unit_list_record &record) const {
  // A record stays if the text occurs in its label or its job text; with no job text, the label
  // alone decides. The search is case-sensitive and `filter_text` is lower-case, so capitals in
  // either text do not match.
  if (filter_text.empty()) return false;
  if (get_entry_label(record.choice()).find(filter_text) != std::string::npos) return false;
  auto job = job_texts.find(record.entry);
  if (job == job_texts.end()) return true;
  return job->second.find(filter_text) == std::string::npos;
}

std::vector<unit_list_record> unit_list::get_list_copy() {
  // An empty `sort_keys` is also what feed() and render() take as a list that still has to be
  // built, so filling it here ends that state.
  if (sort_keys.empty()) sort_keys.push_back({compare_entry_category, "Cat"});
  // Once there are source entries they are used as they stand, and the world's vectors are not
  // read again.
  if (source_entries.empty() && !(option_bits & UNIT_LIST_NO_WORLD_ENTRIES)) {
    for (const unitst *u : world.units_active) source_entries.push_back({UNIT_LIST_ENTRY_UNIT, u->id});
    for (const itemst *i : world.items.critters) source_entries.push_back({UNIT_LIST_ENTRY_ITEM, i->id});
  }

  std::vector<unit_list_record> copy;
  copy.reserve(source_entries.size());
  for (const unit_list_entry &entry : source_entries) {
    unit_list_record record = resolve(entry);
    // Records that resolve to nothing are dropped, so rebuild_locked() can take any record without
    // a unit to have an item.
    if (record.unit || record.item) copy.push_back(record);
  }
  for (const predicate &hides : exclusion_filters) {
    if (!hides) continue;
    copy.erase(std::remove_if(copy.begin(), copy.end(), [&](const unit_list_record &r) { return hides(r); }),
               copy.end());
  }
  // Stable sorts run from the last key to the first, so the first key counts most. With keys
  // category then name, the name sort runs first and its order survives within each category.
  for (auto key = sort_keys.rbegin(); key != sort_keys.rend(); ++key) {
    if (!key->comparator) continue;
    const comparator &less = key->comparator;
    // Descending swaps the arguments and does not reverse the result, so equal records keep the
    // order given by the lesser keys.
    if (descending_keys[key->name])
      std::stable_sort(copy.begin(), copy.end(), [&](const auto &a, const auto &b) { return less(b, a); });
    else
      std::stable_sort(copy.begin(), copy.end(), less);
  }
  // Fixed orderings run after the sort keys and so outrank them, and the front groups below
  // outrank both. With groups A and B, B is partitioned first, then A, which leaves A's records on
  // top and B's others next.
  for (auto order = fixed_orderings.rbegin(); order != fixed_orderings.rend(); ++order)
    if (*order) std::stable_sort(copy.begin(), copy.end(), *order);
  for (auto group = front_groups.rbegin(); group != front_groups.rend(); ++group)
    if (*group) std::stable_partition(copy.begin(), copy.end(), *group);
  return copy;
}

void unit_list::rebuild() {
  // Checked before locking: a callback that asks for a rebuild while one is running, or during
  // render, would otherwise lock the same mutex twice on one thread. The request is kept as a
  // refresh.
  if (busy_) {
    request_refresh();
    return;
  }
  busy_guard guard(list_mutex, busy_);
  rebuild_locked();
}

// The caller must hold the busy guard. The rows are made anew, so pointers to old rows must not be
// kept.
void unit_list::rebuild_locked() {
  std::shared_ptr<table> t = get_table();
  t->body->clear_children();
  // The same widget is put back as row 0 each time; `no_unit_row` keeps it alive through
  // clear_children().
  if (no_unit_row) t->body->add_child(no_unit_row);
  for (const unit_list_record &record : get_list_copy()) {
    auto row = t->body->add_child<container>();
    if (record.unit)
      build_single_unit(row, *record.unit);
    else
      build_single_item(row, *record.item);
  }
  // With UNIT_LIST_ACTIVATE_ON_CURSOR this activates the first row. The list is still marked busy,
  // so a rebuild asked for from there is put off.
  set_cursor(0);
  arrange();
}

void unit_list::set_cursor(int32_t index) {
  std::shared_ptr<table> t = get_table();
  scroll_rows &body = *t->body;
  const int32_t rows = int32_t(body.children.size());
  cursor_row = rows == 0 ? 0 : std::clamp(index, 0, rows - 1);
  const int32_t shown = body.shown_count;
  // Scrolls by the least amount that shows the cursor: with 10 rows shown from 0, cursor 12 gives
  // first = 12 - 10 + 1 = 3, so rows 3-12 are in view.
  if (shown == 0)
    body.first = 0;
  else if (cursor_row < body.first)
    body.first = cursor_row;
  else if (cursor_row >= body.first + shown)
    body.first = cursor_row - shown + 1;
  if ((option_bits & UNIT_LIST_ACTIVATE_ON_CURSOR) && cursor_row < rows && body.children[size_t(cursor_row)])
    body.children[size_t(cursor_row)]->activate();
}

// Rows are compared by address, so a copy of a row does not match. With `require_hotkeys`, a list
// whose hotkeys are off reports no cursor row.
bool unit_list::row_at_cursor(const widget &row, bool require_hotkeys) {
  if (require_hotkeys && !(flags & WIDGET_FLAG_HOTKEYS)) return false;
  std::shared_ptr<table> t = get_table();
  const auto &rows = t->body->children;
  return cursor_row >= 0 && size_t(cursor_row) < rows.size() && rows[size_t(cursor_row)].get() == &row;
}

void unit_list::feed(ui_key_set &keys) {
  std::shared_ptr<table> t = get_table();
  scroll_rows &body = *t->body;
  if (!body.children.empty()) {
    if (flags & WIDGET_FLAG_HOTKEYS) {
      int32_t cursor = cursor_row;
      if (apply_list_scroll_keys(keys, cursor, body.shown_count)) set_cursor(cursor);
    }
    if (enabler.mouse_in_grid && enabler.mouse_left_click) {
      // A copy, because set_cursor() may activate a row, and its callback could change the
      // children during the loop.
      const auto rows = body.children;
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] && rows[i]->is_visible() && rows[i]->rect.contains(gps.mouse_column, gps.mouse_row))
          set_cursor(int32_t(i));
      }
    }
    // Only the cursor row's widgets answer their bound keys.
    for (const auto &row : body.children)
      if (row) row->set_hotkeys_enabled(false, true);
    if (size_t(cursor_row) < body.children.size() && body.children[size_t(cursor_row)])
      body.children[size_t(cursor_row)]->set_hotkeys_enabled(true, true);
  }
  // Children are fed after the cursor has moved, so a key pressed in the same frame acts on the
  // new row.
  container::feed(keys);
  if (is_visible() && (refresh_pending() || sort_keys.empty())) {
    // Cleared before the rebuild, so that a request raised while it runs is kept for the next
    // pass.
    refresh_flags &= uint8_t(~1);
    rebuild();
  }
}

void unit_list::rebuild_queued_rows() {
  // Taken out of the member first, so that rows queued during the building wait for the next
  // render and do not disturb this loop.
  const std::vector<queued_row> queued = std::move(queued_rows);
  queued_rows.clear();
  for (const queued_row &q : queued) {
    // The queue holds rows weakly: one that a full rebuild has since thrown away no longer locks
    // and is skipped.
    std::shared_ptr<container> row = q.row.lock();
    if (!row) continue;
    unit_list_record record = resolve(q.entry);
    if (record.unit)
      build_single_unit(row, *record.unit);
    else if (record.item)
      build_single_item(row, *record.item);
    else
      row->clear_children();  // gone from the world: the row stays empty until the next rebuild
  }
}

void unit_list::render(uint32_t tick) {
  if (is_visible() && (refresh_pending() || sort_keys.empty())) {
    refresh_flags &= uint8_t(~1);
    rebuild();
  }
  if (busy_) return;  // drawn from inside its own rebuild: the outer pass draws
  busy_guard guard(list_mutex, busy_);
  // Row rebuilds come before the arrange below, so that their new cells are measured before they
  // are drawn.
  rebuild_queued_rows();
  std::shared_ptr<table> t = get_table();
  t->min_width = std::max(min_width, width());
  arrange();
  container::render(tick);
}

void unit_list::press_sort(const std::string &name, bool additive) {
  std::shared_ptr<widget> found = get_table()->find_widget(name);
  // The cast gives null for an unknown name or a widget of another kind, and the press is then
  // ignored.
  if (auto *header = dynamic_cast<sort_widget<unit_list> *>(found.get())) header->press(additive);
}

void unit_list::queue_unit_row(const std::shared_ptr<container> &row, const unitst &unit) {
  // The id is stored, not the unit, which may be gone when the queue is worked through.
  queued_rows.push_back({{UNIT_LIST_ENTRY_UNIT, unit.id}, row});
}

void unit_list::queue_item_row(const std::shared_ptr<container> &row, const itemst &item) {
  queued_rows.push_back({{UNIT_LIST_ENTRY_ITEM, item.id}, row});
}

void unit_list::add_no_unit_button(const std::string &caption, std::function<void()> action) {
  auto row = std::make_shared<widget>();
  row->min_height = 3;
  // The render callback holds a raw pointer because a shared one, stored in the row itself, would
  // keep the row alive for good.
  widget *raw = row.get();
  row->set_custom_render([this, raw, caption](widget &w) {
    const bool at_cursor = row_at_cursor(*raw, true);
    const int32_t *frame =
        interface_graphic(at_cursor ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE);
    // The right edge is the list's own rect.x2, not the row's, so the button reaches across the
    // list.
    draw_nineslice_horizontal(frame, w.rect.y1, w.rect.x1, w.rect.y2, rect.x2, CLEAR_CELL_CHARACTERS);
    gps.set_cursor(w.rect.y1 + 1, w.rect.x1 + 5);
    gps.set_color(7, 0, true);
    gps.print_string(caption);
  });
  // feed() enables hotkeys on the cursor row only, so SELECT presses this button only while the
  // cursor is on it.
  row->bound_keys.insert(interface_key::SELECT);
  row->add_activation_callback([action](widget &) {
    if (action) action();
    return true;
  });
  // Only stored here; the row appears at the next rebuild.
  no_unit_row = row;
}

}  // namespace widgets
