// Game-play settings: line reading, bounds, character values, unknown keys and
// the two-file layering.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "defs/d_init.h"
#include "core/support/services_fixtures.h"
#include "test_paths.h"

namespace {

// Reads the text into a new settings object, so what the text does not mention keeps its built-in
// value. An empty text therefore shows the defaults.
std::unique_ptr<play_settingsst> settings_after(const std::string &text)
{
  auto s = std::make_unique<play_settingsst>();
  std::istringstream in(text);
  s->read_stream(in);
  return s;
}

TEST(PlaySettings, WordsNumbersAndBounds)
{
  struct row {
    const char *line;
    // The lambdas below capture nothing, so each converts to this plain function pointer. Flags
    // are cast to a number to share the one return type.
    int32_t (*field)(const play_settingsst &);
    int32_t expected;
  };
  // A number out of range moves to the nearest bound, so 0:40 becomes 1 by 16. A missing second
  // field or the text abc ends at the lower bound instead of keeping the default, and a number too
  // long for 32 bits ends at the upper bound without wrapping. Words are matched by case: the
  // lower-case "no" does not clear the ground tile flag.
  const row rows[] = {
      {"[AUTOSAVE:NONE]", [](const play_settingsst &s) { return s.autosave; }, -1},
      {"[AUTOSAVE:MONTHLY]", [](const play_settingsst &s) { return s.autosave; }, -1},
      {"[AUTOSAVE:YEARLY]", [](const play_settingsst &s) { return s.autosave; }, 1},
      {"[AUTOSAVE:SEMIANNUAL]", [](const play_settingsst &s) { return s.autosave; }, 2},
      {"[EMBARK_RECTANGLE:0:40]", [](const play_settingsst &s) { return s.embark_rect_width; }, 1},
      {"[EMBARK_RECTANGLE:0:40]", [](const play_settingsst &s) { return s.embark_rect_height; }, 16},
      {"[EMBARK_RECTANGLE:5]", [](const play_settingsst &s) { return s.embark_rect_width; }, 5},
      {"[EMBARK_RECTANGLE:5]", [](const play_settingsst &s) { return s.embark_rect_height; }, 1},
      {"[STORE_DIST_BIN_COMBINE:1]", [](const play_settingsst &s) { return s.store_dist[D_INIT_STORE_DIST_BIN_COMBINE]; }, 2},
      {"[GRAZE_COEFFICIENT:0]", [](const play_settingsst &s) { return s.graze_coefficient; }, 1},
      {"[GRAZE_COEFFICIENT:abc]", [](const play_settingsst &s) { return s.graze_coefficient; }, 1},
      {"[POPULATION_CAP:  -12]", [](const play_settingsst &s) { return s.population_cap; }, 0},
      {"[POPULATION_CAP:99999999999999]", [](const play_settingsst &s) { return s.population_cap; }, 5000},
      {"[PATH_COST:7:-3:0:1000000]", [](const play_settingsst &s) { return s.path_cost[1]; }, 1},
      {"[SHOW_EMBARK_TUNNEL:SOMETIMES]", [](const play_settingsst &s) { return s.embark_tunnel; }, 0},
      {"[SHOW_EMBARK_TUNNEL:FINDER]", [](const play_settingsst &s) { return s.embark_tunnel; }, 1},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:NO]", [](const play_settingsst &s) { return s.post_prepare_embark_confirmation; }, 2},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]", [](const play_settingsst &s) { return s.nickname[8]; }, 2},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]", [](const play_settingsst &s) { return s.nickname[1]; }, 0},
      {"[NICKNAME_ADVENTURE:CENTRALIZE]", [](const play_settingsst &s) { return s.nickname[1]; }, 1},
      {"[MULTITHREADING:YES]", [](const play_settingsst &s) { return (int32_t)s.play_flag(D_INIT_PLAY_MULTITHREADING); }, 1},
      {"[SHOW_ALL_HISTORY_IN_STOUTLING_MODE:YES]",
       [](const play_settingsst &s) { return (int32_t)s.play_flag(D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE); }, 1},
      {"[VARIED_GROUND_TILES:no]", [](const play_settingsst &s) { return (int32_t)s.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES); }, 1},
      {"[SHOW_RECTANGLE_DIMENSIONS:NO]",
       [](const play_settingsst &s) { return (int32_t)s.display_flag(D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS); }, 0},
  };
  for (const row &r : rows) {
    // A new object for each row, so no row depends on the settings of an earlier one.
    auto s = settings_after(r.line);
    EXPECT_EQ(r.field(*s), r.expected) << r.line;
  }
}

