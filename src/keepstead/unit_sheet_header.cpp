// The unit sheet's top: picture, names or the name entry, the header buttons,
// the state and job lines, the send-away panel and the bar of eleven tabs;
// then the active tab's body.
#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "core/text_helpers.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/position_site_suffix.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/unit_sheet_words.h"
#include "objects/job.h"
#include "defs/world_raws.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/unit_graphics_set.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_positions.h"
#include "world/world.h"

namespace {

// The header icons, twelve textures each in the unit sheet's block.
enum : int32_t {
  ICON_CUSTOMIZE = 0,
  ICON_EXPEL = 1,
  ICON_CAMERA_INACTIVE = 2,
  ICON_CAMERA_ACTIVE = 3,
  ICON_VIEW_REPORTS = 4,
};

// The icon number times 12 is the offset of its 4 by 3 textures, so ICON_CAMERA_ACTIVE starts 36
// textures into the block. The enum values must therefore follow the order of the icons in that
// block.
void header_icon(int32_t icon, int32_t row, int32_t column) {
  draw_sheet_icon(TS_UNIT_SHEET_BUTTON + icon * 12, row, column, 4, 3);
}

// The position in this table is the tab's number in sheet.tab, in unit_tab_shown and in the switch
// of render_unit_sheet, so the order may not change on its own. The two numbers are the first and
// last column from the sheet's left edge, both included; true puts the tab on the upper row, which
// counts its columns from 1 again.
constexpr unit_tabst UNIT_TABS[11] = {
    {"Overview", 1, 11, false},   {"Items", 12, 19, false},     {"Health", 20, 28, false},
    {"Skills", 29, 37, false},    {"Rooms", 38, 45, false},     {"Labor", 46, 53, false},
    {"Relations", 1, 12, true},   {"Groups", 13, 21, true},     {"Military", 22, 32, true},
    {"Thoughts", 33, 43, true},   {"Personality", 44, 57, true},
};

// Draws the box and then the best picture there is: the portrait, else the creature's sprite, else
// in text mode its letter. In graphics mode it may build the portrait, which is why it takes a
// unit it can change and has to run before the header is measured.
void draw_picture(const sheet_framest &f, unitst &unit) {
  const int32_t L = f.left, T = f.top;
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_BUTTON_PICTURE_BOX, T + 1, L + 1, T + 6, L + 12);
  if (screenst::graphics_mode()) {
    // The portrait is composed again whenever the unit's look changed.
    if (!unit.layered_graphic || unit.layered_graphic->portrait_texture == 0 ||
        (unit.flags4 & UNIT_FLAGS4_APPEARANCE_CHANGED))
      build_unit_portrait(unit);
    // Texture 0 means that there is still no portrait after the build, and the smaller sprite is
    // drawn instead.
    if (const int32_t portrait = unit_sheet_portrait(unit)) {
      gps.set_color(7, 0, true);
      draw_sheet_picture(portrait, T + 1, L + 1, 12, 8, 0, 0);
      return;
    }
    const int32_t texture = get_creature_sprite(world.raws.creatures, "", unit.race, unit.caste, -1, -1, unit.profession, 0, &unit);
    draw_sheet_picture(texture, T + 1, L + 1, 5, 3, 0, 6);
  } else {
    unit.select_display_colors(0);
    gps.set_cursor(T + 2, L + 3);
    gps.put_char(unit.get_display_char(), 1);
  }
}

