#pragma once
// The creature tags that build procedural graphics layer sets and layers:
// PROCEDURAL_CREATURE_GRAPHICS opens a layer set of the creature or of one of
// its castes, PCG_LAYERING adds a layer to it, and the palette tags fill the
// current layer. The second pass offers them each tag that the material and
// tissue stages did not take.

#include <string>

class tag_cursorst;
struct creature_rawst;
struct pcg_layer_setst;
struct pcg_layerst;

// The layer set and layer the later tags refine; none at the start of each
// creature.
struct pcg_tag_statest {
  pcg_layer_setst *layer_set = nullptr;
  pcg_layerst *layer = nullptr;
};

// True when the tag was taken: PROCEDURAL_CREATURE_GRAPHICS always,
// PCG_LAYERING while there is a current layer set, the palette tags while there
// is a current layer. Unknown words are dropped without a message.
bool parse_procedural_graphics_tag(creature_rawst &creature, pcg_tag_statest &state, const std::string &token,
                                   tag_cursorst &tag);
