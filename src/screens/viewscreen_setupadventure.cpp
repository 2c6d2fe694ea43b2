// The adventurer creation screen: its making, its per-frame upkeep (music,
// list drags), the map size of the steps that show the world, and its
// release.
#include "screens/viewscreen_setupadventure.h"

#include <algorithm>

#include "audio/adventure_music.h"
#include "audio/audio_engine.h"
#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "core/word_wrap.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "keepstead/game.h"
#include "platform/tick.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "screens/character_setup.h"
#include "screens/list_scroll.h"
#include "world/world.h"
#include "worldgen/world_data.h"

uint32_t chosen_guidance_flags = 0;
int32_t chosen_patron_deity = -1;
int32_t chosen_patron_religion = -1;
int32_t chosen_patron_site = -1;
int32_t chosen_patron_temple = -1;
int32_t chosen_patron_priest = -1;

namespace {

constexpr int32_t MODE_TEXT_WIDTH = 16;
// How long the adventure's music waits before it may change, in ms.
constexpr int64_t SETUP_MUSIC_PERIOD_MS = 600000;

// Holds each number from 0 to 63 once. If the array's size grew without new numbers here, the
// added places would be filled with 0 and category 0 would be listed again.
constexpr int32_t category_display_order[EQUIPMENT_CATEGORY_NAMED] = {
    11, 13, 21, 16, 20, 17, 18, 19, 29, 30, 31, 32, 33, 34, 35, 26, 25, 47, 48, 46, 3,  23,
    22, 63, 60, 12, 15, 0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 14, 24, 36, 37, 38, 39, 40,
    41, 42, 43, 44, 45, 49, 50, 52, 53, 54, 55, 27, 28, 56, 57, 58, 59, 61, 62, 51};

bool setup_sound_on()
{
  return !init.media_flags.is_set(INIT_MEDIA_FLAG_SOUND_OFF);
}

// One list of the drag table: the scroll position follows the mouse while
// its slider is held.
void drag_setup_list(int32_t &scroll, bool &dragging, int32_t count, int32_t page, int32_t top_row,
                     int32_t bottom_row)
{
  // An empty list has nothing to scroll, so its position and its flag are left as they are.
  if (!dragging || count <= 0) return;
  list_scrollst list{scroll, dragging, count, page, top_row, bottom_row};
  list.continue_drag();
}

}  // namespace

viewscreen_setupadventurest::viewscreen_setupadventurest()
{
  // Seeds the generator before the draw for vegetation_phase further down.
  seed_random_from_clock();
  if (setup_sound_on()) {
    // The engine is set up before its volumes are set and before the opening sound is sent to it.
    // Each volume is the product of two curved settings, so the master setting scales all three
    // alike.
    initializeAudioEngine(audioEngine);
    const float master = music_volume_curve(init.master_volume);
    audioEngine.setAmbienceVolume(music_volume_curve(init.ambience_volume_adv) * master);
    audioEngine.setMusicVolume(music_volume_curve(init.music_volume_adv) * master);
    audioEngine.setSfxVolume(music_volume_curve(init.sfx_volume_adv) * master);
    // The older player's music would play on under the engine's.
    musicsound.stop_song();
    reset_adventure_music_state();
    dispatchSoundEvent(SETUP_SOUND_OPEN);
  }
  gamemode = GAMEMODE_ADVENTURE;
  current_member = -1;
  // Gives 0 to 9: the remainder is at most 2147483646, just under ten times 214748365. A draw of
  // 1000000000 gives 4.
  world.vegetation_phase = int16_t((mt_genrand() % 2147483647u) / 214748365u);
  if (world.world_data) world.world_data->clear_square_marks();
  step = SETUP_MODE;
  // Needs step to be set already, since refresh() reads it to decide whether the world map is
  // shown; the mode step shows none. In a constructor the virtual call runs this class's own
  // version.
  refresh();
  include_tutorial = 1;
  mode = ADVENTURE_MODE_CHOSEN;
  difficulty = 1;
  chosen_race = -1;
  race_from_wilderness = 0;
  race_text_race = -1;
  civ_text_entity = -1;
  // This is a reference to departing_party.start_site, so the assignment clears the departing
  // party's site too.
  chosen_start_site = -1;
  word_wrap_text(mode_text[0],
                 "For the most direction.  You'll have a supernatural parent or patron who is always involved.",
                 MODE_TEXT_WIDTH);
  word_wrap_text(mode_text[1],
                 "For adventure.  Information and followers are easier to obtain, and a compass guides you.",
                 MODE_TEXT_WIDTH);
  word_wrap_text(mode_text[2],
                 "For the most freedom.  All features are accessible but you'll receive no direction.",
                 MODE_TEXT_WIDTH);
  word_wrap_text(difficulty_text, "Difficulty only affects starting skills and equipment.", MODE_TEXT_WIDTH);
  race_cursor = wilderness_race_cursor = specific_person_cursor = civ_cursor = 0;
  chosen_mode_available = hero_mode_available = 0;
  build_race_options();
  // The party is still empty here, so nobody is left out as already taken.
  rebuild_specific_person_list();
  equipment_category_order.assign(std::begin(category_display_order), std::end(category_display_order));
  physical_attribute_help_id = mental_attribute_help_id = skill_help_id = -1;
}

