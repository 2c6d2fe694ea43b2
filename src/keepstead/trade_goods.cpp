// The trade screen's goods lists taken from the depot: the merchants' goods
// and the keepstead's, sorted by kind, grouped, with each bin's contents
// after it; the groups the search text shows; the groups' marks; and the
// broker's first look at the caravan's goods.
#include <algorithm>
#include <string>

#include "core/text_helpers.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "keepstead/trade_screen.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "units/unit.h"

namespace {

// The depot role of an item that only passes through (not listed).
constexpr int16_t DEPOT_ROLE_PASSING = 2;
// The most practice one item can give; a value of 490 reaches it exactly, as 490 / 10 + 1 = 50.
constexpr int32_t FIRST_LOOK_CAP = 50;

// Gives null when the item has no owner reference, so such an item matches the merchants only if
// the panel has no merchant entity.
const historical_entityst *item_owner(const itemst &item) {
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_ENTITY_ITEMOWNER) return ref->get_entity();
  return nullptr;
}

bool inside_bin(const trade_panelst &panel, int32_t side, size_t i) {
  return panel.goods_flags[side][i] & TRADE_ENTRY_CONTENT;
}

bool of_group(const trade_panelst &panel, int32_t side, size_t group, const itemst &item) {
  return item.get_type() == panel.group_type[side][group] && item.get_subtype() == panel.group_subtype[side][group];
}

std::string lower_full_name(const itemst &item) {
  std::string name;
  item.get_full_name(name, 0, 0);
  string_to_lower(name);
  return name;
}

// Works in two passes whose order matters. The groups are read from the sorted goods first, and
// the contents of bins are put in afterwards, so a kind found only inside bins gets no group of
// its own.
void build_side(trade_panelst &panel, int32_t side) {
  std::vector<itemst *> &goods = panel.goods[side];
  std::sort(goods.begin(), goods.end(), [](const itemst *a, const itemst *b) {
    if (a->get_type() != b->get_type()) return a->get_type() < b->get_type();
    return a->get_subtype() < b->get_subtype();
  });
  panel.goods_flags[side].assign(goods.size(), 0);
  panel.group_type[side].clear();
  panel.group_subtype[side].clear();
  // Comparing with the newest group is enough because equal kinds stand together after the sort.
  for (const itemst *item : goods) {
    const size_t n = panel.group_type[side].size();
    if (n > 0 && panel.group_type[side][n - 1] == item->get_type() &&
        panel.group_subtype[side][n - 1] == item->get_subtype())
      continue;
    panel.group_type[side].push_back(item->get_type());
    panel.group_subtype[side].push_back(item->get_subtype());
  }
  const size_t groups = panel.group_type[side].size();
  panel.group_expanded[side].assign(groups, true);
  panel.group_shown[side].assign(groups, true);
  panel.group_marks[side].assign(groups, 0);
  // Each content goes straight after its bin, so a bin's contents stand in
  // the reverse order of its references; inserted goods are walked in turn.
  for (size_t k = 0; k < goods.size(); ++k) {
    if (goods[k]->get_type() != ITEM_TYPE_BIN) continue;
    for (general_refst *ref : goods[k]->general_refs) {
      if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
      itemst *content = ref->get_item();
      if (!content) continue;
      // Inserting can move the vector's storage, so the walk uses indices; the bin keeps index k
      // because the content goes in behind it.
      goods.insert(goods.begin() + std::ptrdiff_t(k + 1), content);
      // The flags run parallel to the goods and need the same insertion, or each later mark would
      // belong to the wrong item.
      panel.goods_flags[side].insert(panel.goods_flags[side].begin() + std::ptrdiff_t(k + 1), TRADE_ENTRY_CONTENT);
    }
  }
}

}  // namespace

// Side 0 holds the merchants' goods and side 1 the keepstead's. A trader's item owned by some
// other entity goes into neither list. The flags are made anew, so a rebuild drops the player's
// marks, and the groups must exist before the filter can choose among them.
void rebuild_trade_goods(trade_panelst &panel) {
  panel.goods[0].clear();
  panel.goods[1].clear();
  if (panel.depot) {
    for (const building_itemst *held : panel.depot->contained_items) {
      if (!held || !held->item || held->use_mode == DEPOT_ROLE_PASSING) continue;
      itemst *item = held->item;
      if (!(item->flags & ITEM_FLAG_IN_BUILDING)) continue;
      if (!(item->flags & ITEM_FLAG_TRADER)) panel.goods[1].push_back(item);
      else if (item_owner(*item) == panel.merchant_entity) panel.goods[0].push_back(item);
    }
  }
  for (int32_t side = 0; side < 2; ++side) {
    build_side(panel, side);
    apply_trade_filter(panel, side);
    panel.scroll[side] = 0;
    panel.drag[side] = false;
    recount_trade_rows(panel, side);
  }
  panel.rebuild_lists = 0;
}

