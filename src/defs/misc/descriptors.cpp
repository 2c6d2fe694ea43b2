/*
 * Turns descriptor tags into the world's colours, shapes and colour patterns, then links them up.
 * While reading, each tag goes to the definition opened last, and references to words and colours
 * stay as text. finalize_descriptors runs once all files are read, since a pattern may name a
 * colour that is read later; it swaps the text for indices and picks console colours.
 * pick_two_colors groups by those console colours, so it needs finalised lists.
 */
#include "defs/misc/descriptors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/material_value_converters.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "render/screen.h"
#include "world/world.h"

namespace {

// Turns word identifiers into language word indices (first match), dropping
// those no word has.
void resolve_words(std::vector<std::string> &word_token, std::vector<int32_t> &words)
{
  for (const std::string &token : word_token) {
    int32_t at = world.language.find_word(token);
    if (at >= 0) words.push_back(at);
  }
  // Emptying the tokens keeps a second finalisation from appending the same words again.
  word_token.clear();
}

// Not symmetric: where the colour exceeds the palette entry the difference counts in full, where
// it falls short only a third. A channel of 0.5 against 0.8 costs 0.1, but 0.8 against 0.5 costs
// 0.3, so brighter entries are favoured.
float palette_distance(const float x[3], const float p[3])
{
  float d = 0.0f;
  for (int i = 0; i < 3; ++i) d += x[i] > p[i] ? x[i] - p[i] : (p[i] - x[i]) / 3.0f;
  return d;
}

bool is_grey_index(int i) { return i == 0 || i == 7 || i == 8 || i == 15; }

class descriptor_readerst {
public:
  explicit descriptor_readerst(descriptor_listsst &lists) : lists_(lists) {}

  void handle(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string id;
    if (token == "COLOR") {
      // Without an identifier no definition is opened, and the tags that follow still go to the
      // previous one.
      if (!tag.arg(id)) return;
      start_color(id);
    } else if (token == "SHAPE") {
      if (!tag.arg(id)) return;
      auto *shape = new descriptor_shape_rawst();
      shape->token = id;
      lists_.shapes.push_back(shape);
      record_object_source(OBJECT_TYPE_SHAPE, id);
      current(nullptr, shape, nullptr);
    } else if (token == "COLOR_PATTERN") {
      if (!tag.arg(id)) return;
      descriptor_pattern_rawst *pattern = lists_.new_descriptor_pattern();
      pattern->token = id;
      record_object_source(OBJECT_TYPE_COLOR_PATTERN, id);
      current(nullptr, nullptr, pattern);
    } else if (pattern_) {
      pattern_tag(tag);
    } else if (color_) {
      color_tag(tag);
    } else if (shape_) {
      shape_tag(tag);
    }
  }

private:
  descriptor_listsst &lists_;
  descriptor_color_rawst *color_ = nullptr;
  descriptor_shape_rawst *shape_ = nullptr;
  descriptor_pattern_rawst *pattern_ = nullptr;

  // At most one of the three pointers is set, so the order in which handle tests them does not
  // matter. Before the first definition all are null and other tags are ignored.
  void current(descriptor_color_rawst *color, descriptor_shape_rawst *shape, descriptor_pattern_rawst *pattern)
  {
    color_ = color;
    shape_ = shape;
    pattern_ = pattern;
  }

  // Every colour is also a one-colour pattern under its own identifier.
  void start_color(const std::string &id)
  {
    auto *color = new descriptor_color_rawst();
    color->token = id;
    lists_.colors.push_back(color);
    record_object_source(OBJECT_TYPE_COLOR, id);
    descriptor_pattern_rawst *pattern = lists_.new_descriptor_pattern();
    pattern->token = id;
    pattern->color_tokens.push_back(id);
    record_object_source(OBJECT_TYPE_COLOR_PATTERN, id);
    // The companion pattern is not made current: the tags that follow belong to the colour, and a
    // CP_COLOR here is logged as unrecognised.
    current(color, nullptr, nullptr);
  }

