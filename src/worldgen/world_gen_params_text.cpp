// The text form of a parameter set: the [WORLD_GEN] block of key lines that
// an exported world's parameter file holds, and its reader.

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "worldgen/world_gen_params.h"

namespace {

// Writes a parameter set as a [WORLD_GEN] block of bracketed key lines and fills a set back from
// such text, either as a whole block or one key at a time. Purely numeric keys live in tables of
// pointers into the set's own fields, which write_text, read_text and read_key all walk, so a key
// added to a table is handled by all three. Titles, seeds, the pole, region counts and preset rows
// don't fit that shape and have code of their own. read_text is strict and stops at the first
// damaged line, while read_key takes what number it can and then applies limits.
const char *const POLE_TOKENS[6] = {"NONE", "NORTH_OR_SOUTH", "NORTH_AND_OR_SOUTH", "NORTH", "SOUTH", "NORTH_AND_SOUTH"};
// Indexed by region type, so the order must match the type numbers that index the count arrays.
// LAKE keeps its slot here because both readers accept it, although the writer passes over it.
const char *const REGION_TOKENS[WORLD_REGION_KIND_COUNT] = {"SWAMP",   "DESERT",  "FOREST", "MOUNTAINS", "OCEAN",
                                                            "LAKE",    "GLACIER", "TUNDRA", "GRASSLAND", "HILLS"};
// The region types written, in order (lakes have no counts).
constexpr int32_t WRITTEN_REGIONS[9] = {0, 1, 2, 3, 4, 6, 7, 8, 9};
// Field kinds of the field lines and of the preset lines.
constexpr int32_t TEXT_FIELDS[6] = {WORLD_FIELD_ELEVATION, WORLD_FIELD_RAINFALL,  WORLD_FIELD_TEMPERATURE,
                                    WORLD_FIELD_GEOLOGY,   WORLD_FIELD_VOLCANISM, WORLD_FIELD_SAVAGERY};
// Runs parallel to TEXT_FIELDS: entry i names the field kind TEXT_FIELDS[i]. The DRAINAGE line
// therefore carries the values of WORLD_FIELD_GEOLOGY.
const char *const FIELD_KEYS[6] = {"ELEVATION", "RAINFALL", "TEMPERATURE", "DRAINAGE", "VOLCANISM", "SAVAGERY"};
// Also parallel to TEXT_FIELDS; these keys head the rows of painted preset values.
const char *const PRESET_KEYS[6] = {"PS_EL", "PS_RF", "PS_TP", "PS_DR", "PS_VL", "PS_SV"};

// One key line of numbers: an int32 or int8 field each, both kinds listed
// so that the writer and the reader walk one table.
struct number_slotst {
  // Exactly one of the two pointers is set. Users test this one and take the other when it is
  // null.
  int32_t *wide = nullptr;
  int8_t *narrow = nullptr;
};

// A key with its values in text order. The number of slots is also the number of values a line
// must have, and the slots point into the set the table was built from, so a table must not
// outlive that set.
struct number_linest {
  const char *key;
  std::vector<number_slotst> slots;
};

// wide and narrow take references, so a slot made from a field writes straight through to it.
number_slotst wide(int32_t &v) { return {&v, nullptr}; }
number_slotst narrow(int8_t &v) { return {nullptr, &v}; }

// The numeric lines that come before POLE in the text. The numbers are split over three tables
// because POLE and REGION_COUNTS, which are not purely numeric, are written between them; the
// readers join the three again.
std::vector<number_linest> number_lines(world_gen_param_setst &p)
{
  std::vector<number_linest> lines = {
      {"DIM", {wide(p.dim_x), wide(p.dim_y)}},
      {"EMBARK_POINTS", {wide(p.embark_points)}},
      {"END_YEAR", {wide(p.max_year)}},
      {"BEAST_END_YEAR", {wide(p.min_year), wide(p.megabeast_perc)}},
      {"REVEAL_ALL_HISTORY", {wide(p.reveal_all_history)}},
      {"CULL_HISTORICAL_FIGURES", {wide(p.cull_historical_figures)}},
  };
  // One line per field kind with minimum, maximum, x variance and y variance. For i = 3 the key is
  // DRAINAGE and the values come from index WORLD_FIELD_GEOLOGY of the four arrays.
  for (int i = 0; i < 6; ++i) {
    const int32_t k = TEXT_FIELDS[i];
    lines.push_back({FIELD_KEYS[i], {wide(p.minfield[k]), wide(p.maxfield[k]), wide(p.varfield_x[k]), wide(p.varfield_y[k])}});
  }
  // Each array has six entries, and all six go on one line, so the loop below relies on that
  // length.
  const std::pair<const char *, int32_t *> frequencies[6] = {
      {"ELEVATION_FREQUENCY", p.elevation_frequency}, {"RAIN_FREQUENCY", p.rain_frequency},
      {"DRAINAGE_FREQUENCY", p.drainage_frequency},   {"TEMPERATURE_FREQUENCY", p.temperature_frequency},
      {"SAVAGERY_FREQUENCY", p.savagery_frequency},   {"VOLCANISM_FREQUENCY", p.volcanism_frequency}};
  for (const auto &[key, values] : frequencies) {
    number_linest line{key, {}};
    for (int i = 0; i < 6; ++i) line.slots.push_back(wide(values[i]));
    lines.push_back(line);
  }
  return lines;
}

// The numeric lines between POLE and the region counts. This is the one table besides the closing
// one that holds one-byte switches, which read_key limits to 0 or 1.
std::vector<number_linest> later_number_lines(world_gen_param_setst &p)
{
  return {
      {"MINERAL_SCARCITY", {wide(p.mineral_scarcity)}},
      {"MEGABEAST_CAP", {wide(p.megabeast_cap)}},
      {"SEMIMEGABEAST_CAP", {wide(p.semimegabeast_cap)}},
      {"TITAN_NUMBER", {wide(p.titan_def_number)}},
      {"TITAN_ATTACK_TRIGGER",
       {wide(p.titan_attack_trigger_population), wide(p.titan_attack_trigger_exported_wealth),
        wide(p.titan_attack_trigger_created_wealth)}},
      {"DEMON_NUMBER", {wide(p.demon_def_number)}},
      {"NIGHT_TROLL_NUMBER", {wide(p.night_creature_def_number_troll)}},
      {"BOGEYMAN_NUMBER", {wide(p.night_creature_def_number_bogeyman)}},
      {"NIGHTMARE_NUMBER", {wide(p.night_creature_def_number_nightmare)}},
      {"VAMPIRE_NUMBER", {wide(p.interaction_def_number_deity_curse_vampire)}},
      {"WEREBEAST_NUMBER", {wide(p.interaction_def_number_deity_curse_werebeast)}},
      {"WEREBEAST_ATTACK_TRIGGER",
       {wide(p.werebeast_attack_trigger_population), wide(p.werebeast_attack_trigger_exported_wealth),
        wide(p.werebeast_attack_trigger_created_wealth)}},
      {"SECRET_NUMBER", {wide(p.interaction_def_number_secret)}},
      {"REGIONAL_INTERACTION_NUMBER", {wide(p.interaction_def_number_regional)}},
      {"DISTURBANCE_INTERACTION_NUMBER", {wide(p.interaction_def_number_disturbance)}},
      {"EVIL_CLOUD_NUMBER", {wide(p.evil_cloud_number)}},
      {"EVIL_RAIN_NUMBER", {wide(p.evil_rain_number)}},
      {"GENERATE_DIVINE_MATERIALS", {narrow(p.use_divine_materials)}},
      {"GENERATE_MYTHICAL_MATERIALS", {narrow(p.use_mythical_materials)}},
      {"ALLOW_MYTHICAL_HEALING", {narrow(p.allow_mythical_healing)}},
      {"ALLOW_DIVINATION", {narrow(p.allow_divination)}},
      {"ALLOW_DEMONIC_EXPERIMENTS", {narrow(p.allow_demonic_experiments)}},
      {"ALLOW_NECROMANCER_EXPERIMENTS", {narrow(p.allow_necromancer_experiments)}},
      {"ALLOW_NECROMANCER_LIEUTENANTS", {narrow(p.allow_necromancer_lieutenants)}},
      {"ALLOW_NECROMANCER_GHOULS", {narrow(p.allow_necromancer_ghouls)}},
      {"ALLOW_NECROMANCER_SUMMONS", {narrow(p.allow_necromancer_summons)}},
      {"GOOD_SQ_COUNTS",
       {wide(p.good_region_sq_count_small), wide(p.good_region_sq_count_mid), wide(p.good_region_sq_count_large)}},
      {"EVIL_SQ_COUNTS",
       {wide(p.evil_region_sq_count_small), wide(p.evil_region_sq_count_mid), wide(p.evil_region_sq_count_large)}},
      {"PEAK_NUMBER_MIN", {wide(p.peak_number_min)}},
      {"PARTIAL_OCEAN_EDGE_MIN", {wide(p.partial_ocean_edge_min)}},
      {"COMPLETE_OCEAN_EDGE_MIN", {wide(p.complete_ocean_edge_min)}},
      {"VOLCANO_MIN", {wide(p.volcano_min)}},
  };
}

// The numeric lines after the region counts. The *_RANGES lines put low before mid before high,
// which differs from the order the fields are declared in; swapping them to match the struct would
// change the text form.
std::vector<number_linest> closing_number_lines(world_gen_param_setst &p)
{
  return {
      {"EROSION_CYCLE_COUNT", {wide(p.erosion_cycle_count)}},
      {"RIVER_MINS", {wide(p.river_start_min), wide(p.river_start_2_min)}},
      {"PERIODICALLY_ERODE_EXTREMES", {wide(p.periodically_erode_extreme)}},
      {"OROGRAPHIC_PRECIPITATION", {wide(p.orographic_precip)}},
      {"SUBREGION_MAX", {wide(p.subregion_max)}},
      {"CAVERN_LAYER_COUNT", {wide(p.cavern_layer_count)}},
      {"CAVERN_LAYER_OPENNESS_MIN", {wide(p.cavern_layer_open_min)}},
      {"CAVERN_LAYER_OPENNESS_MAX", {wide(p.cavern_layer_open_max)}},
      {"CAVERN_LAYER_PASSAGE_DENSITY_MIN", {wide(p.cavern_layer_passage_min)}},
      {"CAVERN_LAYER_PASSAGE_DENSITY_MAX", {wide(p.cavern_layer_passage_max)}},
      {"CAVERN_LAYER_WATER_MIN", {wide(p.cavern_layer_water_min)}},
      {"CAVERN_LAYER_WATER_MAX", {wide(p.cavern_layer_water_max)}},
      {"HAVE_BOTTOM_LAYER_1", {narrow(p.have_bottom_layer_1)}},
      {"HAVE_BOTTOM_LAYER_2", {narrow(p.have_bottom_layer_2)}},
      {"LEVELS_ABOVE_GROUND", {wide(p.levels_above_ground)}},
      {"LEVELS_ABOVE_LAYER_1", {wide(p.levels_above_layer_1)}},
      {"LEVELS_ABOVE_LAYER_2", {wide(p.levels_above_layer_2)}},
      {"LEVELS_ABOVE_LAYER_3", {wide(p.levels_above_layer_3)}},
      {"LEVELS_ABOVE_LAYER_4", {wide(p.levels_above_layer_4)}},
      {"LEVELS_ABOVE_LAYER_5", {wide(p.levels_above_layer_5)}},
      {"LEVELS_AT_BOTTOM", {wide(p.levels_at_bottom)}},
      {"CAVE_MIN_SIZE", {wide(p.cave_min_size)}},
      {"CAVE_MAX_SIZE", {wide(p.cave_max_size)}},
      {"MOUNTAIN_CAVE_MIN", {wide(p.mountain_cave_min)}},
      {"NON_MOUNTAIN_CAVE_MIN", {wide(p.non_mountain_cave_min)}},
      {"MYTHICAL_SITE_NUM", {wide(p.mythical_site_num)}},
      {"ALL_CAVES_VISIBLE", {wide(p.all_caves_visible)}},
      {"SHOW_EMBARK_TUNNEL", {wide(p.show_embark_tunnel)}},
      {"TOTAL_CIV_NUMBER", {wide(p.total_civ_number)}},
      {"TOTAL_CIV_POPULATION", {wide(p.total_population)}},
      {"SITE_CAP", {wide(p.site_cap)}},
      {"PLAYABLE_CIVILIZATION_REQUIRED", {wide(p.playable_civilization_required)}},
      {"ELEVATION_RANGES", {wide(p.el_low_min), wide(p.el_mid_min), wide(p.el_hi_min)}},
      {"RAIN_RANGES", {wide(p.rain_low_min), wide(p.rain_mid_min), wide(p.rain_hi_min)}},
      {"DRAINAGE_RANGES", {wide(p.geo_low_min), wide(p.geo_mid_min), wide(p.geo_hi_min)}},
      {"SAVAGERY_RANGES", {wide(p.sav_low_min), wide(p.sav_mid_min), wide(p.sav_hi_min)}},
      {"VOLCANISM_RANGES", {wide(p.vol_low_min), wide(p.vol_mid_min), wide(p.vol_hi_min)}},
  };
}

// Writes each line as a tab, the key and its values joined by colons, for example a DIM of 129 by
// 65 as [DIM:129:65].
void write_number_lines(std::ostream &out, const std::vector<number_linest> &lines)
{
  for (const number_linest &line : lines) {
    out << "\t[" << line.key;
    // The cast matters: an int8_t sent to a stream prints as a character, so a switch of 1 would
    // come out as a control code instead of the digit.
    for (const number_slotst &slot : line.slots) out << ':' << (slot.wide ? *slot.wide : int32_t(*slot.narrow));
    out << "]\n";
  }
}

// Strict reading for the block form: the whole text must be one decimal number within int32, so
// "12" passes and "12x" fails. On false the value is left as it was.
bool parse_number(const std::string &text, int32_t &value)
{
  // Without this test an empty text would pass as 0, since strtol stops at once on the terminating
  // zero that the next check looks for.
  if (text.empty()) return false;
  char *end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The lowest int32 is spelled as a subtraction because 2147483648 alone does not fit a 32-bit
  // long.
  if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
  value = int32_t(v);
  return true;
}

}  // namespace

