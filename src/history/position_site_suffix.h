#pragma once
// The site a land holder's office is named for ("baron of Ironhold"): an
// entity ties an office's seat to a site through its link to that site.

#include <cstdint>
#include <string>

struct entity_position_assignmentst;
struct historical_entityst;

// The entity's site link flag of a site ruled through one of its seats; the
// link's first value holds that seat's assignment id.
inline constexpr int32_t ENTITY_SITE_LINK_RULED_BY_SEAT = 0x200;

// Appends " of " and the site's translated name, capitalised, when the
// entity's first link ruled by a seat names this assignment and its site
// exists; true when it appended, else the text is left as it was.
bool append_position_site_suffix(const historical_entityst &entity, const entity_position_assignmentst &assignment,
                                 std::string &text);
