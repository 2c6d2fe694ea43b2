#pragma once
// What the render area plugs into the ground floor at start-up: the engine
// object's texture table and grid resize, and the screen object's part of the
// settings (the frame-rate counter, the palette, the fonts and interface art).
void register_render_callbacks();
