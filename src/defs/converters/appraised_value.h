#pragma once
// The value of goods as a viewer can judge it: exact within the error margin
// of the viewer's appraisal level (0 to 14; 15 and up exact, below 0 no idea),
// coarsened to tens, hundreds or thousands beyond it.

#include <cstdint>
#include <string>

// The value as estimated.
int32_t appraised_value(int32_t value, int32_t level);
// Replaces `out` with the estimate as shown: "~" before a coarsened number,
// the value mark (character 15) after every number, "?" after one beyond
// every estimate, "?" and the mark alone for no idea.
void format_appraised_value(std::string &out, int32_t value, int32_t level);
