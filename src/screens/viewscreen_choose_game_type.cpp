/*
 * Offers a button for the kinds of play the loaded world permits, plus one back to the title, and
 * hands over to whichever screen follows the choice. The constructor settles the kinds once, from
 * the world's entities, creatures and land, and stores them in `game_types`. A button's index is
 * its position in that list, and the index one past the end stands for Back. `button_at` and
 * `render` work out the same button geometry separately, so a layout change has to be made in
 * both. A choice opens the next screen first and sets this screen's `state` for removal last.
 */
#include "screens/viewscreen_choose_game_type.h"

#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/word_wrap.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "input/interface_key_ids.h"
#include "persist/current_save.h"
#include "persist/region_update.h"
#include "persist/save_headers.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "screens/grid_mouse.h"
#include "screens/viewscreen_legends.h"
#include "screens/viewscreen_title.h"
#include "ui/nineslice.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Both button loops stop at this count. The constructor adds three kinds at most, so with Back
// there are no more than four buttons and the limit is not reached.
constexpr int32_t MAX_BUTTONS = 9;  // eight kinds and the Back button at most
// The description box spans M - 26 to M + 26 and its text starts at M - 24, so 49 characters end
// at M + 24 and leave one blank column inside the frame on either side.
constexpr int32_t DESCRIPTION_WIDTH = 49;

// The paragraphs describing each kind of play.
const std::vector<const char *> &description_paragraphs(int32_t type)
{
  // The lists are static because a reference to one is returned and read after this function has
  // ended.
  static const std::vector<const char *> none;
  static const std::vector<const char *> keepstead = {
      "Embark with a group to start a settlement.",
      "Your citizens will build, mine, craft, trade, fight, and manage as you guide your outpost through its "
      "history.  Design the shape and purpose of the keepstead by issuing orders for the residents to follow.",
      "You can play a sequence of keepsteads and adventurers in the same world.  Migrants from retired and "
      "abandoned keepsteads may come to visit, along with any surviving adventurers."};
  static const std::vector<const char *> adventurer = {
      "Directly control a single individual or party.",
      "Follow destiny or strike out on your own.  Explore, quest, fight, and perform.  Visit your own retired "
      "and ruined settlements.  Serve a deity or become a creature of the night.",
      "You can play a sequence of keepsteads and adventurers in the same world.  Uncover locations and "
      "artifacts for the benefit of your future keepsteads."};
  static const std::vector<const char *> legends = {
      "Explore and investigate the history of the world as it stands.",
      "Events in other modes are incorporated here."};
  switch (type) {
  case GAME_TYPE_CHOICE_KEEPSTEAD: return keepstead;
  case GAME_TYPE_CHOICE_ADVENTURER: return adventurer;
  case GAME_TYPE_CHOICE_LEGENDS: return legends;
  default: return none;
  }
}

const char *button_label(int32_t type)
{
  switch (type) {
  case GAME_TYPE_CHOICE_KEEPSTEAD: return "Keepstead";
  case GAME_TYPE_CHOICE_ADVENTURER: return "Adventurer";
  case GAME_TYPE_CHOICE_LEGENDS: return "Legends";
  default: return "";
  }
}

// Whether some civilisation's definition carries the entity flag.
bool civilisation_allows(int32_t entity_flag)
{
  // The flag is looked up in the definition, but through entities of type 0 present in this world,
  // so a flagged definition that no such entity uses allows nothing.
  for (const historical_entityst *entity : world.entities)
    if (entity && entity->type == 0 && entity->entity_raw && entity->entity_raw->flags.is_set(entity_flag))
      return true;
  return false;
}

// Goes by the creature definitions alone and does not ask whether such a creature lives in this
// world.
bool outsider_controllable_creature()
{
  const creature_handlerst &creatures = world.raws.creatures;
  for (size_t i = 0; i < creatures.creatures.size(); ++i)
    if (creatures.creatures[i] && creatures.creature_has_flag(int32_t(i), CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE))
      return true;
  return false;
}

