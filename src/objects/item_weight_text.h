#pragma once
// The weight of an item as the play screens print it: the cached total weight
// (brought up to date first when it is stale) and the weight sign.
#include <string>

class itemst;

// Appends the weight in decimal, or "<1" for anything that weighs less than
// one unit, then the weight sign (character 226 of the code page).
void append_item_weight_text(itemst &item, std::string &text);
