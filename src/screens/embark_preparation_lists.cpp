/*
 * Turns the setup record's kit and the offered options into flat lists in display order, then
 * feeds the lengths of those lists to the layout functions. Offered options decide the category
 * and option lists, while items already in the kit decide the item rows. Nothing is cached, so
 * each list is rebuilt from the record as it stands.
 */
#include "screens/embark_preparation_lists.h"

#include <algorithm>

#include "history/start_goods.h"
#include "screens/viewscreen_setupstoutlinggame.h"

std::vector<int16_t> embark_offered_categories(const kit_optionsst &options)
{
  std::vector<int16_t> out;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_NAMED; ++c)
    if (std::any_of(options.categories[c].begin(), options.categories[c].end(),
                    [](const kit_optionst *o) { return o && o->offered > 0; }))
      out.push_back(c);
  return out;
}

std::vector<const kit_optionst *> embark_offered_options(const kit_optionsst &options, int16_t category)
{
  std::vector<const kit_optionst *> out;
  // An out-of-range category, such as a selection of -1, gives an empty list instead of an index
  // outside the array.
  if (category < 0 || category >= EQUIPMENT_CATEGORY_COUNT) return out;
  for (const kit_optionst *o : options.categories[category])
    if (o && o->offered > 0) out.push_back(o);
  return out;
}

std::vector<embark_item_rowst> embark_item_rows(const viewscreen_setupstoutlinggamest &s)
{
  std::vector<embark_item_rowst> rows;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c) {
    if (s.kit_items[c].empty()) continue;
    rows.push_back({c, -1});
    // A collapsed category contributes its header alone, so the row total shrinks with it.
    if (s.category_expanded[c])
      for (size_t i = 0; i < s.kit_items[c].size(); ++i) rows.push_back({c, int32_t(i)});
  }
  return rows;
}

int32_t embark_item_row_total(const viewscreen_setupstoutlinggamest &s)
{
  int32_t total = 0;
  // One expanded category with two items gives 2 + 3 + 3 = 8 rows.
  for (const embark_item_rowst &row : embark_item_rows(s)) total += row.index < 0 ? 2 : 3;
  return total;
}

embark_citizen_layoutst embark_citizen_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f)
{
  const int32_t tab = std::clamp(s.skill_tab, 0, SETUP_SKILL_TAB_COUNT - 1);
  return embark_citizen_layout(f, int32_t(s.skill_lists[tab].size()));
}

embark_item_layoutst embark_item_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f)
{
  return embark_item_layout(f, embark_item_row_total(s), int32_t(embark_offered_categories(s.available_items).size()),
                            int32_t(embark_offered_options(s.available_items, s.selected_category).size()));
}

embark_animal_layoutst embark_animal_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f)
{
  return embark_animal_layout(f, int32_t(s.animal_rows.size()), int32_t(s.available_items.animal_races.size()));
}