viewscreen_setupadventurest::~viewscreen_setupadventurest()
{
  for (setup_race_optionst *option : race_options) delete option;
  race_options.clear();
  // The naming popup may still point at a member's name or a pet's.
  naming_screenst &naming = game.main_interface.naming_panel;
  // Must come before the members are freed, because the popup's name pointer may lead into one of
  // them. Popups of other kinds are left open.
  if (naming.kind == NAMING_ADVENTURER || naming.kind == NAMING_PET) {
    naming.open = 0;
    naming.name = nullptr;
  }
  // The last entry may be null while its race and civilisation are being chosen, so it is tested
  // before being freed.
  for (character_setupst *member : party)
    if (member) free_character_setup(member);
  party.clear();
  departing_party.members.clear();
}

// Lists the living figures that may be taken over. The entries are positions in world.nemesis.all,
// not record ids, and a member's specific_person is compared as the same kind of number. The list
// is a snapshot, so it has to be rebuilt when the party changes.
void viewscreen_setupadventurest::rebuild_specific_person_list()
{
  specific_person_list.clear();
  const std::vector<nemesis_recordst *> &records = world.nemesis.all;
  for (size_t i = 0; i < records.size(); ++i) {
    const nemesis_recordst *record = records[i];
    // A died_year of -1 marks a figure still alive; any other year rules the record out.
    if (!record || !record->flags.is_set(2) || !record->figure || record->figure->died_year != -1) continue;
    const bool taken = std::any_of(party.begin(), party.end(), [&](const character_setupst *member) {
      return member && member->specific_person == int32_t(i);
    });
    if (!taken) specific_person_list.push_back(int32_t(i));
  }
}

void viewscreen_setupadventurest::logic()
{
  // Clears a flag that the loading screen sets on each of its steps.
  enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  if (setup_sound_on()) {
    const int64_t now = int64_t(get_tick_count());
    // A timer of -1 lets the first step through at once. After that the block is entered when more
    // than 600000 ms have passed, but it only restarts the timer as long as started stays set, so
    // the music event is not sent again.
    if (adventure_music.timer == -1 ||
        (now > adventure_music.timer && now > adventure_music.timer + SETUP_MUSIC_PERIOD_MS)) {
      adventure_music.timer = now;
      if (!adventure_music.started) {
        // The fade-out comes before the new event, so that it applies to what is already playing
        // and not to the music about to start.
        if (audio_engine_started(audioEngine)) fadeOutMusic(audioEngine);
        dispatchSoundEvent(SETUP_SOUND_MUSIC);
        adventure_music.started = 1;
      }
    }
    updateAudioEngine(audioEngine);
    cleanAllCompletedSounds(audioEngine);
  }
  enabler.flags |= ENABLER_FLAG_RENDER;
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  drag_lists();
}

