/*
 * Moves integer cursors by key and holds two list helpers. The public steppers choose four keys
 * and the bounds, and one shared routine applies line steps, then page steps, then brings the
 * cursor back into range by wrapping or clamping. The result tells whether the cursor ended up
 * elsewhere, not whether a key was pressed.
 */
#include "ui/list_cursor.h"

#include <algorithm>
#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "world/world.h"

namespace {

struct list_keyst {
  int32_t line_up, line_down, page_up, page_down;
};

bool step_cursor(const list_keyst &k, const ui_key_set &keys, int32_t &cursor, int32_t first, int32_t last,
                 int32_t page, uint32_t flags) {
  const int32_t before = cursor;
  // A list without lines has nothing to point at: a cursor below first would
  // index before the list, so it is held at first instead.
  if (last < first) {
    cursor = first;
    return cursor != before;
  }
  const int32_t sign = (flags & LIST_CURSOR_REVERSED) ? -1 : 1;
  bool moved = false;
  if (keys.count(k.line_up)) {
    cursor -= sign;
    moved = true;
  }
  if (keys.count(k.line_down)) {
    cursor += sign;
    moved = true;
  }
  if (keys.count(k.page_up)) cursor -= sign * page;
  if (keys.count(k.page_down)) cursor += sign * page;

  if (flags & LIST_CURSOR_PAGE_MODE) {
    // The lower bound is applied second so that it wins for a list shorter than a page: in 0 to 4
    // with a page of 10, the cursor is first cut to -5 and then raised to 0.
    cursor = std::min(cursor, last - page + 1);
    cursor = std::max(cursor, first);
    return cursor != before;
  }

  // A page step wraps only if it left from the very end. In 0 to 9 with a page of 5, page up from
  // 0 gives -5 and wraps to 9, while from 2 it gives -3 and is clamped to 0.
  const bool wrap = moved || cursor == first - page || cursor == last + page;
  if (wrap && !(flags & LIST_CURSOR_NO_WRAP)) {
    if (cursor > last)
      cursor = first;
    else if (cursor < first)
      cursor = last;
  } else {
    cursor = std::clamp(cursor, first, last);
  }
  return cursor != before;
}

const std::string *creature_name(int32_t index) {
  const std::vector<creature_rawst *> &all = world.raws.creatures.creatures;
  if (index < 0 || size_t(index) >= all.size() || !all[size_t(index)]) return nullptr;
  return &all[size_t(index)]->name[0];
}

}  // namespace

bool step_list_cursor(const ui_key_set &keys, int32_t &cursor, int32_t last, int32_t page, uint32_t flags) {
  const list_keyst k{interface_key::STANDARDSCROLL_UP, interface_key::STANDARDSCROLL_DOWN,
                     interface_key::STANDARDSCROLL_PAGEUP, interface_key::STANDARDSCROLL_PAGEDOWN};
  return step_cursor(k, keys, cursor, 0, last, page, flags);
}

bool step_adventure_list_cursor(const ui_key_set &keys, int32_t &cursor, int32_t first, int32_t last,
                                int32_t page, uint32_t flags) {
  const list_keyst k{interface_key::ADVENTURE_LIST_SCROLL_UP, interface_key::ADVENTURE_LIST_SCROLL_DOWN,
                     interface_key::ADVENTURE_LIST_SCROLL_PAGEUP, interface_key::ADVENTURE_LIST_SCROLL_PAGEDOWN};
  return step_cursor(k, keys, cursor, first, last, page, flags);
}

int compare_creature_names(const int32_t *a, const int32_t *b) {
  if (!a) return -1;
  if (!b) return 1;
  // An index with no definition behind it sorts as an empty name.
  static const std::string none;
  const std::string *na = creature_name(*a);
  const std::string *nb = creature_name(*b);
  const int c = (na ? *na : none).compare(nb ? *nb : none);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void erase_int_from_vector(int32_t value, std::vector<int32_t> &list) {
  // Runs from the back, so an erase shifts only elements that were already checked.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == value) list.erase(list.begin() + std::ptrdiff_t(i));
}
