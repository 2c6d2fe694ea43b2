#pragma once
// The caste token language: each tag that describes castes is applied to every
// selected caste of the parse state, walking the selection from its last entry
// to its first: names and values, the body with its tissue layers, attacks and
// interactions, appearance variation, flags, senses and behaviour, life cycle,
// gaits, body substances, skill rates and attributes. This file holds the
// frame and the first group (names, professions, skills, ages, corpse items,
// tendons, ligaments and the first flags); caste_token_groups.h lists the
// others.

#include <cstdint>
#include <string>

class tag_cursorst;
struct creature_parse_statest;

// The unit type, singular and plural of a profession name tag
// (type:singular:plural, NP and STP allowed); false when an argument is
// missing or the unit type is unknown (the converter writes its line).
bool read_profession_name(tag_cursorst &tag, int32_t &type, std::string &singular, std::string &plural);

// True when the token is a caste token, whatever became of its arguments (a
// missing argument makes the tag do nothing, silently); false when the second
// pass must try its own tokens. The cursor rests behind the token.
bool parse_caste_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