void draw_name_entry(const sheet_framest &f, const unitst &unit, int32_t N) {
  const view_sheetst &sheet = *f.sheet;
  const int32_t R = f.right, T = f.top;
  for (int32_t box = 0; box < 2; ++box) {
    // Box 0 covers rows T + 1 to T + 3 and box 1 rows T + 4 to T + 6, so the texts below go on the
    // middle rows T + 2 and T + 5.
    const int32_t top = T + 1 + 3 * box;
    gps.set_color(7, 0, true);
    draw_sheet_set(TS_BUTTON_FILTER, top, N, top + 2, R - 11);
    draw_sheet_icon(TS_BUTTON_FILTER_NAME, top, R - 14, 4, 3);
  }
  // The underscore that marks the typing position is added while blink_on() is false.
  const bool cursor_off = !f.blink_on();
  std::string first;
  // A field being edited shows the stored text even when it is empty, so the player types into an
  // empty field. Otherwise an empty nickname gives way to the native name, and an empty custom
  // profession to the unit's label.
  if (sheet.edit_nickname || !unit.name.nickname.empty()) first = unit.name.nickname;
  else unit.name.get_native_name(first);
  if (sheet.edit_nickname && cursor_off) first += "_";
  std::string second;
  if (sheet.edit_profession_name || !unit.custom_profession.empty()) second = unit.custom_profession;
  else unit.get_name_for_label(second, false);
  if (sheet.edit_profession_name && cursor_off) second += "_";
  unit.select_display_colors(0);
  gps.set_cursor(T + 2, N + 2);
  gps.print_string(first);
  gps.set_cursor(T + 5, N + 2);
  gps.print_string(second);
}

// The translated name the unit goes by: its assumed identity's, else its
// figure's, else its own. In adventure mode what the adventurer knows of a
// stranger decides, and the sheet's refresh words it.
std::string unit_name_in_use(const unitst &unit, const view_sheetst &sheet) {
  if (gamemode == GAMEMODE_ADVENTURE && !sheet.player_controlled) return sheet.name_in_use;
  const namest *name = &unit.name;
  if (const identityst *identity = unit.get_current_identity()) {
    name = &identity->get_name();
  } else if (unit.hist_figure_id != -1) {
    // If the id finds no figure, the unit's own name stays in use.
    if (const history_figurest *figure = world.history.find_figure(unit.hist_figure_id)) name = &figure->name;
  }
  std::string out;
  // An unnamed holder gives an empty string, and the header then spends no row on the name.
  if (name->has_name) name->get_translated_name(out, true, false);
  return out;
}

// The title of the most senior office the unit's figure or its spouse holds,
// for the unit's sex and in the spouse's form when it is the spouse's, each
// word capitalised and a land holder's site after it; empty when there is
// none.
std::string unit_highest_position_title(const unitst &unit) {
  bool of_spouse = false;
  historical_entityst *entity = nullptr;
  entity_position_assignmentst *assignment = nullptr;
  const entity_positionst *position = get_highest_position_or_spouse(unit, -1, of_spouse, &entity, &assignment);
  if (!position) return std::string();
  std::string title = position->get_title(unit.sex, false, of_spouse);
  capitalize_string_words(title);
  // Added after the capitalising, so the suffix keeps the letter case it comes with. Entity and
  // assignment are both needed to find the site.
  if (entity && assignment) append_position_site_suffix(*entity, *assignment, title);
  return title;
}

}  // namespace

const unit_tabst *unit_sheet_tabs() { return UNIT_TABS; }

// In adventure mode Military and Thoughts are hidden, so Personality moves from column 44 to
// Military's 22 and closes the gap. A tab number outside 0 to 10 gives -1.
int32_t unit_tab_first_column(int32_t tab, bool adventure) {
  if (tab == 10 && adventure) return 22;
  return tab >= 0 && tab < 11 ? UNIT_TABS[tab].first : -1;
}

// Keepstead play shows all the tabs. In adventure mode Rooms, Labor, Military and Thoughts are
// always hidden, Overview, Items and Health are open for everyone, and Skills, Relations, Groups
// and Personality need a unit the player controls.
bool unit_tab_shown(int32_t tab, bool adventure, bool player_controlled) {
  if (!adventure) return true;
  if (tab == 4 || tab == 5 || tab == 8 || tab == 9) return false;
  return tab <= 2 || player_controlled;
}

bool unit_may_be_sent_away(const unitst &unit) {
  if (!unit.is_player_civ_member()) return false;
  if (unit.has_caste_flag(CASTE_RAW_FLAG_PET) || !unit.can_speak()) return false;
  // These are profession numbers: everything above 134 is refused, and so are the six in the list.
  // 102 is not among them and passes, although its neighbours do not.
  const int16_t p = unit.profession;
  if (p > 134) return false;
  return p != 98 && p != 99 && p != 100 && p != 101 && p != 103 && p != 104;
}

