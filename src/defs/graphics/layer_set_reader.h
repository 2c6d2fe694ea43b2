#pragma once
// The creature part of the graphics files: CREATURE_GRAPHICS and
// CREATURE_CASTE_GRAPHICS open a creature's or a caste's graphics record,
// LAYER_SET opens a stack of layers in it, and the layer, group, palette and
// condition tags fill that stack. The file reader hands each tag here first.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct creature_rawst;
struct creature_graphicsst;
struct layer_setst;
struct creature_layerst;
struct palettest;
struct layer_bp_conditionst;
struct layer_tissue_conditionst;
struct layer_item_conditionst;
struct graphics_storest;

// What is open while one graphics file is read.
struct layer_read_statest {
    creature_rawst *creature = nullptr;
    int32_t caste = -1;  // the open caste's index, -1 for every caste
    creature_graphicsst *record = nullptr;
    layer_setst *layer_set = nullptr;
    creature_layerst *layer = nullptr;
    palettest *palette = nullptr;
    layer_bp_conditionst *bp = nullptr;
    layer_tissue_conditionst *tissue = nullptr;
    layer_item_conditionst *item = nullptr;
    // Counts the context tags that had their arguments, which close the file
    // reader's other contexts; a tag short of them leaves every context.
    uint32_t contexts_opened = 0;

    // What every context tag closes; the open layer set and its palette stay.
    void close_context();
};

using layer_arg_readert = std::function<bool(std::string &)>;

// The next argument as a decimal number; false when the tag has no more.
bool read_decimal_arg(const layer_arg_readert &arg, int32_t &out);

// Takes the tag and answers true when it is one of the creature contexts, a
// layer set tag or a layer condition that applies to what is open; `line` is
// the whole text line, for messages that quote it.
bool read_creature_layer_tag(layer_read_statest &state, graphics_storest &store,
                             const std::filesystem::path &folder, const std::string &name,
                             const layer_arg_readert &arg, const std::string &line);

// What became of a tag offered as a creature entry while a graphics record is
// open: taken (stored, or dropped for want of arguments), or a free name the
// file reader must still report as unrecognised.
enum class creature_entry_result { taken, unrecognized };

// The plain sprites of the open record: the small-creature words, the list
// icon, egg, glow and skeleton tiles, the sprites per texture state, entity
// link, site link and profession, the usable interactions' list icons, and
// last a free name, which makes a named entry when it has five arguments.
creature_entry_result read_creature_entry(layer_read_statest &state, graphics_storest &store,
                                          const std::string &name, const layer_arg_readert &arg);
