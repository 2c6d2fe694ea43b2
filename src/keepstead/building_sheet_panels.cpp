// The per-kind panels of the building sheet: doors and hatches (forbidden or
// passable, taken or used by intruders, worked by mechanisms, the forbid and
// permit buttons), wells (their state), animal traps (their catch or bait),
// chains and cages (the creatures assigned and held), nest boxes (their
// claimant), hives (their options, access, split and crowding), memorial
// slabs and display furniture (the items assigned to it).
#include <algorithm>
#include <string>
#include <vector>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "keepstead/building_sheet.h"
#include "keepstead/sheet_render.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "defs/item_types.h"
#include "objects/item_deep_queries.h"
#include "objects/item_kinds.h"
#include "history/creature_words.h"
#include "history/histfig.h"
#include "history/name.h"
#include "history/world_history.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The door forbid / permit pieces, 3 x 3 each in this order.
constexpr int32_t DOOR_FORBIDDEN_ACTIVE = TS_BUILDING_INFO_BUTTON;
constexpr int32_t DOOR_FORBIDDEN = TS_BUILDING_INFO_BUTTON + 9;
constexpr int32_t DOOR_PERMITTED_ACTIVE = TS_BUILDING_INFO_BUTTON + 18;
constexpr int32_t DOOR_PERMITTED = TS_BUILDING_INFO_BUTTON + 27;

// Doors and hatches share this routine, told apart by hatch, which changes the wording and adds
// the "Open" word. Rows used are y0 to y0 + 4. A passage worked by mechanisms gets one line and
// returns early, so it shows no forbid or permit buttons.
void draw_passage(uint16_t flags, bool hatch, int32_t x0, int32_t x1, int32_t y0) {
  if (flags & DOOR_FLAG_MECHANISM) {
    sheet_print(y0, x0, "Operated by Mechanisms", 7, true);
    return;
  }
  const bool forbidden = (flags & DOOR_FLAG_FORBIDDEN) != 0;
  sheet_print(y0, x0, forbidden ? "Forbidden" : "Passable", forbidden ? 4 : 2, true);
  // The offset is the length of the word just printed, 9 for "Forbidden" and 8 for "Passable", so
  // the comma follows it directly. Changing either word means changing its number here.
  if (hatch && !(flags & DOOR_FLAG_CLOSED)) {
    const int32_t after = x0 + (forbidden ? 9 : 8);
    sheet_print(y0, after, ", ", 7, true);
    sheet_print(y0, after + 2, "Open", 6, true);
  }
  const char *retake = hatch ? "Retake hatch to forbid it." : "Retake door to forbid it.";
  // Being taken is tested before being used, so a passage with both flags set reports the
  // invaders. Either state replaces the two buttons with the advice to retake it first.
  if (flags & DOOR_FLAG_TAKEN_BY_INVADERS) {
    sheet_print(y0 + 2, x0, hatch ? "HATCH TAKEN BY INVADERS" : "DOOR TAKEN BY INVADERS", 4, true);
    sheet_print(y0 + 4, x0, retake, 4, false);
  } else if (flags & DOOR_FLAG_USED_BY_INTRUDER) {
    sheet_print(y0 + 2, x0, hatch ? "HATCH USED BY INTRUDER" : "DOOR USED BY INTRUDER", 6, true);
    sheet_print(y0 + 4, x0, retake, 6, false);
  } else {
    // Exactly one of the pair is drawn active. A forbidden door lights the left piece at x1 - 5
    // and dims the right one at x1 - 2; a passable door does the reverse.
    draw_sheet_icon(forbidden ? DOOR_FORBIDDEN_ACTIVE : DOOR_FORBIDDEN, y0, x1 - 5, 3, 3);
    draw_sheet_icon(forbidden ? DOOR_PERMITTED : DOOR_PERMITTED_ACTIVE, y0, x1 - 2, 3, 3);
  }
}

