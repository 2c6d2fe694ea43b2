// The machine block of the building sheet: a power building's network state
// and power, whether it stands on firm ground, a gear assembly's engagement,
// and the screw pump's manual pumping and direction.
#include <string>

#include "core/id_vector.h"
#include "keepstead/building_sheet.h"
#include "keepstead/sheet_render.h"
#include "objects/building.h"
#include "objects/building_foundation.h"
#include "objects/building_kinds.h"
#include "objects/machine.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"

namespace {

// Both entry points share draw_machine_lines, which looks the building's machine up by id, prints
// its state and power when it is found, then the foundation line. It returns the row of that line,
// and the caller places whatever belongs to its own kind of building below it. So rows must be
// taken from the returned value, not from the top of the block.
constexpr int32_t MACHINE_RUNS = 0x1, MACHINE_JAMMED = 0x2;
constexpr int32_t PART_FROZEN = 0x1;  // bit 0 of the part's machine tile
constexpr int32_t GEAR_DISENGAGED = 0x1;
constexpr int32_t PUMP_ACTIVE = TS_BUILDING_INFO_BUTTON + 36;
constexpr int32_t PUMP_INACTIVE = TS_BUILDING_INFO_BUTTON + 45;

const char *const PUMP_DIRECTIONS[4] = {"Pumps from the north", "Pumps from the east", "Pumps from the south",
                                        "Pumps from the west"};

// Steps 1 and 2 of the block; answers the row of the foundation line.
int32_t draw_machine_lines(buildingst &b, int32_t x0, int32_t r) {
  // Without a machine record, or when its id is not found, the three lines are skipped and the
  // foundation line moves up to the first row.
  if (const machine_infost *info = b.get_machine_info()) {
    const int32_t at = id_vector_search(world.machine_handler.all, info->machine_id);
    if (at >= 0) {
      const machinest &machine = *world.machine_handler.all[size_t(at)];
      // Jammed is tested before running, so a machine with both bits set reads as frozen. The
      // part's own tile bit then decides between here and elsewhere.
      if (machine.flags & MACHINE_JAMMED)
        sheet_print(r, x0, (info->machine_tile & PART_FROZEN) ? "Frozen Here" : "Frozen Elsewhere", 3, true);
      else if (machine.flags & MACHINE_RUNS)
        sheet_print(r, x0, "Active", 2, true);
      else
        sheet_print(r, x0, "Inactive", 4, true);
      sheet_print(r + 1, x0, "Total Power: " + std::to_string(machine.produced_power), 7, true);
      sheet_print(r + 2, x0, "Total Power Needed: " + std::to_string(machine.consumed_power), 7, true);
      r += 3;
    }
  }
  sheet_print(r, x0, footprint_all_floor_types(b) ? "Stable Foundation" : "Hanging", 7, true);
  return r;
}

}  // namespace

void render_machine_block(const sheet_framest &f, buildingst &b) {
  const int32_t x0 = f.left + 2, y0 = f.top + 7;
  if (!b.get_machine_info()) return;
  const int32_t r = draw_machine_lines(b, x0, y0) + 1;
  if (auto *gear = dynamic_cast<const building_gear_assemblyst *>(&b))
    if (gear->gear_value & GEAR_DISENGAGED) sheet_print(r, x0, "Disengaged", 7, true);
}

void render_screw_pump_panel(const sheet_framest &f, building_screw_pumpst &pump) {
  const int32_t x0 = f.left + 2, y0 = f.top + 7;
  // With a machine found and f.top at 0, the foundation is on row 10, the icon starts on row 11,
  // its label is on 12 and the direction on 14.
  const int32_t foundation = draw_machine_lines(pump, x0, y0);
  const bool manual = pump.pump_flag != 0;
  draw_sheet_icon(manual ? PUMP_ACTIVE : PUMP_INACTIVE, foundation + 1, x0, 3, 3);
  sheet_print(foundation + 2, x0 + 4, manual ? "Stop Pumping Manually" : "Start Pump Manually", 7, true);
  if (pump.direction >= 0 && pump.direction < 4) sheet_print(foundation + 4, x0, PUMP_DIRECTIONS[pump.direction], 7, true);
}