// One field of the settings object as text, so numbers, bits and the nickname
// modes share one table.
using play_field = std::string (*)(const play_settingsst &);
// The member is a template argument, which makes each use an ordinary function that fits
// play_field. A captured member pointer could not be stored that way.
template <int32_t play_settingsst::*F>
std::string number_of(const play_settingsst &s)
{
  return std::to_string(s.*F);
}
// Takes the array member as auto because the setting arrays differ in length, and their pointer
// types with them. The index is not checked, so it has to lie inside the array.
template <auto A, size_t I>
std::string element_of(const play_settingsst &s)
{
  return std::to_string((s.*A)[I]);
}
// Play and display flags are kept apart and numbered separately, so each has its own reader. A bit
// of one set passed to the other reader would read an unrelated flag.
template <int32_t bit>
std::string play_bit(const play_settingsst &s)
{
  return s.play_flag(bit) ? "set" : "clear";
}
template <int32_t bit>
std::string display_bit(const play_settingsst &s)
{
  return s.display_flag(bit) ? "set" : "clear";
}
// Writes one digit for each game type, in order, so a single comparison also shows that the types
// a key does not cover were left alone.
std::string nicknames(const play_settingsst &s)
{
  std::string out;
  for (int32_t mode : s.nickname) out += std::to_string(mode);
  return out;
}