// The text depends entirely on the status code from get_status(). A code without a case here
// leaves the panel empty instead of showing a wrong state.
void draw_well(const building_wellst &well, int32_t x0, int32_t y0) {
  switch (well.get_status()) {
    case -1: sheet_print(y0, x0, "The well is operational.", 7, true); return;
    case 84: sheet_print(y0, x0, "There is no bucket.", 6, true); return;
    case 85: sheet_print(y0, x0, "The bucket is full.", 6, true); return;
    case 86: sheet_print(y0, x0, "The well is dry.", 6, true); return;
    default: return;
  }
}

// The nest box's claimant is the creature kept in `nest_box_id`.
void draw_nest_box(const building_nest_boxst &box, int32_t x0, int32_t y0) {
  // A null result covers both a box with no claimant and an id that matches no unit in the list,
  // so both read as unclaimed.
  const unitst *unit = find_unit_by_id(world.units_all, box.nest_box_id);
  if (!unit) {
    sheet_print(y0, x0, "Nest box unclaimed", 7, true);
    return;
  }
  sheet_print(y0, x0, "Nest box claimed by", 7, true);
  std::string name;
  unit->get_name_with_training(name, false);
  // The name takes the unit's own colours, so it is printed straight through gps. sheet_print
  // would replace them with the colour passed to it.
  unit->select_display_colors(0);
  gps.set_cursor(y0 + 1, x0);
  gps.print_string(name);
}

// Tells an item really placed on the furniture from one that is just assigned to it: the item must
// carry a holder reference naming this building's id.
bool held_by(const itemst &item, int32_t building_id) {
  for (const general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER && ref->get_id() == building_id) return true;
  return false;
}

// Lists up to seven displayed items, three rows each, and puts the assign button below them. The
// button is drawn for an empty list too, since that is how the first item gets added.
void draw_display_furniture(sheet_framest &f, const building_display_furniturest &b, int32_t x0, int32_t x1,
                            int32_t y0) {
  view_sheetst &sheet = *f.sheet;
  const int32_t count = int32_t(b.displayed_items.size());
  constexpr int32_t PAGE = 7;
  if (count > 0) {
    // With more than seven items the entries give up two columns on the right. The scroll bar then
    // stands at E + 1, which is x1 - 1.
    const int32_t E = count > PAGE ? x1 - 2 : x1;
    // The clamped value is stored back in the sheet, so a position kept from a longer list is
    // corrected before it is used as an index.
    sheet.choice_scroll = clamp_list_scroll(sheet.choice_scroll, count, PAGE);
    int32_t r = y0;
    // The row advances in the loop header, so the continue below still moves on by three rows.
    // With 10 items and a scroll of 3, k runs from 3 to 9 and fills all seven slots.
    for (int32_t k = sheet.choice_scroll; k < count && k < sheet.choice_scroll + PAGE; ++k, r += 3) {
      const itemst *item = find_item_by_id(world.items.all_items, b.displayed_items[size_t(k)]);
      if (!item) continue;  // its rows stay blank
      draw_sheet_picture_entry(x0, E, r);
      item_entry_icon(f, *item, r, x0, x0 + 2);
      std::string name;
      item->get_full_name(name, 0, 0);
      // The name starts 7 columns in, past the picture, and the cut takes 14 off the width, which
      // leaves another 7 columns on the right for the icon at E - 3.
      sheet_print(r + 1, x0 + 7, sheet_cut_text(name, E - x0 - 14), 7, true);
      if (held_by(*item, b.id)) sheet_print(r + 2, x0 + 7, "On display", 2, true);
      else sheet_print(r + 2, x0 + 7, "Assigned", 7, true);
      draw_sheet_main_icon(int32_t(interface_icon::BUILDING_SHEET_DISPLAY_FURNITURE_ITEM_ON), r, E - 3);
    }
    if (count > PAGE)
      draw_sheet_scroll_bar(f, sheet.choice_scroll, count, PAGE, y0 + 1, y0 + 19, E + 1, sheet.choice_scroll_flag);
  }
  gps.set_color(7, 0, true);
  // Seven entries of three rows from y0 = f.top + 7 end at f.top + 27, so row f.top + 28 is the
  // first one free below a full page. A larger PAGE would run into this button.
  draw_sheet_set(TS_HORIZONTAL_OPTION_ACTIVE, f.top + 28, x0, f.top + 30, x0 + 27);
  sheet_print(f.top + 29, x0 + 2, "Assign new display items", 2, true);
}

