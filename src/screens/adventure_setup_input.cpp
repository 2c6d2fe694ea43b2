// The input of adventurer creation: the mode and difficulty, the race,
// wilderness creature, existing person and civilisation lists, the making of
// a party member with its budgets, the party row, the member pages' way
// forward and back, and the start-site list.
#include <algorithm>

#include "audio/audio_engine.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/start_goods.h"
#include "history/language.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "keepstead/game.h"
#include "screens/character_setup.h"
#include "screens/adventure_setup_mouse.h"
#include "screens/list_scroll.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/text_entry.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Handles a frame of input for whichever creation step is current: feed dispatches on step, and
// the handler consumes the click or keys it uses so that nothing later acts on them again. A race
// leads through the civilisation list to begin_member, while an existing person goes straight to
// begin_specific_person; both put a member into the party and open the character step. A null last
// entry in party stands for a member still being chosen. Cursors are set before
// refresh_marked_civs, as the map marks follow the entry under the cursor.
constexpr int32_t ITEM_FILTER_MAX_LENGTH = 76;

using adventure_setup::layoutst;
using adventure_setup::left_click_in;
using adventure_setup::leave_asked;
using adventure_setup::right_click;
using adventure_setup::sound;
using adventure_setup::take_click;
using setup_layoutst = layoutst;

setup_layoutst setup_layout() { return adventure_setup::layout(); }

// A scrolled list of three-row entries and what the mouse and keys did to it.
struct setup_listst {
  int32_t first_row;
  // Counted in entries, not rows: the list covers 3 * visible rows.
  int32_t visible;
  int32_t x1, x2;  // entry columns without a scroll bar
  int32_t count;
  // References into the screen's own fields, so this short-lived view can be rebuilt each frame
  // while the scroll position and the drag carry over.
  int32_t &scroll;
  bool &dragging;

  // The bar takes the last two columns, x2 - 1 and x2, and is there only when the entries
  // overflow.
  int32_t bar_column() const { return x2 - 1; }
  list_scrollst scroller() const
  {
    // The slider's track leaves one row free at each end: with first_row 12 and 14 visible entries
    // the list covers rows 12 to 53 and the track 13 to 52.
    return list_scrollst{scroll, dragging, count, visible, first_row + 1, 3 * visible + first_row - 2};
  }
  // Wheel keys over the list, a held slider and clicks on the bar; true when
  // the frame's input was used.
  bool feed_bar(ui_key_set &keys, const setup_layoutst &g) const
  {
    list_scrollst list = scroller();
    if (count > visible && g.over && g.x >= x1 && g.x <= x2 && g.y >= first_row && g.y < first_row + 3 * visible &&
        list.feed_keys(keys))
      return true;
    // A held slider owns the mouse wherever the pointer is, so clicks are dropped here before an
    // entry or button beneath can take them.
    if (dragging) {
      list.continue_drag();
      enabler.mouse_left_click = false;
      enabler.mouse_right_click = false;
      return true;
    }
    if (count > visible && left_click_in(g, bar_column(), x2, first_row, first_row + 3 * visible - 1)) {
      list.click(g.y);
      take_click();
      return true;
    }
    return false;
  }
  // The entry under a left click, or -1.
  int32_t clicked_entry(const setup_layoutst &g) const
  {
    // With a bar shown, the entries give up its two columns.
    const int32_t right = count > visible ? x2 - 2 : x2;
    if (!left_click_in(g, x1, right, first_row, first_row + 3 * visible - 1)) return -1;
    // The scroll is clamped first, as the stored value may lie outside what the present count
    // allows. With first_row 12 and scroll 4, a click on row 19 gives 4 + 7 / 3 = 6. The two track
    // bounds are passed as 0 because only the clamping is wanted.
    const int32_t entry = list_scrollst{scroll, dragging, count, visible, 0, 0}.clamped() + (g.y - first_row) / 3;
    // A short list leaves blank rows below its last entry, and a click there hits nothing.
    return entry < count ? entry : -1;
  }
};

// The race, wilderness and existing person lists share this geometry. A height of 60 gives 14
// entries on rows 12 to 53, clear of the buttons that start at row 56; a very low window still
// gets one entry.
setup_listst race_step_list(const setup_layoutst &g, int32_t count, int32_t &scroll, bool &dragging)
{
  return setup_listst{12, std::max(1, (g.H - 18) / 3), g.L + 2, g.L + 48, count, scroll, dragging};
}

// The order of a race in the creature handler's ordered list; a race the
// list lacks sorts first.
int32_t race_order(int32_t race)
{
  const creature_handlerst &creatures = world.raws.creatures;
  if (race < 0 || race >= int32_t(creatures.creatures.size())) return -1;
  const creature_rawst *creature = creatures.creatures[size_t(race)];
  const auto &ordered = creatures.creatures_by_name;
  const auto at = std::find(ordered.begin(), ordered.end(), creature);
  return at == ordered.end() ? -1 : int32_t(at - ordered.begin());
}

// Inserts the race after the entries of equal or lower order, once.
void add_race_in_order(std::vector<int32_t> &list, int32_t race)
{
  if (std::find(list.begin(), list.end(), race) != list.end()) return;
  const int32_t order = race_order(race);
  // Negative entries are the special list markers and have no order, so they are passed over.
  // Orders 2, 5 and 9 with a new 5 become 2, 5, 5, 9.
  auto at = std::find_if(list.begin(), list.end(), [&](int32_t other) { return other >= 0 && race_order(other) > order; });
  list.insert(at, race);
}

// Ordinary mode accepts any option. Wilderness options are created with neither the hero nor the
// Chosen bit, so ordinary mode is the one that lets them through.
bool option_allowed(const setup_race_optionst &option, int32_t mode)
{
  if (mode == ADVENTURE_MODE_CHOSEN) return option.flags & RACE_OPTION_CHOSEN;
  if (mode == ADVENTURE_MODE_HERO) return option.flags & RACE_OPTION_HERO;
  return true;
}