// Continues a held slider for the lists of the current step. The page sizes and rows repeat the
// layout of the drawn lists, so a change of layout has to be made here too, or the slider and the
// list drift apart.
void viewscreen_setupadventurest::drag_lists()
{
  const int32_t H = gps.rows;
  // An entry is three rows high. With 60 rows a page holds 14 entries, and the bottom row passed
  // below is 14 * 3 + 10 = 52, the first row of the last entry when the list starts at row 13.
  const int32_t page = (H - 18) / 3;
  switch (step) {
  case SETUP_RACE:
    drag_setup_list(race_scroll, race_dragging, int32_t(race_list.size()), page, 13, page * 3 + 10);
    return;
  case SETUP_WILDERNESS_RACE:
    drag_setup_list(wilderness_race_scroll, wilderness_race_dragging, int32_t(wilderness_race_list.size()), page,
                    13, page * 3 + 10);
    return;
  case SETUP_SPECIFIC_PERSON:
    drag_setup_list(specific_person_scroll, specific_person_dragging, int32_t(specific_person_list.size()), page,
                    13, page * 3 + 10);
    return;
  case SETUP_CIVILIZATION:
    drag_setup_list(civ_scroll, civ_dragging, int32_t(civ_list.size()), page, 13, page * 3 + 10);
    return;
  case SETUP_START_SITE: {
    // This list starts higher, at row 4, so more fits: 17 entries at 60 rows, with the last one
    // starting at row 52.
    const int32_t sites_page = (H - 8) / 3;
    drag_setup_list(start_site_scroll, start_site_dragging, int32_t(start_site_list.size()), sites_page, 4,
                    sites_page * 3 + 1);
    return;
  }
  case SETUP_CHARACTER: {
    // While the naming panel is open it gets the step to itself, and the lists beneath it do not
    // scroll.
    if (game.main_interface.naming_panel.open) {
      int32_t left = 0, right = 0;
      get_content_column_range(left, right);
      game.main_interface.naming_panel.logic(left, right);
      return;
    }
    if (game.main_interface.help_popup.open) return;
    // Guards the dereference below: there may be no current member, or its record may still be
    // null.
    if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
    character_setupst &member = *party[size_t(current_member)];
    // The member keeps its drag flags as bytes while drag_setup_list() needs a bool reference. The
    // value is copied out and back, since without the copy back a released slider would stay
    // marked as held.
    auto drag = [](int32_t &scroll, uint8_t &flag, int32_t count, int32_t list_page, int32_t top, int32_t bottom) {
      bool dragging = flag != 0;
      drag_setup_list(scroll, dragging, count, list_page, top, bottom);
      flag = dragging ? 1 : 0;
    };
    // The range check protects the three arrays below, which are indexed by the tab.
    if (member.page == PAGE_BACKGROUND && member.background_tab >= 0 && member.background_tab <= 2) {
      const int32_t tab = member.background_tab;
      // The belief tab has a shorter list: at 60 rows it shows 8 entries where the other two show
      // 10.
      const int32_t background_page = (H - (tab == 2 ? 34 : 30)) / 3;
      int32_t *const scrolls[3] = {&member.home_site_scroll, &member.occupation_scroll, &member.belief_scroll};
      uint8_t *const drags[3] = {&member.home_site_dragging, &member.occupation_dragging, &member.belief_dragging};
      const size_t counts[3] = {member.home_sites.size(), member.occupation_kinds.size(), member.belief_kinds.size()};
      drag(*scrolls[tab], *drags[tab], int32_t(counts[tab]), background_page, 26, background_page * 3 + 23);
    } else if (member.page == PAGE_SKILLS && member.custom_skills) {
      const int32_t skills_page = (H - 21) / 3;
      drag(member.attribute_scroll, member.attribute_dragging, SETUP_ATTRIBUTE_COUNT, skills_page, 17,
           skills_page * 3 + 14);
      drag(member.skill_scroll, member.skill_dragging, int32_t(member.allowed_skills.size()), skills_page, 17,
           skills_page * 3 + 14);
    } else if (member.page == PAGE_SKILLS) {
      const int32_t archetype_page = (H - 23) / 3;
      drag(member.archetype_scroll, member.archetype_dragging, int32_t(member.archetypes.size()), archetype_page, 19,
           archetype_page * 3 + 16);
    } else if (member.page == PAGE_PERSONALITY && member.custom_personality) {
      // The 83 rows are the 33 values followed by the 50 facets. They are one line high, so the
      // page is not divided by 3.
      drag(member.personality_scroll, member.personality_dragging, 83, H - 21, 20, H - 4);
    } else if (member.page == PAGE_EQUIPMENT) {
      const int32_t kit_page = (H - 25) / 3;
      // The kit list scrolls by screen rows, not entries. A category with items takes 2 rows, plus
      // 3 per item when expanded: one expanded with 4 items and one collapsed make 14 + 2 = 16.
      // Empty categories take none, and the page is given in rows to match.
      int32_t lines = 0;
      for (int32_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c)
        if (!member.kit_items[c].empty())
          lines += member.category_expanded[c] ? 2 + 3 * int32_t(member.kit_items[c].size()) : 2;
      drag(member.item_scroll, member.item_dragging, lines, kit_page * 3, 19, kit_page * 3 + 16);
      // A category counts when at least one of its options is on offer, so the total can be
      // smaller than the number of categories.
      int32_t categories = 0;
      for (const kit_option_list &list : member.available_items.categories)
        if (std::any_of(list.begin(), list.end(), [](const kit_optionst *o) { return o && o->offered > 0; }))
          ++categories;
      drag(member.category_scroll, member.category_dragging, categories, kit_page, 19, kit_page * 3 + 16);
      int32_t options = 0;
      // With no valid category selected the count stays 0 and the drag call below does nothing.
      if (member.selected_category >= 0 && member.selected_category < EQUIPMENT_CATEGORY_COUNT)
        for (const kit_optionst *o : member.available_items.categories[member.selected_category])
          options += o && o->offered > 0;
      drag(member.option_scroll, member.option_dragging, options, kit_page - 1, 22, kit_page * 3 + 13);
    } else if (member.page == PAGE_MOUNT_AND_PETS) {
      const int32_t pets_page = (H - 21) / 3;
      drag(member.mount_scroll, member.mount_dragging, int32_t(member.animals.size()), pets_page, 17,
           pets_page * 3 + 14);
      // An offer is described by three parallel lists. Taking the shortest means each counted
      // offer has a race, a caste and a profession: lengths of 12, 12 and 11 give 11.
      const int32_t offers = int32_t(std::min({member.available_items.animal_races.size(),
                                               member.available_items.animal_castes.size(),
                                               member.available_items.animal_professions.size()}));
      drag(member.pet_scroll, member.pet_dragging, offers, pets_page, 17, pets_page * 3 + 14);
    }
    return;
  }
  default: return;
  }
}

