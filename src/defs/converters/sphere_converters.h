#pragma once
// Spheres read from definitions by token and written back as tokens, and the
// fixed knowledge about each sphere: the language symbols a name tied to it
// draws on or avoids, its parents and children, the spheres it opposes and
// goes well with, and its display name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sphere of a token (VOLCANOES reads as VOLCANOS), or -1 and, when
// `report` is set, "Unrecognized Sphere Token: " + token.
int32_t sphere_from_token(std::string_view token, bool report);

// Replaces `out` with the sphere's token for 0 to 129; any other number
// leaves `out` as it was.
std::string &get_sphere_token(int16_t sphere, std::string &out);

// Appends the sphere's select symbols to `select` and its cull symbols to
// `cull`; neither is emptied first. A number that is no sphere selects nothing
// and culls the common eight.
void get_sphere_symbols(int16_t sphere, std::vector<std::string> &select, std::vector<std::string> &cull);
// The same as positions in the loaded language symbols, each list walked from
// its last token to its first; a token no loaded symbol carries is left out.
void get_sphere_symbol_ids(int16_t sphere, std::vector<int32_t> &select, std::vector<int32_t> &cull);

// Each empties `out` and fills it with the relation's spheres, in their fixed
// order; empty for a number that is no sphere.
void get_sphere_parents(int16_t sphere, std::vector<int16_t> &out);
void get_sphere_children(int16_t sphere, std::vector<int16_t> &out);
void get_sphere_enemies(int16_t sphere, std::vector<int16_t> &out);
void get_sphere_friends(int16_t sphere, std::vector<int16_t> &out);

// The token in lower case ("volcanos", "keepsteads"), or "no sphere".
std::string &get_sphere_name(int16_t sphere, std::string &out);
// The same with "the " before the ten spheres that take it ("the sun").
std::string &get_sphere_definite_name(int16_t sphere, std::string &out);
