#pragma once
// Art forms and written works: the poetic, musical and dance forms of the
// world's cultures and the written contents (poems, compositions,
// choreographies ...) that follow them. Declared so far: what the activity
// screens read to say where a performance is.

#include <cstdint>
#include <string>
#include <vector>

#include "history/name.h"

enum written_content_type : int16_t {
    WRITTEN_CONTENT_POEM = 7,
    WRITTEN_CONTENT_MUSICAL_COMPOSITION = 12,
    WRITTEN_CONTENT_CHOREOGRAPHY = 13,
};

struct written_contentst {
    int32_t id = -1;
    std::string title;
    int16_t type = -1;
    int32_t form_id = -1;  // the art form the work follows
    std::string description;

    void get_description(std::string &out) const { out = description; }
};

// One part of a poem: stanzas of a number of lines, or a verse paragraph.
inline constexpr int32_t POETIC_PART_VERSE_PARAGRAPH = 2;  // bit of `flags`
struct poetic_form_partst {
    int32_t flags = 0;
    int32_t count = 1;  // how many times the part occurs (stanzas)
    int32_t lines = 0;  // lines per stanza
};

struct poetic_formst {
    int32_t id = -1;
    namest name;
    std::vector<poetic_form_partst *> parts;  // owned
    std::string description;

    ~poetic_formst();
    void get_description(std::string &out) const { out = description; }
};

// Passage kinds: 0 simple, 1 introduction, 2 exposition, 3 recapitulation,
// 4 synthesis, 5 verse, 6 chorus, 7 finale, 8 coda, 9 bridge, 10 theme,
// 11 variations. Some refer to another passage by its index.
struct musical_form_passagest {
    int32_t kind = 0;
    int32_t reference = -1;
};
struct musical_form_sectionst {
    int32_t passages[3] = {-1, -1, -1};
    int32_t passage_count = 0;
};

struct musical_formst {
    int32_t id = -1;
    namest name;
    std::vector<musical_form_passagest *> passages;  // owned
    std::vector<musical_form_sectionst *> sections;  // owned
    int32_t lyrics_content_id = -1;  // the written poem sung to it
    int32_t poetic_form_id = -1;     // or the form of the words
    std::string description;

    ~musical_formst();
    void get_description(std::string &out) const { out = description; }
};

struct dance_formst {
    int32_t id = -1;
    namest name;
    int32_t musical_content_id = -1;  // the composition it is danced to
    int32_t musical_form_id = -1;     // or the form of the music
    std::string description;

    void get_description(std::string &out) const { out = description; }
};
