// Map feature descriptions, their run-time features and alterations: the
// per-kind answers and the save layouts.

#include "worldgen/world_features.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"

namespace {

// Saves and loads map feature descriptions and answers questions about each kind from one constant
// table. write_feature_init puts the kind first and then the description; read_feature_init reads
// that kind, has make_feature_init build the matching class, and lets it read the rest. The class
// must exist first because get_type() decides which optional fields are in the stream. Those
// fields carry no labels, so each write_file and its read_file must go through the same fields in
// the same order. A description owns its alterations and its run-time feature, which is saved only
// on request.
struct feature_kind_infost {
  const char *name;
  int16_t foreground, background;
  int8_t bright;
  // Flags 9, 10, 11, 12, 15, 16, 17, 18, 19, 20.
  bool flags[10];
};

// Rows stand in the order of the kind numbers, since kind_info uses the kind as the index. The
// river's row has true at places 0, 1, 3, 4 and 9, so it answers yes to flags 9, 10, 12, 15 and
// 20.
constexpr feature_kind_infost FEATURE_KINDS[10] = {
    {"the river", 3, 0, 1, {true, true, false, true, true, false, false, false, false, true}},
    {"the cave", 0, 0, 1, {false, false, false, false, false, true, false, false, false, false}},
    {"the pit", 0, 0, 1, {false, false, false, false, false, true, false, false, false, false}},
    {"the magma pool", 4, 0, 1, {false, false, false, false, false, true, true, false, false, false}},
    {"the volcano", 4, 0, 1, {false, false, false, false, false, true, true, false, false, false}},
    {" deposit", 3, 0, 1, {false, false, false, false, false, false, false, false, false, false}},
    {"the underworld portal", 1, 0, 1, {false, false, false, false, false, false, false, false, false, false}},
    {"the cave", 0, 0, 1, {false, false, true, false, false, true, false, false, true, false}},
    {"the subterranean water", 0, 0, 1, {false, false, true, false, false, true, false, false, true, false}},
    {"the underworld", 0, 0, 1, {false, false, true, false, false, true, false, false, true, false}},
};

// Null for FEATURE_NONE and anything else outside 0 to 9, so callers test the result before using
// it.
const feature_kind_infost *kind_info(int16_t kind)
{
  return kind >= 0 && kind < 10 ? &FEATURE_KINDS[kind] : nullptr;
}

// Decides both what get_material answers and whether the material is in the save, so a change here
// changes the save layout.
bool has_material(int16_t kind)
{
  return kind == FEATURE_DEEP_SPECIAL_TUBE || kind == FEATURE_DEEP_SURFACE_PORTAL ||
         kind == FEATURE_UNDERWORLD_FROM_LAYER;
}

// Relies on the three layer kinds being consecutive numbers, 7 to 9. Kind 9 also has a material,
// so its save holds both the layer id and the material.
bool is_layer(int16_t kind) { return kind >= FEATURE_SUBTERRANEAN_FROM_LAYER && kind <= FEATURE_UNDERWORLD_FROM_LAYER; }

}  // namespace

// The feature's kind is not written here; the reader must already be constructed with the same
// kind to know whether a lava level follows.
void featurest::write_file(compressed_filest &file) const
{
  file.write_int16(int16_t(populations.size()));
  // The test comes before the decrement, so the unsigned index never wraps: three populations are
  // visited as 2, 1, 0 and an empty list not at all.
  for (size_t i = populations.size(); i-- > 0;) write_site_wild_population(file, *populations[i]);
  file.write_int32(saved_value_a);
  file.write_int16(saved_value_b);
  if (kind == FEATURE_MAGMA_POOL || kind == FEATURE_VOLCANO) file.write_int32(lava_fill_z);
}

bool featurest::read_file(compressed_filest &file)
{
  int16_t count = 0;
  if (!file.read_int16(count)) return false;
  // Refused before the cast to size_t, which would turn a negative count into an enormous size.
  if (count < 0) return file.fail_damaged("feature population count " + std::to_string(count));
  populations.clear();
  // The slots start null and are filled from the last down, so a failed read can leave the lower
  // ones null and the feature must then be discarded.
  populations.resize(size_t(count));
  for (size_t i = populations.size(); i-- > 0;) {
    populations[i] = std::make_unique<population_entryst>();
    if (!read_site_wild_population(file, *populations[i])) return false;
  }
  file.read_int32(saved_value_a);
  file.read_int16(saved_value_b);
  if (kind == FEATURE_MAGMA_POOL || kind == FEATURE_VOLCANO) file.read_int32(lava_fill_z);
  return !file.failed();
}