// A site's people: its residents with names and its groups of its own.
int32_t site_population(const world_sitest &site)
{
  // Summed in 64 bits and capped at the end, so that large groups cannot overflow the 32-bit
  // result.
  int64_t total = int64_t(site.resident_nemesis_ids.size());
  for (const site_population_entryst &entry : site.population_entries)
    if (entry.link_id == -1) total += entry.count;
  return int32_t(std::min<int64_t>(total, INT32_MAX));
}

// What the list steps 2 to 4 did with the frame's input.
enum step_list_action { STEP_LIST_NOTHING, STEP_LIST_USED, STEP_LIST_CHOOSE, STEP_LIST_LEAVE };

// The list of step 2, 3 or 4 with its Select and Back buttons: the bar, a
// click or a key on an entry moves the cursor (and the map marks when
// `marks`), Select chooses, Back or leaving returns (keys consumed).
step_list_action feed_step_list(viewscreen_setupadventurest &screen, ui_key_set &keys, const setup_layoutst &g,
                                const setup_listst &list, int32_t &cursor, bool marks)
{
  // An empty list has nothing to scroll or choose, but Back and the leave keys below still work.
  if (list.count > 0) {
    if (list.feed_bar(keys, g)) return STEP_LIST_USED;
    const int32_t clicked = list.clicked_entry(g);
    if (clicked != -1) {
      take_click();
      // Clicking the entry already under the cursor uses up the click without a sound or new
      // marks.
      if (clicked != cursor) {
        cursor = clicked;
        if (marks) screen.refresh_marked_civs();
        sound(SETUP_SOUND_CHOICE);
      }
      return STEP_LIST_USED;
    }
    if (feed_list_cursor_keys(keys, cursor, list.count, list.visible)) {
      keys.clear();
      if (marks) screen.refresh_marked_civs();
      sound(SETUP_SOUND_CHOICE);
      return STEP_LIST_USED;
    }
    const bool select_button = left_click_in(g, g.L, g.L + 50, g.H - 4, g.H - 2);
    if (select_button || keys.count(interface_key::SELECT)) {
      if (select_button) take_click();
      keys.clear();
      // Choose is reported only for a cursor inside the list, which lets the callers index their
      // vectors with it directly. Otherwise the input is merely used up.
      return cursor >= 0 && cursor < list.count ? STEP_LIST_CHOOSE : STEP_LIST_USED;
    }
  }
  const bool back_button = left_click_in(g, g.L + 53, g.L + 60, g.H - 4, g.H - 2);
  if (!back_button && !leave_asked(keys)) return STEP_LIST_NOTHING;
  take_click();
  // Leaving may have been asked for with the right button, so that click is cleared along with the
  // keys.
  enabler.mouse_right_click = false;
  keys.clear();
  return STEP_LIST_LEAVE;
}

// The metal weapons and armour an outsider may take, one option per metal and
// definition, and the tame animals of the world.
void fill_outsider_kit_options(kit_optionsst &options)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  const std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
  // Each offer is a fresh option handed to add_item_choice_unique, for one definition in one
  // metal.
  auto offer = [&](int32_t category, int16_t item_type, const itemdefst &def, int32_t metal) {
    auto *option = new kit_optionst{item_type, def.id, 0, metal, 1};
    add_item_choice_unique(options.categories[category], option);
  };
  // The armour properties sit in separate definition classes without a shared accessor, so the
  // casts find the right one. A definition of none of these classes counts as not metal.
  auto metal_armor = [](const itemdefst *def) {
    const armor_properties *props = nullptr;
    if (const auto *armor = dynamic_cast<const itemdef_armorst *>(def)) props = &armor->props;
    else if (const auto *pants = dynamic_cast<const itemdef_pantsst *>(def)) props = &pants->props;
    else if (const auto *helm = dynamic_cast<const itemdef_helmst *>(def)) props = &helm->props;
    else if (const auto *handwear = dynamic_cast<const itemdef_handwearst *>(def)) props = &handwear->props;
    return props && props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_METAL);
  };
  struct armour_listst {
    const std::vector<itemdefst *> *list;
    int16_t item_type;
    int32_t category;
  };
  // Ties each definition list to its item type and its index in options.categories. Weapons and
  // shields use 11 and 21 directly below, as their tests differ from the metal armour test.
  const armour_listst armour[] = {{&defs.armor, ITEM_TYPE_ARMOR, 16},
                                  {&defs.pants, ITEM_TYPE_PANTS, 20},
                                  {&defs.helms, ITEM_TYPE_HELM, 17},
                                  {&defs.gloves, ITEM_TYPE_GLOVES, 18},
                                  {&defs.shoes, ITEM_TYPE_SHOES, 19}};
  // The metal is the outer loop, so the options grow as metals times definitions: 5 metals and 20
  // accepted weapons make 100 offers.
  for (size_t m = 0; m < inorganics.size(); ++m) {
    const inorganic_rawst *inorganic = inorganics[m];
    if (!inorganic || inorganic->flags.is_set(INORGANIC_GENERATED) || inorganic->flags.is_set(INORGANIC_SPECIAL) ||
        !inorganic->material.flags.is_set(MATERIAL_FLAG_ITEMS_METAL))
      continue;
    const int32_t metal = int32_t(m);
    for (const itemdefst *def : defs.weapons) {
      const auto *weapon = dynamic_cast<const itemdef_weaponst *>(def);
      // Generated weapons and training weapons are left out of an outsider's kit.
      if (!weapon || weapon->generated() || weapon->weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_TRAINING)) continue;
      offer(11, ITEM_TYPE_WEAPON, *def, metal);
    }
    for (const armour_listst &kind : armour)
      for (const itemdefst *def : *kind.list)
        if (def && metal_armor(def)) offer(kind.category, kind.item_type, *def, metal);
    for (const itemdefst *def : defs.shields)
      if (def) offer(21, ITEM_TYPE_SHIELD, *def, metal);
  }
  const creature_handlerst &creatures = world.raws.creatures;
  // The three vectors are parallel, one row per animal, so they must grow together.
  auto add_animal = [&](int32_t race, int16_t caste, int16_t profession) {
    options.animal_races.push_back(race);
    options.animal_castes.push_back(caste);
    options.animal_professions.push_back(profession);
  };
  std::vector<int32_t> order(creatures.creatures.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  // Sorts race indexes by their place in the handler's ordered list. Races missing from it all
  // compare as -1, so they come first, and the stable sort keeps them in index order.
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) { return race_order(a) < race_order(b); });
  for (int32_t race : order) {
    const creature_rawst *creature = creatures.creatures[size_t(race)];
    if (!creature) continue;
    // A tame caste gives a standard row and one more for each further form it has: a caste with a
    // child state and war training gives three rows, standard, child and trained war.
    for (size_t c = 0; c < creature->caste.size(); ++c) {
      const int32_t caste = int32_t(c);
      if (!creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_PET) &&
          !creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_PET_EXOTIC))
        continue;
      add_animal(race, int16_t(caste), PROFESSION_STANDARD);
      if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_HAS_CHILDSTATE))
        add_animal(race, int16_t(caste), PROFESSION_CHILD);
      if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_TRAINABLE_HUNTING))
        add_animal(race, int16_t(caste), PROFESSION_TRAINED_HUNTER);
      if (creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_TRAINABLE_WAR))
        add_animal(race, int16_t(caste), PROFESSION_TRAINED_WAR);
    }
  }
}

}  // namespace