// d_init.txt as one table: the defaults of a fresh object, every number key one
// below, at, and one past each bound, and every word key with each of its words
// and one it does not know, read through the line reader.
TEST(PlaySettings, EveryKeyAtItsBoundsAndWithEveryWord)
{
  // One number key with its accepted range. The loop below turns each field of a key into five
  // cases.
  struct bounded_key {
    const char *key;
    int field_count;  // keys of two fields take the same value in both
    // For a key with one field the second entry stays null, and field_count keeps the loop from
    // calling it.
    play_field fields[2];
    // Both bounds are accepted values, and the two fields of a key share them. The defaults are
    // separate because BABY_CHILD_CAP starts at 100 and 1000.
    int32_t low, high, default_values[2];
  };
  using S = play_settingsst;
  const bounded_key numbers[] = {
      {"NUMBER_OF_LOWER_ELEVATIONS_SHOWN", 1, {number_of<&S::lower_elevations_shown>}, 0, 8, {8}},
      {"GRAZE_COEFFICIENT", 1, {number_of<&S::graze_coefficient>}, 1, 1000000, {100}},
      {"MAXIMUM_EMBARK_DIM", 1, {number_of<&S::max_embark_dim>}, 6, 16, {6}},
      {"SPECIFIC_SEED_CAP", 1, {number_of<&S::specific_seed_cap>}, 0, 10000, {200}},
      {"KEEPSTEAD_SEED_CAP", 1, {number_of<&S::keepstead_seed_cap>}, 0, 30000, {3000}},
      {"CULL_DEAD_UNITS_AT", 1, {number_of<&S::cull_dead_units_at>}, 100, 50000, {1000}},
      {"VISITOR_CAP", 1, {number_of<&S::visitor_cap>}, 0, 5000, {100}},
      {"POPULATION_CAP", 1, {number_of<&S::population_cap>}, 0, 5000, {200}},
      {"STRICT_POPULATION_CAP", 1, {number_of<&S::strict_population_cap>}, 0, 5000, {220}},
      {"EMBARK_RECTANGLE", 2,
       {number_of<&S::embark_rect_width>, number_of<&S::embark_rect_height>}, 1, 16,
       {6, 6}},
      {"BABY_CHILD_CAP", 2, {number_of<&S::baby_cap>, number_of<&S::child_cap>}, 0,
       1000, {100, 1000}},
      {"STORE_DIST_ITEM_DECREASE", 1, {element_of<&S::store_dist, 0>}, 2, 1000, {1000}},
      {"STORE_DIST_SEED_COMBINE", 1, {element_of<&S::store_dist, 1>}, 2, 1000, {1000}},
      {"STORE_DIST_BUCKET_COMBINE", 1, {element_of<&S::store_dist, 2>}, 2, 1000, {1000}},
      {"STORE_DIST_BARREL_COMBINE", 1, {element_of<&S::store_dist, 3>}, 2, 1000, {1000}},
      {"STORE_DIST_BIN_COMBINE", 1, {element_of<&S::store_dist, 4>}, 2, 1000, {1000}},
      {"HORIZONTAL_SCROLL_SPEED", 1, {element_of<&S::scroll_speed, 0>}, 1, 100, {10}},
      {"HORIZONTAL_SCROLL_SPEED_FAST", 1, {element_of<&S::scroll_speed, 1>}, 1, 100, {20}},
      {"VERTICAL_SCROLL_SPEED", 1, {element_of<&S::scroll_speed, 2>}, 1, 100, {10}},
      {"VERTICAL_SCROLL_SPEED_FAST", 1, {element_of<&S::scroll_speed, 3>}, 1, 100, {20}},
      {"HORIZONTAL_SCROLL_SPEED_WORLD", 1, {element_of<&S::scroll_speed, 4>}, 1, 100, {10}},
      {"HORIZONTAL_SCROLL_SPEED_WORLD_FAST", 1, {element_of<&S::scroll_speed, 5>}, 1, 100, {20}},
      {"VERTICAL_SCROLL_SPEED_WORLD", 1, {element_of<&S::scroll_speed, 6>}, 1, 100, {10}},
      {"VERTICAL_SCROLL_SPEED_WORLD_FAST", 1, {element_of<&S::scroll_speed, 7>}, 1, 100, {20}},
  };
  // Setting lines to read, the field to look at afterwards and its expected text. All the tables
  // of this test are turned into this form and run by the loop at the end.
  struct line_case {
    std::string lines;
    play_field field;
    std::string expected;
  };
  std::vector<line_case> cases;
  for (const bounded_key &k : numbers) {
    for (int f = 0; f < k.field_count; ++f) {
      const std::string key = std::string("[") + k.key;
      // Builds the line for a value, written twice for a key of two fields. For EMBARK_RECTANGLE
      // and 17 it gives "[EMBARK_RECTANGLE:17:17]", and both fields are expected to be 16.
      auto line = [&](int32_t v) {
        std::string value = ":" + std::to_string(v);
        return key + value + (k.field_count == 2 ? value : "") + "]";
      };
      // An empty text reads nothing, so this case checks the built-in default.
      cases.push_back({"", k.fields[f], std::to_string(k.default_values[f])});
      // The values just outside the range have to end at the bound and not at the default. For
      // MAXIMUM_EMBARK_DIM these are 5, giving 6, and 17, giving 16.
      cases.push_back({line(k.low - 1), k.fields[f], std::to_string(k.low)});
      cases.push_back({line(k.low), k.fields[f], std::to_string(k.low)});
      cases.push_back({line(k.high), k.fields[f], std::to_string(k.high)});
      cases.push_back({line(k.high + 1), k.fields[f], std::to_string(k.high)});
    }
  }
  // Path costs are held to the settings window's 1 to 1000.
  const play_field path_costs[4] = {element_of<&S::path_cost, 0>, element_of<&S::path_cost, 1>,
                                    element_of<&S::path_cost, 2>, element_of<&S::path_cost, 3>};
  const char *path_defaults[4] = {"1", "2", "5", "25"};
  // What the line below leaves behind: -7 and 0 are raised to 1, while 70000 and the largest
  // 32-bit number are lowered to 1000.
  const char *path_read[4] = {"1", "1", "1000", "1000"};
  for (int i = 0; i < 4; ++i) {
    cases.push_back({"", path_costs[i], path_defaults[i]});
    // The same line is read for each of the four costs, which also checks that every field goes to
    // its own place.
    cases.push_back({"[PATH_COST:-7:0:70000:2147483647]", path_costs[i], path_read[i]});
  }

  // Keys whose word YES sets the bit and every other word clears it.
  struct yes_key {
    const char *key;
    play_field bit;
  };
  // The two history keys are two spellings for one and the same bit.
  const yes_key yes_keys[] = {
      {"SHOW_ALL_HISTORY_IN_STOUTLING_MODE", play_bit<D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE>},
      {"SHOW_ALL_HISTORY_IN_KEEP_MODE", play_bit<D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE>},
      {"SHOW_FLOW_AMOUNTS", display_bit<D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS>},
      {"SHOW_RAMP_ARROWS", display_bit<D_INIT_DISPLAY_SHOW_RAMP_ARROWS>},
      {"SHOW_IMP_QUALITY", display_bit<D_INIT_DISPLAY_SHOW_IMP_QUALITY>},
      {"ENGRAVINGS_START_OBSCURED", display_bit<D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED>},
      {"AUTOSAVE_PAUSE", play_bit<D_INIT_PLAY_AUTOSAVE_PAUSE>},
      {"EMBARK_WARNING_ALWAYS", play_bit<D_INIT_PLAY_EMBARK_WARNING_ALWAYS>},
      {"INITIAL_SAVE", play_bit<D_INIT_PLAY_INITIAL_SAVE>},
      {"KEYBOARD_CURSOR", play_bit<D_INIT_PLAY_KEYBOARD_CURSOR>},
      {"WALKING_SPREADS_SPATTER_KPS", play_bit<D_INIT_PLAY_WALKING_SPREADS_SPATTER_KPS>},
      {"WALKING_SPREADS_SPATTER_ADV", play_bit<D_INIT_PLAY_WALKING_SPREADS_SPATTER_ADV>},
      {"TEMPERATURE", play_bit<D_INIT_PLAY_TEMPERATURE>},
      {"CAVEINS", play_bit<D_INIT_PLAY_CAVEINS>},
      {"ARTIFACTS", play_bit<D_INIT_PLAY_ARTIFACTS>},
      {"TESTING_ARENA", play_bit<D_INIT_PLAY_TESTING_ARENA>},
      {"MULTITHREADING", play_bit<D_INIT_PLAY_MULTITHREADING>},
      {"PAUSE_ON_LOAD", play_bit<D_INIT_PLAY_PAUSE_ON_LOAD>},
      {"LOG_MAP_REJECTS", play_bit<D_INIT_PLAY_LOG_MAP_REJECTS>},
      {"WEATHER", play_bit<D_INIT_PLAY_WEATHER>},
      {"DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE", display_bit<D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_KEEP_MODE>},
      {"DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE", display_bit<D_INIT_DISPLAY_CLOTHING_WITH_DYES_IN_ADV_MODE>},
  };
  for (const yes_key &k : yes_keys) {
    const std::string key = std::string("[") + k.key + ":";
    cases.push_back({"", k.bit, "clear"});
    cases.push_back({key + "YES]", k.bit, "set"});
    // Starts from a clear bit, so it shows that an unknown word does not set it. The next case
    // sets the bit first and so shows that NO really clears it, and that the later of two lines
    // wins.
    cases.push_back({key + "OFF]", k.bit, "clear"});
    cases.push_back({key + "YES]\n" + key + "NO]", k.bit, "clear"});
  }
  // Keys whose word NO clears the bit and every other word sets it.
  for (const char *key : {"SHOW_RECTANGLE_DIMENSIONS", "VARIED_GROUND_TILES", "CLASSIC_VARIED_GROUND_TILES"}) {
    // The key is turned into a string first because == on two character pointers would compare
    // addresses. The other two keys share the ground tile bit.
    const play_field bit = std::string(key) == "SHOW_RECTANGLE_DIMENSIONS"
                               ? display_bit<D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS>
                               : display_bit<D_INIT_DISPLAY_VARIED_GROUND_TILES>;
    const std::string k = std::string("[") + key + ":";
    // These bits start out set, the reverse of the keys above. A lone YES would prove nothing, so
    // the last case clears the bit before setting it again.
    cases.push_back({"", bit, "set"});
    cases.push_back({k + "NO]", bit, "clear"});
    cases.push_back({k + "OFF]", bit, "set"});
    cases.push_back({k + "NO]\n" + k + "YES]", bit, "set"});
  }

  const play_field tunnel = number_of<&S::embark_tunnel>;
  const play_field confirm = number_of<&S::post_prepare_embark_confirmation>;
  const play_field autosave = number_of<&S::autosave>;
  // Where a word gives the default value, an earlier line first moves the setting away from it,
  // since otherwise a word that did nothing would pass too. The same pairing shows that an unknown
  // word keeps the earlier value: ALWAYS followed by SOMETIMES stays at 2. In the nickname rows 0
  // is REPLACE_FIRST, 1 CENTRALIZE and 2 REPLACE_ALL.
  const line_case words[] = {
      {"", tunnel, "0"},
      {"[SHOW_EMBARK_TUNNEL:ALWAYS]", tunnel, "2"},
      {"[SHOW_EMBARK_TUNNEL:FINDER]", tunnel, "1"},
      {"[SHOW_EMBARK_TUNNEL:ALWAYS]\n[SHOW_EMBARK_TUNNEL:NO]", tunnel, "0"},
      {"[SHOW_EMBARK_TUNNEL:ALWAYS]\n[SHOW_EMBARK_TUNNEL:SOMETIMES]", tunnel, "2"},
      {"", confirm, "1"},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:ALWAYS]", confirm, "0"},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:NO]\n[POST_PREPARE_EMBARK_CONFIRMATION:IF_POINTS_REMAIN]", confirm, "1"},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:NO]", confirm, "2"},
      {"[POST_PREPARE_EMBARK_CONFIRMATION:NO]\n[POST_PREPARE_EMBARK_CONFIRMATION:NEVER]", confirm, "2"},
      {"", autosave, "-1"},
      {"[AUTOSAVE:SEASONAL]", autosave, "0"},
      {"[AUTOSAVE:YEARLY]", autosave, "1"},
      {"[AUTOSAVE:SEMIANNUAL]", autosave, "2"},
      {"[AUTOSAVE:YEARLY]\n[AUTOSAVE:NONE]", autosave, "-1"},
      // A word the key does not know keeps what was there.
      {"[AUTOSAVE:YEARLY]\n[AUTOSAVE:MONTHLY]", autosave, "1"},
      // Game types 0, 3, 8 and 10 are the stoutling modes, 1 adventure, 2 legends.
      {"", nicknames, "00000000000"},
      {"[NICKNAME_STOUTLING:CENTRALIZE]", nicknames, "10010000101"},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]", nicknames, "20020000202"},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]\n[NICKNAME_STOUTLING:REPLACE_FIRST]", nicknames, "00000000000"},
      {"[NICKNAME_STOUTLING:REPLACE_ALL]\n[NICKNAME_STOUTLING:HIDE]", nicknames, "20020000202"},
      {"[NICKNAME_ADVENTURE:CENTRALIZE]", nicknames, "01000000000"},
      {"[NICKNAME_ADVENTURE:REPLACE_ALL]\n[NICKNAME_ADVENTURE:REPLACE_FIRST]", nicknames, "00000000000"},
      {"[NICKNAME_ADVENTURE:REPLACE_ALL]\n[NICKNAME_ADVENTURE:HIDE]", nicknames, "02000000000"},
      {"[NICKNAME_LEGENDS:REPLACE_ALL]", nicknames, "00200000000"},
      {"[NICKNAME_LEGENDS:CENTRALIZE]\n[NICKNAME_LEGENDS:REPLACE_FIRST]", nicknames, "00000000000"},
      {"[NICKNAME_LEGENDS:CENTRALIZE]\n[NICKNAME_LEGENDS:HIDE]", nicknames, "00100000000"},
  };
  cases.insert(cases.end(), std::begin(words), std::end(words));

  for (const line_case &c : cases) {
    auto s = settings_after(c.lines + "\n");
    // The failure message quotes the lines that were read, because the cases no longer carry the
    // name of the table they came from.
    EXPECT_EQ(c.field(*s), c.expected) << "after \"" << c.lines << "\"";
  }
}

