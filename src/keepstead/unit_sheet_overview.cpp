// The unit sheet's Overview tab: five blocks in two columns, with the age
// and family, trait words, condition lines, offices and room needs, hauling,
// squad and best skills, focus and needs, and the thoughts at the bottom.
#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/word_wrap.h"
#include "defs/converters/skill_words.h"
#include "defs/creature_flags.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/room_quality.h"
#include "keepstead/squad.h"
#include "keepstead/sheet_render.h"
#include "keepstead/unit_sheet.h"
#include "defs/converters/unit_type_skills.h"
#include "units/profession_colors.h"
#include "keepstead/unit_sheet_words.h"
#include "objects/item.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// Sets no colour itself, so the caller has to set one first, as border_row and
// render_unit_overview do.
void border_cell(int32_t row, int32_t column, int32_t slot) {
  gps.set_cursor(row, column);
  gps.set_tile_texture(interface_graphic(slot)[0]);
}

// A horizontal border row from L+1 to R-1 crossing the middle column.
void border_row(const sheet_framest &f, int32_t row, int32_t M, int32_t cross_slot) {
  gps.set_color(7, 0, true);
  for (int32_t x = f.left + 1; x <= f.right - 1; ++x)
    border_cell(row, x, x == M ? cross_slot : TS_INTERIOR_BORDER_W_E);
}

// A skill line: rating word, the skill's caption and the rust note.
void skill_line(int32_t row, int32_t column, const unitst &unit, const sheet_skill_entryst &skill) {
  std::string rating, caption;
  get_skill_rating_name(rating, skill.level);
  get_profession_caption(caption, skill.skill, unit.race, unit.caste);
  // The rating word can come back empty, so the space is added only behind a real word. Otherwise
  // the caption would be indented by one column.
  std::string text = rating;
  if (!text.empty()) text += ' ';
  text += caption;
  set_skill_color(unit, skill.skill);
  gps.set_cursor(row, column);
  gps.print_string(text);
  // skill_rust_note receives fg by reference and can change it. The colour matters only when the
  // note has text, and the note then prints right behind the caption without a new set_cursor.
  int8_t fg = 7;
  const std::string note = skill_rust_note(skill.level, skill.current, fg);
  if (!note.empty()) {
    gps.set_color(fg, 0, true);
    gps.print_string(note);
  }
}

