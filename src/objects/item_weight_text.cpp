#include "objects/item_weight_text.h"

#include "objects/item.h"

void append_item_weight_text(itemst &item, std::string &text)
{
  // get_total_weight refreshes the cache itself when the weight-valid flag is
  // clear, so a stack that just grew never prints its old weight.
  const int32_t weight = item.get_total_weight();
  if (weight <= 0)
    text += "<1";
  else
    text += std::to_string(weight);
  text += static_cast<char>(226);
}