// A group is shown when the search text occurs in its kind's name, in the full name of one of its
// goods, or in that of something such a good holds. Both texts are put in lower case first.
void apply_trade_filter(trade_panelst &panel, int32_t side) {
  const size_t groups = panel.group_type[side].size();
  std::string needle = panel.filter_text[side];
  if (needle.empty()) {
    panel.group_shown[side].assign(groups, true);
  } else {
    string_to_lower(needle);
    panel.group_shown[side].assign(groups, false);
    for (size_t g = 0; g < groups; ++g) {
      std::string kind;
      get_item_type_name(kind, int16_t(panel.group_type[side][g]), int16_t(panel.group_subtype[side][g]), -1, -1,
                         1);
      string_to_lower(kind);
      bool shown = kind.find(needle) != std::string::npos;
      for (size_t i = 0; !shown && i < panel.goods[side].size(); ++i) {
        const itemst *item = panel.goods[side][i];
        if (!item || !of_group(panel, side, g, *item)) continue;
        shown = lower_full_name(*item).find(needle) != std::string::npos;
        if (shown || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
        // Contents are reached through the references because their kind usually differs from the
        // group's.
        for (general_refst *ref : item->general_refs) {
          if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
          const itemst *content = ref->get_item();
          if (content && lower_full_name(*content).find(needle) != std::string::npos) shown = true;
        }
      }
      panel.group_shown[side][g] = shown;
    }
  }
  // Hidden groups carry mark 0, so the marks depend on the filter and are worked out again after
  // it.
  update_trade_group_marks(panel, side);
}

// A group's mark is 2 while any counted good is unmarked, 1 when all counted goods are marked, and
// 0 when it is hidden or has none. A marked bin with two unmarked contents counts as one marked
// good and gives 1; an unmarked bin with a marked content gives 2.
void update_trade_group_marks(trade_panelst &panel, int32_t side) {
  const size_t groups = panel.group_type[side].size();
  panel.group_marks[side].assign(groups, 0);
  panel.goods_flags[side].resize(panel.goods[side].size(), 0);
  for (size_t g = 0; g < groups; ++g) {
    if (g >= panel.group_shown[side].size() || !panel.group_shown[side][g]) continue;
    int32_t marked = 0, unmarked = 0;
    // These two carry the state of the last top-level good on to the contents listed after it, so
    // the walk depends on contents directly following their bin.
    bool open = true, bin_unmarked = true;
    for (size_t i = 0; i < panel.goods[side].size(); ++i) {
      const itemst *item = panel.goods[side][i];
      if (!item) continue;
      const uint8_t flags = panel.goods_flags[side][i];
      const bool is_marked = flags & TRADE_ENTRY_MARKED;
      if (inside_bin(panel, side, i)) {
        // An unmarked good in a marked bin goes with its bin: not counted.
        if (!open) continue;
        if (is_marked) ++marked;
        else if (bin_unmarked) ++unmarked;
      } else if (of_group(panel, side, g, *item)) {
        open = !(flags & TRADE_ENTRY_CONTENTS_HIDDEN);
        if (is_marked) ++marked, bin_unmarked = false;
        else ++unmarked, bin_unmarked = true;
      } else {
        // A good of another group closes the walk for its contents too.
        open = false;
      }
    }
    if (unmarked > 0) panel.group_marks[side][g] = 2;
    else if (marked > 0) panel.group_marks[side][g] = 1;
  }
}

void trade_first_look(trade_panelst &panel) {
  // Cleared before the test below, so the look is not tried again when there is no broker or
  // caravan.
  panel.appraise_pending = 0;
  if (!panel.broker || !panel.caravan) return;
  std::vector<int32_t> &seen = panel.caravan->appraised_items;
  const auto unseen = [&](const itemst &item) { return std::find(seen.begin(), seen.end(), item.id) == seen.end(); };
  for (const itemst *item : panel.goods[0]) {
    if (!item || !unseen(*item)) continue;
    // An item worth 120 gives 13 practice and 78 towards the attributes. The seen list lives on
    // the caravan, so opening the screen again does not teach the broker the same item twice.
    const int32_t practice = std::min(item->get_value(panel.merchant_entity) / 10 + 1, FIRST_LOOK_CAP);
    panel.broker->add_skill_experience(SKILL_APPRAISAL, practice);
    panel.broker->exercise_skill_attributes(SKILL_APPRAISAL, 6 * practice);
    seen.push_back(item->id);
  }
  // The keepstead's own goods are noted as seen without any practice.
  for (const itemst *item : panel.goods[1])
    if (item && unseen(*item)) seen.push_back(item->id);
}

// The rebuild goes first because the first look walks the goods it lists.
void prepare_trade_lists(trade_panelst &panel) {
  if (panel.rebuild_lists) rebuild_trade_goods(panel);
  if (panel.appraise_pending) trade_first_look(panel);
}
