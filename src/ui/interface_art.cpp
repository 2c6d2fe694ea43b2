#include "ui/interface_art.h"

#include "core/init.h"
#include "render/screen.h"
#include "render/texture_indices.h"

const int32_t *dialog_border_textures() { return &init.interface_art[INTERFACE_ART_BORDER]; }

const int32_t *intro_button_textures(int32_t k) {
  if (k < 0 || k > 12) k = 0;
  return &init.interface_art[INTERFACE_ART_BUTTONS + 9 * k];
}

const int32_t *button_border_textures() { return intro_button_textures(1); }

const int32_t *second_button_border_textures() { return intro_button_textures(2); }

// Columns 0 to 4 are the normal set and 5 to 9 the current one, two rows each.
const int32_t *sheet_tab_textures(bool current) {
  return &init.interface_art[INTERFACE_ART_TABS + (current ? 10 : 0)];
}

// The sort sheet gives the four mark sets in the order ascending active,
// ascending inactive, descending active, descending inactive, then the active
// and the inactive header bar.
const int32_t *sort_mark_textures(bool descending, bool active) {
  return &init.interface_art[INTERFACE_ART_SORT + (descending ? 8 : 0) + (active ? 0 : 4)];
}

const int32_t *sort_header_bar_textures(bool active) {
  return &init.interface_art[INTERFACE_ART_SORT + 16 + (active ? 0 : 3)];
}

// The window frame of the border sheet, as dialogs use it.
const int32_t *popup_border_textures() { return dialog_border_textures(); }

namespace {

// Whether a slot is one of those exchanged with the character cells.
bool has_character_form(int32_t slot) {
  for (const texture_slot_rangest &r : interface_tile_ranges())
    if (slot >= r.first && slot < r.first + r.count) return true;
  return false;
}

}  // namespace

const int32_t *interface_graphic(int32_t first_slot) {
  static const int32_t blank[12] = {};
  if (first_slot < 0 || first_slot >= TEXTURE_SLOT_COUNT) return blank;
  // The live slots hold the form being drawn only while the exchange matches
  // the display: a display toggled where no definitions are loaded (the title)
  // leaves them in the other form until the next load.
  const bool live_holds_characters = gps.interface_tile_set.holds_textures;
  if (screenst::graphics_mode() == live_holds_characters) return blank;
  if (live_holds_characters && !has_character_form(first_slot)) return blank;
  return &gps.texture_indices.slot[first_slot];
}

namespace {

int32_t table_cell(int32_t first_slot, int32_t kinds, int32_t columns, int32_t rows, int32_t kind,
                   int32_t c, int32_t r) {
  if (kind < 0 || kind >= kinds || c < 0 || c >= columns || r < 0 || r >= rows) return 0;
  return interface_graphic(first_slot + kind * columns * rows)[c * rows + r];
}

}  // namespace

int32_t interface_icon_cell(int32_t kind, int32_t c, int32_t r) {
  constexpr int32_t kinds = (TS_INTERFACE_ICON_LAST_ - TS_INTERFACE_ICON + 1) / 12;
  if (!screenst::graphics_mode()) {
    const size_t i = size_t(kind) * 12 + size_t(c) * 3 + size_t(r);
    if (kind < 0 || c < 0 || c >= 4 || r < 0 || r >= 3 || i >= gps.ascii_interface_icons.size()) return 0;
    return gps.ascii_interface_icons[i];
  }
  return table_cell(TS_INTERFACE_ICON, kinds, 4, 3, kind, c, r);
}

int32_t small_button_cell(int32_t kind, int32_t c, int32_t r) {
  return table_cell(TS_SMALL_BUTTON, (TS_SMALL_BUTTON_LAST_ - TS_SMALL_BUTTON + 1) / 4, 2, 2, kind, c, r);
}

int32_t pets_livestock_cell(int32_t kind, int32_t c, int32_t r) {
  return table_cell(TS_PETS_LIVESTOCK, (TS_PETS_LIVESTOCK_LAST_ - TS_PETS_LIVESTOCK + 1) / 9, 3, 3, kind, c,
                    r);
}