void viewscreen_setupadventurest::refresh()
{
  viewscreenst::refresh();
  // Only a running screen may resize the shared map layer.
  if (state != VIEWSCREEN_RUNNING) return;
  // The map belongs to the race and start site steps and to the current member's background page.
  // On the others the function returns with the layer's size untouched.
  bool shows_map = step == SETUP_RACE || step == SETUP_START_SITE;
  if (step == SETUP_CHARACTER && current_member >= 0 && current_member < int32_t(party.size()) &&
      party[size_t(current_member)] && party[size_t(current_member)]->page == PAGE_BACKGROUND)
    shows_map = true;
  if (!shows_map || !gps.world_layer_buffer) return;
  gps.world_layer_buffer->width_percent = 60;
  gps.world_layer_buffer->height_percent = 80;
  gps.world_layer_buffer->flags |= 1;
  gps.request_redraw(3);
}

void viewscreen_setupadventurest::refresh_marked_civs()
{
  // Emptied first, so that the early returns below leave no marks from an earlier cursor position.
  marked_civs.clear();
  auto mark = [this](int32_t entity) {
    // Keeps the list ascending and free of duplicates, as the binary search itself requires:
    // marking 7, 3 and 7 leaves 3 and 7.
    auto at = std::lower_bound(marked_civs.begin(), marked_civs.end(), entity);
    if (at == marked_civs.end() || *at != entity) marked_civs.insert(at, entity);
  };
  switch (step) {
  case SETUP_RACE: {
    if (race_cursor < 0 || race_cursor >= int32_t(race_list.size())) return;
    const int32_t entry = race_list[size_t(race_cursor)];
    // The existing-person entry stands for no single race, so nothing is marked.
    if (entry == -2) return;
    for (const setup_race_optionst *option : race_options) {
      const bool wilderness = option->flags & RACE_OPTION_WILDERNESS;
      // The wilderness entry (-1) marks the civilisations of all wilderness options; a race entry
      // marks those of its own options that are not wilderness ones.
      if (entry == -1 ? wilderness : (!wilderness && option->race == entry)) mark(option->entity);
    }
    return;
  }
  case SETUP_WILDERNESS_RACE: {
    if (wilderness_race_cursor < 0 || wilderness_race_cursor >= int32_t(wilderness_race_list.size())) return;
    const int32_t race = wilderness_race_list[size_t(wilderness_race_cursor)];
    for (const setup_race_optionst *option : race_options)
      if (option->race == race) mark(option->entity);
    return;
  }
  case SETUP_CIVILIZATION:
    if (civ_list.empty() || civ_cursor < 0 || civ_cursor >= int32_t(civ_list.size())) return;
    if (civ_list[size_t(civ_cursor)] != -1) mark(civ_list[size_t(civ_cursor)]);
    return;
  default: return;
  }
}

