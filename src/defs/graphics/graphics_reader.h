#pragma once
// Reading the graphics definition files of a content folder: the walk over its
// graphics folder (tile page files first, then graphics files, then palette
// files), each handed with its per-file context to the object-kind dispatcher,
// and the reader the dispatcher gives them to: tile pages, palettes, named
// tiles and rectangles, text-mode characters, custom workshop and furnace
// icons, the item, material and statue tiles, interaction icons, and the
// creature records with their entries and layer sets, each tag offered to its
// handlers in one fixed order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct graphics_storest;

// Reads the graphics folder of one content folder (relative to the two roots, or
// absolute); a content folder without one is normal. File names are compared
// case-sensitively: "tile_page_", "graphics_" or "palette_" and the extension ".txt".
void load_graphics_folder(const std::filesystem::path &content_folder);

// The graphics folders of every content folder in list order (the base game's,
// then the active mods'), so that a later folder's tiles replace earlier ones.
void read_graphics_folders(const std::vector<std::filesystem::path> &content_folders);

// One whole load of the graphics definitions, in the order every load runs:
// the old definitions and table cleared, the graphics folders read, the
// palette images loaded, the derived textures made; with the classic glyphs
// in use, the interface slots are then exchanged for their character cells.
// The world and arena creation screens and the loading of a saved world run it.
void load_graphics_definitions(const std::vector<std::filesystem::path> &content_folders);
// The same load one step per call, for a saved world whose old graphics the
// caller has cleared: the graphics folder of content folder `next` (which
// then moves on) while one is left, else the palette images and the derived
// textures. True once that last step has run.
bool load_graphics_definitions_step(const std::vector<std::filesystem::path> &content_folders, int32_t &next);

// The reader itself; `graphics_folder` becomes the base folder of every tile page
// and palette the file declares.
void read_graphics_file(graphics_storest &store, const std::vector<std::string> &lines,
                        const std::filesystem::path &graphics_folder);
