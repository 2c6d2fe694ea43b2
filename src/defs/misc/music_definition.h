#pragma once
// music_definitionst: one MUSIC object of the definition files: the song the
// per-screen song chooser plays for it (a built-in track or a custom song of a
// content set's sound files), the cards played before it, how often it comes
// up, the situations it fits and the game events it answers. The first pass
// stores its tags (SELECT_MUSIC, CUT_MUSIC and LOG_CURRENT_ENTRY, searching
// from the first definition); the second pass interprets them once the
// content sets' sound files are read; the finaliser numbers them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct music_definitionst {
    std::string token;
    int32_t id = -1;  // position in the list, set by the finaliser
    std::vector<std::string> raw_tags;
    int32_t song_slot = 1;
    std::vector<int32_t> cards;     // song slots, ascending, no repeats
    std::vector<int32_t> events;    // event numbers, ascending, no repeats
    std::vector<int32_t> contexts;  // context numbers, ascending, no repeats
    int32_t frequency = 100;  // UNCOMMON 50, RARE 20
};

// The song slot of a built-in track (DELVENHALL ... NABIDAS) or of one of its
// cards (FIRST_YEAR_CARD_2 ...), or -1.
int32_t builtin_track_slot(const std::string &token);
int32_t builtin_card_slot(const std::string &token);

// The custom songs live with the music player, which definitions may not
// reach: it registers its lookup at start-up (the slot of the custom song of
// that token, waiting for the loads still running; -1 for none). Until then
// no custom song is found. An empty finder restores that.
void set_custom_song_finder(std::function<int32_t(const std::string &token)> finder);

// The first pass over one MUSIC file (line 0 is its name).
void read_music_file(const std::vector<std::string> &lines);
// The second pass of one definition.
void parse_music_definition(music_definitionst &music);
// The second pass of every definition, in list order.
void parse_all_music();
// Numbers the first `count` definitions of the list.
void finalize_music_definitions(std::vector<music_definitionst *> &music, int32_t count);