// The trap's own item comes first in contained_items, so a size of 1 means an empty trap and shows
// the bait choice. With two or more, the second item is described as the catch or the bait.
void draw_animal_trap(const buildingst &trap, int32_t x0, int32_t y0) {
  if (trap.contained_items.size() == 1) {
    // The trap alone: the bait it asks for (its item type, none as -1).
    const auto *animal_trap = dynamic_cast<const building_animaltrapst *>(&trap);
    if (!animal_trap) return;
    std::string line = "Desired bait: ";
    // Read as a signed 16-bit number, so that the value for no bait compares equal to -1. A value
    // without a case leaves the label with nothing after it and none of the four buttons chosen.
    switch (int16_t(animal_trap->trap_flags)) {
      case -1: line += "Nothing"; break;
      case ITEM_TYPE_GEM: line += "Large gem"; break;
      case ITEM_TYPE_MEAT: line += "Meat"; break;
      case ITEM_TYPE_FISH: line += "Fish"; break;
      default: break;
    }
    sheet_print(y0, x0, line, 7, true);
    // The four bait buttons; each piece pair in the building info block is
    // the chosen form first.
    const struct {
      int16_t bait;
      int32_t chosen;
    } baits[4] = {{ITEM_TYPE_MEAT, TS_BUILDING_INFO_BUTTON + 144},
                  {ITEM_TYPE_FISH, TS_BUILDING_INFO_BUTTON + 162},
                  {ITEM_TYPE_GEM, TS_BUILDING_INFO_BUTTON + 180},
                  {-1, TS_BUILDING_INFO_BUTTON + 198}};
    for (int32_t j = 0; j < 4; ++j) {
      const bool chosen = int16_t(animal_trap->trap_flags) == baits[j].bait;
      // Each piece is 3 x 3, nine slots, so the plain form lies 9 after the chosen one: meat uses
      // 144 when chosen and 153 when not, and fish starts at 162.
      draw_sheet_icon(chosen ? baits[j].chosen : baits[j].chosen + 9, y0 + 4, x0 + 3 * j, 3, 3);
    }
    return;
  }
  // An empty list also reaches this point, because the branch above takes a size of exactly 1. The
  // size test must stay first, as the others index element 1.
  if (trap.contained_items.size() < 2 || !trap.contained_items[1] || !trap.contained_items[1]->item) return;
  const itemst &held = *trap.contained_items[1]->item;
  // Vermin in the second place is the catch; an item of another type there is taken as the bait.
  sheet_print(y0, x0, held.get_type() == ITEM_TYPE_VERMIN ? "Trap Occupied:" : "Trap Baited:", 7, true);
  std::string name;
  held.get_full_name(name, 0, 0);
  sheet_print(y0 + 1, x0, name, 7, true);
}

void selector_icon(bool assigned, int32_t row, int32_t column) {
  draw_sheet_main_icon(int32_t(assigned ? interface_icon::UNIT_SELECTOR_ASSIGNED : interface_icon::UNIT_SELECTOR_UNASSIGNED),
                       row, column);
}