// The order of the lines is fixed here, but read_text doesn't depend on it except for the rows of
// a preset grid, whose order gives y.
void world_gen_param_setst::write_text(std::ostream &out) const
{
  // The line tables hand out writable fields; writing only reads them.
  world_gen_param_setst &self = const_cast<world_gen_param_setst &>(*this);
  out << "[WORLD_GEN]\n";
  out << "\t[TITLE:" << title << "]\n";
  // An absent line stands for an empty name; read_text clears the name first, so the two agree.
  if (!custom_name.empty()) out << "\t[CUSTOM_NAME:" << custom_name << "]\n";
  // A seed is written only when its use flag is set, and the line's presence is what sets the flag
  // again on reading. The text of an unused seed is not carried over.
  if (use_seed) out << "\t[SEED:" << seed << "]\n";
  if (use_history_seed) out << "\t[HISTORY_SEED:" << history_seed << "]\n";
  if (use_name_seed) out << "\t[NAME_SEED:" << name_seed << "]\n";
  if (use_creature_seed) out << "\t[CREATURE_SEED:" << creature_seed << "]\n";
  write_number_lines(out, number_lines(self));
  // A pole type outside 0 to 5 gives an empty token instead of indexing past the table. On
  // reading, an empty token matches no entry and leaves the pole type unchanged.
  out << "\t[POLE:" << (pole_type >= 0 && pole_type < 6 ? POLE_TOKENS[pole_type] : "") << "]\n";
  write_number_lines(out, later_number_lines(self));
  for (int32_t type : WRITTEN_REGIONS)
    out << "\t[REGION_COUNTS:" << REGION_TOKENS[type] << ':' << initial_reg_square_min[type] << ':'
        << pre_region_count_min[type] << ':' << post_region_count_min[type] << "]\n";
  write_number_lines(out, closing_number_lines(self));
  if (!presets) return;
  // One line per y with the x values across it, while the grid itself is stored column by column.
  // In a 257 x 257 grid the value for x = 2, y = 3 is at 2 * 257 + 3 = 517. Kinds without a grid
  // write nothing.
  for (int i = 0; i < 6; ++i) {
    const int16_t *grid = presets->grids[TEXT_FIELDS[i]];
    if (!grid) continue;
    for (int32_t y = 0; y < presets->dim_y; ++y) {
      out << '[' << PRESET_KEYS[i];
      for (int32_t x = 0; x < presets->dim_x; ++x) out << ':' << grid[size_t(x) * size_t(presets->dim_y) + size_t(y)];
      out << "]\n";
    }
  }
}

