// The building sheet's clicks on the rectangles its drawing lays out: the
// task tabs, a task row's six buttons, "Pull lever", the Workers tab's
// master buttons, the Work orders tab's buttons, the workshop's "Add new
// task" and the add-task menu (entries, Back / Cancel, the search box, the
// leave key), a farm plot's seasons, crops and fertilising, the trade
// depot's move-goods and trade buttons and its three trader options, the
// forbid and permit buttons of doors and hatches, a siege engine's orders
// and facing, a hive's toggles, an animal trap's bait, the rows of a chain
// and of a cage and a glass cage's terrarium or aquarium, a screw pump's
// manual switch, and the display furniture's item rows and "Assign new
// display items".
#include <algorithm>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/material_vocab.h"
#include "keepstead/building_sheet.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/creature_assignments.h"
#include "keepstead/depot_goods_panel.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/job_menu.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/task_chooser.h"
#include "keepstead/unit_selector.h"
#include "keepstead/trade_screen.h"
#include "keepstead/view_sheet.h"
#include "keepstead/view_sheet_input.h"
#include "keepstead/visit_records.h"
#include "keepstead/work_details.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/farm_seasons.h"
#include "objects/item_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_deep_queries.h"
#include "objects/job.h"
#include "objects/job_detail_tests.h"
#include "objects/job_requirements.h"
#include "objects/machine.h"
#include "screens/list_scroll.h"
#include "objects/building_handler.h"
#include "render/screen.h"
#include "ui/text_entry.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t TRADE_AT_DEPOT_JOB = 197;
constexpr size_t MAX_BUILDING_TASKS = 10;
constexpr int16_t PULL_LEVER_JOB = 147;
constexpr int32_t SHOP_ORDER_PAGE = 8;
constexpr int32_t SHOWN_CROP_ROWS = 7;
constexpr int16_t BAIT_TRAP_JOB = 107;
constexpr int16_t DESTROY_BUILDING_JOB = 88;
constexpr int32_t VIEW_ITEM_SOUND = 9700;
constexpr int32_t ORDER_DETAILS_SOUND = 9000;
constexpr int32_t SHOWN_CAGE_ROWS = 7;
constexpr uint16_t CAGE_HOLDS_WATER = 0x2;
constexpr int32_t SEASON_TAB_SOUND = 9800;
constexpr int16_t PLANTING_JOB = 92, FERTILIZING_JOB = 188;
constexpr int32_t FERTILIZE_EVERY_SEASON_BIT = 0x1;
constexpr int32_t MAX_GENERAL_ORDERS = 99;

bool inside(const main_input_framest &frame, int32_t first_col, int32_t last_col, int32_t first_row,
            int32_t last_row) {
  return frame.mouse_col >= first_col && frame.mouse_col <= last_col && frame.mouse_row >= first_row &&
         frame.mouse_row <= last_row;
}

// The unit selector over the sheet, cleared of an earlier assignment.
void open_assignment_selector(int32_t mode) {
  game_interfacest &gi = game.main_interface;
  gi.unit_selector.reset_context();
  gi.unit_selector.open(mode);
  gi.highlight_x = -30000;
}

main_input_result job_menu_input(main_input_framest &frame, ui_key_set &keys, view_sheetst &sheet,
                                 const sheet_framest &f) {
  building_job_menust &menu = building_job_menu();
  // While the search box is typed in, the frame's keys go to it and the list
  // follows the text.
  if (sheet.task_menu_filter_edit && !frame.leave_pressed(keys)) {
    if (edit_text_field_typed(sheet.task_menu_filter, 256, TEXT_ENTRY_ANY, keys)) {
      build_job_menu_display_list(sheet.task_menu_filter);
      sheet.task_menu_scroll = 0;
    }
    keys.clear();
  }
  if (frame.leave_pressed(keys)) {
    if (back_out_of_job_menu(sheet.task_menu_filter)) sheet.task_menu_scroll = 0;
    sheet.task_menu_filter_edit = 0;
    enabler.mouse_right_click = false;
    return MAIN_INPUT_DONE;
  }
  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
  const int32_t S = f.top + 7, L = f.left + 2, P = std::max(job_menu_page(f), 0);
  const int32_t count = int32_t(menu.display_list.size());
  const int32_t R = f.right - 2 - (count > P ? 2 : 0);
  if (inside(frame, f.right - 11, f.right - 2, f.top + 4, f.top + 6)) {
    enabler.mouse_left_click = false;
    if (back_out_of_job_menu(sheet.task_menu_filter)) sheet.task_menu_scroll = 0;
    sheet.task_menu_filter_edit = 0;
    return MAIN_INPUT_DONE;
  }
  if (inside(frame, L, f.right - 2, S, S + 2)) {
    enabler.mouse_left_click = false;
    sheet.task_menu_filter_edit = !sheet.task_menu_filter_edit;
    return MAIN_INPUT_DONE;
  }
  const int32_t first = std::max(std::min(sheet.task_menu_scroll, count - P), 0);
  for (int32_t i = first, e = S + 3; i < first + P && i < count; ++i, e += 3) {
    if (!inside(frame, L, R, e, e + 2)) continue;
    enabler.mouse_left_click = false;
    if (press_job_menu_entry(*menu.display_list[size_t(i)], sheet.task_menu_filter)) sheet.task_menu_scroll = 0;
    sheet.task_menu_filter_edit = 0;
    return MAIN_INPUT_DONE;
  }
  return MAIN_INPUT_GO_ON;
}

