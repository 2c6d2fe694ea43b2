#pragma once
// The descriptor vocabulary of a world: colours (names, RGB, the console colour
// chosen for each), shapes (names, adjectives, gem naming, faces) and colour
// patterns (a pattern kind over a list of colours), read from the three
// DESCRIPTOR_ kinds of file by one reader, and their finaliser.

#include <cstdint>
#include <string>
#include <vector>

struct descriptor_color_rawst {
  std::string token;
  std::vector<std::string> word_token;  // language words, emptied by the finaliser
  std::vector<int32_t> words;
  std::string name;
  uint8_t col_f = 0;   // console colour 0 to 7, set by the finaliser
  uint8_t col_br = 0;  // brightness 0 or 1
  // A colour without RGB reads as black, so that the finaliser has channels
  // to choose from.
  int32_t red_255 = 0, green_255 = 0, blue_255 = 0;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  uint8_t recolor_shades[18][3];  // filled from the palette images; 128 until then

  descriptor_color_rawst();
  // Chooses the console colour nearest to the RGB value and resolves the
  // language words.
  void finalize();
};

// Bits of descriptor_shape_rawst::gem_name_flags.
enum shape_gem_name_flag : uint32_t {
  SHAPE_GEMS_USE_NOUN = 0x1,
  SHAPE_GEMS_USE_ADJ = 0x2,
  SHAPE_GEMS_USE_ADJ_NOUN = 0x4,
};

struct descriptor_shape_rawst {
  std::string token;
  std::vector<std::string> word_token;
  std::vector<int32_t> words;
  std::string name, name_plural;
  std::vector<std::string> adj;
  uint32_t gem_name_flags = 0;
  std::vector<std::string> category;
  int32_t face_count = 1;
  uint8_t tile = 0;
  // Gem and statue tiles of this shape, set by the graphics definitions:
  // the gem by cut (0 the large gem, 1 to 4 the small cuts), the statue's
  // upper and lower tile, and per adjective (parallel to `adj`, made at the
  // first ADJ line) its upper and lower tile.
  std::vector<int32_t> gem_textures;
  std::vector<int32_t> statue_textures;
  std::vector<int32_t> statue_adj_top_textures, statue_adj_bottom_textures;
  // The single small gem as drawn; the small cuts 1 to 4 of `gem_textures`
  // show it until the loaded pictures are through, then clusters of three.
  int32_t small_gem_graphic = 0;
  int64_t graphics_words[3] = {0, 0, 0};
};

struct descriptor_pattern_rawst {
  std::string token;
  std::vector<int16_t> color;  // colour indices, filled by the finaliser
  int16_t pattern = 0;         // MONOTONE
  std::vector<std::string> color_tokens;  // emptied by the finaliser
};

struct descriptor_listsst {
  std::vector<descriptor_color_rawst *> colors;  // owned, creation order
  std::vector<descriptor_shape_rawst *> shapes;
  std::vector<descriptor_pattern_rawst *> color_patterns;
  // The simple-shape table: per entry the shape, its adjective (-1 for the
  // plain shape) and the entry's running number.
  std::vector<int32_t> simple_shape_shape;
  std::vector<int32_t> simple_shape_adjective;
  std::vector<int32_t> simple_shape_number;

  descriptor_listsst() = default;
  ~descriptor_listsst();
  descriptor_listsst(const descriptor_listsst &) = delete;
  descriptor_listsst &operator=(const descriptor_listsst &) = delete;
  void clear();

  // A new pattern with the defaults, appended to color_patterns.
  descriptor_pattern_rawst *new_descriptor_pattern();
  // Place of the last colour (first pattern) with that identifier, or -1.
  int32_t find_color(const std::string &token) const;
  int32_t find_color_pattern(const std::string &token) const;
};

// The reader of DESCRIPTOR_SHAPE, DESCRIPTOR_COLOR and DESCRIPTOR_PATTERN files:
// colours, shapes and patterns may stand in any of the three.
void read_descriptor_file(const std::vector<std::string> &lines);
// Resolves words and colour names, fills the simple-shape table and picks each
// colour's console colour (from the screen's current palette).
void finalize_descriptors(descriptor_listsst &lists);
// Two colour indices that differ in console colour where the colours allow
// it: -1, -1 without colours; 0, 0 with one.
void pick_two_colors(const descriptor_listsst &lists, int32_t &first, int32_t &second);
