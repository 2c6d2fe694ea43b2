#pragma once
// Names an entity makes in its own language (historical_entityst::make_name,
// written in entity_names.cpp): of its sites, groups, roads and the other
// things it names, each kind from the word symbols its definition prefers for
// that kind; and the syllable words of peoples who speak in utterances.

#include <cstdint>
#include <string>

// The symbol category of the entity definition that names things of the kind
// (name_type): 0 for kinds without one of their own.
int32_t entity_name_symbol_category(int16_t kind);
// Appends one lower-case word of random syllables to `out`.
void make_utterance_word(std::string &out);
