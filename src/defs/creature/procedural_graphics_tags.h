#pragma once
// The creature tags that build procedural graphics layer sets and layers in
// the graphics record of the creature or of one of its castes
// (defs/graphics/creature_graphics.h): PROCEDURAL_CREATURE_GRAPHICS opens a
// layer set, PCG_LAYERING adds a layer to it, and the palette tags fill the
// current layer. The second pass offers them each tag that the material and
// tissue stages did not take.

#include <string>

class tag_cursorst;
struct creature_rawst;
struct creature_layerst;
struct layer_setst;

// The layer set and layer the later tags refine; none at the start of each
// creature.
struct pcg_tag_statest {
  layer_setst *layer_set = nullptr;
  creature_layerst *layer = nullptr;
};

// True when the tag was taken: PROCEDURAL_CREATURE_GRAPHICS always,
// PCG_LAYERING while there is a current layer set, the palette tags while there
// is a current layer. Unknown words are dropped without a message.
bool parse_procedural_graphics_tag(creature_rawst &creature, pcg_tag_statest &state, const std::string &token,
                                   tag_cursorst &tag);
