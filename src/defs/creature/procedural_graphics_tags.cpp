/*
 * Turns creature tags into layer sets and layers in the graphics record of a creature or caste.
 * The tags work as a small state machine: one opens a set, the next kind adds layers to it, and
 * the palette tags change the newest layer. The parse state only points at the current set and
 * layer, while the graphics record's lists hold them, so the same state must be passed for all the
 * tags of one creature.
 */
#include "defs/creature/procedural_graphics_tags.h"

#include <algorithm>
#include <memory>

#include "defs/converters/creature_graphics_converters.h"
#include "defs/converters/procedural_layers.h"
#include "defs/converters/profession_converters.h"
#include "defs/creature_raw.h"
#include "defs/loading/tag_text.h"

namespace {

constexpr int32_t FIRST_STANDARD_PALETTE = 1;
constexpr int32_t LAST_STANDARD_PALETTE = 11;

// The condition of a new set from its view word (PORTRAIT or a creature
// texture); false for a missing or unknown view.
bool read_view(tag_cursorst &tag, layer_setst &set)
{
  // Reached only for selectors that need a second word. A false answer makes the caller drop the
  // whole set.
  std::string view;
  if (!tag.arg(view)) return false;
  if (view == "PORTRAIT") {
    set.flags |= LAYER_SET_PORTRAIT;
    return true;
  }
  const int32_t texture = creature_texture_from_token(view, false);
  if (texture < 0) return false;
  set.texture_state = texture;
  return true;
}

// The set the selector makes, or false when it makes none.
bool read_selector(tag_cursorst &tag, const std::string &selector, layer_setst &set)
{
  // PORTRAIT, DEFAULT and a creature texture are complete in themselves and return without reading
  // a view word. DEFAULT leaves the new set's initial values as they are.
  if (selector == "PORTRAIT") {
    set.flags |= LAYER_SET_PORTRAIT;
    return true;
  }
  if (selector == "DEFAULT") return true;
  const int32_t texture = creature_texture_from_token(selector, false);
  if (texture >= 0) {
    set.texture_state = texture;
    return true;
  }
  // The vocabularies are tried in a fixed order, so a token known to two of them counts for the
  // first. A word that none knows becomes the set's name rather than an error, and the view word
  // then decides whether the set is kept.
  if (int16_t link = histfig_entity_link_from_token(selector, false); link >= 0) set.entity_link_type = link;
  else if (int16_t site = histfig_site_link_from_token(selector, false); site >= 0) set.site_link_type = site;
  else if (int32_t unit = profession_from_token(selector, false); unit >= 0) set.profession = int16_t(unit);
  else set.name = selector;
  return read_view(tag, set);
}

void open_layer_set(creature_rawst &creature, pcg_tag_statest &state, tag_cursorst &tag)
{
  std::string selector;
  if (!tag.arg(selector)) return;
  // Points at the owner's graphics pointer, not at the record, so that a record made below is
  // stored in the creature or in the caste chosen here.
  creature_graphicsst **graphics = &creature.graphics;
  if (selector == "CASTE") {
    std::string caste_token;
    if (!tag.arg(caste_token)) return;
    auto caste = std::find_if(creature.caste.begin(), creature.caste.end(),
                              [&](const caste_rawst *c) { return c && c->token == caste_token; });
    if (caste == creature.caste.end()) {
      // Later layering tags must not reach an earlier set.
      state = {};
      return;
    }
    graphics = &(*caste)->graphics;
    if (!tag.arg(selector)) return;
  }
  // The set is held locally until its selector has been read. A refused selector therefore frees
  // it and leaves no empty graphics record behind.
  auto set = std::make_unique<layer_setst>();
  if (!read_selector(tag, selector, *set)) return;
  if (!*graphics) *graphics = new creature_graphicsst();
  state.layer_set = set.get();
  // A new set has no layers yet; without this reset the palette tags would still change the last
  // layer of the set before it.
  state.layer = nullptr;
  (*graphics)->layer_sets.push_back(set.release());
}

// The caller has checked that there is a current set.
void add_layer(pcg_tag_statest &state, tag_cursorst &tag)
{
  std::string word;
  if (!tag.arg(word)) return;
  const int32_t kind = procedural_layer_from_token(word, false);
  if (kind < 0) {
    // With no current layer, the palette tags that follow an unknown layer word are refused
    // instead of changing the previous layer.
    state.layer = nullptr;
    return;
  }
  auto *layer = new creature_layerst();
  layer->layer_kind = kind;
  state.layer = layer;
  state.layer_set->layers.push_back(layer);
}

int32_t standard_palette(const std::string &word)
{
  // Numbers out of range go to the nearest end: 0 gives 1 and 14 gives 11.
  return std::clamp(string_to_int(word), FIRST_STANDARD_PALETTE, LAST_STANDARD_PALETTE);
}

}  // namespace

bool parse_procedural_graphics_tag(creature_rawst &creature, pcg_tag_statest &state, const std::string &token,
                                   tag_cursorst &tag)
{
  if (token == "PROCEDURAL_CREATURE_GRAPHICS") {
    open_layer_set(creature, state, tag);
    return true;
  }
  if (token == "PCG_LAYERING") {
    if (!state.layer_set) return false;
    add_layer(state, tag);
    return true;
  }
  const bool palette = token == "USE_COLOR_PALETTE";
  const bool body = token == "USE_STANDARD_NEX_BODY_PALETTE";
  const bool beast = token == "USE_STANDARD_BEAST_PALETTE";
  if (!(palette || body || beast) || !state.layer) return false;
  std::string word;
  if (!tag.arg(word)) return true;
  if (palette) state.layer->palette_name = word;
  else (body ? state.layer->body_palette : state.layer->beast_palette) = standard_palette(word);
  return true;
}
