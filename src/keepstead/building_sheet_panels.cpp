// The per-kind panels of the building sheet: doors and hatches (forbidden or
// passable, taken or used by intruders, worked by mechanisms, the forbid and
// permit buttons) and wells (their state).
#include "keepstead/building_sheet.h"
#include "keepstead/sheet_render.h"
#include "objects/building_kinds.h"
#include "render/texture_indices.h"

namespace {

// The door forbid / permit pieces, 3 x 3 each in this order.
constexpr int32_t DOOR_FORBIDDEN_ACTIVE = TS_BUILDING_INFO_BUTTON;
constexpr int32_t DOOR_FORBIDDEN = TS_BUILDING_INFO_BUTTON + 9;
constexpr int32_t DOOR_PERMITTED_ACTIVE = TS_BUILDING_INFO_BUTTON + 18;
constexpr int32_t DOOR_PERMITTED = TS_BUILDING_INFO_BUTTON + 27;

void draw_passage(uint16_t flags, bool hatch, int32_t x0, int32_t x1, int32_t y0) {
  if (flags & DOOR_FLAG_MECHANISM) {
    sheet_print(y0, x0, "Operated by Mechanisms", 7, true);
    return;
  }
  const bool forbidden = (flags & DOOR_FLAG_FORBIDDEN) != 0;
  sheet_print(y0, x0, forbidden ? "Forbidden" : "Passable", forbidden ? 4 : 2, true);
  if (hatch && !(flags & DOOR_FLAG_CLOSED)) {
    const int32_t after = x0 + (forbidden ? 9 : 8);
    sheet_print(y0, after, ", ", 7, true);
    sheet_print(y0, after + 2, "Open", 6, true);
  }
  const char *retake = hatch ? "Retake hatch to forbid it." : "Retake door to forbid it.";
  if (flags & DOOR_FLAG_TAKEN_BY_INVADERS) {
    sheet_print(y0 + 2, x0, hatch ? "HATCH TAKEN BY INVADERS" : "DOOR TAKEN BY INVADERS", 4, true);
    sheet_print(y0 + 4, x0, retake, 4, false);
  } else if (flags & DOOR_FLAG_USED_BY_INTRUDER) {
    sheet_print(y0 + 2, x0, hatch ? "HATCH USED BY INTRUDER" : "DOOR USED BY INTRUDER", 6, true);
    sheet_print(y0 + 4, x0, retake, 6, false);
  } else {
    draw_sheet_icon(forbidden ? DOOR_FORBIDDEN_ACTIVE : DOOR_FORBIDDEN, y0, x1 - 5, 3, 3);
    draw_sheet_icon(forbidden ? DOOR_PERMITTED : DOOR_PERMITTED_ACTIVE, y0, x1 - 2, 3, 3);
  }
}

void draw_well(const building_wellst &well, int32_t x0, int32_t y0) {
  switch (well.get_status()) {
    case -1: sheet_print(y0, x0, "The well is operational.", 7, true); return;
    case 84: sheet_print(y0, x0, "There is no bucket.", 6, true); return;
    case 85: sheet_print(y0, x0, "The bucket is full.", 6, true); return;
    case 86: sheet_print(y0, x0, "The well is dry.", 6, true); return;
    default: return;
  }
}

}  // namespace

void render_building_type_panel(sheet_framest &f, buildingst &b) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  switch (b.get_type()) {
    case BUILDING_TYPE_DOOR: draw_passage(static_cast<building_doorst &>(b).door_flags, false, x0, x1, y0); return;
    case BUILDING_TYPE_HATCH: draw_passage(static_cast<building_hatchst &>(b).door_flags, true, x0, x1, y0); return;
    case BUILDING_TYPE_WELL: draw_well(static_cast<building_wellst &>(b), x0, y0); return;
    default: return;  // the other kinds' panels join as they are built
  }
}