// Shows at most two creatures, the assigned one first and then a different one that is on the
// chain. A dungeon restraint lists them without the selector marks and the animal picker.
void draw_chain(const sheet_framest &f, const building_chainst &chain, int32_t x0, int32_t x1, int32_t y0) {
  const bool prison = chain.is_dungeon_restraint();
  int32_t r = y0;
  const unitst *assigned = chain.assigned_unit;
  // When both pointers name the same creature, the second is dropped so that it gets one entry
  // reading "Assigned and chained". If both are null they also compare equal, and the loop draws
  // nothing.
  const unitst *chained = chain.chained_unit == assigned ? nullptr : chain.chained_unit;
  for (const unitst *unit : {assigned, chained}) {
    if (!unit) continue;
    const bool is_assigned = unit == assigned;
    unit_entry_icon(f, *unit, r, x0, x0 + 2);
    std::string name;
    unit->get_name_with_training(name, false);
    sheet_print(r + 1, x0 + 6, sheet_cut_text(name, x1 - x0 - 14), 7, true);
    const char *state = "Chained";
    if (is_assigned) state = chain.chained_unit == assigned ? "Assigned and chained" : "Assigned";
    sheet_print(r + 2, x0 + 6, state, 7, true);
    if (!prison) selector_icon(is_assigned, r, f.right - 6);
    r += 3;
  }
  // r has moved past the entries drawn, so the picker sits right beneath them: at y0 with none, y0
  // + 3 with one and y0 + 6 with two.
  if (!prison) draw_sheet_main_icon(int32_t(interface_icon::ZONE_PICK_ANIMALS), r, x0);
}

constexpr uint16_t CAGE_AQUARIUM = 0x2;

// Pages through the list built by cage_entries, which mixes units and items and says for each
// whether it is inside or just assigned. Below the list come the animal picker and, for a glass
// cage, the terrarium or aquarium choice.
void draw_cage(sheet_framest &f, const building_cagest &cage, int32_t x0, int32_t x1, int32_t y0) {
  view_sheetst &sheet = *f.sheet;
  const bool prison = cage.is_dungeon_restraint();
  const std::vector<cage_entryst> entries = cage_entries(cage);
  const int32_t count = int32_t(entries.size());
  constexpr int32_t PAGE = 7;
  if (count > 0) {
    const int32_t E = count > PAGE ? x1 - 2 : x1;
    sheet.occupant_scroll = clamp_list_scroll(sheet.occupant_scroll, count, PAGE);
    for (int32_t k = sheet.occupant_scroll; k < count && k < sheet.occupant_scroll + PAGE; ++k) {
      // The row comes from the index and not from a running counter, so an entry skipped below
      // leaves its slot blank and the others keep their places. With a scroll of 2, entry 4 is
      // drawn at y0 + 6.
      const int32_t row = y0 + 3 * (k - sheet.occupant_scroll);
      const cage_entryst &entry = entries[size_t(k)];
      std::string name;
      bool in_assignment = false;
      if (entry.unit) {
        const unitst *unit = find_unit_by_id(world.units_all, entry.id);
        if (!unit) continue;
        draw_sheet_picture_entry(x0, E, row);
        unit_entry_icon(f, *unit, row, x0, x0 + 2);
        unit->get_name_with_training(name, false);
        // The id is looked up in the assignment list that matches its kind, as units and items are
        // kept in separate lists.
        in_assignment = std::find(cage.assigned_units.begin(), cage.assigned_units.end(), entry.id) !=
                        cage.assigned_units.end();
      } else {
        const itemst *item = find_item_by_id(world.items.all_items, entry.id);
        if (!item) continue;
        draw_sheet_picture_entry(x0, E, row);
        item_entry_icon(f, *item, row, x0, x0 + 2);
        item->get_full_name(name, 0, 0);
        in_assignment = std::find(cage.assigned_items.begin(), cage.assigned_items.end(), entry.id) !=
                        cage.assigned_items.end();
      }
      sheet_print(row + 1, x0 + 7, sheet_cut_text(name, E - x0 - 14), 7, true);
      // The order of these tests matters. An entry that came from the assignment lists also has
      // in_assignment set, so from_assignment must be tested first, or a creature not yet in the
      // cage would read "Occupant".
      if (prison) {
        sheet_print(row + 2, x0 + 7, "Prisoner", 1, true);
      } else if (entry.from_assignment) {
        sheet_print(row + 2, x0 + 7, "Assigned", 7, true);
        selector_icon(true, row, E - 4);
      } else if (in_assignment) {
        sheet_print(row + 2, x0 + 7, "Occupant", 2, true);
        selector_icon(true, row, E - 4);
      } else {
        sheet_print(row + 2, x0 + 7, "Unassigned occupant", 4, true);
        selector_icon(false, row, E - 4);
      }
    }
    if (count > PAGE)
      draw_sheet_scroll_bar(f, sheet.occupant_scroll, count, PAGE, y0 + 1, y0 + 19, E + 1,
                            sheet.occupant_scroll_flag);
  }
  // A prison cage ends here: its occupants are not chosen from the animal picker, and it gets no
  // glass options.
  if (prison) return;
  draw_sheet_main_icon(int32_t(interface_icon::ZONE_PICK_ANIMALS), f.top + 28, x0);
  // A cage of glass can hold water or earth: the terrarium or aquarium choice.
  const materialst *material = decode_material(world, cage.mat_type, cage.mat_index);
  if (!material || !material->flags.is_set(MATERIAL_FLAG_IS_GLASS)) return;
  const bool aquarium = (cage.cage_flags & CAGE_AQUARIUM) != 0;
  gps.set_color(7, 0, true);
  // The two boxes swap sets with the flag, so one is drawn in the confirm set and the other in the
  // active set. A clear flag marks the terrarium.
  draw_sheet_set(aquarium ? TS_HORIZONTAL_OPTION_ACTIVE : TS_HORIZONTAL_OPTION_CONFIRM, f.top + 28, x1 - 20,
                 f.top + 30, x1 - 10);
  draw_sheet_set(aquarium ? TS_HORIZONTAL_OPTION_CONFIRM : TS_HORIZONTAL_OPTION_ACTIVE, f.top + 28, x1 - 9,
                 f.top + 30, x1);
  sheet_print(f.top + 29, x1 - 19, "Terrarium", 7, true);
  sheet_print(f.top + 29, x1 - 8, "Aquarium", 7, true);
}