TEST(PlaySettings, CharacterValues)
{
  auto s = settings_after("[SKY:'#:7:0:1]\n[CHASM::7]\n[TRACK_N:'x']\n[TRACK_S:186I]\n[TRACK_E]\n"
                          "[TRACK_RAMP_NSEW:65]\n[TREE_TWIGS]\n[TREE_ROOTS_DEAD:'r]\n[PILLAR_TILE]\n");
  EXPECT_EQ(s->sky.tile, '#');
  EXPECT_EQ(s->sky.fore, 7);
  EXPECT_EQ(s->sky.back, 0);
  EXPECT_EQ(s->sky.bright, 1);
  EXPECT_EQ(s->chasm.tile, 250);  // empty character: unchanged
  EXPECT_EQ(s->chasm.fore, 7);
  EXPECT_EQ(s->chasm.bright, 0);  // an absent colour field is stored as 0
  EXPECT_EQ(s->track_tiles[0], 'x');
  EXPECT_EQ(s->track_tile_invert[0], 0);
  EXPECT_EQ(s->track_tiles[1], 186);
  EXPECT_EQ(s->track_tile_invert[1], 1);
  EXPECT_EQ(s->track_tiles[2], 198);  // [TRACK_E]: character kept, mark cleared
  EXPECT_EQ(s->track_tile_invert[2], 0);
  // The ramps have a list of their own, in which NSEW is at index 14.
  EXPECT_EQ(s->track_ramp_tiles[14], 65);
  EXPECT_EQ(s->track_ramp_invert[14], 0);
  EXPECT_EQ(s->tree_tiles[28], 0);  // an empty tree value leaves 0
  // The quote is not closed here and the character is still taken.
  EXPECT_EQ(s->tree_tiles[44], 'r');
  EXPECT_EQ(s->tree_tiles[1], 172);
  // A pillar key without a value does not end at 0 as the tree key above does, so the two kinds of
  // key treat a missing value differently.
  EXPECT_EQ(s->pillar_tile, 79);
}

