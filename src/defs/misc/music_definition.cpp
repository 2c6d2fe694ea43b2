/*
 * Reads music definitions in two steps: the first pass stores each definition's tags as text, and
 * parse_music_definition later turns them into a song slot, cards, frequency, contexts and events.
 * Song and card names are looked up among the built-in tracks first and then through the custom
 * song finder, which therefore has to be set before parsing. Finalising gives each definition its
 * list position as id.
 */
#include "defs/misc/music_definition.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/errorlog.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst MUSIC_KIND = {
    "MUSIC", "SELECT_MUSIC", "CUT_MUSIC", "Music", false, OBJECT_TYPE_MUSIC, false,
};

using music_first_pass_listst =
    first_pass_pointer_listst<music_definitionst, &music_definitionst::token, &music_definitionst::raw_tags>;

// A track with its cards fills the slots from slot to slot + cards, and rows must not overlap.
// EXPANSIVE_CAVERN at 2 with 4 cards takes 2 to 6, so DEATH_SPIRAL starts at 7.
struct trackst {
    const char *token;
    int32_t slot;
    int32_t cards;  // the cards take the slots right after the track's
};

// The built-in tracks the start-up loading fills the song slots with.
const trackst TRACKS[] = {
    {"DELVENHALL", 0, 0},          {"KOGANUSAN", 1, 0},
    {"EXPANSIVE_CAVERN", 2, 4},    {"DEATH_SPIRAL", 7, 0},
    {"HILL_STOUTLING", 8, 5},      {"FORGOTTEN_BEAST", 14, 5},
    {"DRINK_AND_INDUSTRY", 20, 0}, {"VILE_FORCE_OF_DARKNESS", 21, 5},
    {"FIRST_YEAR", 27, 4},         {"ANOTHER_YEAR", 32, 5},
    {"BREAK_THE_GROUND", 38, 4},   {"STRANGE_MOODS", 43, 0},
    {"WINTER_ENTOMBS_YOU", 44, 4}, {"CRAFTSSTOUTLINGSHIP", 49, 5},
    {"VUDIZURODODU", 55, 5},       {"CLASSIC_TITLE_THEME", 101, 0},
    {"CLASSIC_MAIN_THEME", 102, 0}, {"STRIKE_IT_AGAIN", 106, 0},
    {"THE_CAPITAL", 107, 0},       {"BRUISING_THE_FAT", 108, 0},
    {"LIFE_OF_ADVENTURE", 109, 0}, {"BEYOND_THE_GATES", 110, 0},
    {"HAMLET_MEMOIRS", 111, 0},    {"NIGHT_CREATURE", 112, 0},
    {"INTO_THE_PITS", 113, 0},     {"SISTERS_OF_WAR", 114, 0},
    {"CANNIBAL", 115, 0},          {"PONY_RIDER", 116, 0},
    {"TWO_COINS", 117, 0},         {"EVERY_FALL_A_TALE", 118, 0},
    {"DANGER_ROOM", 119, 0},       {"NABIDAS", 120, 0},
};

const token_table32 &music_contexts()
{
    // Built at the first call and shared afterwards. The numbers are what ends up in a
    // definition's contexts.
    static const token_table32 table = {
        {"ANY", 0},    {"MAIN", 1},   {"CAVERNS_OPENED", 2}, {"FIRST_YEAR", 3},     {"SECOND_YEAR_PLUS", 4},
        {"SPRING", 5}, {"SUMMER", 6}, {"AUTUMN", 7},         {"WINTER", 8},         {"EXCLUSIVE_MAIN", 9},
        {"EXCLUSIVE_TITLE", 10},
    };
    return table;
}

const token_table32 &music_events()
{
    static const token_table32 table = {
        {"FIRST_CAVERN_OPENED", 0}, {"DEATH_SPIRAL", 1},         {"MEGABEAST_ATTACK", 2},
        {"FORGOTTEN_BEAST_ATTACK", 3}, {"TAVERN_MUSIC_PRESENT", 4}, {"TAVERN_DANCE_PRESENT", 5},
        {"SIEGE", 6},               {"JUST_EMBARKED", 7},        {"LOST_KEEP", 8},
        {"KEEP_LEVEL", 9},          {"FIRST_GHOST", 10},
    };
    return table;
}

std::function<int32_t(const std::string &)> &custom_song_finder()
{
    // Held inside the function so that it exists whenever it is first asked for, even during
    // static initialisation. It starts empty.
    static std::function<int32_t(const std::string &)> finder;
    return finder;
}

int32_t custom_song_slot(const std::string &token)
{
    // Calling an empty std::function would throw, so without a finder every name counts as not
    // found.
    return custom_song_finder() ? custom_song_finder()(token) : -1;
}