// One handler runs per call, even if it changes step, so the new step first sees input on the next
// call. A step without a case ignores its input.
void viewscreen_setupadventurest::feed(ui_key_set &keys)
{
  switch (step) {
  case SETUP_MODE: feed_mode(keys); return;
  case SETUP_RACE: feed_race(keys); return;
  case SETUP_WILDERNESS_RACE: feed_wilderness_race(keys); return;
  case SETUP_SPECIFIC_PERSON: feed_specific_person(keys); return;
  case SETUP_CIVILIZATION: feed_civilization(keys); return;
  case SETUP_CHARACTER: feed_character(keys); return;
  case SETUP_START_SITE: feed_start_site(keys); return;
  default: return;
  }
}

// Mouse targets are tried first, then the keys. A click on the onward button skips the key
// branches and joins the Select key at the bottom.
void viewscreen_setupadventurest::feed_mode(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  bool onward = false;
  if (g.over && enabler.mouse_left_click) {
    // Positions scale with the window: at height 60 the mode boxes fill rows 9 to 28, the tutorial
    // button rows 33 to 35 and the difficulty buttons rows 39 to 49. The outer two boxes are
    // centred a quarter of the way in from each side.
    const int32_t top = 3 * g.H / 20;
    const int32_t q1 = (3 * g.L + g.R) / 4, q3 = (g.L + 3 * g.R) / 4;
    // Clicking the current mode uses the click but stays silent. The lambda returns nothing, which
    // lets the lines below set the mode and leave the handler in one statement.
    auto set_mode = [&](int32_t chosen) {
      take_click();
      if (chosen != mode) sound(SETUP_SOUND_CHOICE);
      mode = chosen;
    };
    if (g.y >= top && g.y < top + 20) {
      // Boxes of modes that no race option supports do not react.
      if (chosen_mode_available && g.x >= q1 - 10 && g.x < q1 + 10) return set_mode(ADVENTURE_MODE_CHOSEN);
      if (hero_mode_available && g.x >= g.M - 10 && g.x < g.M + 10) return set_mode(ADVENTURE_MODE_HERO);
      if (g.x >= q3 - 10 && g.x < q3 + 10) return set_mode(ADVENTURE_MODE_ORDINARY);
    }
    const int32_t tutorial = 11 * g.H / 20;
    if (g.x >= g.M - 10 && g.x <= g.M + 10 && g.y >= tutorial && g.y < tutorial + 3) {
      take_click();
      sound(include_tutorial ? SETUP_SOUND_BACK : SETUP_SOUND_CHOICE);
      include_tutorial = !include_tutorial;
      return;
    }
    const int32_t d = 13 * g.H / 20;
    // Each difficulty takes three rows and a gap, and the remainder 3 is the gap. A click 5 rows
    // below d falls on the second button, as 5 / 4 = 1.
    if (g.x >= g.M - 10 && g.x <= g.M + 10 && g.y >= d && g.y < d + 11 && (g.y - d) % 4 != 3) {
      take_click();
      const int32_t chosen = (g.y - d) / 4;
      if (chosen != difficulty) sound(SETUP_SOUND_CHOICE);
      difficulty = chosen;
      return;
    }
    if (left_click_in(g, g.M - 16, g.M + 16, g.H - 4, g.H - 2)) {
      take_click();
      onward = true;
    }
  }
  auto available = [this](int32_t m) {
    return m == ADVENTURE_MODE_ORDINARY || (m == ADVENTURE_MODE_CHOSEN ? chosen_mode_available : hero_mode_available);
  };
  if (!onward && (keys.count(interface_key::KEYBOARD_CURSOR_LEFT) || keys.count(interface_key::KEYBOARD_CURSOR_RIGHT))) {
    // Adding 2 modulo 3 is one step back, which avoids a negative remainder.
    const int32_t stride = keys.count(interface_key::KEYBOARD_CURSOR_LEFT) ? 2 : 1;
    keys.clear();
    // Skips the modes that are closed. Ordinary mode is always available, so the loop ends, if
    // need be at the mode it started from.
    do mode = (mode + stride) % 3;
    while (!available(mode));
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (!onward && (keys.count(interface_key::KEYBOARD_CURSOR_UP) || keys.count(interface_key::KEYBOARD_CURSOR_DOWN))) {
    difficulty = (difficulty + (keys.count(interface_key::KEYBOARD_CURSOR_UP) ? 2 : 1)) % 3;
    keys.clear();
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  // Leaving from the first step gives up the new adventure altogether: the audio engine is
  // released, the game is left for the title and this screen asks to be removed.
  if (!onward && (keys.count(interface_key::LEAVESCREEN) || enabler.mouse_right_click)) {
    enabler.mouse_right_click = false;
    keys.clear();
    sound(SETUP_SOUND_LEAVE);
    releaseAudioEngine(audioEngine);
    leave_game_for_title();
    state = VIEWSCREEN_REMOVE;
    return;
  }
  if (onward || keys.count(interface_key::SELECT)) {
    keys.clear();
    sound(SETUP_SOUND_FORWARD);
    // The race list depends on the mode just confirmed, so it is rebuilt before the race step
    // opens and before the marks are refreshed.
    rebuild_race_list();
    step = SETUP_RACE;
    refresh_marked_civs();
    race_text_race = -1;
    refresh();
    // The null entry holds the place of the member about to be made; place_new_member fills it,
    // and feed_race removes it if the player turns back.
    party.push_back(nullptr);
    current_member = int32_t(party.size()) - 1;
    update_party_tab_page();
  }
}

// Builds the list as races in handler order, then -1 for the wilderness creatures and -2 for
// existing persons, each marker present only if there is something behind it. specific_person_list
// must be current, since it is read here and not rebuilt.
void viewscreen_setupadventurest::rebuild_race_list()
{
  race_list.clear();
  bool wilderness = false;
  for (const setup_race_optionst *option : race_options) {
    if (!option_allowed(*option, mode)) continue;
    if (option->flags & RACE_OPTION_WILDERNESS) {
      wilderness = true;
      continue;
    }
    add_race_in_order(race_list, option->race);
  }
  // The markers are appended after the sorted inserts so that they stay at the bottom.
  if (wilderness) race_list.push_back(-1);
  if (!specific_person_list.empty()) race_list.push_back(-2);
}

// Steps through the race list or leaves it. What leaving means depends on whether the party
// already has another member and on how it was asked for.
void viewscreen_setupadventurest::feed_race(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  if (!race_list.empty()) {
    const setup_listst list = race_step_list(g, int32_t(race_list.size()), race_scroll, race_dragging);
    if (list.feed_bar(keys, g)) return;
    const int32_t clicked = list.clicked_entry(g);
    if (clicked != -1) {
      take_click();
      const bool changed = clicked != race_cursor;
      race_cursor = clicked;
      if (changed) refresh_marked_civs();
      // The wilderness and existing person entries open at the first click, whereas a race is
      // merely highlighted and waits for Select. choose_race_entry plays its own sound.
      if (race_list[size_t(clicked)] < 0) return choose_race_entry(keys);
      if (changed) sound(SETUP_SOUND_CHOICE);
      return;
    }
    if (left_click_in(g, g.L, g.L + 50, g.H - 4, g.H - 2)) {
      take_click();
      return choose_race_entry(keys);
    }
    if (feed_list_cursor_keys(keys, race_cursor, int32_t(race_list.size()), list.visible)) {
      keys.clear();
      refresh_marked_civs();
      sound(SETUP_SOUND_CHOICE);
      return;
    }
    if (keys.count(interface_key::SELECT)) return choose_race_entry(keys);
  }
  const bool back_button = left_click_in(g, g.R - 34, g.R - 3, g.H - 4, g.H - 2);
  // The right button is consulted last, only when neither the Back button nor the leave key was
  // used, because the cases below treat it differently.
  const bool by_right_click = !back_button && !keys.count(interface_key::LEAVESCREEN) && right_click();
  if (!back_button && !keys.count(interface_key::LEAVESCREEN) && !by_right_click) return;
  take_click();
  enabler.mouse_right_click = false;
  keys.clear();
  sound(SETUP_SOUND_BACK);
  // With an earlier member present, the leave key or a right click abandons just the new one. The
  // Back button goes past this branch and discards the whole party.
  if (party.size() > 1 && !back_button) {
    step = SETUP_CHARACTER;
    refresh();
    // Drops the placeholder of the unfinished member. With one finished member and a null,
    // current_member 1 then lies past the end and is moved to 0.
    if (!party.back()) party.pop_back();
    if (current_member > int32_t(party.size()) - 1) {
      current_member = int32_t(party.size()) - 1;
      update_party_tab_page();
    }
    return;
  }
  // A right click never reaches the reset below; discarding the party takes the Back button or the
  // leave key.
  if (by_right_click) return;
  current_member = -1;
  party_tab_page = 0;
  race_scroll = wilderness_race_scroll = specific_person_scroll = civ_scroll = 0;
  race_dragging = wilderness_race_dragging = specific_person_dragging = civ_dragging = false;
  step = SETUP_MODE;
  // The party holds raw pointers, so the members are freed before the vector is cleared; the
  // placeholder is null and is skipped.
  for (character_setupst *member : party)
    if (member) free_character_setup(member);
  party.clear();
  race_list.clear();
  refresh();
}

void viewscreen_setupadventurest::choose_race_entry(ui_key_set &keys)
{
  // The cursor may lie outside the list, in which case the keys are left untouched for others.
  if (race_cursor < 0 || race_cursor >= int32_t(race_list.size())) return;
  keys.clear();
  const int32_t entry = race_list[size_t(race_cursor)];
  if (entry == -2) {
    step = SETUP_SPECIFIC_PERSON;
    specific_person_cursor = 0;
    refresh_marked_civs();
    sound(SETUP_SOUND_PARTY);
    return;
  }
  if (entry == -1) {
    step = SETUP_WILDERNESS_RACE;
    wilderness_race_list.clear();
    // Several civilisations can offer the same creature; add_race_in_order lists it once. The mode
    // is not checked, as the marker is shown only when the mode allows wilderness options.
    for (const setup_race_optionst *option : race_options)
      if (option->flags & RACE_OPTION_WILDERNESS) add_race_in_order(wilderness_race_list, option->race);
    wilderness_race_cursor = 0;
    refresh_marked_civs();
    sound(SETUP_SOUND_PARTY);
    return;
  }
  if (entry != chosen_race) sound(SETUP_SOUND_CHOICE);
  chosen_race = entry;
  race_from_wilderness = 0;
  // Passing true keeps to pairings the mode allows, so a civilisation without a hero or Chosen
  // start for this race is not listed in those modes.
  rebuild_civ_list(entry, true);
  step = SETUP_CIVILIZATION;
  civ_cursor = 0;
  refresh_marked_civs();
}

// Lists the entities that offer the race, once each and in option order, with -1 for the outsider
// start at the end. With by_mode false, every option of the race counts, settled and outsider ones
// as well as wilderness ones.
void viewscreen_setupadventurest::rebuild_civ_list(int32_t race, bool by_mode)
{
  civ_list.clear();
  bool outsider = false;
  for (const setup_race_optionst *option : race_options) {
    if ((by_mode && !option_allowed(*option, mode)) || option->race != race) continue;
    if (option->entity < 0) outsider = true;
    else if (std::find(civ_list.begin(), civ_list.end(), option->entity) == civ_list.end())
      civ_list.push_back(option->entity);
  }
  if (outsider) civ_list.push_back(-1);
}

// Used by the three later lists to go back. The party and its null placeholder stay as they are,
// because the member is still being chosen.
void viewscreen_setupadventurest::return_to_race_step()
{
  step = SETUP_RACE;
  refresh();
  refresh_marked_civs();
  race_text_race = -1;
  sound(SETUP_SOUND_BACK);
}

void viewscreen_setupadventurest::feed_wilderness_race(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  const setup_listst list =
      race_step_list(g, int32_t(wilderness_race_list.size()), wilderness_race_scroll, wilderness_race_dragging);
  switch (feed_step_list(*this, keys, g, list, wilderness_race_cursor, true)) {
  case STEP_LIST_LEAVE: return_to_race_step(); return;
  case STEP_LIST_CHOOSE: break;
  default: return;
  }
  // The list step reports a choice only for a cursor within the list, so no range check is needed
  // here.
  chosen_race = wilderness_race_list[size_t(wilderness_race_cursor)];
  // Remembered until begin_member copies it into the new member; choosing a settled race sets it
  // back to 0.
  race_from_wilderness = 1;
  rebuild_civ_list(chosen_race, false);
  step = SETUP_CIVILIZATION;
  civ_cursor = 0;
  refresh_marked_civs();
  sound(SETUP_SOUND_FORWARD);
}

void viewscreen_setupadventurest::feed_specific_person(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  const setup_listst list =
      race_step_list(g, int32_t(specific_person_list.size()), specific_person_scroll, specific_person_dragging);
  // Moving through persons does not touch the map marks, hence the false.
  switch (feed_step_list(*this, keys, g, list, specific_person_cursor, false)) {
  case STEP_LIST_LEAVE: return_to_race_step(); return;
  case STEP_LIST_CHOOSE: begin_specific_person(specific_person_list[size_t(specific_person_cursor)]); return;
  default: return;
  }
}

// Puts the member into the waiting null entry, or appends it if there is none, and makes it
// current. The party then holds the pointer, and the member is later released through
// free_character_setup.
void viewscreen_setupadventurest::place_new_member(character_setupst *member)
{
  if (!party.empty() && !party.back()) party.back() = member;
  else party.push_back(member);
  current_member = int32_t(party.size()) - 1;
  update_party_tab_page();
}

// Takes an index into world.nemesis.all, not a record id. The person comes as they are, so race,
// caste and civilisation stay -1 and specific_person is what sets such a member apart in
// feed_character.
void viewscreen_setupadventurest::begin_specific_person(int32_t nemesis_index)
{
  if (nemesis_index < 0 || nemesis_index >= int32_t(world.nemesis.all.size())) return;
  const nemesis_recordst *record = world.nemesis.all[size_t(nemesis_index)];
  if (!record) return;
  auto *member = new character_setupst();
  member->race = member->caste = -1;
  member->civ = -1;
  member->specific_person = nemesis_index;
  member->start_site = -1;
  // There are no pages to work through, so all count as reached; the page tests for adding a
  // member or starting out then pass at once.
  std::fill(std::begin(member->page_reached), std::end(member->page_reached), uint8_t(1));
  // Flag 9 is tested first, so a record with both flags set becomes a hero.
  member->mode = record->flags.is_set(9)    ? ADVENTURE_MODE_HERO
                 : record->flags.is_set(10) ? ADVENTURE_MODE_CHOSEN
                                            : ADVENTURE_MODE_ORDINARY;
  if (world_datast *data = world.world_data) {
    // The start site is found in stages: where the person is now, else a random start site of
    // their civilisation, else one of any civilisation. If all fail it stays -1.
    if (const world_sitest *home = data->find_site_of_nemesis(record->id)) {
      member->start_site = home->id;
    } else {
      const int32_t civ = record->figure ? record->figure->quick_entity_id : -1;
      const bool inhabited_first = member->mode != ADVENTURE_MODE_ORDINARY;
      std::vector<world_sitest *> sites;
      if (civ != -1 && find_entity_by_id(world.entities, civ)) data->get_start_sites(sites, civ, inhabited_first);
      if (sites.empty()) data->get_start_sites(sites, START_SITES_ANY_CIV, inhabited_first);
      if (!sites.empty()) member->start_site = sites[random_below(uint32_t(sites.size()))]->id;
    }
  }
  place_new_member(member);
  step = SETUP_CHARACTER;
  refresh();
  sound(SETUP_SOUND_FORWARD);
}

void viewscreen_setupadventurest::feed_civilization(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  // The list begins two rows lower than the race list, so a height of 60 gives 13 entries on rows
  // 14 to 52.
  const setup_listst list{14, std::max(1, (g.H - 20) / 3), g.L + 2, g.L + 48, int32_t(civ_list.size()), civ_scroll,
                          civ_dragging};
  switch (feed_step_list(*this, keys, g, list, civ_cursor, true)) {
  case STEP_LIST_LEAVE: return_to_race_step(); return;
  // The entry may be -1, which begin_member takes as an outsider.
  case STEP_LIST_CHOOSE: begin_member(civ_list[size_t(civ_cursor)]); return;
  default: return;
  }
}

// Makes a member from chosen_race, race_from_wilderness, mode and difficulty, which the earlier
// steps must have set. A civ of -1 means an outsider, with kit, castes and name drawn from the
// world's definitions and language instead of a civilisation.
void viewscreen_setupadventurest::begin_member(int32_t civ)
{
  auto *member = new character_setupst();
  // Placed in the party before it is filled in, since the background calls further down take no
  // member argument and need it to be the current one.
  place_new_member(member);
  member->mode = int16_t(mode);
  member->race = int16_t(chosen_race);
  member->from_wilderness = race_from_wilderness;
  member->civ = civ;
  const creature_handlerst &creatures = world.raws.creatures;
  uint8_t sex = 0;
  int16_t caste = -1;
  // An outsider needs a caste marked for outsiders; the caste list built below applies the same
  // rule, so switching gender later stays within it.
  creatures.pick_random_caste(chosen_race, caste, sex, -2, civ == -1 ? CASTE_RAW_FLAG_OUTSIDER_CONTROLLABLE : -1);
  member->caste = caste;
  if (civ == -1) fill_outsider_kit_options(member->available_items);
  else if (const historical_entityst *own = find_entity_by_id(world.entities, civ))
    own->fill_kit_options(member->available_items, KIT_OPTIONS_ADVENTURER);
  // Relies on equipment_category_order having at least one element.
  member->selected_category = int16_t(equipment_category_order.front());
  step = SETUP_CHARACTER;
  member->page = PAGE_BACKGROUND;
  member->page_reached[PAGE_BACKGROUND] = 1;
  refresh();
  // These are the castes that the gender button cycles through, in definition order. A race index
  // outside the handler leaves the list empty.
  member->castes.clear();
  if (chosen_race >= 0 && chosen_race < int32_t(creatures.creatures.size()) && creatures.creatures[size_t(chosen_race)]) {
    const creature_rawst &creature = *creatures.creatures[size_t(chosen_race)];
    for (size_t c = 0; c < creature.caste.size(); ++c)
      if (civ != -1 || creatures.caste_has_flag(chosen_race, int32_t(c), CASTE_RAW_FLAG_OUTSIDER_CONTROLLABLE))
        member->castes.push_back(int16_t(c));
  }
  const historical_entityst *entity = civ == -1 ? nullptr : find_entity_by_id(world.entities, civ);
  if (entity) entity->make_name(member->name, 0);
  else make_name_from_word_set(world.language, member->name, -1, 0, 0);
  member->home_sites.clear();
  if (world_datast *data = world.world_data) {
    data->get_start_sites(member->home_sites, civ, mode != ADVENTURE_MODE_ORDINARY);
    if (mode == ADVENTURE_MODE_CHOSEN) {
      const int32_t race = chosen_race;
      // Chosen mode asks more of a site than the start list does, so sites without a fitting
      // temple and mysterious place for this race are taken out.
      std::erase_if(member->home_sites, [&](const world_sitest *site) {
        return !site_offers_chosen_start(*data, *site, race, -1);
      });
    }
  }
  if (mode == ADVENTURE_MODE_HERO) randomize_hero_background();
  else randomize_background();
  rebuild_background_text();
  std::fill(std::begin(member->attribute_levels), std::end(member->attribute_levels), 3);
  // Rows are difficulties, columns the attribute, skill and equipment points: difficulty 1 gives
  // 35, 95 and 500. The clamp keeps the row index within the table.
  static constexpr int32_t budgets[3][3] = {{105, 161, 1500}, {35, 95, 500}, {15, 35, 250}};
  const int32_t d = std::clamp(difficulty, 0, 2);
  member->attribute_points = budgets[d][0];
  member->skill_points = budgets[d][1];
  member->equipment_points = budgets[d][2];
  member->attribute_scroll = member->skill_scroll = 0;
  member->attribute_dragging = member->skill_dragging = 0;
  std::vector<world_sitest *> &sites = member->home_sites;
  // Selection sort, largest population first. Rotating the best site into place, rather than
  // swapping, and the strict comparison keep equal sites in their earlier order: 20a, 50a, 20b,
  // 50b becomes 50a, 50b, 20a, 20b.
  for (size_t i = 0; i < sites.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < sites.size(); ++j)
      if (site_population(*sites[j]) > site_population(*sites[best])) best = j;
    if (best != i) std::rotate(sites.begin() + std::ptrdiff_t(i), sites.begin() + std::ptrdiff_t(best),
                               sites.begin() + std::ptrdiff_t(best) + 1);
  }
  sound(SETUP_SOUND_FORWARD);
}

// Brings the existing person entry up to date without rebuilding the races. The old marker is
// erased first, so it appears at most once and stays last.
void viewscreen_setupadventurest::rebuild_specific_person_entry()
{
  rebuild_specific_person_list();
  std::erase(race_list, -2);
  if (!specific_person_list.empty()) race_list.push_back(-2);
}

// Starts the choice of a further member with a new null placeholder, and clears what was chosen
// for the previous one.
void viewscreen_setupadventurest::add_party_member()
{
  step = SETUP_RACE;
  refresh_marked_civs();
  race_text_race = -1;
  refresh();
  party.push_back(nullptr);
  current_member = int32_t(party.size()) - 1;
  update_party_tab_page();
  chosen_race = -1;
  race_from_wilderness = 0;
  race_cursor = wilderness_race_cursor = specific_person_cursor = civ_cursor = 0;
  rebuild_specific_person_entry();
  // Marked a second time because the cursors and the last list entry have changed since the first
  // call.
  refresh_marked_civs();
}

// Removes the current member. The rest of the party stays on the character step with its last
// member current; an empty party goes back to choosing a race.
void viewscreen_setupadventurest::leave_member()
{
  if (current_member >= 0 && current_member < int32_t(party.size())) {
    // Freed before the erase, which would drop the only pointer the party holds.
    free_character_setup(party[size_t(current_member)]);
    party.erase(party.begin() + current_member);
  }
  if (!party.empty()) {
    current_member = int32_t(party.size()) - 1;
    update_party_tab_page();
    return;
  }
  add_party_member();
}

// Offers the input in a fixed order: an open naming panel, the item filter, the party row, adding
// a member, and then the member's own controls. An earlier taker returns, so moving a block
// changes which control wins.
void viewscreen_setupadventurest::feed_character(ui_key_set &keys)
{
  // The placeholder of an unfinished member has no page to feed.
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  const setup_layoutst g = setup_layout();
  naming_screenst &naming = game.main_interface.naming_panel;
  if (naming.open) {
    naming.feed(keys, g.x, g.y, g.L, g.R);
    return;
  }
  if (member.specific_person == -1 && member.page == PAGE_EQUIPMENT && member.item_filter_typing) {
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      member.item_filter_typing = 0;
      sound(SETUP_SOUND_BACK);
      return;
    }
    // Asked before the text field gets the keys, so that the field cannot use up the request
    // first.
    const bool leaving = leave_asked(keys);
    const bool changed = edit_text_field_typed(member.item_filter, ITEM_FILTER_MAX_LENGTH,
                                               TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_TO_UPPER, keys);
    if (changed) apply_item_filter(member);
    // While the player types, other input ends here, which stops letters from acting as hotkeys. A
    // request to leave goes on to the handlers below.
    if (!leaving) return;
  }
  const int32_t n = int32_t(party.size());
  const character_setupst *last = party.back();
  if (n > 1) {
    const int32_t per_page = party_tabs_per_page();
    const bool paged = n > per_page;
    // Rounded up: 9 members at 4 per page need 3 pages.
    const int32_t pages = (n + per_page - 1) / per_page;
    if (paged && left_click_in(g, g.L, g.L + 11, 0, 7)) {
      take_click();
      party_tab_page = (party_tab_page + 1) % pages;
      sound(SETUP_SOUND_PARTY);
      return;
    }
    // Each tab and each paging button is 12 columns wide. With 4 tabs per page the tabs cover
    // offsets 12 to 59 and this button 60 to 71.
    if (paged && left_click_in(g, g.L + 12 * per_page + 12, g.L + 12 * per_page + 23, 0, 7)) {
      take_click();
      party_tab_page = (party_tab_page + pages - 1) % pages;
      sound(SETUP_SOUND_PARTY);
      return;
    }
    const int32_t first = paged ? party_tab_page * per_page : 0;
    // The last page may be partly filled: with 9 members at 4 per page, page 2 starts at member 8
    // and shows one tab.
    const int32_t shown = paged ? std::min(per_page, n - first) : n;
    const int32_t left = paged ? g.L + 12 : g.L;
    if (left_click_in(g, left, left + 12 * shown - 1, 0, 7)) {
      take_click();
      keys.clear();
      current_member = first + (g.x - left) / 12;
      sound(SETUP_SOUND_PARTY);
      return;
    }
    if (keys.count(interface_key::CHANGETAB) || keys.count(interface_key::SEC_CHANGETAB)) {
      const bool forward = keys.count(interface_key::CHANGETAB);
      keys.clear();
      // Adding n - 1 modulo n is one step back, so both directions wrap around the party.
      current_member = (current_member + (forward ? 1 : n - 1)) % n;
      update_party_tab_page();
      sound(SETUP_SOUND_PARTY);
      return;
    }
  }
  {
    const int32_t per_page = party_tabs_per_page();
    // The add button follows the last tab while all fit, and sits at the right edge once the row
    // is paged.
    const bool add_click = n > per_page ? left_click_in(g, g.R - 11, g.R, 0, 7)
                                        : left_click_in(g, g.L + 12 * n, g.L + 12 * n + 11, 0, 7);
    const bool pets_click = member.specific_person == -1 && member.page == PAGE_MOUNT_AND_PETS &&
                            left_click_in(g, g.M + 2, g.M + 27, g.H - 4, g.H - 2);
    if (add_click || pets_click || keys.count(interface_key::CSHEET_NEW_CHARACTER)) {
      if (add_click || pets_click) take_click();
      // A further member may be added only when the last one has reached the pets page; before
      // that the click is used up without effect. Existing persons meet this from the start.
      if (last && last->page_reached[PAGE_MOUNT_AND_PETS]) {
        keys.clear();
        add_party_member();
        sound(SETUP_SOUND_PARTY);
      }
      return;
    }
  }
  // An existing person can only be confirmed or left: the name, gender and page controls below are
  // for members being made.
  if (member.specific_person != -1) {
    if (keys.count(interface_key::MENU_CONFIRM) || left_click_in(g, g.M - 15, g.M + 15, 16, 18)) {
      take_click();
      keys.clear();
      // If the last member has not reached the equipment page, confirming shows that member
      // instead of opening the start sites.
      if (last && last->page_reached[PAGE_EQUIPMENT]) {
        open_start_site_step();
        sound(SETUP_SOUND_FORWARD);
      } else {
        current_member = n - 1;
        update_party_tab_page();
        sound(SETUP_SOUND_PARTY);
      }
      return;
    }
    if (leave_asked(keys)) {
      enabler.mouse_right_click = false;
      keys.clear();
      sound(SETUP_SOUND_BACK);
      leave_member();
    }
    return;
  }
  if (left_click_in(g, g.L + 8, g.L + 48, 9, 11) || keys.count(interface_key::A_CUST_NAME)) {
    take_click();
    keys.clear();
    sound(SETUP_SOUND_CHOICE);
    open_naming_screen(naming, NAMING_ADVENTURER, member.name, 0, get_entity_by_id(world.entities, member.civ));
    gps.request_redraw(2);
    return;
  }
  // With a single caste there is nothing to switch to, so the click and key pass on.
  if (member.castes.size() > 1 &&
      (left_click_in(g, g.L + 52, g.L + 82, 9, 11) || keys.count(interface_key::A_CHANGE_GENDER))) {
    take_click();
    keys.clear();
    const auto at = std::find(member.castes.begin(), member.castes.end(), member.caste);
    // A caste that is not in the list has no successor, so nothing changes.
    if (at == member.castes.end()) return;
    const auto next = at + 1 == member.castes.end() ? member.castes.begin() : at + 1;
    const bool changed = member.caste != *next;
    member.caste = *next;
    // Rolled after the new caste is stored, and skipped when the caste stays the same.
    if (changed) roll_appearance(false);
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  // Column ranges are inclusive offsets from the left edge. They join without gaps from 0 to 84,
  // so any click in the row below finds a tab.
  static constexpr struct {
    int32_t x1, x2, key, page;
  } tabs[] = {{0, 13, interface_key::CSHEET_BACKGROUND, PAGE_BACKGROUND},
              {14, 23, interface_key::CSHEET_SKILLS, PAGE_SKILLS},
              {24, 37, interface_key::CSHEET_APPEARANCE, PAGE_APPEARANCE},
              {38, 52, interface_key::CSHEET_PERSONALITY, PAGE_PERSONALITY},
              {53, 65, interface_key::CSHEET_EQUIPMENT, PAGE_EQUIPMENT},
              {66, 84, interface_key::CSHEET_PETS, PAGE_MOUNT_AND_PETS}};
  int32_t clicked_tab = -1;
  if (left_click_in(g, g.L, g.L + 84, 13, 14)) {
    take_click();
    for (const auto &tab : tabs)
      if (g.x - g.L >= tab.x1 && g.x - g.L <= tab.x2) {
        clicked_tab = tab.page;
        break;
      }
  }
  for (const auto &tab : tabs) {
    if (clicked_tab != tab.page && !keys.count(tab.key)) continue;
    // Pages open in turn, so a tab not yet reached ignores both its click and its hotkey.
    if (!member.page_reached[tab.page]) return;
    keys.clear();
    member.page = tab.page;
    refresh();
    sound(SETUP_SOUND_PAGE_TAB);
    return;
  }
  feed_member_page(keys, member);
}

// Runs the filter over all categories, then selects the first in display order that still has an
// option on offer, or 0 if none has. It changes the member passed in, not the screen.
void viewscreen_setupadventurest::apply_item_filter(character_setupst &member) const
{
  for (kit_option_list &list : member.available_items.categories) filter_item_choices(member.item_filter, list);
  auto shown = [&](int32_t category) {
    const kit_option_list &list = member.available_items.categories[category];
    return std::any_of(list.begin(), list.end(), [](const kit_optionst *o) { return o && o->offered > 0; });
  };
  member.selected_category = 0;
  for (int32_t category : equipment_category_order)
    if (shown(category)) {
      member.selected_category = int16_t(category);
      break;
    }
  // The filtered lists may be shorter, so old scroll positions and drags are dropped.
  member.category_scroll = member.option_scroll = 0;
  member.category_dragging = member.option_dragging = 0;
}

void viewscreen_setupadventurest::feed_start_site(ui_key_set &keys)
{
  const setup_layoutst g = setup_layout();
  const int32_t count = int32_t(start_site_list.size());
  // With a single start site, or none, there is no list to click.
  if (count > 1) {
    const int32_t visible = std::max(1, (g.H - 8) / 3);
    const int32_t right = count > visible ? g.L + 78 : g.L + 80;
    if (left_click_in(g, g.L + 40, right, 3, 3 + 3 * visible - 1)) {
      // A scroll of 5 and a click on row 10 give 5 + 7 / 3 = entry 7. A click below the last entry
      // is used up but changes nothing.
      const int32_t entry = clamp_list_scroll(start_site_scroll, count, visible) + (g.y - 3) / 3;
      take_click();
      if (entry < count) {
        if (entry != start_site_cursor) sound(SETUP_SOUND_CHOICE);
        start_site_cursor = entry;
      }
      return;
    }
  }
  if (keys.count(interface_key::MENU_CONFIRM) || left_click_in(g, g.M - 15, g.M + 15, g.H - 4, g.H - 2)) {
    take_click();
    // The keys are handed on uncleared, leaving it to start_adventure to deal with them.
    start_adventure(keys);
    return;
  }
  if (leave_asked(keys)) {
    enabler.mouse_right_click = false;
    keys.clear();
    sound(SETUP_SOUND_BACK);
    // Going back keeps the party, so its members can still be changed before confirming again.
    step = SETUP_CHARACTER;
    refresh();
  }
}