void set_trader_request(building_tradedepotst &depot, int32_t request) {
  const bool was = (depot.depot_value1 & DEPOT_TRADER_REQUESTED) != 0;
  depot.depot_value1 = request;
  const bool now = (request & DEPOT_TRADER_REQUESTED) != 0;
  if (now && !was) {
    jobst *job = new_job();
    job->job_type = TRADE_AT_DEPOT_JOB;
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot.id);
    depot.jobs.push_back(job);
    make_item_requirements(*job);
  } else if (!now && was) {
    for (size_t i = depot.jobs.size(); i-- > 0;)
      if (depot.jobs[i] != nullptr && depot.jobs[i]->job_type == TRADE_AT_DEPOT_JOB) delete_job(depot.jobs[i]);
  }
}

bool depot_click(const main_input_framest &frame, const sheet_framest &f, building_tradedepotst &depot) {
  const int32_t x0 = f.left + 2;
  int32_t r = f.top + 7;
  game_interfacest &gi = game.main_interface;
  const bool move_goods = caravans_can_move_goods(plotinfo), trade = caravans_can_trade(plotinfo);
  if (move_goods) {
    if (inside(frame, x0, x0 + 26, r, r + 2)) {
      open_depot_goods_panel(gi.building_items_panel, depot);
      return true;
    }
    r += 3;
  }
  if (trade) {
    if (inside(frame, x0, x0 + 13, r, r + 2)) {
      if (depot.find_present_trader() != nullptr) open_trade_screen(gi.trade_panel, depot);
      return true;
    }
    r += 3;
  }
  if (!move_goods && !trade) r += 3;
  r += 3;
  const int32_t requests[3] = {DEPOT_TRADER_REQUESTED, DEPOT_TRADER_REQUESTED | DEPOT_ANYONE_TRADES,
                               depot.depot_value1 & ~DEPOT_TRADER_REQUESTED};
  for (int32_t k = 0; k < 3; ++k, r += 3) {
    if (!inside(frame, x0, x0 + 27, r, r + 2)) continue;
    set_trader_request(depot, requests[k]);
    return true;
  }
  return false;
}

// The Tasks / Workers / Work orders strip; choosing Work orders lists the
// workshop's own orders afresh and drops the list's scroll and edits.
bool task_tab_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &b) {
  const int32_t tabs[3][2] = {{f.left + 1, f.left + 9}, {f.left + 10, f.left + 20}, {f.left + 21, f.left + 35}};
  for (int32_t tab = 0; tab < 3; ++tab) {
    if (!inside(frame, tabs[tab][0], tabs[tab][1], f.top + 4, f.top + 5)) continue;
    sheet.tab = tab;
    if (tab == 2) {
      sheet.work_order_ids.clear();
      for (const work_orderst *order : world.work_orders)
        if (order && order->workshop_id == b.id) sheet.work_order_ids.push_back(order->id);
      sheet.work_order_scroll = 0;
      sheet.work_order_scroll_flag = 0;
      sheet.general_orders_edit = 0;
      sheet.order_amount_edit = 0;
    }
    return true;
  }
  return false;
}

// A door's or hatch's forbid and permit buttons: nothing while intruders or
// mechanisms hold it; forbidding only a closed, passable passage. The tile's
// occupancy follows a door, and the walk groups are relabelled.
bool passage_click(const main_input_framest &frame, const sheet_framest &f, buildingst &b, uint16_t &flags) {
  const int32_t x1 = f.right - 2, y0 = f.top + 7;
  const bool forbid = inside(frame, x1 - 5, x1 - 3, y0, y0 + 2), permit = inside(frame, x1 - 2, x1, y0, y0 + 2);
  if (!forbid && !permit) return false;
  if (flags & (DOOR_FLAG_TAKEN_BY_INVADERS | DOOR_FLAG_USED_BY_INTRUDER | DOOR_FLAG_MECHANISM)) return true;
  if (forbid && !(flags & DOOR_FLAG_FORBIDDEN) && (flags & DOOR_FLAG_CLOSED)) flags |= DOOR_FLAG_FORBIDDEN;
  else if (permit && (flags & DOOR_FLAG_FORBIDDEN)) flags &= uint16_t(~DOOR_FLAG_FORBIDDEN);
  else return true;
  if (b.get_type() == BUILDING_TYPE_DOOR) b.set_tile_occupancy(b.centerx, b.centery);
  world.walk_groups_dirty = true;
  return true;
}

// A siege engine's five order buttons (right to left: not in use, keep
// loaded, stand ready, practice, fire at will) and a bolt thrower's eight
// facings. Not in use and keep loaded drop the firing jobs still waiting.
bool siege_click(const main_input_framest &frame, const sheet_framest &f, building_siegeenginest &engine) {
  static const int8_t orders[5] = {3, 4, 2, 1, 0};
  static const int16_t fire_jobs[3] = {137, 138, 247};
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  for (int32_t k = 0; k < 5; ++k) {
    if (!inside(frame, x1 - 14 + 3 * k, x1 - 12 + 3 * k, y0, y0 + 2)) continue;
    engine.engine_bytes[2] = orders[k];
    if (orders[k] <= 1 && engine.engine_type >= 0 && engine.engine_type < 3)
      for (size_t i = engine.jobs.size(); i-- > 0;)
        if (engine.jobs[i] && engine.jobs[i]->job_type == fire_jobs[engine.engine_type]) delete_job(engine.jobs[i]);
    return true;
  }
  if (engine.engine_type != 2) return false;
  for (int32_t i = 0; i < 8; ++i)
    if (inside(frame, x0 + 4 * i, x0 + 4 * i + 3, y0 + 6, y0 + 8)) {
      engine.engine_bytes[0] = int8_t(i);
      return true;
    }
  return false;
}

// A hive's two toggles: install a colony (bit 0), gather products (bit 1).
bool hive_click(const main_input_framest &frame, const sheet_framest &f, building_hivest &hive) {
  const int32_t x0 = f.left + 2, y0 = f.top + 7;
  for (int32_t k = 0; k < 2; ++k)
    if (inside(frame, x0, x0 + 2, y0 - 1 + 3 * k, y0 + 1 + 3 * k)) {
      hive.hive_values[0] ^= 1 << k;
      return true;
    }
  return false;
}

