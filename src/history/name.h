#pragma once
// namest: the name of a figure, unit, group, place or thing, held as words of the
// world's vocabulary rather than as text, and its two spelled forms: native (in
// the name's own language, one run-together word per part) and translated (the
// English forms of the words with "the " and "of ").

#include <cstdint>
#include <string>

class compressed_filest;
struct language_tablesst;

struct namest {
    std::string firstname; // already spelled in the name's language
    std::string nickname;  // given in play
    int32_t words[7] = {-1, -1, -1, -1, -1, -1, -1}; // one word id per name word slot; -1 empty
    int16_t word_forms[7] = {0, 0, 0, 0, 0, 0, 0};    // the word form of each slot
    int32_t language = -1;                           // translation id; -1 none
    int16_t type = -1;                               // name_type; -1 none
    bool has_name = false; // false: the thing has no name and every other field is ignored

    // Both leave `out` unchanged when has_name is false; otherwise they replace
    // it. They spell with the world's language tables; the forms taking tables
    // serve callers that hold their own.
    void get_native_name(std::string &out) const;
    void get_translated_name(std::string &out, bool capitalize, bool short_form) const;
    void get_native_name(const language_tablesst &tables, std::string &out) const;
    void get_translated_name(const language_tablesst &tables, std::string &out, bool capitalize,
                             bool short_form) const;

    // The save record: the has-name byte, and only for a name the two texts,
    // the word slots and their forms, the language and the type. Reading a
    // nameless record leaves the other fields as they were.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Returns a name to the state of a newly made one (no words, no language, no type).
void namest_clear(namest& name);
// Copies every field; a copy onto itself changes nothing.
void namest_copy(namest &destination, const namest &source);
