/*
 * Draws units, creature kinds and items for list rows, looking units and items up by id at each
 * draw. The portraits share two helpers, one for a picture in graphics display and one for a
 * single character in text display, where the colours are set before the character is put. The
 * name widgets print upwards from their top edge. The label function at the end works on record
 * pointers and draws nothing.
 */
#include "ui/portraits.h"

#include "core/crash_context.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/world.h"

namespace widgets {

namespace {

void draw_picture(const widget &w, int32_t texture) {
  gps.set_cursor(w.rect.y1, w.rect.x1);
  if (texture != 0) gps.fill_layered_rect(texture, 2, 2, 5, 3, false);
}

// One row down and two columns across is the middle of the 5 x 3 area: a widget at column 10, row
// 4 gets its character at column 12, row 5.
void put_centre_char(const widget &w, uint8_t ch) {
  gps.set_cursor(w.rect.y1 + 1, w.rect.x1 + 2);
  gps.put_char(ch, 1);
}

void print_at(int32_t column, int32_t row, const std::string &text) {
  gps.set_cursor(row, column);
  gps.print_string(text);
}

// The hint refers to a field of the calling widget, so the place found in one frame can start the
// search in the next.
unitst *find_unit(int32_t id, int32_t &hint) { return find_in_id_vector_hinted(world.units_all, id, hint); }

itemst *find_item(int32_t id) { return find_in_id_vector_or_null(world.items.all_items, id); }

}  // namespace

// A negative limit counts as 0. With a limit of 10, a text that had to be cut gets its dots at
// indices 7 to 9 and stays within the limit; limits below 3 leave no room for them.
void fit_name_text(std::string &text, int32_t limit) {
  if (limit < 0) limit = 0;
  if (int32_t(text.size()) <= limit) return;
  // Dropping articles and vowels was not enough when the abbreviation had to
  // cut the text: the cut is shown.
  if (abbreviate_string(text, limit) && limit >= 3) text.replace(size_t(limit) - 3, 3, "...");
}

void unit_portrait::render(uint32_t tick) {
  widget::render(tick);
  unitst *unit = find_unit(unit_id, unit_index_hint);
  if (!unit) return;
  gps.set_color(7, 0, true);
  if (screenst::graphics_mode()) {
    // The race indexes the creature list, so one that is out of range draws no picture.
    if (unit->race >= 0 && size_t(unit->race) < world.raws.creatures.creatures.size())
      draw_picture(*this, get_creature_sprite(world.raws.creatures, "", unit->race, unit->caste, -1, -1, unit->profession, CREATURE_TEXTURE_PORTRAIT, unit));
    return;
  }
  unit->select_display_colors(0);
  put_centre_char(*this, unit->get_display_char());
}

void creature_portrait::render(uint32_t tick) {
  widget::render(tick);
  gps.set_color(7, 0, true);
  const bool valid = race >= 0 && size_t(race) < world.raws.creatures.creatures.size();
  if (screenst::graphics_mode()) {
    // The standard profession: the creature as it is, without a trade.
    if (valid) draw_picture(*this, get_creature_sprite(world.raws.creatures, "", race, caste, -1, -1, 102, CREATURE_TEXTURE_PORTRAIT, nullptr));
    return;
  }
  world.raws.creatures.apply_color(race, caste, 0);
  put_centre_char(*this, world.raws.creatures.get_tile(race, caste, false, false));
}

void item_portrait::render(uint32_t tick) {
  widget::render(tick);
  itemst *item = find_item(item_id);
  if (!item) return;
  if (screenst::graphics_mode()) {
    draw_picture(*this, item->get_texture(tick));
    return;
  }
  item->set_display_color(0);
  put_centre_char(*this, item->get_display_char());
}

void unit_name::render(uint32_t tick) {
  crash_context_guard phase(crash_phase::widget_render, this);
  unitst *unit = find_unit(unit_id, unit_index_hint);
  if (!unit) {
    gps.set_color(4, 0, false);
    print_at(rect.x1, rect.y1, "NULL UNIT! WHY?");
    return;
  }
  widget::render(tick);
  const int32_t limit = std::max(rect.width(), min_width);
  unit->select_display_colors(0);
  std::string text;
  if (!two_lines) {
    unit->get_name_or_label(text, false);
    fit_name_text(text, limit);
    print_at(rect.x1, rect.y1 - 1, text);
    return;
  }
  // Serves as a row offset too. With y1 = 10, a two-line name takes rows 9 and 10, but rows 8 and
  // 9 for a grazer, which leaves row 10 to the warning.
  const int32_t grazer = unit->caste_flags.is_set(CASTE_RAW_FLAG_GRAZER) ? 1 : 0;
  unit->get_name_with_training(text, name_flag);
  if (int32_t(text.size()) <= limit) {
    print_at(rect.x1, rect.y1 - 1, text);
  } else if (shorten) {
    fit_name_text(text, limit);
    print_at(rect.x1, rect.y1 - grazer - 1, text);
  } else {
    std::string first, second;
    unit->get_known_name(first);
    unit->get_label_with_training(second, name_flag);
    fit_name_text(first, limit);
    fit_name_text(second, limit);
    print_at(rect.x1, rect.y1 - grazer - 1, first);
    print_at(rect.x1, rect.y1 - grazer, second);
  }
  // Comes last because it changes the print colour, and the name lines above are printed in the
  // unit's own colours.
  if (grazer) {
    gps.set_color(2, 0, true);
    print_at(rect.x1 + 1, rect.y1, "Grazer: requires pasture");
  }
}

void item_name::render(uint32_t tick) {
  widget::render(tick);
  itemst *item = find_item(item_id);
  if (!item) return;
  item->set_display_color(0);
  std::string text;
  item->get_full_name(text, 0, -1);
  print_at(rect.x1, rect.y1 - 1, text);
}

}  // namespace widgets

std::string get_entry_label(const std::variant<unitst *, itemst *> &entry) {
  std::string label;
  // get_if gives null for the other alternative, so each branch tests the kind first and then the
  // stored pointer; a null record of either kind ends in the throw.
  if (const auto *item = std::get_if<itemst *>(&entry); item && *item) {
    (*item)->get_full_name(label, 0, -1);
  } else if (const auto *unit = std::get_if<unitst *>(&entry); unit && *unit) {
    (*unit)->get_name_with_training(label, false);
  } else {
    throw std::bad_variant_access();
  }
  string_to_lower(label);
  return label;
}
