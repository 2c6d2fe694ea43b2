#pragma once
// Reactions assembled in code for the tests that perform them: an item
// reagent and an item product added to a reaction, which owns them.

#include <string>

#include "defs/reaction/reaction_raw.h"

inline reaction_reagent_itemst &add_item_reagent(reactionst &reaction, const std::string &code, int32_t quantity,
                                                 uint32_t flags = 0)
{
  auto *r = new reaction_reagent_itemst;
  r->code = code;
  r->quantity = quantity;
  r->reagent_flags = flags;
  reaction.reagents.push_back(r);
  return *r;
}

// A product of inorganic material 0.
inline reaction_product_itemst &add_item_product(reactionst &reaction, int16_t type, int16_t count,
                                                 const std::string &container = "")
{
  auto *p = new reaction_product_itemst;
  p->item_type = type;
  p->mat_type = 0;
  p->mat_index = 0;
  p->count = count;
  p->product_to_container = container;
  reaction.products.push_back(p);
  return *p;
}