// Fills rows TB to TB+5. The left column takes age, family and pets, with row moving down only for
// lines that are drawn. The right column takes trait words at fixed rows.
void block1(const sheet_framest &f, const unitst &unit, int32_t TB, int32_t M) {
  const view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left;
  int32_t row = TB;
  const history_figurest *figure =
      unit.hist_figure_id == -1 ? nullptr : world.history.find_figure(unit.hist_figure_id);
  int32_t age = sheet.unit_age_years;
  // A known birth year overrides the age stored on the sheet: born in 70 and now in 105 gives 35.
  // Without a figure, with a birth year of -1, or with a birth year later than the current year,
  // the sheet's own value stays.
  if (figure && figure->birth_year != -1 && year >= figure->birth_year) age = year - figure->birth_year;
  sheet_print(row, L + 1,
              unit_age_text(age) + unit_sex_sign_text(unit.sex, (unit.flags3 & SHEET_UNIT_FLAGS3_GELDED) != 0), 7,
              true);
  ++row;
  if (figure) {
    // Lovers and children are counted during the walk and printed after it, because one of them
    // shows a name while several show just a number. The counts include links whose figure can't
    // be found.
    int32_t lovers = 0, children = 0;
    const history_figurest *first_lover = nullptr, *first_child = nullptr;
    auto translated = [](const history_figurest *hf) {
      std::string name;
      if (hf) figure_shown_name(*hf).get_translated_name(name, true, false);
      return name;
    };
    for (const histfig_hf_linkst *link : figure->histfig_links) {
      if (!link) continue;
      const history_figurest *other = world.history.find_figure(link->target_hf);
      switch (link->get_type()) {
        case HISTFIG_HF_LINK_SPOUSE:
          ++row;  // every spouse link leaves an empty row, found or not
          if (other) sheet_print(row++, L + 1, "Spouse: " + translated(other), 3, true);
          break;
        case HISTFIG_HF_LINK_LOVER:
          // Only the first link supplies the name. If it is the sole link and its figure wasn't
          // found, first_lover stays null and no row is used.
          if (lovers++ == 0) first_lover = other;
          break;
        case HISTFIG_HF_LINK_CHILD:
          if (children++ == 0) first_child = other;
          break;
        default: break;
      }
    }
    if (lovers > 1) sheet_print(row++, L + 1, std::to_string(lovers) + " lovers", 5, true);
    else if (first_lover) sheet_print(row++, L + 1, "Lover: " + translated(first_lover), 5, true);
    if (children > 1) sheet_print(row++, L + 1, std::to_string(children) + " children", 4, true);
    else if (first_child) sheet_print(row++, L + 1, "Child: " + translated(first_child), 5, true);
  }
  // Scans the active units for those whose relationship_ids[0] holds this unit's id. One match
  // shows its name, more show the number, and none leaves the row blank. The first match is kept
  // for the single case.
  int32_t pets = 0;
  const unitst *pet = nullptr;
  for (const unitst *u : world.units_active)
    if (u && u->relationship_ids[0] == unit.id) {
      if (!pet) pet = u;
      ++pets;
    }
  if (pets > 1) {
    sheet_print(row, L + 1, std::to_string(pets) + " pets", 2, true);
  } else if (pet) {
    std::string name;
    pet->get_name_with_training(name, false);
    sheet_print(row, L + 1, name, 2, true);
  }
  // Six words fill TB to TB+5. A seventh would land on the border row at TB+6.
  const int32_t count = std::min(sheet.trait_count, 6);
  for (int32_t i = 0; i < count; ++i) {
    int8_t fg = 7;
    bool bright = true;
    trait_color(sheet.trait_kinds[i], fg, bright);
    sheet_print(TB + i, M + 1, trait_word(sheet.trait_kinds[i], sheet.trait_indexes[i]), fg, bright);
  }
}

// Fills rows TB+7 to TB+12: condition lines on the left, and on the right held positions, then one
// room need, or a citizenship note when neither was drawn.
void block2(const sheet_framest &f, const unitst &unit, int32_t TB, int32_t M) {
  const view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left;
  const std::vector<sheet_linest> lines =
      unit_condition_lines(unit, gamemode == GAMEMODE_KEEPSTEAD, f.time);
  // Stops after six lines, because TB+13 is the next border row.
  for (size_t i = 0; i < lines.size() && TB + 7 + int32_t(i) <= TB + 12; ++i)
    sheet_print(TB + 7 + int32_t(i), L + 1, lines[i].text, lines[i].fg, lines[i].bright);

  int32_t row = TB + 7;
  // The three vectors are read with the same index, so the shortest length bounds the loop and
  // keeps every access in range. The cap of three leaves room below for the room need.
  const size_t held = std::min({sheet.held_positions.size(), sheet.held_position_records.size(),
                                 sheet.held_position_flags.size(), size_t(3)});
  for (size_t i = 0; i < held; ++i) {
    const historical_entityst *entity = get_entity_by_id(world.entities, sheet.held_positions[i]);
    const entity_positionst *position =
        entity ? find_in_id_vector_or_null(entity->positions.own, sheet.held_position_records[i]) : nullptr;
    // A position whose entity or record can't be found is passed over without using a row, so the
    // titles stay packed together.
    if (!position) continue;
    sheet_print(row++, M + 1, sheet_capitalized(position->get_title(unit.sex, false, sheet.held_position_flags[i] != 0)),
                7, true);
  }
  // Row moves only when a title is printed, so a changed row means at least one position was
  // shown.
  bool drawn = row != TB + 7;
  // Shows just the first kind whose requirement exceeds its value. A need of 500 against 200
  // prints in colour 6, against 0 in colour 4, and a need of 0 is skipped.
  for (int32_t kind = 0; kind < 4; ++kind) {
    const int32_t need = sheet.room_requirements[kind], has = sheet.room_values[kind];
    if (need <= 0 || need <= has) continue;
    sheet_print(row++, M + 1, "Needs " + get_room_quality_name(need, kind), has <= 0 ? 4 : 6, true);
    drawn = true;
    break;
  }
  // The fallback text needs a speaking, non-pet member of the player's civilization. Other units
  // leave the right column empty here.
  if (!drawn && unit.is_player_civ_member() && !unit.has_caste_flag(CASTE_RAW_FLAG_PET) && unit.can_speak()) {
    const history_figurest *figure =
        unit.hist_figure_id == -1 ? nullptr : world.history.find_figure(unit.hist_figure_id);
    // A nonzero member link to the player's group makes a citizen. A unit with no history figure,
    // or a group id of -1, reads as a resident.
    const bool member = figure && plotinfo.group_id != -1 &&
                        figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) != 0;
    if (member) sheet_print(row++, M + 1, "Citizen", 3, true);
    else sheet_print(row++, M + 1, "Resident", 7, true);
    sheet_print(row, M + 1, "No official position", 7, false);
  }
}