// A farm plot: the season tabs (the crops offered follow the season shown),
// a crop row's choice for the season shown, and the two fertilise toggles.
// Changing the current season's crop drops its waiting planting jobs; a
// crop too late to plant now cannot be chosen for the current season.
bool farm_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet,
                building_farmplotst &plot) {
  for (int32_t s = 0; s < 4; ++s) {
    const int32_t first = f.left + 1 + 15 * s, last = s == 3 ? f.left + 59 : first + 14;
    if (!inside(frame, first, last, f.top + 5, f.top + 6)) continue;
    if (s == sheet.tab) return false;
    dispatchSoundEvent(SEASON_TAB_SOUND);
    sheet.tab = s;
    build_farm_crop_list(plot, s);
    return true;
  }
  const int32_t tab = sheet.tab;
  const auto drop_planting = [&] {
    if (tab != season) return;
    for (size_t i = plot.jobs.size(); i-- > 0;)
      if (jobst *job = plot.jobs[i]; job && job->job_type == PLANTING_JOB) {
        plot.jobs.erase(plot.jobs.begin() + std::ptrdiff_t(i));
        delete_job(job);
      }
  };
  const std::vector<uint16_t> &choices = plotinfo.crop_choices;
  const int32_t n = int32_t(choices.size());
  const int32_t e = n > SHOWN_CROP_ROWS ? f.right - 4 : f.right - 2;
  const int32_t first = std::max(0, std::min(sheet.choice_scroll, n - SHOWN_CROP_ROWS));
  for (int32_t k = 0; k < SHOWN_CROP_ROWS && first + k < n; ++k) {
    const int32_t r = f.top + 12 + 3 * k;
    if (!inside(frame, e - 3, e, r, r + 2)) continue;
    if (tab < 0 || tab > 3) return true;
    const int16_t plant = int16_t(choices[size_t(first + k)]);
    if (plant == -1) {
      plot.plant_id[tab] = -1;
      drop_planting();
    } else if (plant != plot.plant_id[tab] && !(tab == season && is_too_late_to_plant(plant))) {
      plot.plant_id[tab] = plant;
      drop_planting();
    }
    return true;
  }
  bool acted = false;
  if (inside(frame, f.left + 3, f.left + 5, f.top + 34, f.top + 36)) {
    int32_t pending = 0;
    for (const jobst *job : plot.jobs)
      if (job && job->job_type == FERTILIZING_JOB) ++pending;
    if (pending + plot.farm_value2 < plot.farm_value3) plot.add_fertilize_jobs();
    else plot.update_fertilize_target();
    acted = true;
  }
  if (inside(frame, f.left + 29, f.left + 31, f.top + 34, f.top + 36)) {
    plot.farm_value1 ^= FERTILIZE_EVERY_SEASON_BIT;
    acted = true;
  }
  return acted;
}

// An empty animal trap's bait buttons: meat, fish, a large gem, nothing.
bool bait_click(const main_input_framest &frame, const sheet_framest &f, building_animaltrapst &trap) {
  if (trap.contained_items.size() != 1) return false;
  static const int16_t baits[4] = {ITEM_TYPE_MEAT, ITEM_TYPE_FISH, ITEM_TYPE_GEM, -1};
  const int32_t x0 = f.left + 2, y0 = f.top + 7;
  for (int32_t j = 0; j < 4; ++j)
    if (inside(frame, x0 + 3 * j, x0 + 3 * j + 2, y0 + 4, y0 + 6)) {
      trap.trap_flags = uint16_t(baits[j]);
      // A baiting job for another bait is no longer wanted.
      for (size_t i = trap.jobs.size(); i-- > 0;)
        if (jobst *job = trap.jobs[i]; job && job->job_type == BAIT_TRAP_JOB && job->item_type != baits[j]) {
          trap.jobs.erase(trap.jobs.begin() + std::ptrdiff_t(i));
          delete_job(job);
        }
      return true;
    }
  return false;
}

// The screw pump's manual pumping switch, below the machine lines when the
// pump is part of a machine.
bool screw_pump_click(const main_input_framest &frame, const sheet_framest &f, building_screw_pumpst &pump) {
  const bool in_machine = id_vector_search(world.machine_handler.all, pump.machine.machine_id) >= 0;
  const int32_t a = f.top + (in_machine ? 10 : 7);
  if (!inside(frame, f.left + 2, f.left + 4, a + 1, a + 3)) return false;
  pump.pump_flag = pump.pump_flag ? 0 : 1;
  return true;
}

// A display furniture's item rows: the button takes the item off display.
bool display_row_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet,
                       building_display_furniturest &display) {
  const int32_t count = int32_t(display.displayed_items.size());
  const int32_t e = count > SHOWN_CROP_ROWS ? f.right - 4 : f.right - 2;
  const int32_t first = std::max(0, std::min(sheet.choice_scroll, count - SHOWN_CROP_ROWS));
  for (int32_t k = 0; k < SHOWN_CROP_ROWS && first + k < count; ++k) {
    const int32_t r = f.top + 7 + 3 * k;
    if (!inside(frame, e - 3, e, r, r + 2)) continue;
    const int32_t id = display.displayed_items[size_t(first + k)];
    itemst *item = find_item_by_id(world.items.all_items, id);
    if (!item) return false;  // a lost item's row has no button
    item->flags &= ~ITEM_FLAG_IN_BUILDING;
    item->flags2 &= ~ITEM_FLAG2_KEPT_IN_PLACE;
    item->remove_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, display.id);
    item->remove_all_refs(3);
    display.displayed_items.erase(display.displayed_items.begin() + first + k);
    sheet.choice_scroll = std::max(0, std::min(sheet.choice_scroll, count - 1 - SHOWN_CROP_ROWS));
    return true;
  }
  return false;
}

