#pragma once
// Names drawn from spheres: the themes of a deity, a religion, a festival or
// an art form name the language symbols whose words suit them and those whose
// words they avoid; these build a word set from which the name is made.

#include <cstdint>
#include <vector>

struct language_tablesst;
struct name_word_setst;
struct namest;

// The word set of the spheres: the words of their select symbols (every word
// when they select none), less those of cull symbols no sphere selects.
void build_sphere_word_set(const language_tablesst &tables, name_word_setst &set, const std::vector<int16_t> &spheres);
// A new name from the spheres' words only; UNIT and TRUE_NAME names are built
// in one or two steps by a few draws of their own.
void build_name_from_spheres(const language_tablesst &tables, namest &name, int16_t type, int32_t language,
                             const std::vector<int16_t> &spheres);
// A new name whose first words come from the world's naming context of the
// type (religions, temples, keeps, tombs, vaults, libraries, festivals,
// companies, guilds, hospitals) and the rest from the spheres.
void build_name_words_from_spheres(const language_tablesst &tables, namest &name, int16_t type, int32_t language,
                                   const std::vector<int16_t> &spheres);
