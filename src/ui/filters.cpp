/*
 * Lets the player narrow a container's rows by picking a group label. A label's activation records
 * the choice, recolours the labels, sets or clears the active flag on each row and arranges the
 * container again. A multifilter stacks several such groupings, and its own feed combines their
 * choices so that a row must pass all of them. The row container is held weakly, and once it is
 * gone a choice changes just the labels.
 */
#include "ui/filters.h"

namespace widgets {

namespace {

// The chosen label in white and the others in light grey: dark blue and dark
// red on the black background could hardly be read.
void colour_label(text &label, bool chosen) {
  label.fg = 7;
  label.bg = 0;
  label.bright = chosen ? 1 : 0;
}

}  // namespace

filter::filter(const std::shared_ptr<container> &target_container) : target(target_container) {
  all_entry.label = std::make_shared<text>("All");
  // The labels are kept outside any child list, so the parent is set by hand and feed, render and
  // arrange pass each call on to them.
  all_entry.label->parent = this;
  colour_label(*all_entry.label, true);
  all_entry.label->add_activation_callback([this](widget &) {
    select_filter(-1);
    return true;
  });
  // The rectangle covers the labels, so groupings stacked by a multifilter
  // stand apart by their real height.
  min_height = 1;
}

void filter::add_new_filter(const std::string &group_name) {
  filter_entry entry;
  entry.label = std::make_shared<text>(group_name);
  entry.label->parent = this;
  // "All" stands on row 0 and group i on row i + 1. With three groups the last is on row 3 and the
  // minimum height is 4.
  entry.label->offset_top = int32_t(entries.size()) + 1;
  colour_label(*entry.label, false);
  // The callback keeps this position for good, so groups must not be reordered or removed from the
  // middle of the list.
  const int32_t index = int32_t(entries.size());
  entry.label->add_activation_callback([this, index](widget &) {
    select_filter(index);
    return true;
  });
  entries.push_back(std::move(entry));
  min_height = int32_t(entries.size()) + 1;
}

// The first group whose label text matches takes the member; an unknown name is ignored.
void filter::add_to_filter(const std::string &group_name, const std::shared_ptr<widget> &member) {
  for (filter_entry &entry : entries) {
    if (entry.label->value == group_name) {
      entry.members.insert(member);
      return;
    }
  }
}

// Returns false when the choice stays the same, which spares the callers a pass over the rows.
bool filter::choose(int32_t index) {
  if (index == selected) return false;
  selected = index;
  for (filter_entry &entry : entries) colour_label(*entry.label, false);
  colour_label(*all_entry.label, index == -1);
  if (index >= 0 && size_t(index) < entries.size()) colour_label(*entries[size_t(index)].label, true);
  return true;
}

// The choice -1, "All", lets every row through, while a row that belongs to no group shows under
// "All" alone.
bool filter::passes(const std::shared_ptr<widget> &row) const {
  if (selected < 0 || size_t(selected) >= entries.size()) return true;
  return entries[size_t(selected)].members.count(row) > 0;
}

void filter::select_filter(int32_t index) {
  if (!choose(index)) return;
  std::shared_ptr<container> rows = target.lock();
  if (!rows) return;
  // Each row's active flag is overwritten, whatever set it before. Rows added later keep their own
  // flag until the choice next changes, since picking the same label again does nothing.
  for (const auto &row : rows->children) {
    if (!row) continue;
    if (passes(row))
      row->flags |= WIDGET_FLAG_ACTIVE;
    else
      row->flags &= ~WIDGET_FLAG_ACTIVE;
  }
  rows->arrange();
}

void filter::feed(ui_key_set &keys) {
  widget::feed(keys);
  all_entry.label->feed(keys);
  // A label's activation may add groups; the entries are walked by index.
  for (size_t i = 0; i < entries.size(); ++i) {
    // Copied because a callback that adds a group may move the vector's storage, which would leave
    // a reference into it dangling.
    std::shared_ptr<text> label = entries[i].label;
    label->feed(keys);
  }
}

void filter::render(uint32_t tick) {
  widget::render(tick);
  for (const filter_entry &entry : entries) entry.label->render(tick);
  all_entry.label->render(tick);
}

void filter::arrange() {
  widget::arrange();
  for (const filter_entry &entry : entries) entry.label->arrange();
  all_entry.label->arrange();
  widget::arrange();
}

// Leaves the rows alone: one grouping cannot tell whether the others let a row through, so
// multifilter::feed sets the flags.
void multifilter::indiv_filter::select_filter(int32_t index) { choose(index); }

multifilter::multifilter(const std::shared_ptr<container> &target_container) : target(target_container) {}

std::shared_ptr<multifilter::indiv_filter> multifilter::add_indiv_filter() {
  auto grouping = std::make_shared<indiv_filter>(target.lock());
  grouping->parent = this;
  groupings.push_back(grouping);
  return grouping;
}

void multifilter::feed(ui_key_set &keys) {
  widget::feed(keys);
  bool changed = false;
  for (size_t i = 0; i < groupings.size(); ++i) {
    std::shared_ptr<indiv_filter> grouping = groupings[i];
    // Comparing the choice before and after the feed shows whether a label was picked; the rows
    // are then updated once, after all groupings have had their input.
    const int32_t before = grouping->selected;
    grouping->feed(keys);
    changed |= grouping->selected != before;
  }
  if (!changed) return;
  std::shared_ptr<container> rows = target.lock();
  if (!rows) return;
  for (const auto &row : rows->children) {
    if (!row) continue;
    bool shown = true;
    for (const auto &grouping : groupings) shown = shown && grouping->passes(row);
    if (shown)
      row->flags |= WIDGET_FLAG_ACTIVE;
    else
      row->flags &= ~WIDGET_FLAG_ACTIVE;
  }
  rows->arrange();
}

void multifilter::render(uint32_t tick) {
  widget::render(tick);
  for (const auto &grouping : groupings) grouping->render(tick);
}

void multifilter::arrange() {
  // Must run before the loop, which measures each grouping against this widget's rect.y1.
  widget::arrange();
  int32_t t = 0;
  for (const auto &grouping : groupings) {
    // A grouping that covers rows 0 to 2 of this widget puts the next at 2 + 2 = 4, leaving row 3
    // blank between them.
    grouping->offset_top = t;
    grouping->arrange();
    // Relative to this widget, so the spacing holds wherever it stands.
    t = grouping->rect.y2 - rect.y1 + 2;
  }
  widget::arrange();
}

}  // namespace widgets