// A chain's rows: the assigned creature, then the chained one; a row's
// button releases the creature from the chain or, for a creature only
// chained here, makes it the chain's own. A chain in a dungeon has none.
bool chain_click(const main_input_framest &frame, const sheet_framest &f, building_chainst &chain) {
  if (chain.is_dungeon_restraint()) return false;
  int32_t r = f.top + 7;
  unitst *assigned = chain.assigned_unit;
  unitst *chained = chain.chained_unit == assigned ? nullptr : chain.chained_unit;
  for (unitst *unit : {assigned, chained}) {
    if (!unit) continue;
    if (inside(frame, f.right - 6, f.right - 3, r, r + 2)) {
      release_unit_assignments(*unit, &chain);
      if (unit == chain.chained_unit && unit != chain.assigned_unit) drop_building_jobs(chain, UNCHAIN_UNIT_JOB);
      chain.assigned_unit = chain.assigned_unit == unit ? nullptr : unit;
      return true;
    }
    r += 3;
  }
  if (!inside(frame, f.left + 2, f.left + 5, r, r + 2)) return false;
  open_assignment_selector(UNIT_SELECTOR_CHAIN);
  game.main_interface.unit_selector.build_chain_list(chain);
  return true;
}

// A cage's rows: a creature inside is assigned to the cage or loses its
// assignment; an assignee not inside loses it. A glass cage also chooses
// between terrarium and aquarium. A cage in a dungeon has no controls.
bool cage_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, building_cagest &cage) {
  if (cage.is_dungeon_restraint()) return false;
  const std::vector<cage_entryst> entries = cage_entries(cage);
  const int32_t count = int32_t(entries.size());
  const int32_t button = count > SHOWN_CAGE_ROWS ? f.right - 8 : f.right - 6;
  const int32_t first = std::max(0, std::min(sheet.occupant_scroll, count - SHOWN_CAGE_ROWS));
  for (int32_t k = 0; k < SHOWN_CAGE_ROWS && first + k < count; ++k) {
    const int32_t r = f.top + 7 + 3 * k;
    if (!inside(frame, button, button + 3, r, r + 2)) continue;
    const cage_entryst &entry = entries[size_t(first + k)];
    std::vector<int32_t> &ids = entry.unit ? cage.assigned_units : cage.assigned_items;
    const bool was_assigned = std::find(ids.begin(), ids.end(), entry.id) != ids.end();
    unitst *unit = entry.unit ? find_unit_by_id(world.units_all, entry.id) : nullptr;
    itemst *item = entry.unit ? nullptr : find_item_by_id(world.items.all_items, entry.id);
    if (!unit && !item) return false;  // a lost creature's row has no button
    if (was_assigned) {
      ids.erase(std::remove(ids.begin(), ids.end(), entry.id), ids.end());
      if (item) item->remove_general_ref(GENERAL_REF_BUILDING_CAGED, cage.id);
      if (entry.from_assignment)
        sheet.occupant_scroll = std::max(0, std::min(sheet.occupant_scroll, count - 1 - SHOWN_CAGE_ROWS));
    } else if (unit) {
      release_unit_assignments(*unit, nullptr);
      cage.assigned_units.push_back(unit->id);
    } else {
      release_item_assignments(*item);
      cage.assigned_items.push_back(item->id);
      item->add_general_ref(GENERAL_REF_BUILDING_CAGED, cage.id);
    }
    cage.cage_flags |= CAGE_FLAG_UNIT_TAKEN;
    return true;
  }
  if (inside(frame, f.left + 2, f.left + 5, f.top + 28, f.top + 30)) {
    open_assignment_selector(UNIT_SELECTOR_CAGE);
    game.main_interface.unit_selector.build_cage_list(cage);
    return true;
  }
  const materialst *material = decode_material(world, cage.mat_type, cage.mat_index);
  if (!material || !material->flags.is_set(MATERIAL_FLAG_IS_GLASS)) return false;
  if (inside(frame, f.right - 22, f.right - 12, f.top + 28, f.top + 30)) {
    cage.cage_flags = uint16_t((cage.cage_flags & ~CAGE_HOLDS_WATER) | CAGE_FLAG_UNIT_TAKEN);
    return true;
  }
  if (inside(frame, f.right - 11, f.right - 2, f.top + 28, f.top + 30)) {
    cage.cage_flags |= CAGE_HOLDS_WATER | CAGE_FLAG_UNIT_TAKEN;
    return true;
  }
  return false;
}

// Every active unit at the job lets it go.
void abandon_job(const jobst &job) {
  for (unitst *unit : world.units_active)
    if (unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->current_job == &job)
      unit->cancel_job(false, 0, false, nullptr);
}