// The hive's first flag word: install a colony when ready, gather
// products, ready to be split.
constexpr int32_t HIVE_INSTALL = 1, HIVE_GATHER = 2, HIVE_SPLIT_READY = 4;
constexpr int32_t INFO_ACTIVE = TS_BUILDING_INFO_BUTTON + 36;
constexpr int32_t INFO_INACTIVE = TS_BUILDING_INFO_BUTTON + 45;

// Vermin alone is not enough: the item must also be flagged as in a building. Both draw_hive and
// hive_colony_count rely on this test, so the warning and the count agree on what a colony is.
bool is_colony(const itemst &item) {
  return (item.flags & ITEM_FLAG_IN_BUILDING) && item.get_type() == ITEM_TYPE_VERMIN;
}

// The two options take three rows each, then come access, split state and the crowding warning.
// The warning needs a colony in this hive, because crowding is counted by the colony's race.
void draw_hive(const building_hivest &hive, int32_t x0, int32_t y0) {
  const int32_t flags = hive.hive_values[0];
  const bool install = (flags & HIVE_INSTALL) != 0, gather = (flags & HIVE_GATHER) != 0;
  if (install) {
    sheet_print(y0, x0 + 4, "Install colony when ready", 7, true);
    sheet_print(y0 + 1, x0 + 4, "   * Requires wild colony or", 7, false);
    sheet_print(y0 + 2, x0 + 4, "   * Existing hive", 7, false);
  } else {
    sheet_print(y0, x0 + 4, "Do not install colony", 7, true);
  }
  // Drawn from y0 - 1 so that the middle of the three icon rows lines up with the option's first
  // text line. The gather icon at y0 + 2 lines up with y0 + 3 in the same way.
  draw_sheet_icon(install ? INFO_ACTIVE : INFO_INACTIVE, y0 - 1, x0, 3, 3);
  if (gather) {
    sheet_print(y0 + 3, x0 + 4, "Gather any products", 7, true);
    sheet_print(y0 + 4, x0 + 4, "   * Destroys colony", 7, false);
    sheet_print(y0 + 5, x0 + 4, "   * Requires a jug", 7, false);
  } else {
    sheet_print(y0 + 3, x0 + 4, "Do not gather products", 7, true);
    sheet_print(y0 + 4, x0 + 4, "   * Saves colony for split", 7, false);
  }
  draw_sheet_icon(gather ? INFO_ACTIVE : INFO_INACTIVE, y0 + 2, x0, 3, 3);
  if (hive.has_outdoor_access()) sheet_print(y0 + 7, x0, "Outdoor access", 2, true);
  else sheet_print(y0 + 7, x0, "No outdoor access", 4, true);
  if (flags & HIVE_SPLIT_READY) sheet_print(y0 + 9, x0, "Ready to be split", 2, true);
  else sheet_print(y0 + 9, x0, "Not ready to be split", 0, true);

  const itemst *colony = nullptr;
  // The first colony found decides the race that is counted.
  for (const building_itemst *held : hive.contained_items)
    if (held && held->item && is_colony(*held->item)) {
      colony = held->item;
      break;
    }
  if (!colony) return;
  const int32_t crowding = hive_colony_count(colony->get_race());
  if (crowding < 41) return;
  // The loss grows by 5 for each colony past 40. At 41 it is 5 and output is restricted, at 59 it
  // is 95, and at 60 it reaches 100 and the panel reports no output.
  const bool none = 5 * crowding - 200 >= 100;
  sheet_print(y0 + 11, x0, "Too many hives", none ? 4 : 6, true);
  sheet_print(y0 + 12, x0, none ? "* No output" : "* Output restricted", none ? 4 : 6, false);
}

