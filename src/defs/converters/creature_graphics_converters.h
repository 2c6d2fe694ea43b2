#pragma once
// Words of creature graphics entries (the state or role a creature is shown
// in, the form of a small creature, its link to an entity or a site) and the
// link word between two figures in figure texts. Each returns the value, or -1
// after "Unrecognized <kind> Token: " + token when `report` is set; the
// graphics readers try several of them on one word with `report` false.

#include <cstdint>
#include <string_view>

// DEFAULT 0, LAW_ENFORCE 1, TAX_ESCORT 2, ANIMATED 3, ADVENTURER 4, GHOST 5,
// CORPSE 6.
int32_t creature_texture_from_token(std::string_view token, bool report);
// VERMIN 0 ... LIGHT_SWARM_SMALL 9, REMAINS 10, HIVE 11.
int32_t creature_small_texture_from_token(std::string_view token, bool report);
// The figure-to-figure link kinds, MOTHER 0 ... DECEASED_SPOUSE 15; always
// reports.
int16_t histfig_hf_link_from_token(std::string_view token);
// The first ten figure-to-entity link kinds, MEMBER 0 ... CRIMINAL 9.
int16_t histfig_entity_link_from_token(std::string_view token, bool report);
// No site link kind has a word: every token is unrecognised.
int16_t histfig_site_link_from_token(std::string_view token, bool report);