void feature_alteration_new_pop_maxst::write_file(compressed_filest &file) const
{
  file.write_int32(population_index);
  file.write_int32(new_max);
}

bool feature_alteration_new_pop_maxst::read_file(compressed_filest &file)
{
  file.read_int32(population_index);
  return file.read_int32(new_max);
}

void feature_alteration_new_lava_fill_zst::write_file(compressed_filest &file) const { file.write_int32(lava_fill_z); }

bool feature_alteration_new_lava_fill_zst::read_file(compressed_filest &file) { return file.read_int32(lava_fill_z); }

feature_initst::~feature_initst()
{
  // The run-time feature goes first, then the alterations.
  feature.reset();
  alterations.clear();
}

// The stream does not record include_feature, so the reader has to pass the same value as the
// writer did.
void feature_initst::write_file(compressed_filest &file, bool include_feature) const
{
  file.write_int16(int16_t(alterations.size()));
  for (size_t i = alterations.size(); i-- > 0;) {
    // The type goes ahead of each alteration's own fields so that the reader can pick the class to
    // create.
    file.write_int16(alterations[i]->get_type());
    alterations[i]->write_file(file);
  }
  file.write_byte_array(flags.bytes, flags.byte_count);
  for (int16_t v : {area_x_min, area_y_min, area_x_max, area_y_max, top_layer_depth, bottom_layer_depth})
    file.write_int16(v);
  const int16_t kind = get_type();
  if (include_feature && kind != FEATURE_NONE) {
    // This byte tells a description whose feature was never made from one whose feature data
    // follows.
    file.write_byte(feature ? 1 : 0);
    if (feature) feature->write_file(file);
  }
  if (is_layer(kind)) file.write_int32(layer_id);
  if (has_material(kind)) {
    file.write_int16(mat_type);
    file.write_int32(mat_index);
  }
}

bool feature_initst::raise_irritation(int64_t amount)
{
  constexpr int64_t IRRITATION_LIMIT = 100000;
  if (!feature) return false;
  // The sum is taken in 64 bits so it does not wrap at the int32 limit before the clamp: 99990
  // plus 50 becomes 100000. A negative amount lowers the value, but not below 0.
  feature->saved_value_a = int32_t(std::clamp<int64_t>(int64_t(feature->saved_value_a) + amount, 0, IRRITATION_LIMIT));
  return true;
}

bool feature_initst::read_file(compressed_filest &file, bool include_feature)
{
  int16_t count = 0;
  if (!file.read_int16(count)) return false;
  if (count < 0) return file.fail_damaged("feature alteration count " + std::to_string(count));
  alterations.clear();
  alterations.resize(size_t(count));
  for (size_t i = alterations.size(); i-- > 0;) {
    int16_t kind = -1;
    if (!file.read_int16(kind)) return false;
    // Only these two kinds can be loaded. A plain feature_alterationst would be written as kind -1
    // and end in the damaged branch.
    if (kind == FEATURE_ALTERATION_NEW_POP_MAX) alterations[i] = std::make_unique<feature_alteration_new_pop_maxst>();
    else if (kind == FEATURE_ALTERATION_NEW_LAVA_FILL_Z)
      alterations[i] = std::make_unique<feature_alteration_new_lava_fill_zst>();
    else return file.fail_damaged("feature alteration of kind " + std::to_string(kind));
    if (!alterations[i]->read_file(file)) return false;
  }
  uint8_t *bytes = nullptr;
  int32_t byte_count = 0;
  if (!file.read_byte_array(bytes, byte_count)) return false;
  flags.assign_bytes(bytes, byte_count);
  // The array read above belongs to this method, so it is released only after the flags have been
  // assigned from it.
  free_owned_array(bytes, byte_count);
  for (int16_t *v : {&area_x_min, &area_y_min, &area_x_max, &area_y_max, &top_layer_depth, &bottom_layer_depth})
    file.read_int16(*v);
  const int16_t kind = get_type();
  if (include_feature && kind != FEATURE_NONE) {
    uint8_t present = 0;
    if (!file.read_byte(present)) return false;
    // Dropping the old feature first makes a presence byte of 0 leave none behind. Without
    // include_feature an existing feature is left alone.
    feature.reset();
    // make_feature returns null only for FEATURE_NONE, which the enclosing test has excluded, so
    // the result can be used directly.
    if (present && !make_feature()->read_file(file)) return false;
  }
  if (is_layer(kind)) file.read_int32(layer_id);
  if (has_material(kind)) {
    file.read_int16(mat_type);
    file.read_int32(mat_index);
  }
  return !file.failed();
}

