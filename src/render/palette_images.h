#pragma once
// The palette images of the graphics definitions, read once after every graphics
// folder of a load: the palette "DEFAULT" sets the screen object's default
// recolouring ramp, every other palette keeps its image rows as RGB bytes.

// Loads the images of the palettes in `graphics_store`, in declaration order. A
// missing image shows "Palette not found" / "Not found: <path>" and ends the
// program with status 1. Then the palettes of every creature's and caste's
// layer sets, each read once; a missing one of those is an error line
// "Palette not found: <path>" and its palette stays without rows.
void load_palettes();
