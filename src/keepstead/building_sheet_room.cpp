// The room block of coffins, chains and cages: the room the furniture
// belongs to with its icon and name, the creature buried in a tomb, or what
// the player must designate when there is no room.
#include <string>
#include <vector>

#include "keepstead/building_sheet.h"
#include "keepstead/sheet_render.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

constexpr int32_t ZONE_MEETING_AREA = 87;
constexpr int32_t ZONE_TOMB = 97;

struct zone_wordingst {
  int32_t kind;
  int32_t icon;
  const char *name;
};
// The meeting area, 87, has no row because its name depends on what stands in it and its icon is
// set in draw_zone_line. Kind 81 has no row either, and is_room rejects it.
constexpr zone_wordingst ZONE_WORDING[] = {
    {79, TS_ZONE_DORMITORY, "Unnamed dormitory"},
    {80, TS_ZONE_DINING_HALL, "Unnamed dining hall"},
    {82, TS_ZONE_WATER_SOURCE, "Unnamed water source"},
    {83, TS_ZONE_DUMP, "Unnamed dump"},
    {84, TS_ZONE_SAND, "Unnamed sand collection area"},
    {85, TS_ZONE_FISHING, "Unnamed fishing area"},
    {86, TS_ZONE_PIT, "Unnamed pit/pond"},
    {88, TS_ZONE_PEN, "Unnamed pen/pasture"},
    {89, TS_ZONE_CLAY, "Unnamed clay collection area"},
    {90, TS_ZONE_ANIMAL_TRAINING, "Unnamed animal training area"},
    {91, TS_ZONE_GATHER, "Unnamed plant gathering area"},
    {92, TS_ZONE_BEDROOM, "Unnamed bedroom"},
    {93, TS_ZONE_OFFICE, "Unnamed office"},
    {94, TS_ZONE_ARCHERY_RANGE, "Unnamed archery range"},
    {95, TS_ZONE_BARRACKS, "Unnamed barracks"},
    {96, TS_ZONE_DUNGEON, "Unnamed dungeon"},
    {97, TS_ZONE_TOMB, "Unnamed tomb"},
};

bool is_room(const building_civzonest &zone) { return zone.type >= 79 && zone.type <= 97 && zone.type != 81; }

// Draws the zone's picture, its frame and its name over three rows from q, with the name on the
// middle one.
void draw_zone_line(const building_civzonest &zone, int32_t x0, int32_t q) {
  // Stays -1 for a kind without an icon; the picture is then skipped, while the frame and the name
  // are still drawn.
  int32_t icon = -1;
  if (zone.type == ZONE_MEETING_AREA) {
    // The location's own icons (temples, taverns, ...) join with the
    // locations the zone can name.
    icon = TS_ZONE_MEETING;
  }
  for (const zone_wordingst &w : ZONE_WORDING)
    if (w.kind == zone.type) icon = w.icon;
  if (icon >= 0) draw_sheet_picture(gps.texture_indices.slot[icon], q, x0, 4, 3, 2, 2);
  // The frame covers the same 4 x 3 cells as the picture, so it is drawn after it.
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 3; ++r) {
      gps.set_cursor(q + r, x0 + c);
      gps.set_graphic_tile(interface_icon_cell(int32_t(interface_icon::ZONE_TYPE_INACTIVE), c, r), false);
    }
  sheet_print(q + 1, x0 + 6, zone.name.empty() ? zone_default_name(zone) : zone.name, 7, true);
}

}  // namespace