void block3(const sheet_framest &f, const unitst &unit, int32_t TB, int32_t M) {
  // Null entries and items held in another mode are skipped, and the loop ends at the first hauled
  // item because it has a single row.
  for (const unit_inventory_itemst *held : unit.inventory) {
    if (!held || !held->item || held->mode != INVENTORY_HAULED) continue;
    std::string name;
    held->item->get_full_name(name, 0, 0);
    sheet_print(TB + 14, f.left + 1, "Haul: " + name, 6, true);
    break;
  }
  int32_t row = TB + 14;
  if (unit.can_learn() && unit.is_player_civ_member()) {
    sheet_print(row, M + 1, "Squad: ", 7, true);
    // The alias wins over the translated name. Either one, or "None", continues from the cursor
    // the label left, so nothing may move the cursor in between.
    if (const squadst *squad = find_unit_squad(unit)) {
      std::string name = squad->alias;
      if (name.empty()) squad->name.get_translated_name(name, true, false);
      gps.set_color(3, 0, true);
      gps.print_string(name);
    } else {
      gps.set_color(7, 0, false);
      gps.print_string("None");
    }
    ++row;
  }
  const std::vector<sheet_skill_entryst> combat = unit_skill_list(unit, 1);
  // Five skills plus the squad row make six, TB+14 to TB+19, which ends just above the border at
  // TB+20. Without a squad row the skills start one row higher.
  for (size_t i = 0; i < combat.size() && i < 5; ++i) skill_line(row++, M + 1, unit, combat[i]);
}

