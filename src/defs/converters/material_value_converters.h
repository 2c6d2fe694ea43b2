#pragma once
// Single-argument readers of definitions: the stress and strain values of the
// strength tags, the meat category, the colour pattern kind of a pattern
// descriptor, and the side indicator of the graphics tag SIDE_INDICATOR.

#include <cstdint>
#include <string>

// YIELD and FRACTURE: NONE gives -71534568; a number is read as a decimal
// integer and kept within 1 to 100000000.
int32_t read_stress_value(const std::string &arg);
// STRAIN_AT_YIELD and ELASTICITY: NONE gives -71534568; a number is kept
// within 0 to 100000000.
int32_t read_strain_value(const std::string &arg);

// STANDARD 0, EYE 1 ... GIZZARD 11; anything else -1 and
// "Unrecognized Meat Category: " + token.
int32_t meat_category_from_token(const std::string &token);

// MONOTONE 0, STRIPES 1, IRIS_EYE 2, SPOTS 3, PUPIL_EYE 4, MOTTLED 5; anything
// else -1 and "Unrecognized Pattern Token: " + token.
int16_t pattern_from_token(const std::string &token);
// The token of a colour pattern kind; "NONE" for a kind out of range.
std::string pattern_token(int16_t pattern);

// YOU 0, BRAWL 1, NON_LETHAL 2, LETHAL 3, ALLY 4; anything else -1, with
// "Unrecognized Side Indicator Token: " + token when `report` is set.
int32_t side_indicator_from_token(const std::string &token, bool report);
