#pragma once
// The names the generator gives to the world, its regions, landmasses,
// rivers and peaks, drawn from the world's language tables with the current
// generator, and the rule every generated place name keeps: not to repeat
// one in use. Without any loaded word the name is emptied and nothing is
// drawn, so that a world made without a language stays quiet and seeded.
//
// A place is named against the texts already in use: a draw whose text is
// taken is drawn again, a bounded number of times, and the last draw is kept
// when the words cannot give anything new. The extra draws come from the same
// generator, so a seed still gives the same names.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

struct namest;
struct world_datast;

// The translated texts of the names in use.
using place_name_texts = std::unordered_set<std::string>;

// The texts of the world's name, of every named region, landmass, river,
// peak and site of the world data, and of every civilisation.
place_name_texts names_in_use(const world_datast &data);

// Names a place with `draw` (which fills the name, or leaves it without one)
// against the texts in use, and files the text kept as in use.
void name_untaken(namest &name, place_name_texts &taken, const std::function<void(namest &)> &draw);

// The world's own name.
void name_generated_world(namest &name);
// A biome region of the region type (0 to 9).
void name_generated_region(namest &name, int32_t region_type, place_name_texts &taken);
// A landmass by its area in squares: isle, island or continent.
void name_generated_landmass(namest &name, int32_t area, place_name_texts &taken);
void name_generated_river(namest &name, place_name_texts &taken);
void name_generated_peak(namest &name, bool volcano, place_name_texts &taken);