// Keeps the list ascending and free of repeats: adding 3 to 2, 5 gives 2, 3, 5, and adding 5 again
// changes nothing.
void add_sorted(std::vector<int32_t> &values, int32_t value)
{
    auto at = std::lower_bound(values.begin(), values.end(), value);
    if (at == values.end() || *at != value) values.insert(at, value);
}

}  // namespace

int32_t builtin_track_slot(const std::string &token)
{
    for (const trackst &track : TRACKS)
        if (token == track.token) return track.slot;
    return -1;
}

// Card names are the track's name, _CARD_ and a number from 1 to its card count.
// EXPANSIVE_CAVERN_CARD_3 gives 2 + 3 = 5; EXPANSIVE_CAVERN_CARD_5 gives -1, as that track has
// four cards.
int32_t builtin_card_slot(const std::string &token)
{
    for (const trackst &track : TRACKS) {
        const std::string prefix = std::string(track.token) + "_CARD_";
        if (track.cards == 0 || token.size() <= prefix.size() || token.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = token.substr(prefix.size());
        // Compared as text, so a number with a leading zero or trailing characters does not match.
        for (int32_t n = 1; n <= track.cards; ++n)
            if (number == std::to_string(n)) return track.slot + n;
    }
    return -1;
}

void set_custom_song_finder(std::function<int32_t(const std::string &token)> finder)
{
    // Replaces any earlier finder; an empty one turns custom lookups off.
    custom_song_finder() = std::move(finder);
}

void read_music_file(const std::vector<std::string> &lines)
{
    music_first_pass_listst list(world.raws.music);
    read_first_pass_file(MUSIC_KIND, list, lines);
}

void parse_music_definition(music_definitionst &music)
{
    for (const std::string &text : music.raw_tags) {
        tag_cursorst tag(text);
        while (tag.next_tag()) {
            const std::string &name = tag.token();
            std::string argument;
            // Read once for all tags, before the name is known. A recognised tag without an
            // argument is skipped silently, while an unknown name is logged either way.
            const bool has_argument = tag.arg(argument);
            if (name == "FILE") {
                if (has_argument) {
                    int32_t slot = builtin_track_slot(argument);
                    // Asked only when no built-in track has the name, so a custom song cannot
                    // replace a built-in one.
                    if (slot == -1) slot = custom_song_slot(argument);
                    // The last recognised FILE wins, and an unrecognised one leaves the earlier
                    // slot in place. Cards, contexts and events accumulate instead.
                    if (slot != -1) music.song_slot = slot;
                    else errorlog_write_string("Song file unrecognized: " + argument);
                }
            } else if (name == "CARD") {
                if (has_argument) {
                    int32_t slot = builtin_card_slot(argument);
                    if (slot == -1) slot = custom_song_slot(argument);
                    if (slot != -1) add_sorted(music.cards, slot);
                    else errorlog_write_string("Card unrecognized: " + argument);
                }
            } else if (name == "FREQUENCY") {
                if (!has_argument) continue;
                // Only these two words change the frequency; without them the definition keeps the
                // value it had.
                if (argument == "UNCOMMON") music.frequency = 50;
                else if (argument == "RARE") music.frequency = 20;
                else errorlog_write_string(music.token + ":Unrecognized Music Frequency Token: " + argument);
            } else if (name == "CONTEXT" || name == "EVENT") {
                if (!has_argument) continue;
                const bool context = name == "CONTEXT";
                // An optional is needed because 0 is a real number in both tables, ANY and
                // FIRST_CAVERN_OPENED.
                const std::optional<int32_t> number =
                    (context ? music_contexts() : music_events()).get_value(argument);
                if (number) add_sorted(context ? music.contexts : music.events, *number);
                else
                    errorlog_write_string(music.token + (context ? ":Unrecognized Music Context Token: "
                                                                 : ":Unrecognized Music Event Token: ") +
                                          argument);
            } else {
                errorlog_write_string(music.token + ":Unrecognized Music Token: " + name);
            }
        }
    }
}

void parse_all_music()
{
    for (music_definitionst *music : world.raws.music)
        if (music) parse_music_definition(*music);
}

void finalize_music_definitions(std::vector<music_definitionst *> &music, int32_t count)
{
    // Stops at the shorter of count and the list, so definitions beyond count keep their old id.
    // Null entries are skipped but still use up their position.
    for (int32_t i = 0; i < count && size_t(i) < music.size(); ++i) {
        if (!music[size_t(i)]) continue;
        // Names the definition in errors logged until the context is cleared.
        errorlog_set_context("*** Error(s) finalizing the music " + music[size_t(i)]->token);
        music[size_t(i)]->id = i;
        errorlog_clear_context();
    }
}