// Values go into the set as their lines are read, so after a false return the set holds a mix of
// old and new values. Keys without a line keep what they had, apart from the items reset below.
bool world_gen_param_setst::read_text(std::istream &in, std::string &error)
{
  // The joined table points into this set, so storing through a slot changes the field directly.
  // Copying the smaller tables copies just the pointers.
  std::vector<number_linest> lines = number_lines(*this);
  for (std::vector<number_linest> more : {later_number_lines(*this), closing_number_lines(*this)})
    lines.insert(lines.end(), more.begin(), more.end());
  // These items are known by the presence of their lines, so leftovers from the set's earlier
  // contents must go before reading.
  use_seed = use_history_seed = use_name_seed = use_creature_seed = 0;
  custom_name.clear();
  delete presets;
  presets = nullptr;
  // Rows are collected per kind, in TEXT_FIELDS order, because a grid's height is known only once
  // the whole block has been read.
  std::vector<std::vector<std::vector<int16_t>>> preset_rows(6);
  bool in_block = false;
  std::string raw;
  while (std::getline(in, raw)) {
    // The first opening and the last closing bracket bound the line, so a title may contain
    // brackets itself. Lines without such a pair, such as blank ones, are passed over.
    const size_t open = raw.find('['), close = raw.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::vector<std::string> parts;
    std::stringstream tokens(raw.substr(open + 1, close - open - 1));
    // An empty piece between two colons is kept and later refused as a number, but a single
    // trailing colon adds no piece: "A:1:" splits into "A" and "1".
    for (std::string part; std::getline(tokens, part, ':');) parts.push_back(part);
    // Needed for "[]", which yields no pieces; the key below refers to the first one.
    if (parts.empty()) continue;
    const std::string &key = parts[0];
    if (key == "WORLD_GEN") {
      if (in_block) break;  // the next set's block
      in_block = true;
      continue;
    }
    if (!in_block) continue;
    // Taken from the raw line instead of the pieces so that colons inside a title or seed survive.
    // For "[TITLE:Ab]" the closing bracket is at 9, so the text starts at 7 and has 9 - 0 - 5 - 2
    // = 2 characters. A line with no value must skip this, as the length would wrap below zero.
    const std::string text = parts.size() > 1 ? raw.substr(open + 1 + key.size() + 1, close - open - key.size() - 2) : "";
    if (key == "TITLE") { title = text; continue; }
    if (key == "CUSTOM_NAME") { custom_name = text; continue; }
    std::string *seed_text[4] = {&seed, &history_seed, &name_seed, &creature_seed};
    uint8_t *seed_flag[4] = {&use_seed, &use_history_seed, &use_name_seed, &use_creature_seed};
    const char *seed_keys[4] = {"SEED", "HISTORY_SEED", "NAME_SEED", "CREATURE_SEED"};
    bool done = false;
    // Seed texts are cut to 20 characters, here and in read_key alike.
    for (int i = 0; i < 4 && !done; ++i)
      if (key == seed_keys[i]) {
        *seed_text[i] = text.substr(0, 20);
        *seed_flag[i] = 1;
        done = true;
      }
    if (done) continue;
    if (key == "POLE") {
      // An unknown token is not an error; the pole type stays as it was.
      for (int i = 0; i < 6; ++i)
        if (text == POLE_TOKENS[i]) pole_type = i;
      continue;
    }
    if (key == "REGION_COUNTS") {
      // The counts are parsed into locals first, so a damaged line changes none of the three
      // arrays. Five pieces are expected: the key, the region token and the three counts.
      int32_t type = -1, a = 0, b = 0, c = 0;
      for (int i = 0; i < WORLD_REGION_KIND_COUNT && parts.size() > 1; ++i)
        if (parts[1] == REGION_TOKENS[i]) type = i;
      if (type < 0 || parts.size() != 5 || !parse_number(parts[2], a) || !parse_number(parts[3], b) ||
          !parse_number(parts[4], c)) {
        error = "bad REGION_COUNTS line: " + raw;
        return false;
      }
      initial_reg_square_min[type] = a;
      pre_region_count_min[type] = b;
      post_region_count_min[type] = c;
      continue;
    }
    for (int i = 0; i < 6 && !done; ++i)
      if (key == PRESET_KEYS[i]) {
        std::vector<int16_t> row;
        for (size_t k = 1; k < parts.size(); ++k) {
          int32_t v = 0;
          // Grids hold int16 values, so anything wider is refused before the cast could wrap it.
          if (!parse_number(parts[k], v) || v < -32768 || v > 32767) {
            error = "bad " + key + " line: " + raw;
            return false;
          }
          row.push_back(int16_t(v));
        }
        // The row's position in this list becomes its y. Rows of different kinds may be mixed, but
        // those of one kind must come in order.
        preset_rows[size_t(i)].push_back(row);
        done = true;
      }
    if (done) continue;
    for (number_linest &line : lines) {
      if (key != line.key) continue;
      done = true;
      // The count must match exactly, whereas read_key ignores extra arguments.
      if (parts.size() != line.slots.size() + 1) {
        error = "wrong number of values: " + raw;
        return false;
      }
      for (size_t k = 0; k < line.slots.size(); ++k) {
        int32_t v = 0;
        // Values earlier on the same line have already been stored when a later one fails.
        if (!parse_number(parts[k + 1], v)) {
          error = "bad number in: " + raw;
          return false;
        }
        // Numbers are stored without the limits that read_key applies; a one-byte field takes the
        // number through a plain cast.
        if (line.slots[k].wide) *line.slots[k].wide = v;
        else *line.slots[k].narrow = int8_t(v);
      }
      break;
    }
    // Keys of other programs' versions are skipped.
  }
  if (!in_block) {
    error = "no [WORLD_GEN] block";
    return false;
  }
  // Building waits until here so that sizes can be checked before any grid is made.
  for (int i = 0; i < 6; ++i) {
    const auto &rows = preset_rows[size_t(i)];
    if (rows.empty()) continue;
    // The first row sets the width that the other rows of the kind are held to.
    const int32_t h = int32_t(rows.size()), w = int32_t(rows[0].size());
    if (w <= 0 || w > 257 || h > 257) {
      error = std::string("bad preset size of ") + PRESET_KEYS[i];
      return false;
    }
    // The first kind with rows fixes the size for all, since the grids share one pair of
    // dimensions. With no preset rows the pointer stays null.
    if (!presets) {
      presets = new world_gen_presetsst();
      presets->dim_x = w;
      presets->dim_y = h;
    }
    if (presets->dim_x != w || presets->dim_y != h) {
      error = std::string("preset grids of different sizes: ") + PRESET_KEYS[i];
      return false;
    }
    // The sizes must be set before this call, because the grid is made with dim_x x dim_y values.
    int16_t *grid = presets->grid(TEXT_FIELDS[i]);
    for (int32_t y = 0; y < h; ++y) {
      // A shorter row would otherwise be read past its end by the loop below.
      if (int32_t(rows[size_t(y)].size()) != w) {
        error = std::string("ragged preset rows: ") + PRESET_KEYS[i];
        return false;
      }
      for (int32_t x = 0; x < w; ++x) grid[size_t(x) * size_t(h) + size_t(y)] = rows[size_t(y)][size_t(x)];
    }
  }
  return true;
}

