#pragma once
// The lists the embark preparation's pages show, in the order shown: the
// categories with an offered option, a category's offered options, the rows
// of "Your Items", and each page's layout for the record as it stands. The
// render and the input read the same lists.

#include <cstdint>
#include <vector>

#include "screens/embark_preparation_layout.h"

struct kit_optionsst;
struct kit_optionst;
class viewscreen_setupstoutlinggamest;

std::vector<int16_t> embark_offered_categories(const kit_optionsst &options);
std::vector<const kit_optionst *> embark_offered_options(const kit_optionsst &options, int16_t category);

// A row of "Your Items": a category header (index -1, two rows) or an item
// of an expanded category (three rows).
struct embark_item_rowst {
  int16_t category;
  int32_t index;
};
std::vector<embark_item_rowst> embark_item_rows(const viewscreen_setupstoutlinggamest &s);
// The text rows all of "Your Items" takes.
int32_t embark_item_row_total(const viewscreen_setupstoutlinggamest &s);

embark_citizen_layoutst embark_citizen_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f);
embark_item_layoutst embark_item_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f);
embark_animal_layoutst embark_animal_layout(const viewscreen_setupstoutlinggamest &s, const embark_framest &f);
