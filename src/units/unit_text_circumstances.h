#pragma once
// A circumstance said in the first person by the unit it befell ("I slept on
// ice.", "I was out in a blizzard."): the statement a unit gives of why it
// feels what it feels, for conversations and the unit sheet's quote.

#include <cstdint>
#include <string>

struct unitst;

// Appends the statement of the circumstance (kind 0..280 with its two
// subjects) spoken by `speaker` to `listener` (may be null); nothing for a
// kind or subject without one. A figure, site, group or artifact that is
// missing is said by its name service's fall-back phrase; a known incident
// is told by its incident sentence, a missing one as "There was an
// incident." (kind 19) or not at all (188, 189).
void append_circumstance_statement(const unitst *speaker, const unitst *listener, std::string &out,
                                   int32_t circumstance, int32_t subject, int32_t subject2);