namespace {

// The decimal prefix of a text: leading blanks, a sign and digits; 0 without
// digits. Values past the int32 range stop at its ends.
int32_t number_prefix(const std::string &text)
{
  // strtoll stops at the first character that doesn't belong, so "12abc" gives 12 and "abc" gives
  // 0. It also holds huge numbers at its own limits, which the next line brings down to int32:
  // 3000000000 becomes 2147483647.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return int32_t(v < -2147483647LL - 1 ? -2147483647LL - 1 : v > 2147483647LL ? 2147483647LL : v);
}

// DIM takes the largest allowed side not above the value.
int32_t allowed_side(int32_t v)
{
  // The sides are 17, 33, 65, 129 and 257, so 300 gives 257, 200 gives 129 and 100 gives 65.
  // Anything below 17, negatives included, is raised to 17.
  if (v > 257) return 257;
  if (v >= 130) return v == 257 ? 257 : 129;
  if (v >= 66) return v == 129 ? 129 : 65;
  if (v >= 34) return v == 65 ? 65 : 33;
  return v == 33 ? 33 : 17;
}

int32_t clamp_value(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

}  // namespace

// True means the key is known, not that it changed something: missing arguments and unknown pole
// or region tokens also return true.
bool world_gen_param_setst::read_key(const std::string &key, const std::vector<std::string> &args)
{
  // Tests that the first n arguments exist and are not empty. Each branch asks this before
  // touching a field, which also keeps the indexing of args in range.
  const auto present = [&](size_t n) {
    if (args.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (args[i].empty()) return false;
    return true;
  };
  if (key == "TITLE" || key == "CUSTOM_NAME") {
    if (present(1)) (key == "TITLE" ? title : custom_name) = args[0];
    return true;
  }
  std::string *seed_text[4] = {&seed, &history_seed, &name_seed, &creature_seed};
  uint8_t *seed_flag[4] = {&use_seed, &use_history_seed, &use_name_seed, &use_creature_seed};
  const char *seed_keys[4] = {"SEED", "HISTORY_SEED", "NAME_SEED", "CREATURE_SEED"};
  for (int i = 0; i < 4; ++i)
    if (key == seed_keys[i]) {
      // Without a text neither the seed nor its flag changes, so a seed already in use stays in
      // use.
      if (present(1)) {
        *seed_text[i] = args[0].substr(0, 20);
        *seed_flag[i] = 1;
      }
      return true;
    }
  if (key == "POLE") {
    for (int i = 0; i < 6 && present(1); ++i)
      if (args[0] == POLE_TOKENS[i]) pole_type = i;
    return true;
  }
  if (key == "REGION_COUNTS") {
    if (!present(4)) return true;
    for (int i = 0; i < WORLD_REGION_KIND_COUNT; ++i)
      if (args[0] == REGION_TOKENS[i]) {
        initial_reg_square_min[i] = number_prefix(args[1]);
        pre_region_count_min[i] = number_prefix(args[2]);
        post_region_count_min[i] = number_prefix(args[3]);
        return true;
      }
    // An unknown region token is logged, and the key still counts as handled.
    errorlog_write_string("Unrecognized Region Type Token: " + args[0]);
    return true;
  }
  // OCEAN_EDGE_MIN is accepted as a second name for the partial edge minimum. The rest of the
  // method must use the mapped name, not the key.
  const std::string name = key == "OCEAN_EDGE_MIN" ? "PARTIAL_OCEAN_EDGE_MIN" : key;
  std::vector<number_linest> lines = number_lines(*this);
  for (std::vector<number_linest> more : {later_number_lines(*this), closing_number_lines(*this)})
    lines.insert(lines.end(), more.begin(), more.end());
  for (number_linest &line : lines) {
    if (name != line.key) continue;
    // All values are checked for presence before the first is stored, so an incomplete line can't
    // leave half its fields changed.
    if (!present(line.slots.size())) return true;
    for (size_t k = 0; k < line.slots.size(); ++k) {
      // Text that isn't a number counts as 0 here instead of failing.
      const int32_t v = number_prefix(args[k]);
      // In the narrow case 2 becomes 1, 256 has a low byte of 0 and gives 0, and 255 reads as -1
      // and also gives 0.
      if (line.slots[k].wide) {
        *line.slots[k].wide = v;
      } else {
        // One-byte switches: the low byte, read as a signed byte, kept to 0 or 1.
        const int8_t b = int8_t(uint8_t(uint32_t(v) & 0xffu));
        *line.slots[k].narrow = b < 0 ? 0 : b > 1 ? 1 : b;
      }
    }
    // The limits run after storing and work on the fields themselves, which the slots point at.
    if (name == "DIM") {
      dim_x = allowed_side(dim_x);
      dim_y = allowed_side(dim_y);
    } else if (name == "TITAN_ATTACK_TRIGGER" || name == "WEREBEAST_ATTACK_TRIGGER") {
      // Only wide slots occur under these two keys, so the pointer can be used without a test.
      for (number_slotst &slot : line.slots) *slot.wide = clamp_value(*slot.wide, 0, 5);
    } else if (name == "CAVERN_LAYER_COUNT") {
      // This must come before the prefix test below, which would also match this key and allow up
      // to 100 layers instead of 3.
      cavern_layer_count = clamp_value(cavern_layer_count, 0, 3);
    } else if (name.rfind("CAVERN_LAYER_", 0) == 0) {
      *line.slots[0].wide = clamp_value(*line.slots[0].wide, 0, 100);
    } else if (name.rfind("LEVELS_", 0) == 0) {
      // Covers the LEVELS_ABOVE_ keys and LEVELS_AT_BOTTOM, which have one value each. A 0 becomes
      // 5 for layer 1, 2 for layer 5 and 1 for the others.
      const int32_t low = name == "LEVELS_ABOVE_LAYER_1" ? 5 : name == "LEVELS_ABOVE_LAYER_5" ? 2 : 1;
      *line.slots[0].wide = clamp_value(*line.slots[0].wide, low, 100);
    }
    return true;
  }
  // Reached only when no branch or table knows the key; preset row keys end up here too.
  return false;
}
