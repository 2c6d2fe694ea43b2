#pragma once
// Drawing the information sheet: the frame with its strip of the other
// objects found at the selected place and the lever-link prompt
// (sheet_frame.cpp), and the bodies of the object kinds: the unit sheet's
// header and tabs (unit_sheet_*.cpp), the item sheet (item_sheet.cpp), the
// building sheet (building_sheet*.cpp) and the small sheets
// (small_sheets.cpp). The render only draws: clicks are the sheet input's, on
// the same rectangles.

#include <cstdint>

#include "keepstead/sheet_elements.h"

struct buildingst;
struct itemst;
struct unitst;
struct view_sheetst;

// Draws the open sheet for the frame's time beside the centred interface
// columns. Nothing while the stockpile links panel picks on the map.
void render_view_sheet(view_sheetst &sheet, uint32_t time, int32_t area_left, int32_t area_right);

// The embark preparation's entry: the open information sheet of the selected
// object inside the columns left..right.
void draw_info_sheet(view_sheetst &sheet, uint32_t time, int32_t left, int32_t right);

// The sheet's rectangle for the layout: left and right columns, top and
// bottom rows.
void view_sheet_rect(const view_sheetst &sheet, int32_t area_left, int32_t area_right, int32_t &left,
                     int32_t &right, int32_t &top, int32_t &bottom);

// A box framed and filled like the sheet itself.
void draw_sheet_frame(int32_t top, int32_t left, int32_t bottom, int32_t right);

// Whether a lever's link may go to the building: a linkable kind, fully built,
// neither forbidden nor hidden, not already linked to the source.
bool link_target_allowed(const buildingst &target, int32_t source_building_id);

// An item leaves for the dump unless it is part of a building.
bool item_can_be_dumped(const itemst &item);

// A vermin or pet item, shown with a portrait-sized picture.
bool item_is_live_creature(const itemst &item);

// The item sheet's bands as the drawing lays them out from the sheet's top
// row: the stockpile the item lies in, what holds it (a building, else a
// container, else a unit), the ammunition assignment, and the rows of the
// description, the bands and the contents list.
struct item_sheet_layoutst {
  buildingst *stockpile = nullptr, *holder_building = nullptr;
  const itemst *container = nullptr;
  const unitst *holder_unit = nullptr;
  bool for_hunters = false, assigned = false;
  int32_t description_top = 0, stockpile_row = 0, holder_row = 0, assigned_row = 0, contents_row = 0;
  bool has_holder() const { return holder_building || container || holder_unit; }
};
item_sheet_layoutst item_sheet_layout(const view_sheetst &sheet, const itemst &item, int32_t top);

// The bodies, for a sheet whose kind they draw.
void render_unit_sheet(sheet_framest &f);
void render_item_sheet(sheet_framest &f);
void render_building_sheet(sheet_framest &f);
void render_location_sheet(sheet_framest &f);
void render_engraving_sheet(sheet_framest &f);
void render_unit_list_sheet(sheet_framest &f);
void render_item_list_sheet(sheet_framest &f);
void render_creature_kind_sheet(sheet_framest &f);