TEST(PlaySettings, UnknownKeysAreLoggedOthersAreNot)
{
  // The error log is written to the working folder, so a scratch one has to be in place before
  // anything is read. It keeps this log apart from those of other tests.
  scratch_working_folder cwd;
  // FOO is unknown, and TREE_NOPE shows that a known beginning is not enough. AUTOBACKUP is passed
  // over without a word, as are brackets with an empty key and a line that starts with other text,
  // which is why BAR is missing from the log.
  settings_after("[FOO:1]\n[AUTOBACKUP:YES]\nsome text [BAR:2]\n[]\n[:5]\n[TREE_NOPE:3]\n");
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "Unrecognized Init Option: FOO\nUnrecognized Init Option: TREE_NOPE\n");
}

TEST(PlaySettings, OutOfRangeValuesAndUnknownWordsAreReportedByKey)
{
  scratch_working_folder cwd;
  // The three costs after -1 and the visitor cap of 80 are in range and add no line to the log.
  // The text comes from a stream and not from a named file, so no heading line comes first.
  auto s = settings_after("[PATH_COST:-1:2:5:25]\n[AUTOSAVE:HOURLY]\n[NICKNAME_LEGENDS:HIDE]\n[VISITOR_CAP:80]\n");
  EXPECT_EQ(s->path_cost[0], 1);
  // The autosave setting still has its default, because the unknown word changed nothing.
  EXPECT_EQ(s->autosave, D_INIT_AUTOSAVE_NONE);
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "PATH_COST:-1 is outside 1 to 1000; 1 is used.\n"
            "AUTOSAVE:HOURLY is not a value this setting knows; the setting is left as it was.\n"
            "NICKNAME_LEGENDS:HIDE is not a value this setting knows; the setting is left as it was.\n");
}

