#pragma once
// The groups of the caste token language that parse_caste_token tries in turn,
// each answering whether the token is one of its own, and what they share:
// the walk over the selected castes, the material words of a tag and the
// prefixes of their messages. Only the caste token parser includes this.

#include <cstdint>
#include <string>

#include "defs/creature/creature_parse_state.h"

class tag_cursorst;
struct caste_body_interactionst;

// Applies `apply` to every selected caste, the last selected first.
template <class F>
void for_selected(creature_parse_statest &state, F &&apply)
{
  for (size_t i = state.sel_castes.size(); i-- > 0;)
    if (state.sel_castes[i]) apply(*state.sel_castes[i]);
}

// Appearance and colour modifiers, tissue style units, shearable layers and
// part flag changes.
bool parse_caste_appearance_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// BODY, BODYGLOSS, RELSIZE, attacks, body interactions, butcher objects.
bool parse_caste_body_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// The flag tokens compared after the first group.
bool parse_caste_flag_token(creature_parse_statest &state, const std::string &token);
// Senses, sounds, diet and behaviour values.
bool parse_caste_behaviour_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// Names, colours, tiles, sex and mannerism words.
bool parse_caste_look_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// Litters, ages, body sizes and gaits; lairs, habits and body substances.
bool parse_caste_life_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// Skill rates and attribute ranges.
bool parse_caste_skill_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);
// Tissue layers, their selection and modifiers, and body detail plans: the
// last group compared.
bool parse_caste_layer_token(creature_parse_statest &state, const std::string &token, tag_cursorst &tag);

// A new body interaction of the caste (RETRACT_INTO_BP or ROOT_AROUND): the
// body part it needs and its two verbs.
caste_body_interactionst &add_body_interaction(caste_rawst &caste, int32_t kind, const std::string &selector,
                                               const std::string &value, const std::string &verb_self,
                                               const std::string &verb_other);

// "CREATURE:" then "CASTE:" when the caste has a token, the start of the
// messages about one caste.
std::string caste_message_prefix(const creature_parse_statest &state, const caste_rawst &caste);
// "CREATURE:", the start of the messages about the creature.
std::string creature_message_prefix(const creature_parse_statest &state);

// An age given as a year and a day, in days: the day kept within 0 to 335,
// a negative year counting as 0.
int32_t age_in_days(int32_t year, int32_t day);
