#pragma once
// How a unit looks, as the paragraph of its sheet's Description page: its
// build and the features that stand out, told from its own body (the parts it
// has lost and the layers gone included).

#include <string>

struct unitst;

// Appends the paragraph; nothing for a unit whose creature, caste or body is
// unknown, or with nothing worth telling.
void append_unit_appearance_description(const unitst &unit, std::string &text);