// A meeting area is named after the kind of furniture that dominates it; other kinds take their
// name from the table, or "Unnamed zone" when they have no row.
std::string zone_default_name(const building_civzonest &zone) {
  if (zone.type == ZONE_MEETING_AREA) {
    int32_t memorials = 0, statues = 0, restraints = 0, displays = 0;
    for (const buildingst *b : zone.contained_buildings) {
      if (!b) continue;
      switch (b->get_type()) {
        case BUILDING_TYPE_COFFIN:
        case BUILDING_TYPE_SLAB: ++memorials; break;
        case BUILDING_TYPE_STATUE: ++statues; break;
        case BUILDING_TYPE_CHAIN:
        case BUILDING_TYPE_CAGE: ++restraints; break;
        case BUILDING_TYPE_DISPLAY_FURNITURE: ++displays; break;
        default: break;
      }
    }
    // One coffin or slab decides the name, whatever else the zone holds, so this test comes first.
    if (memorials >= 1) return "Unnamed memorial hall";
    // Both comparisons are strict, so a tie is no sculpture garden. Two statues with one chain
    // qualify; two statues, two cages and one display piece fall through and become a zoo.
    if (restraints < statues && displays < statues) return "Unnamed sculpture garden";
    if (displays < restraints) return "Unnamed zoo";
    // Getting here means displays are at least as many as restraints. With no displays there are
    // no restraints, and no statues either, or an earlier test would have matched, so the zone is
    // a plain meeting hall.
    if (displays < 1) return "Unnamed meeting hall";
    return "Unnamed museum";
  }
  for (const zone_wordingst &w : ZONE_WORDING)
    if (w.kind == zone.type) return w.name;
  return "Unnamed zone";
}

// Starts at row r and ends in one of several ways: advice when there is no room, a single line
// when there are several, or the one room's line. For a tomb with a known owner, the burial comes
// above that line.
void render_building_room_block(const sheet_framest &f, const buildingst &b, int32_t r) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2;
  const bool coffin = b.get_type() == BUILDING_TYPE_COFFIN;
  std::vector<const building_civzonest *> rooms;
  for (const building_civzonest *zone : b.relations)
    if (zone && is_room(*zone)) rooms.push_back(zone);
  if (rooms.empty()) {
    sheet_print(r, x0, coffin ? "You must designate a tomb" : "You must designate a dungeon", 7, true);
    sheet_print(r + 1, x0, coffin ? "before this coffin will" : "before this restraint will", 7, true);
    sheet_print(r + 2, x0, coffin ? "be used for burial." : "be used for imprisonment.", 7, true);
    return;
  }
  if (rooms.size() > 1) {
    sheet_print(r, x0, "This furniture is a part of multiple rooms.", 7, true);
    return;
  }
  const building_civzonest &zone = *rooms[0];
  if (coffin) {
    // A coffin whose one room is not a tomb prints nothing.
    if (zone.type != ZONE_TOMB) return;
    // The id -1 means no owner and skips the lookup. If the id finds no unit, the burial part is
    // left out and the room line moves up to r.
    if (const unitst *unit = zone.owner_id != -1 ? find_unit_by_id(world.units_all, zone.owner_id) : nullptr) {
      std::string name;
      unit->get_name_with_training(name, false);
      // These two lines keep the header's last colour.
      gps.set_cursor(r, x0);
      gps.print_string("This is the resting place of");
      gps.set_cursor(r + 1, x0);
      gps.print_string(name + ".");
      const int32_t p = r + 4;
      unit_entry_icon(f, *unit, p, x0, x0 + 2);
      sheet_print(p + 1, x0 + 6, sheet_cut_text(name, x1 - x0 - 14), 7, true);
      const uint32_t gone = UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING;
      // "Deceased" needs the inactive flag with neither of the two excluded flags set, because a
      // unit can be inactive for other reasons than death.
      if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) && !(unit->flags1 & gone)) sheet_print(p + 2, x0 + 6, "Deceased", 5, true);
      // The burial text takes two rows and the creature's entry rows r + 4 to r + 6, so moving on
      // by 9 leaves two blank rows before the room line.
      r += 9;
    }
  }
  sheet_print(r, x0, "This furniture is a part of", 7, true);
  draw_zone_line(zone, x0, r + 2);
}