// The comparison is strict. With the customize button at column 50 and the name at column 14 there
// is room for 34, so a name of 33 letters fits and one of 34 is split over two lines.
// render_unit_sheet cuts the split lines to this same room.
bool unit_name_fits_one_line(int32_t length, int32_t customize_column, int32_t name_column) {
  return length < customize_column - name_column - 2;
}

// Fifteen colours repeat over the side numbers: sides 1 to 7 take colours 1 to 7 bright, 8 to 14
// the same seven dark, 15 takes colour 0 bright, and 16 starts again like 1.
void arena_side_color(int32_t side, int8_t &fg, bool &bright) {
  // Adding 15 after the first remainder keeps k within 0 to 14 for sides of 0 or less too, where
  // C++ gives a negative remainder.
  const int32_t k = ((side - 1) % 15 + 15) % 15;
  if (k <= 6) {
    fg = int8_t(k + 1);
    bright = true;
  } else if (k <= 13) {
    fg = int8_t(k - 6);
    bright = false;
  } else {
    fg = 0;
    bright = true;
  }
}

// The one test for a portrait, 0 meaning none. The name column and the header's height both ask
// it, so they shift together.
int32_t unit_sheet_portrait(const unitst &unit) {
  if (!screenst::graphics_mode() || !unit.layered_graphic) return 0;
  return unit.layered_graphic->portrait_texture;
}

// The header takes seven rows with a portrait and five without, also when the sheet's unit can no
// longer be found. The tab bar, the tab's body and the send-away panel are all placed from this
// row.
int32_t unit_sheet_header_bottom(const sheet_framest &f) {
  const unitst *unit = f.sheet ? find_unit_by_id(world.units_all, f.sheet->id) : nullptr;
  return f.top + (unit && unit_sheet_portrait(*unit) != 0 ? 7 : 5);
}

int32_t unit_sheet_name_column(const sheet_framest &f, const unitst &unit) {
  return f.left + (unit_sheet_portrait(unit) != 0 ? 14 : 13);
}