bool land_square_exists()
{
  if (!world.world_data) return false;
  int32_t x = -1, y = -1;
  // The square itself is discarded. Success is read from x having left its preset of -1.
  world.world_data->pick_random_land_square(x, y);
  return x != -1;
}

// The halving rounds down: columns 10 to 89 give 49. `render` repeats this sum for its own M, and
// clicks match the drawn buttons only while the two agree.
int32_t content_middle()
{
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  return (left + right) / 2;
}

}  // namespace

viewscreen_choose_game_typest::viewscreen_choose_game_typest()
{
  enabler.flags &= ~uint32_t(ENABLER_FLAG_BASIC_FONT);
  viewscreenst::refresh();
  // The order of these additions is the button order from the top. With all three kinds, Back has
  // index 3; with Legends alone it has index 1.
  if (civilisation_allows(ENTITY_RAW_FLAG_SITE_CONTROLLABLE)) game_types.push_back(GAME_TYPE_CHOICE_KEEPSTEAD);
  // Individual play by a civilisation's people is tried first; a creature
  // that can come from outside only when that fails, each with its own search.
  if ((civilisation_allows(ENTITY_RAW_FLAG_ALL_MAIN_POPS_CONTROLLABLE) && land_square_exists()) ||
      (outsider_controllable_creature() && land_square_exists()))
    game_types.push_back(GAME_TYPE_CHOICE_ADVENTURER);
  // Added without a condition, so `game_types` is never empty once the screen is built.
  game_types.push_back(GAME_TYPE_CHOICE_LEGENDS);
}

int32_t viewscreen_choose_game_typest::button_at(int32_t x, int32_t y) const
{
  const int32_t M = content_middle(), H = gps.rows;
  if (x < M - 20 || x > M + 20) return -1;
  // The `<=` takes in the Back button, whose index equals the size of the list.
  for (int32_t i = 0; i <= int32_t(game_types.size()) && i < MAX_BUTTONS; ++i) {
    // Buttons are three rows high with no gap: on 60 rows the first covers rows 20 to 22 and the
    // second 23 to 25.
    const int32_t top = H / 3 + 3 * i;
    if (y >= top && y <= top + 2) return i;
  }
  return -1;
}

const owned_string_list &viewscreen_choose_game_typest::description(int32_t type)
{
  static const owned_string_list none;
  if (type < 0 || size_t(type) >= description_lines.size()) return none;
  owned_string_list &lines = description_lines[size_t(type)];
  // Lines already present mean the text was wrapped earlier. A kind without paragraphs stays empty
  // and simply comes through here again.
  if (!lines.empty()) return lines;
  const std::vector<const char *> &paragraphs = description_paragraphs(type);
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    // An empty entry prints as a blank row between two paragraphs.
    if (p > 0) lines.push_back(new std::string());
    word_wrap_text(lines, paragraphs[p], DESCRIPTION_WIDTH);
  }
  return lines;
}

void viewscreen_choose_game_typest::back_to_title()
{
  world.announcements_allowed = 0;
  viewscreen_titlest *title = return_to_title(VIEWSCREEN_AT_BOTTOM);
  title->clean_pending = true;
  gamemode = GAMEMODE_NONE;
  gametype = GAMETYPE_NONE;
  gamemode_cansave = 0;
  state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
}

void viewscreen_choose_game_typest::feed(ui_key_set &keys)
{
  // Leaving is handled before the mouse, so a click arriving in the same call is not looked at.
  if (keys.count(interface_key::LEAVESCREEN)) {
    dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    back_to_title();
    return;
  }
  if (!grid_left_click()) return;
  const int32_t i = button_at(gps.mouse_column, gps.mouse_row);
  if (i < 0) return;
  // The click is consumed once it is known to have hit a button; a miss returns above and leaves
  // it unconsumed.
  consume_grid_click();
  // Back must be ruled out before `game_types` is indexed, since its index lies one past the end.
  if (size_t(i) == game_types.size()) {
    back_to_title();
    return;
  }
  gametype = game_types[size_t(i)];
  switch (gametype) {
  case GAME_TYPE_CHOICE_KEEPSTEAD:
    gamemode = GAMEMODE_KEEPSTEAD;
    ++world.current_save.world_header.identity.keepstead_games;
    create_update_region_screen();
    break;
  case GAME_TYPE_CHOICE_ADVENTURER:
    gamemode = GAMEMODE_ADVENTURE;
    ++world.current_save.world_header.identity.adventure_games;
    create_update_region_screen();
    break;
  // Legends raises no game count and sets no `gamemode` here.
  default: open_legends_browser(); break;
  }
  state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
}