// The buttons of a task row: repeat, do now, raise priority, details,
// suspend, cancel. A task made for a work order keeps its own repeat; do now
// moves the task to the front, and the workers of the tasks it passes, like
// those of a suspended task, let them go.
bool task_row_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &b) {
  if (sheet.tab == 1 || sheet.tab == 2) return false;
  const int32_t y0 = f.top + 7, R = f.right;
  const int32_t n = (frame.mouse_row - y0) / 3;
  if (frame.mouse_row < y0 || frame.mouse_row > f.top + 36 || n >= int32_t(b.jobs.size()) || !b.jobs[size_t(n)])
    return false;
  jobst &job = *b.jobs[size_t(n)];
  const int32_t r = y0 + 3 * n;
  const auto on = [&](int32_t column) { return inside(frame, column, column + 2, r, r + 2); };
  if (on(R - 20)) {
    if (!(job.flags & JOB_FLAG_BY_WORK_ORDER)) job.flags ^= JOB_FLAG_REPEAT;
  } else if (on(R - 17)) {
    if (job.flags & JOB_FLAG_TOP_PRIORITY) {
      job.flags &= ~JOB_FLAG_TOP_PRIORITY;
    } else {
      job.flags |= JOB_FLAG_TOP_PRIORITY;
      for (int32_t i = n; i > 0; --i) {
        std::swap(b.jobs[size_t(i)], b.jobs[size_t(i - 1)]);
        if (b.jobs[size_t(i)]) abandon_job(*b.jobs[size_t(i)]);
      }
    }
  } else if (n >= 1 && on(R - 14)) {
    // The first task shows no raise button.
    std::swap(b.jobs[size_t(n)], b.jobs[size_t(n - 1)]);
  } else if (on(R - 11)) {
    if (!job_has_details(job)) return false;
    open_job_details(job, 0);
  } else if (on(R - 8)) {
    if (job.flags & JOB_FLAG_SUSPENDED) {
      job.flags &= ~JOB_FLAG_SUSPENDED;
    } else {
      job.flags |= JOB_FLAG_SUSPENDED;
      abandon_job(job);
    }
  } else if (on(R - 5)) {
    b.jobs.erase(b.jobs.begin() + n);
    delete_job(&job);
  } else {
    return false;
  }
  return true;
}

// "Link lever" (left of "Pull lever") or "Link plate" below the tasks.
bool link_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &trigger,
                bool lever) {
  if (trigger.jobs.size() >= MAX_BUILDING_TASKS) return false;
  const int32_t r = f.top + 7 + 3 * int32_t(trigger.jobs.size());
  if (!inside(frame, f.right - 25, lever ? f.right - 14 : f.right - 2, r, r + 2)) return false;
  start_building_link(sheet, trigger, lever);
  return true;
}

// "Pull lever": a pull job at the lever's centre.
bool pull_lever_click(const main_input_framest &frame, const sheet_framest &f, buildingst &lever) {
  if (lever.jobs.size() >= MAX_BUILDING_TASKS) return false;
  const int32_t r = f.top + 7 + 3 * int32_t(lever.jobs.size());
  if (!inside(frame, f.right - 13, f.right - 2, r, r + 2)) return false;
  jobst *job = new_job();
  job->job_type = PULL_LEVER_JOB;
  job->pos.x = int16_t(lever.centerx);
  job->pos.y = int16_t(lever.centery);
  job->pos.z = int16_t(lever.z);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, lever.id);
  lever.jobs.push_back(job);
  make_item_requirements(*job);
  return true;
}

// The Workers tab: the button that frees the workshop of its master, and
// the master's toggle between assigned tasks only and any task (not for a
// child, a baby or a holder of an office exempt from menial work).
bool workers_tab_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &b) {
  if (sheet.tab != 1 || b.get_type() == BUILDING_TYPE_FARMPLOT) return false;
  workshop_profilest *profile = b.get_profile();
  if (!profile) return false;
  const int32_t a = profile->permitted_workers.empty() ? f.top + 7 : f.top + 10;
  bool acted = false;
  if (!profile->permitted_workers.empty() && inside(frame, f.right - 6, f.right - 3, f.top + 7, f.top + 9)) {
    profile->permitted_workers.erase(profile->permitted_workers.begin());
    acted = true;
  }
  if (!acted && inside(frame, f.left + 2, f.left + 5, a, a + 2)) {
    open_assignment_selector(UNIT_SELECTOR_WORKER);
    game.main_interface.unit_selector.build_worker_list(b);
    return true;
  }
  if (profile->permitted_workers.empty()) return acted;
  unitst *master = find_unit_by_id(world.units_all, profile->permitted_workers[0]);
  if (!master || !inside(frame, f.left + 2, f.right - 2, a + 5, a + 7)) return acted;
  if (master->profession == PROFESSION_CHILD || master->profession == PROFESSION_BABY) return true;
  // Only the offices count here, not the toggle itself, or a master once set
  // to assigned tasks could never be set back.
  if (holds_menial_work_exemption(*master)) return true;
  master->flags4 ^= UNIT_FLAGS4_SPECIALIZED;
  apply_work_details_to_unit(*master);
  return true;
}

