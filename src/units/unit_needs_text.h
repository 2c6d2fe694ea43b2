#pragma once
// The Personality tab of a unit's sheet as markup paragraphs, one page at a
// time: Traits (0: mental attributes, facets, mannerisms and a closing
// paragraph on drink, the outdoors and hardness), Values (1), Preferences (2)
// and Needs (3: the focus summary and how each need stands).

#include <cstdint>
#include <string>
#include <vector>

struct unitst;

// Replaces `lines` with the page's paragraphs, a blank entry between the
// parts; a page outside 0 to 3 leaves them empty.
void write_unit_personality_page(const unitst &unit, int32_t page, std::vector<std::string> &lines);

// The Needs page alone (appended); nothing for a unit without a soul or
// needs, in a special state (a martial trance, a brawl) or a mood of 5 to 9.
// A child or baby gets only the focus summary.
void write_unit_needs_text(const unitst &unit, std::vector<std::string> &lines);

// The closing paragraph of the Traits page; empty for a unit with neither a
// soul nor a need for alcohol.
std::string unit_closing_traits_paragraph(const unitst &unit);
