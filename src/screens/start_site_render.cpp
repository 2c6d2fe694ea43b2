// The embark site chooser's drawing: the world view and the zoomed-in view
// with their bottom buttons and help boxes, the preparation box, and the
// finder and origin civilisation pages.
#include <algorithm>
#include <string>

#include "core/init.h"
#include "history/entity.h"
#include "input/interface_key_ids.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/viewscreen_choose_start_site.h"
#include "ui/keybinding_display.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"

namespace {

const char *const CRITERION_LABELS[FINDER_CRITERION_COUNT] = {
    "X Dimension",        "Y Dimension",   "Savagery",        "Spirit",       "Elevation",
    "Temperature",        "Rain",          "Drainage",        "Flux Stone Layer", "Aquifer (Light)",
    "Aquifer (Heavy)",    "River",         "Underground River", "Underground Pool", "Magma Pool",
    "Magma Pipe",         "Chasm",         "Bottomless Pit",  "Other Features", "Soil",
    "Clay",               "Sand"};

std::string criterion_value_text(int32_t id, int32_t value)
{
  if (id == 0 || id == 1) return std::to_string(value);
  if (value == -1) return "N/A";
  static const char *const SAVAGERY[] = {"Calm", "Wilderness", "Untamed wilds"};
  static const char *const SPIRIT[] = {"Good", "Normal", "Evil"};
  static const char *const LEVEL[] = {"Low", "Medium", "High"};
  static const char *const SOIL[] = {"None", "Little", "Some", "Deep"};
  static const char *const YES_NO[] = {"No", "Yes"};
  if (id == 2 && value <= 2) return SAVAGERY[value];
  if (id == 3 && value <= 2) return SPIRIT[value];
  if (id >= 4 && id <= 7 && value <= 2) return LEVEL[value];
  if (id == 19 && value <= 3) return SOIL[value];
  if (value <= 1) return YES_NO[value];
  return "?";
}

void button(const int32_t *frame, int32_t H, int32_t x1, int32_t x2, int32_t label_x, const std::string &label,
            int8_t fg = 7, bool bright = true)
{
  draw_nineslice(frame, H - 4, x1, H - 2, x2, 0);
  print_text(H - 3, label_x, label, fg, bright);
}

void help_box(int32_t H, int32_t M, const std::string &first_line)
{
  draw_nineslice(panel_frame(), H - 9, M, H - 6, M + 89, 0);
  print_text(H - 8, M + 2, first_line, 7, true);
  gps.set_color(7, 0, true);
  gps.set_cursor(H - 7, M + 2);
  gps.print_string("To recenter, press ");
  for (int32_t key : {interface_key::CURSOR_UP, interface_key::CURSOR_LEFT, interface_key::CURSOR_DOWN,
                      interface_key::CURSOR_RIGHT})
    draw_keybinding(key);
  gps.set_color(7, 0, true);
  gps.print_string(" or hold+drag the middle mouse button.");
}

}  // namespace

void viewscreen_choose_start_sitest::render(uint32_t tick)
{
  const world_datast *data = world.world_data;
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t H = gps.rows, M = (L + R) / 2 - 45;
  clear_screen_with_border(nullptr, -1);
  if (!data) return;
  // Until the embark area has its own drawing, the zoomed-in view shows the
  // world around the square it lies in.
  const int32_t cx = local_view ? local_view_x / 16 : world_view_x, cy = local_view ? local_view_y / 16 : world_view_y;
  draw_world_map_area(*data, int16_t(cx), int16_t(cy), 0, 0, gps.columns, H, false, WORLD_MAP_VIEW_EMBARK, false,
                      nullptr);
  (void)tick;
  if (prepare_countdown < 1) {
    if (!local_view) {
      button(plain_button_frame(), H, R - 69, R - 48, R - 68,
             finder_result < 1 ? "Find embark location" : " Clear find results ");
      button(plain_button_frame(), H, R - 46, R - 29, R - 45, "Reclaim/unretire", 0, true);
      button(plain_button_frame(), H, R - 27, R, R - 26, "Choose origin civilization");
      help_box(H, M, "Click the map to zoom in and choose your embark location.");
    } else if (!(placing_embark && embark_warnings)) {
      if (!placing_embark) help_box(H, M, "Click \"Embark\" to place your keepstead.  Right click to zoom out.");
      button(plain_button_frame(), H, R - 50, R - 41, R - 48, placing_embark ? "Abort" : "Embark");
      button(show_elevation ? selected_button_frame() : plain_button_frame(), H, R - 39, R - 22, R - 37,
             "Show elevation");
      button(show_cliffs ? selected_button_frame() : plain_button_frame(), H, R - 20, R, R - 18,
             "Show cliffs/grade");
    }
  }
  if (finder_page) {
    draw_nineslice(panel_frame(), 0, R - 43, 40, R, 0);
    const int32_t rows = int32_t(finder_rows.size());
    const int32_t first = std::clamp(finder_scroll, 0, std::max(0, rows - 11));
    for (int32_t k = 0; k < 11 && first + k < rows; ++k) {
      const int32_t id = finder_rows[size_t(first + k)], y = 3 + 3 * k;
      if (id >= 0 && id < FINDER_CRITERION_COUNT) {
        print_text(y, R - 41, CRITERION_LABELS[id], 7, true);
        print_text(y, R - 20, criterion_value_text(id, finder_values[size_t(id)]), 7, true);
      } else if (id >= FINDER_METAL_ROW_BASE) {
        const int16_t metal = int16_t(id - FINDER_METAL_ROW_BASE);
        const bool yes = std::binary_search(finder_inorganics_yes.begin(), finder_inorganics_yes.end(), metal);
        const bool no = std::binary_search(finder_inorganics_no.begin(), finder_inorganics_no.end(), metal);
        print_text(y, R - 41, "Metal " + std::to_string(metal), 7, true);
        print_text(y, R - 20, yes ? "Yes" : no ? "No" : "N/A", 7, true);
      }
    }
    if (finder_search_row >= 0) {
      button(danger_button_frame(), 40, R - 14, R - 9, R - 13, "Stop");
    } else {
      button(primary_button_frame(), 40, R - 8, R - 2, R - 7, "Begin");
    }
  }
  if (civ_page) {
    draw_nineslice(panel_frame(), 0, R - 37, 29, R, 0);
    const int32_t rows = int32_t(civ_choices.size());
    const int32_t first = std::clamp(civ_scroll, 0, std::max(0, rows - 9));
    for (int32_t k = 0; k < 9 && first + k < rows; ++k) {
      const historical_entityst &civ = *civ_choices[size_t(first + k)];
      std::string name;
      civ.name.get_translated_name(name, true, false);
      print_text(3 + 3 * k, R - 35, name, 7, civ.id == plotinfo.civ_id);
    }
  }
  if (reclaim_countdown > 0 || (prepare_countdown >= 1 && prepare_countdown <= 5)) {
    const int32_t A = L + (R - L - 19) / 2;
    draw_nineslice(panel_frame(), H / 2 - 1, A, H / 2 + 1, A + 19, 0);
    print_text(H / 2, A + 2, "Preparing map...", 7, true);
  }
}