// The Work orders tab: the new-order button (with a manager to approve),
// each order's amount and remove buttons, and the allowance of general
// orders, typed or raised and lowered by one within 0..99.
bool work_orders_tab_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet,
                           buildingst &b) {
  if (sheet.tab != 2) return false;
  workshop_profilest *profile = b.get_profile();
  if (!profile) return false;
  const int32_t x1 = f.right - 2, y0 = f.top + 7;
  if (production_manager_appointed() && inside(frame, x1 - 3, x1, y0, y0 + 2)) {
    open_task_chooser_for(game.main_interface.all_tasks_panel, b.id);
    gps.request_redraw(2);
    return true;
  }
  const int32_t row0 = f.top + 34, row1 = f.top + 36;
  if (inside(frame, x1 - 11, x1 - 8, row0, row1)) {
    sheet.general_orders_edit = 1;
    sheet.general_orders_text.clear();
    return true;
  }
  if (inside(frame, x1 - 7, x1 - 4, row0, row1)) {
    profile->profile_value3 = std::min(profile->profile_value3 + 1, MAX_GENERAL_ORDERS);
    return true;
  }
  if (inside(frame, x1 - 3, x1, row0, row1)) {
    profile->profile_value3 = std::max(profile->profile_value3 - 1, 0);
    return true;
  }
  const int32_t count = int32_t(sheet.work_order_ids.size());
  const int32_t E = count > SHOP_ORDER_PAGE ? x1 - 2 : x1;
  const int32_t first = std::max(0, std::min(sheet.work_order_scroll, count - SHOP_ORDER_PAGE));
  for (int32_t i = first, r = y0 + 3; i < first + SHOP_ORDER_PAGE && i < count; ++i, r += 3) {
    if (frame.mouse_row < r || frame.mouse_row > r + 2) continue;
    const int32_t id = sheet.work_order_ids[size_t(i)];
    const int32_t at = work_order_index(id);
    if (at < 0) return false;  // a deleted order's rows have no buttons
    if (inside(frame, E - 15, E - 12, r, r + 2)) {
      sheet.order_amount_edit = 1;
      sheet.order_amount_order_id = id;
      sheet.order_amount_text.clear();
      return true;
    }
    if (inside(frame, E - 11, E - 8, r, r + 2)) {
      open_info_window(4);
      work_order_conditions_pagest &conditions = game.main_interface.info_window.work_orders.conditions;
      conditions.reset();
      conditions.open = true;
      conditions.order_id = id;
      game.main_interface.highlight_x = -30000;
      return true;
    }
    if (inside(frame, E - 7, E - 4, r, r + 2)) {
      work_orderst &order = *world.work_orders[size_t(at)];
      if (work_order_has_details(order)) {
        open_work_order_details(order, 3);
        dispatchSoundEvent(ORDER_DETAILS_SOUND);
      }
      return true;
    }
    if (inside(frame, E - 3, E, r, r + 2)) {
      if (sheet.order_amount_order_id == id) sheet.order_amount_edit = 0;
      work_order_destroy(world.work_orders[size_t(at)]);
      sheet.work_order_ids.erase(sheet.work_order_ids.begin() + i);
      sheet.work_order_scroll = std::max(0, std::min(sheet.work_order_scroll, count - 1 - SHOP_ORDER_PAGE));
      return true;
    }
    return false;
  }
  return false;
}

bool add_task_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet,
                    buildingst &b) {
  if (sheet.tab == 1 || sheet.tab == 2) return false;
  if (b.jobs.size() >= MAX_BUILDING_TASKS) return false;
  if (b.get_type() == BUILDING_TYPE_TRAP) return false;
  const int32_t r = f.top + 7 + 3 * int32_t(b.jobs.size());
  if (!inside(frame, f.right - 25, f.right - 12, r, r + 2)) return false;
  sheet.task_menu_filter.clear();
  sheet.task_menu_filter_edit = 0;
  sheet.task_menu_scroll = 0;
  sheet.task_menu_scroll_flag = 0;
  sheet_state_clear();
  open_job_menu(b);
  return true;
}

// Takes the building down: a building not begun goes at once (and its sheet
// with it), any other gets a job that removes it.
void remove_building(view_sheetst &sheet, buildingst *&b) {
  if (b->get_stage() != 0) {
    b->queue_destruction();
    return;
  }
  b->remove_from_world(false, false, false);
  b = nullptr;
  sheet.open = false;
  gps.request_redraw(2);
}

// While a building is being built or slated for removal only these buttons
// act: cancel the removal, or suspend / resume and cancel the construction
// (a stockpile's cancel does nothing).
bool status_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &b) {
  const int32_t x0 = f.left + 2;
  const bool first = inside(frame, x0, x0 + 23, f.top + 11, f.top + 13);
  const bool second = inside(frame, x0, x0 + 23, f.top + 14, f.top + 16);
  if (b.has_destroy_job()) {
    if (!first) return false;
    drop_building_jobs(b, DESTROY_BUILDING_JOB);
    return true;
  }
  if (first) {
    if (b.jobs.empty() || !b.jobs[0]) return true;
    jobst &job = *b.jobs[0];
    if (job.flags & JOB_FLAG_SUSPENDED) {
      job.flags &= ~JOB_FLAG_SUSPENDED;
    } else {
      job.flags |= JOB_FLAG_SUSPENDED;
      abandon_job(job);
    }
    return true;
  }
  if (!second) return false;
  if (b.get_type() == BUILDING_TYPE_STOCKPILE) return true;
  buildingst *target = &b;
  remove_building(sheet, target);
  return true;
}

// The header's "Remove building" and naming buttons of a finished building.
bool header_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst *&b) {
  if (inside(frame, f.right - 10, f.right - 7, f.top + 1, f.top + 3)) {
    remove_building(sheet, b);
    return true;
  }
  if (inside(frame, f.right - 14, f.right - 11, f.top + 1, f.top + 3)) {
    sheet.building_name_edit = !sheet.building_name_edit;
    return true;
  }
  return false;
}

bool is_link(const general_refst *ref) {
  return ref && (ref->get_type() == GENERAL_REF_BUILDING_TRIGGER || ref->get_type() == GENERAL_REF_BUILDING_TRIGGERTARGET);
}

// A contained item's status buttons: view its sheet, forbid, dump, melt,
// hide. A dump or melt the item cannot take still uses the click.
void contained_item_button(view_sheetst &sheet, itemst &item, int32_t box) {
  switch (box) {
    case 1:
      gps.request_redraw(2);
      open_item_sheet(sheet, item.id);
      dispatchSoundEvent(VIEW_ITEM_SOUND);
      return;
    case 2:
    case 3:
    case 4:
    case 5: toggle_item_status(item, box); return;
    default: return;
  }
}