int32_t viewscreen_setupadventurest::party_tabs_per_page() const
{
  int32_t left = 0, right = 0;
  get_content_column_range(left, right);
  // Narrow ranges would give no tab at all and nothing to page by.
  return std::max(1, (right - left - 35) / 12);
}

void viewscreen_setupadventurest::update_party_tab_page()
{
  party_tab_page = 0;
  const int32_t per_page = party_tabs_per_page();
  // With 7 tabs to a page, member 9 is on page 1. Member 0 and no member (-1) both stay on page 0.
  if (current_member > 0) party_tab_page = current_member / per_page;
}

void viewscreen_setupadventurest::confirm_party()
{
  const character_setupst *last = party.empty() ? nullptr : party.back();
  // Only the last member is tested. If it is null or has not reached its final page, it becomes
  // the current member and the step does not change; an empty party gives -1.
  if (!last || !last->page_reached[PAGE_MOUNT_AND_PETS]) {
    current_member = int32_t(party.size()) - 1;
    update_party_tab_page();
    return;
  }
  open_start_site_step();
}

void viewscreen_setupadventurest::open_start_site_step()
{
  start_site_list.clear();
  start_site_cursor = 0;
  start_site_scroll = 0;
  start_site_dragging = false;
  for (const character_setupst *member : party) {
    // Members without a start site add nothing, so the list may end up empty.
    if (!member || member->start_site == -1) continue;
    // Sites shared by several members are listed once, in ascending order: 40, 12 and 40 give 12
    // and 40.
    auto at = std::lower_bound(start_site_list.begin(), start_site_list.end(), member->start_site);
    if (at == start_site_list.end() || *at != member->start_site) start_site_list.insert(at, member->start_site);
  }
  // Set before refresh(), which reads step and requests the map for this one.
  step = SETUP_START_SITE;
  refresh();
}