// Draws the header from the top down and then either the send-away panel or the tabs with the
// active body. Nothing is drawn once the unit is gone. The row counter moves only past lines that
// were really printed, so the later lines close up.
void render_unit_sheet(sheet_framest &f) {
  view_sheetst &sheet = *f.sheet;
  unitst *unit = find_unit_by_id(world.units_all, sheet.id);
  if (!unit) return;
  const int32_t L = f.left, R = f.right, T = f.top;
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  // Has to come before N and B: it may build the portrait that both of them test, and in the other
  // order the first frame would be laid out as if there were none.
  draw_picture(f, *unit);
  const int32_t N = unit_sheet_name_column(f, *unit);
  const int32_t B = unit_sheet_header_bottom(f);

  // Layout 1 has no camera button, so the customize button takes that place at R - 5; otherwise it
  // stands to the left of the camera at R - 9.
  const int32_t customize_col = sheet.layout == 1 ? R - 5 : R - 9;
  if (sheet.name_edit) {
    draw_name_entry(f, *unit, N);
  } else {
    if (!adventure) {
      header_icon(ICON_CUSTOMIZE, T + 1, customize_col);
      sheet_button_help(f, customize_col, T + 1, 4, 3, 287);
      if (sheet.layout != 1) {
        header_icon(plotinfo.followed_unit == unit->id ? ICON_CAMERA_ACTIVE : ICON_CAMERA_INACTIVE, T + 1, R - 5);
        sheet_button_help(f, R - 5, T + 1, 4, 3, 289);
      }
      if (unit_may_be_sent_away(*unit)) {
        header_icon(ICON_EXPEL, T + 4, R - 5);
        sheet_button_help(f, R - 5, T + 4, 4, 3, 290);
      }
      // One report list with something in it is enough to show the button.
      bool reports = false;
      for (const unit_report_listst &list : unit->reports) reports = reports || !list.ids.empty();
      if (reports) {
        header_icon(ICON_VIEW_REPORTS, T + 1, R - 13);
        sheet_button_help(f, R - 13, T + 1, 4, 3, 288);
      }
    }
    // Names.
    int32_t row = T + 2;
    std::string full;
    unit->get_name_with_training(full, false);
    const int32_t room = customize_col - N - 2;
    unit->select_display_colors(0);
    // A name too long for one line is split into the name on T + 1 and the label on T + 2. Both
    // forms end on row T + 2, so the lines below start on the same row either way.
    if (unit_name_fits_one_line(int32_t(full.size()), customize_col, N)) {
      gps.set_cursor(row, N);
      gps.print_string(full);
    } else {
      std::string name, label;
      unit->get_known_name(name);
      unit->get_label_with_training(label, false);
      gps.set_cursor(T + 1, N);
      gps.print_string(sheet_cut_text(name, room));
      unit->select_display_colors(0);
      gps.set_cursor(T + 2, N);
      gps.print_string(sheet_cut_text(label, room));
    }
    ++row;
    if (gametype == GAMETYPE_ARENA) {
      // Side 0 is the independent one and is worded apart, so arena_side_color is asked only about
      // real sides.
      const int32_t side = unit->arena_team;
      if (side == 0) {
        sheet_print(row, N, "Independent", 4, false);
      } else {
        int8_t fg = 7;
        bool bright = true;
        arena_side_color(side, fg, bright);
        sheet_print(row, N, "#" + std::to_string(side), fg, bright);
      }
      ++row;
    } else {
      const std::string in_use = unit_name_in_use(*unit, sheet);
      if (!in_use.empty()) {
        sheet_print(row, N, "\"" + in_use + "\"", 7, true);
        ++row;
      }
    }
    // The state line, then the job line.
    std::string owner_name;
    // Relationship slot 0 is read as the owner's unit id. If no such unit is found, the state line
    // gets an empty owner name.
    if (const unitst *owner = find_unit_by_id(world.units_all, unit->relationship_ids[0]))
      owner->name.get_native_name(owner_name);
    const sheet_linest state = unit_state_line(*unit, owner_name, sheet.created_artifact_name,
                                               unit_highest_position_title(*unit));
    // With keep_color set, the state line goes on in whatever colour was set last.
    if (!state.keep_color) gps.set_color(state.fg, 0, state.bright);
    gps.set_cursor(row, N);
    gps.print_string(state.text);
    ++row;
    // The job line is left out for creatures that cannot learn and for those that are neither
    // citizens nor guests.
    if (unit->can_learn() && (unit->is_player_civ_member() || (unit->flags3 & UNIT_FLAGS3_GUEST))) {
      std::string job;
      // A job with flag bit 16 set is treated like having no job: the activity text takes the
      // line, in the colours it returns itself.
      if (unit->current_job && !(unit->current_job->flags & (1u << 16))) {
        unit->current_job->get_name(job);
        sheet_print(row, N, job, 3, true);
      } else {
        int16_t fg = 7, bg = 0;
        bool bright = true;
        unit->get_activity_text(job, fg, bg, bright);
        sheet_print(row, N, job, int8_t(fg), bright, int8_t(bg));
      }
    }
  }

  // The panel takes the place of both the tab bar and the body, so the function ends here.
  if (sheet.send_away_open) {
    render_send_away_panel(f, B + 2);
    return;
  }

  // The tab bar: tabs 0-5 on the lower row, 6-10 on the upper.
  for (int32_t tab = 0; tab < 11; ++tab) {
    if (!unit_tab_shown(tab, adventure, sheet.player_controlled)) continue;
    const unit_tabst &t = UNIT_TABS[tab];
    const int32_t first = unit_tab_first_column(tab, adventure);
    // Keeps the 14 columns of Personality when it moves: 22 to 35 in place of 44 to 57.
    const int32_t last = (tab == 10 && adventure) ? 35 : t.last;
    draw_sheet_tab(t.upper ? B + 2 : B + 4, L + first, L + last, t.label, sheet.tab == tab, false);
  }
  // The body starts two rows below the lower tab row at B + 4.
  const int32_t G = B + 6;
  switch (sheet.tab) {
    case 0: render_unit_overview(f, *unit, G); return;
    case 1: render_unit_items(f, *unit, G); return;
    case 2: render_unit_health(f, *unit, G); return;
    case 3: render_unit_skills(f, *unit, G); return;
    case 4: render_unit_rooms(f, *unit, G); return;
    case 5: render_unit_labor(f, *unit, G); return;
    case 6: render_unit_relations(f, *unit, G); return;
    case 7: render_unit_groups(f, *unit, G); return;
    case 8: render_unit_military(f, *unit, G); return;
    case 9: render_unit_thoughts(f, *unit, G); return;
    case 10: render_unit_personality(f, *unit, G); return;
    default: return;
  }
}

