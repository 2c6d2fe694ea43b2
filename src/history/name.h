#pragma once
// namest: the name of a figure, unit, group, place or thing, held as words of the
// world's vocabulary rather than as text, and its two spelled forms (native and
// translated).

#include <cstdint>
#include <string>

class compressed_filest;

struct namest {
    std::string firstname; // already spelled in the name's language
    std::string nickname;  // given in play
    int32_t words[7] = {-1, -1, -1, -1, -1, -1, -1}; // one word id per name word slot; -1 empty
    int16_t word_forms[7] = {0, 0, 0, 0, 0, 0, 0};    // the word form of each slot
    int32_t language = -1;                           // translation id; -1 none
    int16_t type = -1;                               // name_type; -1 none
    bool has_name = false; // false: the thing has no name and every other field is ignored

    // Both leave out unchanged when has_name is false; otherwise they replace it.
    void get_native_name(std::string &out) const;
    void get_translated_name(std::string &out, bool capitalize, bool short_form) const;

    // The save record: both texts, the word slots and their forms, the
    // language, the type and the has-name flag.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Returns a name to the state of a newly made one (no words, no language, no type).
void namest_clear(namest& name);
