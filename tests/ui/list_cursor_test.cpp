/*
 * Checks how scroll keys move a cursor through a list, and two helpers that work on creature
 * indices and integer vectors. The cursor cases run as a table: each row gives the keys, the start
 * position, the last index, the page length and the flags, then the position and return value
 * expected. The name test adds its own creatures to the global world raws and must take them out
 * again.
 */
#include <algorithm>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "support/ui_fixture.h"
#include "ui/list_cursor.h"
#include "world/world.h"

namespace {

using namespace interface_key;

TEST(list_cursor, steps_wraps_clamps_and_pages) {
  struct cursor_case {
    ui_key_set keys;
    int32_t cursor, last, page;
    uint32_t flags;
    int32_t expected;
    bool moved;
  };
  // Page mode stops the cursor at last - page + 1: from 15, a page of 10 would reach 25, but 30 -
  // 10 + 1 = 21 is the limit, and 25 is pulled back to it.
  const cursor_case cases[] = {
      {{STANDARDSCROLL_DOWN}, 20, 20, 10, 0, 0, true},                     // the last line wraps
      {{STANDARDSCROLL_DOWN}, 20, 20, 10, LIST_CURSOR_NO_WRAP, 20, false},
      {{STANDARDSCROLL_UP}, 0, 20, 10, 0, 20, true},
      {{STANDARDSCROLL_PAGEUP}, 3, 20, 10, 0, 0, true},                    // clamped, not wrapped
      {{STANDARDSCROLL_PAGEUP}, 0, 20, 10, 0, 20, true},                   // a page from the first line wraps
      {{STANDARDSCROLL_PAGEDOWN}, 20, 20, 10, 0, 0, true},
      {{STANDARDSCROLL_PAGEDOWN}, 15, 30, 10, LIST_CURSOR_PAGE_MODE, 21, true},
      {{STANDARDSCROLL_PAGEDOWN}, 25, 30, 10, LIST_CURSOR_PAGE_MODE, 21, true},
      {{STANDARDSCROLL_PAGEUP}, 5, 30, 10, LIST_CURSOR_PAGE_MODE, 0, true},
      {{STANDARDSCROLL_PAGEDOWN}, 0, 5, 10, LIST_CURSOR_PAGE_MODE, 0, false},  // shorter than a page
      {{STANDARDSCROLL_UP}, 4, 20, 10, LIST_CURSOR_REVERSED, 5, true},
      {{STANDARDSCROLL_UP, STANDARDSCROLL_DOWN}, 7, 20, 10, 0, 7, false},
      // An empty list never leaves the cursor before the list.
      {{STANDARDSCROLL_UP}, 0, -1, 10, 0, 0, false},
      {{STANDARDSCROLL_DOWN}, 0, -1, 10, 0, 0, false},
      {{STANDARDSCROLL_PAGEUP}, 0, -1, 10, LIST_CURSOR_NO_WRAP, 0, false},
      {{STANDARDSCROLL_DOWN}, 3, -1, 10, 0, 0, true},  // a stale cursor comes back to 0
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " last " << c.last << " flags " << c.flags);
    int32_t cursor = c.cursor;
    ui_key_set keys = c.keys;
    // The result tells whether the cursor changed, not whether a key matched: a stale 3 brought to
    // 0 counts, a blocked step at 20 does not.
    EXPECT_EQ(step_list_cursor(keys, cursor, c.last, c.page, c.flags), c.moved);
    EXPECT_EQ(cursor, c.expected);
    EXPECT_EQ(keys, c.keys);  // the keys stay for other handlers
  }

  // Here the range has a lower end too: a step down from 9 in 5 to 9 wraps to 5.
  int32_t cursor = 9;
  EXPECT_TRUE(step_adventure_list_cursor({ADVENTURE_LIST_SCROLL_DOWN}, cursor, 5, 9, 3, 0));
  EXPECT_EQ(cursor, 5);
  EXPECT_FALSE(step_adventure_list_cursor({STANDARDSCROLL_DOWN}, cursor, 5, 9, 3, 0));
}

TEST(list_utilities, creature_names_and_erasing_ints) {
  std::vector<creature_rawst *> &all = world.raws.creatures.creatures;
  const size_t before = all.size();
  for (const char *name : {"cat", "bat", "catfish"}) {
    auto *c = new creature_rawst();
    c->name[0] = name;
    all.push_back(c);
  }
  // The comparator gets pointers to indices into the raws, so the indices start after any
  // creatures already there.
  const int32_t first = int32_t(before);
  std::vector<int32_t> order = {first, first + 1, first + 2};
  std::sort(order.begin(), order.end(),
            [](int32_t a, int32_t b) { return compare_creature_names(&a, &b) < 0; });
  EXPECT_EQ(order, (std::vector<int32_t>{first + 1, first, first + 2}));
  // A null pointer sorts before any creature.
  EXPECT_EQ(compare_creature_names(nullptr, &first), -1);
  EXPECT_EQ(compare_creature_names(&first, nullptr), 1);
  EXPECT_EQ(compare_creature_names(&first, &first), 0);
  while (all.size() > before) {
    delete all.back();
    all.pop_back();
  }

  // The adjacent 7s would expose a loop that skips an element after erasing one.
  std::vector<int32_t> ids = {7, 1, 7, 7, 2};
  erase_int_from_vector(7, ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

}  // namespace