constexpr int16_t ENGRAVING_MEMORIAL = 0;

// Prints something only when the first contained item is a slab engraved as a memorial with a
// known figure as its target. In other cases the panel stays empty.
void draw_slab(const buildingst &slab, int32_t x0, int32_t y0) {
  if (slab.contained_items.empty() || !slab.contained_items[0] || !slab.contained_items[0]->item) return;
  const auto *item = dynamic_cast<const item_slabst *>(slab.contained_items[0]->item);
  if (!item || item->engraving_type != ENGRAVING_MEMORIAL || item->slab_target == -1) return;
  const history_figurest *figure = world.history.find_figure(item->slab_target);
  if (!figure) return;
  std::string name;
  // A figure without a name is described by its race and caste, with "a " put in front.
  if (figure->name.has_name) {
    figure->name.get_native_name(name);
  } else {
    get_creature_name(figure->race, name, false, figure->caste);
    name = "a " + name;
  }
  sheet_print(y0, x0, "This is a memorial to", 7, true);
  sheet_print(y0 + 1, x0, name + ".", 7, true);
}

}  // namespace

// Builds the list that draw_cage shows. What is inside comes first, in the order of the references
// on the cage's own item, followed by assigned units and then assigned items that are not inside
// yet. The third field of an entry is true for those last two groups. A cage without its main item
// yields just the assignments.
std::vector<cage_entryst> cage_entries(const building_cagest &cage) {
  std::vector<cage_entryst> entries;
  std::vector<int32_t> held_units, held_items;
  const itemst *main_item = !cage.contained_items.empty() && cage.contained_items[0] ? cage.contained_items[0]->item
                                                                                      : nullptr;
  if (main_item)
    for (const general_refst *ref : main_item->general_refs) {
      if (!ref) continue;
      if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
        entries.push_back({true, ref->get_id(), false});
        held_units.push_back(ref->get_id());
      } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
        const itemst *inner = find_item_by_id(world.items.all_items, ref->get_id());
        // The id is recorded before the test for a live creature. An assigned item that is already
        // inside is therefore not added again as waiting, even when it gets no entry as an
        // occupant.
        held_items.push_back(ref->get_id());
        if (inner && item_is_live_creature(*inner)) entries.push_back({false, ref->get_id(), false});
      }
    }
  // Creatures found inside are left out here, so one that is both assigned and held appears once,
  // as an occupant.
  for (int32_t id : cage.assigned_units)
    if (std::find(held_units.begin(), held_units.end(), id) == held_units.end()) entries.push_back({true, id, true});
  for (int32_t id : cage.assigned_items)
    if (std::find(held_items.begin(), held_items.end(), id) == held_items.end()) entries.push_back({false, id, true});
  return entries;
}