void block4(const sheet_framest &f, const unitst &unit, int32_t TB, int32_t M) {
  const view_sheetst &sheet = *f.sheet;
  const std::vector<sheet_skill_entryst> labor = unit_skill_list(unit, 0);
  for (size_t i = 0; i < labor.size() && i < 6; ++i) skill_line(TB + 21 + int32_t(i), f.left + 1, unit, labor[i]);
  int32_t row = TB + 21;
  unit_soulst *soul = unit.current_soul;
  // Focus and needs are for grown, learning members of the player's civilization with a soul. Any
  // other unit gets the visitor lines instead, if there are some.
  if (soul && unit.not_child_or_baby() && unit.can_learn() && unit.is_player_civ_member()) {
    const int32_t need_count = int32_t(sheet.need_kinds.size());
    sheet_linest line;
    if (focus_line(soul->personality.get_focus_percent(), need_count, line)) sheet_print(row++, M + 1, line.text, line.fg, line.bright);
    // Width allowed for the prayer text: half the frame less ten columns, so a frame from 10 to
    // 110 gives 40.
    const int32_t half = (f.right - f.left) / 2 - 10;
    // Needs run up to TB+26, above the border: six of them, or five when the focus line took the
    // first row.
    for (size_t i = 0; i < sheet.need_kinds.size() && row <= TB + 26; ++i) {
      sheet_print(row, M + 1, "Unmet need: ", 7, true);
      // The level, target and deity lists may be shorter than the kinds, so each read has a
      // fallback. A missing level counts as -1 and keeps colour 7.
      const int32_t level = i < sheet.need_levels.size() ? sheet.need_levels[i] : -1;
      int8_t fg = 7;
      if (level == -2) fg = 6;
      else if (level == -3) fg = 4;
      std::string word;
      // Kind 2 is worded by its target: -1 gives "Meditate", anything else the prayer text for the
      // deity name.
      if (sheet.need_kinds[i] == 2) {
        const int32_t target = i < sheet.need_targets.size() ? sheet.need_targets[i] : -1;
        const std::string deity = i < sheet.need_deity_names.size() ? sheet.need_deity_names[i] : std::string();
        word = target == -1 ? std::string("Meditate") : prayer_text(deity, half);
      } else {
        word = need_word(sheet.need_kinds[i]);
      }
      gps.set_color(fg, 0, true);
      gps.print_string(word);
      ++row;
    }
  } else if (!sheet.visitor_lines.empty()) {
    for (const std::string &line : sheet.visitor_lines) {
      if (row >= TB + 27) break;
      sheet_print(row++, M + 1, line, 6, true);
    }
  }
}

// Draws the thoughts across the full width. It takes the sheet as non-const because the wrapped
// quote and the thoughts page are kept there between draws.
void block5(const sheet_framest &f, int32_t TB, int32_t M) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, BOT = f.bottom;
  int32_t limit = BOT - 1;
  if (gametype == GAMETYPE_ARENA) {
    // The button covers BOT-3 to BOT-1, so the text limit moves up to BOT-4. Its 14-letter label
    // starts at M-7, leaving two columns free on each side inside M-9 to M+8.
    limit = BOT - 4;
    gps.set_color(7, 0, true);
    draw_sheet_set(TS_HORIZONTAL_OPTION_CONFIRM, BOT - 3, M - 9, BOT - 1, M + 8);
    sheet_print(BOT - 2, M - 7, "Assume Control", 7, true);
  }
  int32_t row = TB + 28;
  if (!sheet.thought_quote.empty()) {
    const int32_t width = R - L - 7;
    // Wrapping is redone only when the width differs from the stored one. Code that replaces
    // thought_quote must therefore also reset thought_quote_width, or the old lines stay on
    // screen.
    if (width != sheet.thought_quote_width) {
      sheet.thought_quote_lines.clear();
      owned_string_list wrapped;
      word_wrap_text(wrapped, sheet.thought_quote, width);
      // The lines are copied into the sheet because wrapped ends with this block.
      for (const std::string *line : wrapped) sheet.thought_quote_lines.push_back(*line);
      sheet.thought_quote_width = width;
    }
    for (const std::string &line : sheet.thought_quote_lines) {
      if (row >= limit) break;
      sheet_print(row++, L + 1, line, 7, true);
    }
  }
  ++row;  // one row left empty
  if (row >= limit) return;
  sheet_text_pagest &page = sheet.thoughts_page;
  // Must run before the loop, which relies on line_lists matching the current width. For example,
  // with row 40 and limit 42 a three-line paragraph still fits, its last line landing on 42.
  rewrap_sheet_text_page(page, R - L - 7);
  for (const sheet_line_listst &list : page.line_lists) {
    // A paragraph shows whole or not at all; the first that does not fit
    // ends the drawing.
    if (row + int32_t(list.lines.size()) - 1 > limit) break;
    for (const sheet_text_linest &line : list.lines) {
      gps.set_cursor(row++, L + 1);
      gps.print_colored(line.text.c_str(), line.colors.data());
    }
  }
}

}  // namespace

