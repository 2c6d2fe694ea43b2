// Reading and writing the player's parameter sets file.

#include "worldgen/world_gen_param_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/textfile.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_presets.h"

namespace {

// This array and the two below run in parallel: one index gives the token, the name used in error
// messages and the field the row fills.
const char *const PRESET_ROW_KEYS[6] = {"PS_EL", "PS_RF", "PS_TP", "PS_DR", "PS_VL", "PS_SV"};
const char *const PRESET_FIELD_NAMES[6] = {"Elevation", "Rainfall", "Temperature", "Drainage", "Volcanism", "Savagery"};
// Drainage rows, PS_DR, are stored under WORLD_FIELD_GEOLOGY.
constexpr int32_t PRESET_FIELDS[6] = {WORLD_FIELD_ELEVATION, WORLD_FIELD_RAINFALL,  WORLD_FIELD_TEMPERATURE,
                                      WORLD_FIELD_GEOLOGY,   WORLD_FIELD_VOLCANISM, WORLD_FIELD_SAVAGERY};

// The per-block state of the reader.
struct param_blockst {
  // Not owned. The list holds its sets through unique_ptr, so this stays valid when the vector
  // grows.
  world_gen_param_setst *set = nullptr;
  bool dimensions_set = false;
  // The next Y for each kind of row. Rows carry no Y of their own; their order in the block
  // decides it.
  int32_t preset_rows[6] = {};
};

void read_preset_row(param_blockst &block, int32_t which, const std::vector<std::string> &args)
{
  world_gen_param_setst &set = *block.set;
  if (!block.dimensions_set) {
    errorlog_write("Attempted to set world gen presets prior to dimensions");
    return;
  }
  const int32_t y = block.preset_rows[which];
  if (y >= set.dim_y) {
    errorlog_write_string(std::string(PRESET_FIELD_NAMES[which]) + " preset attempted beyond Y range");
    return;
  }
  // A missing value is logged and leaves its square alone, and the row still counts, so later rows
  // keep their Y.
  for (int32_t x = 0; x < set.dim_x; ++x) {
    if (size_t(x) >= args.size() || args[size_t(x)].empty()) {
      errorlog_write_string(std::string(PRESET_FIELD_NAMES[which]) + " preset failed to load X value at Y = " +
                            std::to_string(y));
      continue;
    }
    if (!set.presets) {
      set.presets = new world_gen_presetsst();
      set.presets->dim_x = set.dim_x;
      set.presets->dim_y = set.dim_y;
    }
    // Grids keep the size they were made with; a later DIM never lets a row
    // write past them.
    if (x >= set.presets->dim_x || y >= set.presets->dim_y) continue;
    int16_t *grid = set.presets->grid(PRESET_FIELDS[which]);
    // Values of one column lie together: with a dim_y of 129, X 2 and Y 5 go to index 263. Text
    // that is no number reads as 0.
    grid[size_t(x) * size_t(set.presets->dim_y) + size_t(y)] = int16_t(std::strtol(args[size_t(x)].c_str(), nullptr, 10));
  }
  ++block.preset_rows[which];
}

void read_token(param_blockst &block, const std::string &key, const std::vector<std::string> &args,
                world_gen_param_set_list &sets)
{
  if (key == "WORLD_GEN") {
    sets.push_back(std::make_unique<world_gen_param_setst>());
    // Each set starts afresh, so its own DIM must come before its preset rows.
    block = param_blockst();
    block.set = sets.back().get();
    return;
  }
  // Tokens ahead of the first WORLD_GEN are dropped without a message.
  if (!block.set) return;
  for (int32_t i = 0; i < 6; ++i)
    if (key == PRESET_ROW_KEYS[i]) {
      read_preset_row(block, i, args);
      return;
    }
  if (!block.set->read_key(key, args)) {
    errorlog_write_string("Unrecognized World Gen Token: " + key);
    return;
  }
  // Set only after read_key has accepted the token, and only if both sizes were given.
  if (key == "DIM" && args.size() >= 2 && !args[0].empty() && !args[1].empty()) block.dimensions_set = true;
}

}  // namespace

void make_builtin_param_sets(world_gen_param_set_list &sets)
{
  const char *const sizes[5] = {"LARGE", "MEDIUM", "SMALL", "SMALLER", "POCKET"};
  // Size 4 is the largest and pairs with sizes[0], hence the index 4 - size.
  for (int32_t size = 4; size >= 0; --size) {
    auto island = std::make_unique<world_gen_param_setst>();
    apply_island_overrides(*island, size);
    island->title = std::string(sizes[4 - size]) + " ISLAND";
    sets.push_back(std::move(island));
    auto region = std::make_unique<world_gen_param_setst>();
    region->title = std::string(sizes[4 - size]) + " REGION";
    // The side must be set before set_defaults, which scales its values from the map's area; the
    // constructor's own call used the initial size.
    region->dim_x = region->dim_y = world_size_side(size);
    region->set_defaults();
    sets.push_back(std::move(region));
  }
}

void read_world_gen_param_lines(const std::vector<std::string> &lines, world_gen_param_set_list &sets)
{
  // Kept across lines, so a set may spread over many lines or share one with others.
  param_blockst block;
  for (const std::string &line : lines) {
    size_t at = line.find('[');
    while (at != std::string::npos) {
      std::vector<std::string> items;
      const size_t pos = read_bracket_tag(line, at, items);
      if (!items.front().empty()) {
        const std::string key = items.front();
        items.erase(items.begin());
        read_token(block, key, items, sets);
      }
      at = pos < line.size() ? line.find('[', pos) : std::string::npos;
    }
  }
}

void read_world_gen_params(world_gen_param_set_list &sets)
{
  // Destroys the old sets, so pointers into the list are no longer valid after this call.
  sets.clear();
  std::vector<std::string> lines;
  const resolved_pathst prefs = path_resolve_existing(relative_pathst(std::filesystem::path("prefs/world_gen.txt"), false));
  // The shipped file is read only when no prefs file exists. A prefs file that is there but holds
  // no set leads straight to the built-in sets.
  if (prefs.found) {
    read_text_file_lines(lines, prefs.full_path);
  } else {
    read_text_file_lines(lines, path_in_install_folder(relative_pathst(std::filesystem::path("data/init/world_gen.txt"), true)));
  }
  read_world_gen_param_lines(lines, sets);
  if (sets.empty()) make_builtin_param_sets(sets);
}

std::string world_gen_params_text(const world_gen_param_set_list &sets)
{
  std::ostringstream out;
  for (const auto &set : sets) {
    set->write_text(out);
    out << '\n';
  }
  return out.str();
}

bool save_world_gen_params(const world_gen_param_set_list &sets)
{
  // Truncated on opening: the sets given replace the whole file, so the caller must pass the full
  // list.
  std::ofstream out = open_output_file(relative_pathst(std::filesystem::path("prefs/world_gen.txt"), false), std::ios::out | std::ios::trunc);
  if (!out) {
    errorlog_write("Could not write prefs/world_gen.txt");
    return false;
  }
  out << world_gen_params_text(sets);
  return bool(out);
}