// The area below the divider of a tall sheet: the two view tabs of a
// building with links, the linked buildings' recentre buttons, or the
// contained items' buttons (rows partly scrolled away keep their visible
// rows). While the building is built or removed only the items act.
bool lower_area_click(const main_input_framest &frame, const sheet_framest &f, view_sheetst &sheet, buildingst &b,
                      bool status) {
  if (f.bottom - f.top < 44) return false;
  const building_lower_areast a = building_lower_area(b, f.top, f.bottom, f.right);
  const bool links_shown = a.has_links && !status;
  if (links_shown) {
    if (!sheet.show_linked_buildings && inside(frame, f.left + 1, f.left + 30, a.top - 3, a.top - 2)) {
      sheet.show_linked_buildings = true;
      return true;
    }
    if (sheet.show_linked_buildings && inside(frame, f.left + 31, f.left + 45, a.top - 3, a.top - 2)) {
      sheet.show_linked_buildings = false;
      return true;
    }
  }
  if (links_shown && sheet.show_linked_buildings) {
    int32_t y = a.top - sheet.linked_list_scroll;
    for (const building_itemst *held : b.contained_items) {
      if (!held || !held->item) continue;
      for (const general_refst *ref : held->item->general_refs) {
        if (!is_link(ref)) continue;
        const buildingst *linked = find_building(ref->get_id());
        if (!linked) continue;
        if (y > a.last) return false;
        if (y >= a.top && y <= a.last - 2 && inside(frame, a.right - 4, a.right - 2, y, y + 2)) {
          center_view_on(linked->centerx, linked->centery, linked->z, 0);
          reset_view_after_jump();
          sheet.open = false;
          gps.request_redraw(2);
          return true;
        }
        y += 3;
      }
    }
    return false;
  }
  int32_t y = a.top - sheet.item_list_scroll;
  for (const building_itemst *held : b.contained_items) {
    if (y > a.last) break;
    if (held && held->item && y >= a.top - 2 && frame.mouse_row >= std::max(y, a.top) &&
        frame.mouse_row <= std::min(y + 2, a.last))
      for (int32_t box = 1; box <= 5; ++box)
        if (inside(frame, a.right - 19 + 3 * box, a.right - 17 + 3 * box, y, y + 2)) {
          contained_item_button(sheet, *held->item, box);
          return true;
        }
    y += 3;
  }
  return false;
}

// One scrolled list of the sheet: its keys while the mouse is over `hover`,
// its drag, and clicks on its bar's two columns. Answers whether the list
// took the frame; `step` tells which of the three acted.
struct sheet_listst {
  int32_t &position;
  uint8_t &drag_flag;
  int32_t count, page, bar_top, bar_bottom;
  int32_t hover[4];      // columns and rows
  int32_t bar_box[4];    // the bar's columns and rows
};

enum class list_step { none, keys, drag, click };

list_step scroll_sheet_list(const main_input_framest &frame, ui_key_set &keys, const sheet_listst &list) {
  bool dragging = list.drag_flag != 0;
  list_scrollst scroll{list.position, dragging, list.count, list.page, list.bar_top, list.bar_bottom};
  list_step step = list_step::none;
  if (dragging) {
    scroll.continue_drag();
    step = list_step::drag;
  } else if (scroll.scrolls() && enabler.mouse_in_grid &&
             inside(frame, list.hover[0], list.hover[1], list.hover[2], list.hover[3]) && scroll.feed_keys(keys)) {
    step = list_step::keys;
  } else if (scroll.scrolls() && enabler.mouse_in_grid && enabler.mouse_left_click &&
             inside(frame, list.bar_box[0], list.bar_box[1], list.bar_box[2], list.bar_box[3])) {
    scroll.click(frame.mouse_row);
    step = list_step::click;
  }
  list.drag_flag = dragging ? 1 : 0;
  return step;
}

// The lists of the building's sheet that scroll: the contained items, a
// workshop's orders, a farm plot's crops, a display's items and a cage's
// entries.
list_step scroll_building_lists(const main_input_framest &frame, ui_key_set &keys, const sheet_framest &f,
                                view_sheetst &sheet, buildingst &b, bool status) {
  const int32_t L = f.left, R = f.right, T = f.top;
  if (f.bottom - f.top >= 44) {
    const building_lower_areast a = building_lower_area(b, f.top, f.bottom, f.right);
    const bool items_shown = !(a.has_links && !status && sheet.show_linked_buildings);
    const int32_t n = int32_t(b.contained_items.size());
    if (items_shown && a.page > 0) {
      const sheet_listst contents{sheet.item_list_scroll, sheet.item_list_scroll_flag, 3 * n, 3 * a.page,
                                  a.top + 1, a.top + 3 * a.page - 2, {L, R, a.top, f.bottom - 1},
                                  {a.right + 1, a.right + 2, a.top, a.top + 3 * a.page - 1}};
      if (const list_step step = scroll_sheet_list(frame, keys, contents); step != list_step::none) return step;
    }
  }
  if (status) return list_step::none;
  const int16_t type = b.get_type();
  if (building_has_task_tabs(b) && sheet.tab == 2 && b.get_profile()) {
    const sheet_listst orders{sheet.work_order_scroll, sheet.work_order_scroll_flag,
                              int32_t(sheet.work_order_ids.size()), SHOP_ORDER_PAGE, T + 11, T + 32,
                              {L + 2, R - 2, T + 7, T + 36}, {R - 3, R - 2, T + 10, T + 33}};
    return scroll_sheet_list(frame, keys, orders);
  }
  if (type == BUILDING_TYPE_FARMPLOT) {
    const sheet_listst crops{sheet.choice_scroll, sheet.choice_scroll_flag, int32_t(plotinfo.crop_choices.size()),
                             SHOWN_CROP_ROWS, T + 13, T + 31, {L + 2, R - 2, T + 7, T + 27},
                             {R - 3, R - 2, T + 12, T + 32}};
    return scroll_sheet_list(frame, keys, crops);
  }
  if (type == BUILDING_TYPE_DISPLAY_FURNITURE) {
    const sheet_listst shown{sheet.choice_scroll, sheet.choice_scroll_flag,
                             int32_t(static_cast<building_display_furniturest &>(b).displayed_items.size()),
                             SHOWN_CROP_ROWS, T + 8, T + 26, {L + 2, R - 2, T + 7, T + 27},
                             {R - 3, R - 2, T + 7, T + 27}};
    return scroll_sheet_list(frame, keys, shown);
  }
  if (type == BUILDING_TYPE_CAGE) {
    const sheet_listst entries{sheet.occupant_scroll, sheet.occupant_scroll_flag,
                               int32_t(cage_entries(static_cast<building_cagest &>(b)).size()), SHOWN_CAGE_ROWS,
                               T + 8, T + 26, {L + 2, R - 2, T + 7, T + 27}, {R - 3, R - 2, T + 7, T + 27}};
    return scroll_sheet_list(frame, keys, entries);
  }
  return list_step::none;
}

}  // namespace