// Walks every hive in the world's hive list, so the hive being drawn counts its own colony too. A
// hive holding two matching colonies adds 2.
int32_t hive_colony_count(int16_t race) {
  int32_t count = 0;
  for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_HIVE]) {
    if (!b) continue;
    for (const building_itemst *held : b->contained_items)
      if (held && held->item && is_colony(*held->item) && held->item->get_race() == race) ++count;
  }
  return count;
}

// Picks the panel by building type. The static casts are unchecked and depend on get_type()
// matching the object's real class, so a new case must name the right pair.
void render_building_type_panel(sheet_framest &f, buildingst &b) {
  const int32_t x0 = f.left + 2, x1 = f.right - 2, y0 = f.top + 7;
  switch (b.get_type()) {
    case BUILDING_TYPE_DOOR: draw_passage(static_cast<building_doorst &>(b).door_flags, false, x0, x1, y0); return;
    case BUILDING_TYPE_HATCH: draw_passage(static_cast<building_hatchst &>(b).door_flags, true, x0, x1, y0); return;
    case BUILDING_TYPE_WELL: draw_well(static_cast<building_wellst &>(b), x0, y0); return;
    case BUILDING_TYPE_SIEGEENGINE:
      render_siege_engine_panel(f, static_cast<building_siegeenginest &>(b));
      return;
    case BUILDING_TYPE_ANIMALTRAP: draw_animal_trap(b, x0, y0); return;
    case BUILDING_TYPE_COFFIN: render_building_room_block(f, b, y0); return;
    case BUILDING_TYPE_CHAIN:
      draw_chain(f, static_cast<building_chainst &>(b), x0, x1, y0);
      // The room block starts at f.top + 31, just under the three rows that a cage's picker and
      // glass options take from f.top + 28. Chains use the same row.
      render_building_room_block(f, b, f.top + 31);
      return;
    case BUILDING_TYPE_CAGE:
      draw_cage(f, static_cast<building_cagest &>(b), x0, x1, y0);
      render_building_room_block(f, b, f.top + 31);
      return;
    case BUILDING_TYPE_FARMPLOT: render_farm_plot_panel(f, static_cast<building_farmplotst &>(b)); return;
    case BUILDING_TYPE_TRADEDEPOT: render_trade_depot_panel(f, static_cast<building_tradedepotst &>(b)); return;
    case BUILDING_TYPE_HIVE: draw_hive(static_cast<building_hivest &>(b), x0, y0); return;
    case BUILDING_TYPE_SLAB: draw_slab(b, x0, y0); return;
    case BUILDING_TYPE_NEST_BOX: draw_nest_box(static_cast<building_nest_boxst &>(b), x0, y0); return;
    case BUILDING_TYPE_DISPLAY_FURNITURE:
      draw_display_furniture(f, static_cast<building_display_furniturest &>(b), x0, x1, y0);
      return;
    case BUILDING_TYPE_SCREW_PUMP: render_screw_pump_panel(f, static_cast<building_screw_pumpst &>(b)); return;
    // Types without a case of their own get the machine block.
    default: render_machine_block(f, b); return;
  }
}