  void pattern_tag(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string arg;
    if (token == "CP_COLOR") {
      while (tag.arg(arg)) pattern_->color_tokens.push_back(arg);
    } else if (token == "PATTERN") {
      // An unknown word leaves -1, no kind of pattern, after its error line;
      // only an empty field sets nothing.
      if (!tag.arg(arg)) return;
      pattern_->pattern = pattern_from_token(arg);
    } else {
      errorlog_write_string(pattern_->token + ":Unrecognized Colored Pattern Token: " + token);
    }
  }

  void color_tag(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string arg;
    if (token == "WORD") {
      if (tag.arg(arg)) color_->word_token.push_back(arg);
    } else if (token == "NAME") {
      if (tag.arg(arg)) color_->name = arg;
    } else if (token == "RGB") {
      int32_t red, green, blue;
      // All three channels must be readable before any is stored, so a partial RGB tag changes
      // nothing.
      if (!tag.int_arg(red) || !tag.int_arg(green) || !tag.int_arg(blue)) return;
      color_->red_255 = red;
      color_->green_255 = green;
      color_->blue_255 = blue;
      // Only the fractions are clamped; the _255 fields keep the number as written. A red of 300
      // gives red_255 300 and r 1.0.
      color_->r = std::clamp(float(red) / 255.0f, 0.0f, 1.0f);
      color_->g = std::clamp(float(green) / 255.0f, 0.0f, 1.0f);
      color_->b = std::clamp(float(blue) / 255.0f, 0.0f, 1.0f);
    } else {
      errorlog_write_string(color_->token + ":Unrecognized Color Token: " + token);
    }
  }

  void shape_tag(tag_cursorst &tag)
  {
    const std::string &token = tag.token();
    std::string arg, plural;
    if (token == "WORD") {
      if (tag.arg(arg)) shape_->word_token.push_back(arg);
    } else if (token == "NAME") {
      // Singular and plural are set together or not at all.
      if (tag.arg(arg) && tag.arg(plural)) {
        shape_->name = arg;
        shape_->name_plural = plural;
      }
    } else if (token == "ADJ") {
      if (tag.arg(arg)) shape_->adj.push_back(arg);
    } else if (token == "TILE") {
      int32_t tile;
      if (tag.arg(arg) && parse_character_argument(arg, tile)) shape_->tile = uint8_t(tile);
    } else if (token == "CATEGORY") {
      if (tag.arg(arg)) shape_->category.push_back(arg);
    } else if (token == "FACES") {
      int32_t faces;
      // Zero and negative counts become 1.
      if (tag.int_arg(faces)) shape_->face_count = std::max(faces, 1);
    } else if (token == "GEMS_USE_NOUN") {
      shape_->gem_name_flags |= SHAPE_GEMS_USE_NOUN;
    } else if (token == "GEMS_USE_ADJ") {
      shape_->gem_name_flags |= SHAPE_GEMS_USE_ADJ;
    } else if (token == "GEMS_USE_ADJ_NOUN") {
      shape_->gem_name_flags |= SHAPE_GEMS_USE_ADJ_NOUN;
    } else {
      errorlog_write_string(shape_->token + ":Unrecognized Shape Token: " + token);
    }
  }
};

}  // namespace

descriptor_color_rawst::descriptor_color_rawst() { std::memset(recolor_shades, 128, sizeof recolor_shades); }