main_input_result building_sheet_input(main_input_framest &frame, ui_key_set &keys) {
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (sheet.kind != VIEW_SHEET_BUILDING) return MAIN_INPUT_GO_ON;
  buildingst *b = find_building(sheet.id);
  if (b == nullptr || !b->is_actual()) return MAIN_INPUT_GO_ON;
  sheet_framest f;
  f.sheet = &sheet;
  f.mouse_col = frame.mouse_col;
  f.mouse_row = frame.mouse_row;
  view_sheet_rect(sheet, frame.left_col, frame.right_col, f.left, f.right, f.top, f.bottom);
  const bool status = b->get_stage() < b->get_stage_count() || b->has_destroy_job() || b->has_mood_job();
  if (!(building_has_task_tabs(*b) && job_menu_open())) {
    switch (scroll_building_lists(frame, keys, f, sheet, *b, status)) {
      case list_step::keys: return MAIN_INPUT_DONE;
      case list_step::drag: return MAIN_INPUT_GO_ON;  // the panel swallow still takes the clicks
      case list_step::click:
        enabler.mouse_left_click = false;
        return MAIN_INPUT_DONE;
      case list_step::none: break;
    }
  }
  if (status) {
    if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
    const bool acted = (!b->has_mood_job() && status_click(frame, f, sheet, *b)) ||
                       lower_area_click(frame, f, sheet, *b, true);
    if (!acted) return MAIN_INPUT_GO_ON;
    enabler.mouse_left_click = false;
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  if (building_has_task_tabs(*b) && job_menu_open()) return job_menu_input(frame, keys, sheet, f);
  if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
  bool acted = header_click(frame, f, sheet, b);
  if (acted) {
    enabler.mouse_left_click = false;
    return MAIN_INPUT_DONE;
  }
  if (building_has_task_tabs(*b) && b->get_profile() && inside(frame, f.right - 18, f.right - 15, f.top + 1, f.top + 3)) {
    open_stockpile_links_panel(1, b->id);
    acted = true;
  } else if (building_has_task_tabs(*b)) {
    acted = task_tab_click(frame, f, sheet, *b) || task_row_click(frame, f, sheet, *b) ||
            workers_tab_click(frame, f, sheet, *b) || work_orders_tab_click(frame, f, sheet, *b);
    const bool trap = b->get_type() == BUILDING_TYPE_TRAP;
    const bool lever = trap && b->get_subtype() == TRAP_LEVER, plate = trap && b->get_subtype() == TRAP_PRESSURE_PLATE;
    if (!acted && (lever || plate) && sheet.tab != 1 && sheet.tab != 2) acted = link_click(frame, f, sheet, *b, lever);
    if (!acted && lever && sheet.tab != 1 && sheet.tab != 2) acted = pull_lever_click(frame, f, *b);
    else if (!acted) acted = add_task_click(frame, f, sheet, *b);
  }
  else if (b->get_type() == BUILDING_TYPE_FARMPLOT)
    acted = farm_click(frame, f, sheet, static_cast<building_farmplotst &>(*b));
  else if (b->get_type() == BUILDING_TYPE_TRADEDEPOT)
    acted = depot_click(frame, f, static_cast<building_tradedepotst &>(*b));
  else if (b->get_type() == BUILDING_TYPE_DOOR)
    acted = passage_click(frame, f, *b, static_cast<building_doorst &>(*b).door_flags);
  else if (b->get_type() == BUILDING_TYPE_HATCH)
    acted = passage_click(frame, f, *b, static_cast<building_hatchst &>(*b).door_flags);
  else if (b->get_type() == BUILDING_TYPE_SIEGEENGINE)
    acted = siege_click(frame, f, static_cast<building_siegeenginest &>(*b));
  else if (b->get_type() == BUILDING_TYPE_HIVE)
    acted = hive_click(frame, f, static_cast<building_hivest &>(*b));
  else if (b->get_type() == BUILDING_TYPE_ANIMALTRAP)
    acted = bait_click(frame, f, static_cast<building_animaltrapst &>(*b));
  else if (b->get_type() == BUILDING_TYPE_CHAIN)
    acted = chain_click(frame, f, static_cast<building_chainst &>(*b));
  else if (b->get_type() == BUILDING_TYPE_CAGE)
    acted = cage_click(frame, f, sheet, static_cast<building_cagest &>(*b));
  else if (b->get_type() == BUILDING_TYPE_SCREW_PUMP)
    acted = screw_pump_click(frame, f, static_cast<building_screw_pumpst &>(*b));
  else if (b->get_type() == BUILDING_TYPE_DISPLAY_FURNITURE) {
    auto &display = static_cast<building_display_furniturest &>(*b);
    if (inside(frame, f.left + 2, f.left + 29, f.top + 28, f.top + 30)) {
      open_display_item_panel(game.main_interface.display_items_panel, display);
      acted = true;
    } else {
      acted = display_row_click(frame, f, sheet, display);
    }
  }
  if (!acted) acted = lower_area_click(frame, f, sheet, *b, false);
  if (!acted) return MAIN_INPUT_GO_ON;
  enabler.mouse_left_click = false;
  return MAIN_INPUT_DONE;
}
