#pragma once
// The procedural graphics of a creature or of one caste: layer sets, each
// chosen by a condition (portrait or not, a texture kind, a unit type, a
// figure's link to an entity or a site, a named position), each made of
// layers with their palettes. The creature tags fill them
// (defs/creature/procedural_graphics_tags.h); the run-time sprite composition
// draws from them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pcg_layerst {
  int32_t layer_kind = -1;  // procedural layer key
  int32_t body_palette = -1;   // standard palette number, 1 to 11
  int32_t beast_palette = -1;
  std::string palette_name;
};

// Bit of pcg_layer_setst::set_flags.
inline constexpr uint64_t PCG_LAYER_SET_PORTRAIT = 1;

struct pcg_layer_setst {
  int32_t texture_kind = 0;  // creature texture
  int16_t unit_type = -1;
  int32_t entity_link = -1;  // figure-to-entity link kind
  int32_t site_link = -1;    // figure-to-site link kind
  std::string position_name;
  std::vector<std::unique_ptr<pcg_layerst>> layers;  // in tag order
  uint64_t set_flags = 0;
};

struct procedural_graphicsst {
  std::vector<std::unique_ptr<pcg_layer_setst>> layer_sets;  // in tag order
};