void descriptor_color_rawst::finalize()
{
  const float rgb[3] = {r, g, b};
  float adjusted[3] = {r, g, b};
  // Colours with a channel above 0.5 also get a saturated version, each channel snapped to 0, 0.5
  // or 1: (0.6, 0.3, 0.9) becomes (0.5, 0, 1). Darker colours keep their own values.
  if (r > 0.5f || g > 0.5f || b > 0.5f) {
    for (int i = 0; i < 3; ++i) adjusted[i] = rgb[i] <= 0.55f ? 0.0f : rgb[i] >= 0.75f ? 1.0f : 0.5f;
  }

  // Grey needs channels within 0.1 of each other and none above 1.9 times another. The ratio
  // catches dark tints: (0.10, 0.05, 0.05) is close in value, but 0.10 exceeds 0.095, so it counts
  // as a hue.
  bool greyish = std::fabs(r - g) < 0.1f && std::fabs(g - b) < 0.1f && std::fabs(r - b) < 0.1f;
  for (int i = 0; i < 3 && greyish; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != j && rgb[i] > 1.9f * rgb[j]) greyish = false;

  // Snapping can flatten a real hue to grey, so the hue is put back by zeroing the weaker
  // channels. The first three branches drop a single lowest channel; the last three are reached
  // only when two tie for lowest, and keep the highest. (0.9, 0.78, 0.76) snaps to (1, 1, 1) and
  // ends as (1, 1, 0).
  if (!greyish && adjusted[0] == adjusted[1] && adjusted[1] == adjusted[2]) {
    // All zeros must be lifted first, or zeroing channels would leave black.
    if (adjusted[0] == 0.0f) adjusted[0] = adjusted[1] = adjusted[2] = 0.5f;
    if (g > r && b > r) {
      adjusted[0] = 0.0f;
    } else if (g < r && b > g) {
      adjusted[1] = 0.0f;
    } else if (b < g && b < r) {
      adjusted[2] = 0.0f;
    } else if (g < r && b < r) {
      adjusted[2] = adjusted[1] = 0.0f;
    } else if (g > r && b < g) {
      adjusted[0] = adjusted[2] = 0.0f;
    } else if (b > r && b > g) {
      adjusted[0] = adjusted[1] = 0.0f;
    }
  }

  int best = -1;
  float best_distance = 0.0f;
  for (int i = 0; i < 16; ++i) {
    // A colour with a hue may not land on black, white or the greys, however near they are.
    if (!greyish && is_grey_index(i)) continue;
    float d = palette_distance(rgb, gps.colors[i]);
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  // When the plain match is poor, the saturated version is tried too. best_distance carries over,
  // so it wins only by being nearer than the first match.
  if (best_distance > 0.16f) {
    for (int i = 0; i < 16; ++i) {
      if (!greyish && is_grey_index(i)) continue;
      float d = palette_distance(adjusted, gps.colors[i]);
      if (d < best_distance) {
        best = i;
        best_distance = d;
      }
    }
  }
  if (best < 0) best = 0;
  // The index splits into colour and brightness: 12 gives col_f 4 and col_br 1.
  col_f = uint8_t(best % 8);
  col_br = uint8_t(best / 8);
  // Black text would vanish on the black screen.
  if (best == 0) col_br = 1;

  resolve_words(word_token, words);
}

descriptor_listsst::~descriptor_listsst() { clear(); }

void descriptor_listsst::clear()
{
  clear_owned_pointer_list(colors);
  clear_owned_pointer_list(shapes);
  clear_owned_pointer_list(color_patterns);
  // These entries are positions in shapes, so they cannot outlive it.
  simple_shape_shape.clear();
  simple_shape_adjective.clear();
  simple_shape_number.clear();
}

descriptor_pattern_rawst *descriptor_listsst::new_descriptor_pattern()
{
  // The list owns the pattern. The returned pointer stays good when the list grows, because the
  // list holds pointers and not the patterns themselves.
  auto *pattern = new descriptor_pattern_rawst();
  color_patterns.push_back(pattern);
  return pattern;
}

int32_t descriptor_listsst::find_color(const std::string &token) const
{
  return find_definition_index(colors, token);
}

int32_t descriptor_listsst::find_color_pattern(const std::string &token) const
{
  // The first match wins, so a COLOR read earlier hides a later COLOR_PATTERN of the same
  // identifier behind its one-colour pattern.
  for (size_t i = 0; i < color_patterns.size(); ++i)
    if (color_patterns[i] && color_patterns[i]->token == token) return int32_t(i);
  return -1;
}

void read_descriptor_file(const std::vector<std::string> &lines)
{
  // A new reader for each file means that no definition stays open from one file into the next.
  descriptor_readerst reader(world.raws.descriptors);
  for_each_file_tag(lines, [&](tag_cursorst &tag) { reader.handle(tag); });
}

void finalize_descriptors(descriptor_listsst &lists)
{
  for (descriptor_color_rawst *color : lists.colors)
    if (color) color->finalize();

  lists.simple_shape_shape.clear();
  lists.simple_shape_adjective.clear();
  lists.simple_shape_number.clear();
  int32_t running = 0;
  for (size_t s = 0; s < lists.shapes.size(); ++s) {
    descriptor_shape_rawst *shape = lists.shapes[s];
    if (!shape) continue;
    // Words are resolved before the SIMPLE test, because shapes outside the table need them too.
    resolve_words(shape->word_token, shape->words);
    bool simple = false;
    for (const std::string &category : shape->category) simple = simple || category == "SIMPLE";
    if (!simple) continue;
    size_t entries = shape->adj.empty() ? 1 : shape->adj.size();
    // One entry per adjective, or a single one with -1. If shape 0 is simple without adjectives,
    // shape 1 is not simple and shape 2 is simple with two, the shapes are 0, 2, 2, the adjectives
    // -1, 0, 1 and the numbers 0, 1, 2.
    for (size_t k = 0; k < entries; ++k) {
      lists.simple_shape_shape.push_back(int32_t(s));
      lists.simple_shape_adjective.push_back(shape->adj.empty() ? -1 : int32_t(k));
      lists.simple_shape_number.push_back(running++);
    }
  }

  for (descriptor_pattern_rawst *pattern : lists.color_patterns) {
    if (!pattern) continue;
    for (const std::string &token : pattern->color_tokens) {
      int32_t at = lists.find_color(token);
      // Unknown colour names are dropped without an error line, so a pattern can end up with fewer
      // colours than it named, or none.
      if (at >= 0) pattern->color.push_back(int16_t(at));
    }
    pattern->color_tokens.clear();
  }
}

void pick_two_colors(const descriptor_listsst &lists, int32_t &first, int32_t &second)
{
  const auto &colors = lists.colors;
  if (colors.empty()) {
    first = second = -1;
    return;
  }
  // Must be caught here: with a single colour the loop at the end could never find a different
  // second one.
  if (colors.size() == 1) {
    first = second = 0;
    return;
  }
  // Sixteen groups by console colour, each in falling index order.
  std::vector<std::vector<int32_t>> groups;
  for (int f = 0; f < 8; ++f) {
    for (int br = 0; br < 2; ++br) {
      std::vector<int32_t> group;
      for (size_t i = colors.size(); i-- > 0;)
        if (colors[i] && colors[i]->col_f == f && colors[i]->col_br == br) group.push_back(int32_t(i));
      if (!group.empty()) groups.push_back(std::move(group));
    }
  }
  if (groups.size() >= 2) {
    // The group is drawn before the colour, so each console colour in use is equally likely
    // however many colours share it. Removing the chosen group guarantees that the second draw has
    // another console colour.
    size_t g1 = random_below(uint32_t(groups.size()));
    std::vector<int32_t> chosen = std::move(groups[g1]);
    groups.erase(groups.begin() + std::ptrdiff_t(g1));
    first = chosen[random_below(uint32_t(chosen.size()))];
    size_t g2 = random_below(uint32_t(groups.size()));
    second = groups[g2][random_below(uint32_t(groups[g2].size()))];
    return;
  }
  // All colours share one console colour here, so only the indices can differ. With at least two
  // colours the loop can end.
  first = int32_t(random_below(uint32_t(colors.size())));
  do {
    second = int32_t(random_below(uint32_t(colors.size())));
  } while (second == first);
}
