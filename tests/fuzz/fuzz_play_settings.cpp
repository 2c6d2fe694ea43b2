// The game-play settings file (d_init.txt) from any text.
//
// Properties: every value the reader bounds or picks from a list stays
// within its range; the settings left are the same read whole, in two parts,
// or twice.
#include <sstream>

#include "defs/d_init.h"
#include "fuzz_support.h"

namespace {

// The reference to an array keeps its length in the type, so sizeof covers the whole table: an
// int32_t array of 3 gives 12 bytes. A pointer would not compile here. The length is fixed for
// each field, which lets neighbouring tables be joined without a separator.
template <class T, size_t N> std::string bytes_of(const T (&values)[N])
{
    return std::string(reinterpret_cast<const char *>(values), sizeof values);
}

// Checks one finished state. Bounds are inclusive at both ends, as fuzz_within compares, so a
// population cap of 5000 holds and 5001 stops the process with that row's text.
void require_ranges(const play_settingsst &s)
{
    struct bounded {
        int32_t value, low, high;
        const char *what;
    };
    // For the last three rows the bounds are enumerators, so the check means "one of the known
    // choices" only while the low and high names stay the ends of their enum. A choice added past
    // either end needs its row changed.
    const bounded checks[] = {
        {s.lower_elevations_shown, 0, 8, "lower elevations"},
        {s.graze_coefficient, 1, 1000000, "graze coefficient"},
        {s.max_embark_dim, 6, 16, "embark dimension"},
        {s.specific_seed_cap, 0, 10000, "specific seed cap"},
        {s.keepstead_seed_cap, 0, 30000, "keepstead seed cap"},
        {s.cull_dead_units_at, 100, 50000, "dead unit cull"},
        {s.visitor_cap, 0, 5000, "visitor cap"},
        {s.population_cap, 0, 5000, "population cap"},
        {s.strict_population_cap, 0, 5000, "strict population cap"},
        {s.embark_rect_width, 1, 16, "embark rectangle width"},
        {s.embark_rect_height, 1, 16, "embark rectangle height"},
        {s.baby_cap, 0, 1000, "baby cap"},
        {s.child_cap, 0, 1000, "child cap"},
        {s.embark_tunnel, D_INIT_EMBARK_TUNNEL_NO, D_INIT_EMBARK_TUNNEL_ALWAYS, "embark tunnel"},
        {s.post_prepare_embark_confirmation, D_INIT_EMBARK_CONFIRM_ALWAYS, D_INIT_EMBARK_CONFIRM_NO,
         "embark confirmation"},
        {s.autosave, D_INIT_AUTOSAVE_NONE, D_INIT_AUTOSAVE_SEMIANNUAL, "autosave"},
    };
    for (const bounded &b : checks)
        fuzz_require(fuzz_within(b.value, b.low, b.high), b.what);
    for (int32_t d : s.store_dist)
        fuzz_require(fuzz_within(d, 2, 1000), "storage distances");
    for (int32_t v : s.scroll_speed)
        fuzz_require(fuzz_within(v, 1, 100), "scroll speeds");
    for (int32_t cost : s.path_cost)
        fuzz_require(fuzz_within(cost, 1, 1000), "path costs");
    for (int32_t n : s.nickname)
        fuzz_require(fuzz_within(n, D_INIT_NICKNAME_REPLACE_FIRST, D_INIT_NICKNAME_REPLACE_ALL), "nickname modes");
    // One index walks both tables, so each needs at least D_INIT_TRACK_TILE_COUNT entries.
    for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i)
        fuzz_require(s.track_tile_invert[i] <= 1 && s.track_ramp_invert[i] <= 1, "track inversions are flags");
}

// Reads all the texts into one state, so a later text acts on what the earlier ones left.
// fuzz_require_line_by_line compares the strings returned.
std::string read_texts(const std::vector<std::string> &texts)
{
    play_settingsst s;
    for (const std::string &text : texts) {
        std::istringstream in(text);
        s.read_stream(in);
    }
    // Runs after the last text only; a value out of range that a later text puts right goes
    // unnoticed.
    require_ranges(s);
    std::ostringstream out;
    // Two states count as equal when these strings match, so a setting left out here is not
    // compared. The separators keep numbers apart: without them 1 and 23 would read like 12 and 3.
    // The int casts print a tile as a number even where its type is a character.
    out << fuzz_flag_bytes(s.display_flags) << '|' << fuzz_flag_bytes(s.play_flags) << '|' << bytes_of(s.nickname) << '|'
        << bytes_of(s.track_tiles) << bytes_of(s.track_tile_invert) << bytes_of(s.track_ramp_tiles)
        << bytes_of(s.track_ramp_invert) << bytes_of(s.tree_tiles) << '|' << int(s.sky.tile) << ','
        << s.sky.fore << ',' << s.sky.back << ',' << s.sky.bright << ',' << int(s.chasm.tile) << ','
        << s.chasm.fore << ',' << s.chasm.back << ',' << s.chasm.bright << ',' << int(s.pillar_tile) << '|'
        << s.embark_tunnel << '|' << s.lower_elevations_shown << '|' << bytes_of(s.path_cost) << '|'
        << bytes_of(s.store_dist) << '|' << bytes_of(s.scroll_speed) << '|' << s.population_cap << ','
        << s.strict_population_cap << ',' << s.baby_cap << ',' << s.child_cap << ',' << s.visitor_cap << ','
        << s.specific_seed_cap << ',' << s.keepstead_seed_cap << ',' << s.embark_rect_width << ','
        << s.embark_rect_height << ',' << s.graze_coefficient << ',' << s.max_embark_dim << ','
        << s.cull_dead_units_at << '|' << s.post_prepare_embark_confirmation << '|' << s.autosave;
    return out.str();
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    // The length is passed along, so zero bytes inside the input stay part of the text.
    fuzz_require_line_by_line(std::string(reinterpret_cast<const char *>(data), size), read_texts);
}