void viewscreen_choose_game_typest::logic()
{
  enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  update_screen_music(MUSIC_SCREEN_MENUS);
  enabler.flags |= ENABLER_FLAG_RENDER;
}

void viewscreen_choose_game_typest::render(uint32_t)
{
  const int32_t H = gps.rows;
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t M = (L + R) / 2;
  const bool graphics = screenst::graphics_mode();
  // A background of -1 means no image, in which case the panel below is painted instead.
  gps.background_image = graphics ? gps.chosen_background_image : -1;
  gps.show_logo = false;
  clear_screen_with_border(nullptr, -1);
  if (gps.background_image == -1) {
    const int32_t *panel = panel_frame();
    for (int32_t x = L; x <= R; ++x)
      for (int32_t y = 0; y < H; ++y) {
        // Picks the piece of a 3 x 3 frame: edges take 0 or 2, the inside 1. The bottom right
        // corner is piece 2 * 3 + 2 = 8.
        const int32_t row = y == 0 ? 0 : y == H - 1 ? 2 : 1;
        const int32_t column = x == L ? 0 : x == R ? 2 : 1;
        gps.set_color(6, 0, false);
        gps.set_cursor(y, x);
        gps.set_tile_texture(panel[row * 3 + column]);
      }
  }
  print_text(H / 3 - 2, M - 14, "Select a game type to begin!", 7, true);
  // Off the grid both become -1, and since T is never negative, row -1 lies in no button.
  const int32_t mx = mouse_on_grid() ? gps.mouse_column : -1, my = mouse_on_grid() ? gps.mouse_row : -1;
  const int32_t n = int32_t(game_types.size());
  for (int32_t i = 0; i <= n && i < MAX_BUTTONS; ++i) {
    const int32_t T = H / 3 + 3 * i;
    const bool back = i == n;
    draw_nineslice(back ? danger_button_frame() : plain_button_frame(), T, M - 20, T + 2, M + 20, 0);
    const std::string label = back ? "Back to title menu" : button_label(game_types[size_t(i)]);
    // Half the length is rounded up, so an odd label sits left of centre: "Keepstead", 9
    // characters, starts at M - 5 and ends at M + 3.
    print_text(T + 1, M - (int32_t(label.size()) + 1) / 2, label, 7, true);
    if (back || !cell_in_box(mx, my, M - 20, M + 20, T, T + 2)) continue;
    const owned_string_list &lines = description(game_types[size_t(i)]);
    // Leaves three free rows under the Back button: with 60 rows and three kinds, Back covers 29
    // to 31 and the box starts at 35. The box is N + 2 rows high, for the text and the frame's top
    // and bottom.
    const int32_t B = H / 3 + 3 * (n + 2), N = int32_t(lines.size());
    for (int32_t y = B; y <= B + N + 1; ++y)
      for (int32_t x = M - 26; x <= M + 26; ++x) {
        gps.set_color(7, 0, true);
        gps.set_cursor(y, x);
        gps.put_char(0, 1);
      }
    draw_nineslice(window_frame(), B, M - 26, B + N + 1, M + 26, 0);
    for (int32_t k = 0; k < N; ++k) print_text(B + 1 + k, M - 24, *lines[size_t(k)], 7, false);
  }
}

// The constructor reads the world to decide the buttons, so the world has to be loaded before this
// is called.
viewscreen_choose_game_typest *open_game_type_choice()
{
  auto *screen = new viewscreen_choose_game_typest();
  add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
  return screen;
}