// Shows one of three stages, tested in this order: the reason for a refusal, the choice of a
// destination while the list of sites is filled, and at last the confirmation with the units that
// will leave. P is the panel's first row. The two lists share panel_scroll.
void render_send_away_panel(const sheet_framest &f, int32_t P) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, BOT = f.bottom;
  if (sheet.refusal != -1) {
    sheet_print(P, L + 2, "Cannot expel or send away:", 6, true);
    const std::string reason = send_away_refusal_text(sheet.refusal);
    if (!reason.empty()) sheet_print(P + 2, L + 2, reason, 6, true);
    return;
  }
  if (!sheet.destination_site_ids.empty()) {
    const int32_t count = int32_t(sheet.destination_site_ids.size());
    // Each entry is three rows high, so 30 rows from P to the bottom hold ten. The first entry the
    // paging settles on is stored back for the next frame.
    const sheet_paged_listst list = sheet_paged_list(count, (BOT - P) / 3, R - 2, sheet.panel_scroll);
    sheet.panel_scroll = list.first;
    for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
      const int32_t row = P + 3 * k;
      gps.set_color(7, 0, true);
      draw_sheet_set(TS_BUTTON_RECTANGLE, row, L + 2, row + 2, list.x1);
      const int32_t site = sheet.destination_site_ids[size_t(list.first + k)];
      std::string label = "Expel";
      // Site -1 stands for leaving without a destination and keeps the plain "Expel".
      if (site != -1) {
        const std::string name = sheet_site_name(site);
        if (!name.empty()) label = "Send to " + name;
      }
      const int32_t width = list.x1 - (L + 2) + 1;
      if (int32_t(label.size()) >= width - 7) label = sheet_cut_text(label, width - 7);
      sheet_print(row + 1, L + 2, label, 7, true);
    }
    if (list.bar)
      draw_sheet_scroll_bar(f, list.first, count, list.visible, P + 1, P + 3 * list.visible - 2, R - 3,
                            sheet.panel_scroll_flag);
    return;
  }
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_HORIZONTAL_OPTION_CONFIRM, BOT - 3, L + 2, BOT - 1, L + 12);
  // Uses the same -1 as the destination list, so the button's words match the choice made there.
  if (sheet.destination_site_id == -1) sheet_print(BOT - 2, L + 5, "Expel", 7, true);
  else sheet_print(BOT - 2, L + 3, "Send away", 7, true);
  gps.set_color(7, 0, true);
  draw_sheet_set(TS_HORIZONTAL_OPTION_REMOVE, BOT - 3, R - 9, BOT - 1, R - 2);
  sheet_print(BOT - 2, R - 8, "Cancel", 7, true);
  const int32_t count = int32_t(sheet.leaving_unit_ids.size());
  const sheet_paged_listst list = sheet_paged_list(count, (BOT - 3 - P + 1) / 3, R - 2, sheet.panel_scroll);
  sheet.panel_scroll = list.first;
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const int32_t row = P + 3 * k;
    const unitst *u = find_unit_by_id(world.units_all, sheet.leaving_unit_ids[size_t(list.first + k)]);
    // The row comes from k, so a unit that is no longer found leaves its three rows empty and the
    // others keep their places.
    if (!u) continue;
    draw_sheet_picture_entry(L + 2, list.x1, row);
    unit_entry_icon(f, *u, row, L + 2, L + 4);
    std::string name;
    u->get_name_with_training(name, false);
    const int32_t width = list.x1 - (L + 2) + 1;
    // Names that reach the limit are cut: with a width of 40, anything of 26 letters or more is
    // cut to 26.
    if (int32_t(name.size()) >= width - 14) name = sheet_cut_text(name, width - 14);
    u->select_display_colors(0);
    gps.set_cursor(row + 1, L + 9);
    gps.print_string(name);
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, P + 1, P + 3 * list.visible - 2, R - 3,
                          sheet.panel_scroll_flag);
}
