#pragma once
// The chooser's embark-area map in text display: the mid-level tiles of the
// world squares around a centre tile, one cell each, drawn from each
// square's region details, with the finder's matches, the grade and
// elevation overlays and the marked rectangle over them.

#include <array>
#include <cstdint>
#include <vector>

struct world_datast;

// What the embark-area map is asked to show.
struct embark_area_drawingst {
  // 0x08 the chooser's map, 0x10 finder results, 0x20 the embark area,
  // 0x40 cliffs, 0x80 elevation.
  int32_t flags = 0;
  int32_t centre_x = 0, centre_y = 0;  // global mid-level tile at the middle
  bool marked = false;
  int32_t mark_x1 = -1, mark_x2 = -1, mark_y1 = -1, mark_y2 = -1;
  int32_t site_id = -1;  // the site to mark, -1 none
  int32_t civ_id = -1;   // the civilisation whose sites are shown, -1 all

  void set_mark(int32_t x1, int32_t x2, int32_t y1, int32_t y2)
  {
    marked = true;
    mark_x1 = x1, mark_x2 = x2, mark_y1 = y1, mark_y2 = y2;
  }
};

// Draws width x height cells from cell (x0, y0); tiles of squares whose
// details cannot be had, and tiles off the map, stay blank.
void draw_embark_area_text(world_datast &data, const embark_area_drawingst &drawing, int32_t x0, int32_t y0,
                           int32_t width, int32_t height, uint32_t tick);