// Replaces any feature already made. The description keeps ownership, so the returned pointer is
// good only until the feature is made again or deleted.
featurest *feature_initst::make_feature()
{
  if (get_type() == FEATURE_NONE) return nullptr;
  feature = std::make_unique<featurest>(get_type());
  return feature.get();
}

// Resetting first destroys the old feature before the new one is built; make_feature alone would
// build the new one first.
featurest *feature_initst::remake_feature()
{
  feature.reset();
  return make_feature();
}

void feature_initst::get_material(int16_t &type, int32_t &index) const
{
  if (has_material(get_type())) {
    type = mat_type;
    index = mat_index;
  } else {
    type = -1;
    index = -1;
  }
}

// Flags 13 and 14 and those outside 9 to 20 are false for every kind. The table closes the gap
// between 12 and 15, so flag 17 is read from place 17 - 15 + 4 = 6.
bool feature_initst::kind_flag(int32_t flag) const
{
  const feature_kind_infost *info = kind_info(get_type());
  if (!info) return false;
  if (flag >= 9 && flag <= 12) return info->flags[flag - 9];
  if (flag >= 15 && flag <= 20) return info->flags[flag - 15 + 4];
  return false;
}

// Leaves all three outputs untouched when the kind has no row, so the caller should set them
// beforehand.
void feature_initst::get_colour(int16_t &foreground, int16_t &background, int8_t &bright) const
{
  // A tube's own material colour comes with the material decoding; until
  // then it shows cyan, as for a material that does not resolve.
  if (const feature_kind_infost *info = kind_info(get_type())) {
    foreground = info->foreground;
    background = info->background;
    bright = info->bright;
  }
}

// Appends rather than replaces: the tube's entry begins with a space because it follows text
// already there.
void feature_initst::append_name(std::string &text) const
{
  if (const feature_kind_infost *info = kind_info(get_type())) text += info->name;
}

int32_t feature_initst::get_layer_id() const { return is_layer(get_type()) ? layer_id : -1; }

// A new kind needs a case here, a row in FEATURE_KINDS and a wider bound in kind_info.
std::unique_ptr<feature_initst> make_feature_init(int16_t kind)
{
  switch (kind) {
  case FEATURE_OUTDOOR_RIVER: return std::make_unique<feature_init_outdoor_riverst>();
  case FEATURE_CAVE: return std::make_unique<feature_init_cavest>();
  case FEATURE_PIT: return std::make_unique<feature_init_pitst>();
  case FEATURE_MAGMA_POOL: return std::make_unique<feature_init_magma_poolst>();
  case FEATURE_VOLCANO: return std::make_unique<feature_init_volcanost>();
  case FEATURE_DEEP_SPECIAL_TUBE: return std::make_unique<feature_init_deep_special_tubest>();
  case FEATURE_DEEP_SURFACE_PORTAL: return std::make_unique<feature_init_deep_surface_portalst>();
  case FEATURE_SUBTERRANEAN_FROM_LAYER: return std::make_unique<feature_init_subterranean_from_layerst>();
  case FEATURE_MAGMA_CORE_FROM_LAYER: return std::make_unique<feature_init_magma_core_from_layerst>();
  case FEATURE_UNDERWORLD_FROM_LAYER: return std::make_unique<feature_init_underworld_from_layerst>();
  default: return nullptr;
  }
}

void write_feature_init(compressed_filest &file, const feature_initst &init, bool include_feature)
{
  file.write_int16(init.get_type());
  init.write_file(file, include_feature);
}

std::unique_ptr<feature_initst> read_feature_init(compressed_filest &file, bool include_feature)
{
  int16_t kind = -1;
  if (!file.read_int16(kind)) return nullptr;
  std::unique_ptr<feature_initst> init = make_feature_init(kind);
  if (!init) {
    file.fail_damaged("map feature of kind " + std::to_string(kind));
    return nullptr;
  }
  // A half-read description is destroyed on this return, so the caller never receives one.
  if (!init->read_file(file, include_feature)) return nullptr;
  return init;
}