// The first complaint about a file is preceded by a line naming it; a file
// with nothing the reader knows says so.
TEST(PlaySettings, ADamagedDefaultsFileIsNamed)
{
  // Gives the test its own install and preference folders, so load finds the two files written
  // below and not those of a real installation.
  scratch_roots roots;
  scratch_working_folder cwd;
  const std::filesystem::path file = roots.install() / "data/init/d_init_default.txt";
  write_text_file(file, "[POPULATION_CAP:150]\n[VISITOR_CAP:-40]\n");
  // The length is given because the text starts with a zero byte, at which a string built from the
  // bare literal would end, leaving an empty file.
  write_text_file(roots.pref() / "prefs/d_init.txt", std::string("\0\x01\x02binary\xff", 10));
  auto s = std::make_unique<play_settingsst>();
  s->load();
  // The damaged user file does not undo what the defaults file had set before it.
  EXPECT_EQ(s->population_cap, 150);
  // Each file is named once, ahead of its own first complaint, in the order in which load reads
  // them. The valid population cap adds nothing.
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "In " + file.string() + ":\nVISITOR_CAP:-40 is outside 0 to 5000; 0 is used.\n" + "In " +
                (roots.pref() / "prefs/d_init.txt").string() +
                ":\nThe file holds no setting that the game knows; it may be damaged.\n");
}