void set_skill_color(const unitst &unit, int32_t skill) {
  // A skill without a matching profession comes back as -1 and gets plain bright 7 instead of a
  // profession colour.
  const int16_t profession = skill_to_unit_type(int16_t(skill));
  if (profession == -1) gps.set_color(7, 0, true);
  else set_profession_color(profession, unit.race, unit.caste, 0);
}


// Sorts skill numbers into groups. This tab lists group 1 beside the squad and group 0 in the
// block below, while group 2 appears in neither. Numbers not listed, such as 46 or 48, fall to 0,
// so a newly added skill shows up there by default.
int32_t sheet_skill_group(int32_t s) {
  if ((s >= 37 && s <= 45) || s == 47 || (s >= 49 && s <= 53) || s == 86 || s == 87 || (s >= 97 && s <= 104))
    return 1;
  if (s == 55 || s == 56 || s == 62 || (s >= 69 && s <= 72) || (s >= 76 && s <= 85) || (s >= 88 && s <= 96) ||
      s == 106 || s == 114 || (s >= 116 && s <= 128) || s == 133 || s == 134)
    return 2;
  return 0;
}

// Returns an empty list for a unit without a soul, so callers need no check of their own.
std::vector<sheet_skill_entryst> unit_skill_list(const unitst &unit, int32_t group) {
  std::vector<sheet_skill_entryst> out;
  if (!unit.current_soul) return out;
  for (const unit_skill *s : unit.current_soul->skills) {
    if (!s || sheet_skill_group(s->skill) != group) continue;
    sheet_skill_entryst e;
    e.skill = s->skill;
    e.level = std::max(0, s->rating);
    // Rust lowers the current level but not below zero: rating 5 with rust 2 gives level 5 and
    // current 3, rating 1 with rust 4 gives 1 and 0.
    e.current = std::max(0, s->rating - s->rust);
    out.push_back(e);
  }
  // Callers print only the first few entries, so this order decides which skills are seen. It goes
  // by the unrusted level, and equal levels keep the order they have in the soul.
  std::stable_sort(out.begin(), out.end(),
                   [](const sheet_skill_entryst &a, const sheet_skill_entryst &b) { return a.level > b.level; });
  return out;
}

// Lays the tab out from TB in bands of six rows, each closed by a border row at TB+6, 13, 20 and
// 27, with the thoughts from TB+28. Both columns meet at M, so a frame from 10 to 110 splits at
// 60.
void render_unit_overview(const sheet_framest &f, const unitst &unit, int32_t TB) {
  const int32_t L = f.left, R = f.right, BOT = f.bottom;
  const int32_t M = (L + R) / 2;
  gps.set_color(7, 0, true);
  // The vertical line goes first, so that the horizontal rows drawn later replace its cells with
  // crossing pieces. It ends at TB+27, where the piece has no arm downward.
  for (int32_t row = TB; row <= TB + 27; ++row) border_cell(row, M, TS_INTERIOR_BORDER_N_S);
  border_row(f, TB + 6, M, TS_INTERIOR_BORDER_N_S_W_E);
  block1(f, unit, TB, M);
  // Each lower band is drawn only if its first row lies above BOT-5. With TB 10 and BOT 40 the
  // bands at 17, 24 and 31 appear, but the thoughts at 38 do not.
  if (TB + 7 < BOT - 5) {
    block2(f, unit, TB, M);
    border_row(f, TB + 13, M, TS_INTERIOR_BORDER_N_S_W_E);
  }
  if (TB + 14 < BOT - 5) {
    block3(f, unit, TB, M);
    border_row(f, TB + 20, M, TS_INTERIOR_BORDER_N_S_W_E);
  }
  if (TB + 21 < BOT - 5) {
    block4(f, unit, TB, M);
    border_row(f, TB + 27, M, TS_INTERIOR_BORDER_N_W_E);
  }
  if (TB + 28 < BOT - 5) block5(f, TB, M);
}