TEST(PlaySettings, UserFileOverridesDefaultKeyByKey)
{
  scratch_roots roots;
  scratch_working_folder cwd;
  write_text_file(roots.install() / "data/init/d_init_default.txt",
                  "[POPULATION_CAP:150]\n[VISITOR_CAP:40]\n[TREE_TWIGS:'t]\n");
  // Names one key of the three. The other two have to come through from the defaults file, which
  // load reads first.
  write_text_file(roots.pref() / "prefs/d_init.txt", "[POPULATION_CAP:90]\n");
  auto s = std::make_unique<play_settingsst>();
  s->load();
  // The user's 90 replaces the 150 because it is read later into the same object.
  EXPECT_EQ(s->population_cap, 90);
  EXPECT_EQ(s->visitor_cap, 40);
  EXPECT_EQ(s->tree_tiles[28], 't');
}

TEST(PlaySettings, ShippedDefaultFileIsFullyRecognised)
{
  // The scratch folder starts without an error log, so finding none after the read means that no
  // line of the shipped file drew a complaint.
  scratch_working_folder cwd;
  std::istringstream in(read_text_file(std::filesystem::path(DV_SOURCE_DIR) / "data/init/d_init_default.txt"));
  // An empty text would leave the built-in values and write no log, and most of the checks below
  // would then pass without having tested anything.
  ASSERT_FALSE(in.str().empty());
  // Left unread, to compare the built-in values with those from the file.
  play_settingsst defaults;
  auto s = std::make_unique<play_settingsst>();
  s->read_stream(in);
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));
  // The file restates the built-in characters and caps.
  for (int i = 0; i < D_INIT_TREE_TILE_COUNT; ++i) EXPECT_EQ(s->tree_tiles[i], defaults.tree_tiles[i]) << i;
  for (int i = 0; i < D_INIT_TRACK_TILE_COUNT; ++i) {
    EXPECT_EQ(s->track_tiles[i], defaults.track_tiles[i]);
    // The mark is compared with 1 and not with the other object: each track tile in the file is
    // expected to carry it.
    EXPECT_EQ(s->track_tile_invert[i], 1);
  }
  EXPECT_EQ(s->population_cap, defaults.population_cap);
}

}  // namespace
