/*
 * Sets up and runs the screen where an expedition is prepared before play. The constructor surveys
 * the site, may hand over to the takeover of a retired keepstead, and otherwise makes names,
 * resets the play record and builds skills, goods and animals for the civilisation that
 * `plotinfo.civ_id` points to. `logic()` then works frame by frame, an open naming or designer
 * panel holding back what follows it. `request_start()` only sets a countdown; `logic()` runs it
 * down and makes the start. The interface panels are global and outlive the screen, so the
 * destructor detaches them before its members go.
 */
#include "screens/viewscreen_setupstoutlinggame.h"

#include <algorithm>

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/skills.h"
#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/entity_culture.h"
#include "history/start_goods.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/play_screens/naming_screen.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "render/screen.h"
#include "screens/embark_profiles.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_title.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"

int16_t start_stoutling_count = 7;

namespace {

// The order within each of these tables is the order on its tab, because the lists are filled
// front to back and later filtering keeps the order.
constexpr job_skill crucial_skills[] = {
    SKILL_MINING, SKILL_WOODCUTTING, SKILL_CARPENTRY, SKILL_MASONRY, SKILL_FORGE_WEAPON, SKILL_BOWYER,
    SKILL_FORGE_ARMOR, SKILL_FORGE_FURNITURE, SKILL_SMELT, SKILL_WOOD_BURNING, SKILL_FISH, SKILL_BUTCHER,
    SKILL_PLANT, SKILL_BREWING, SKILL_CUTGEM, SKILL_ENCRUSTGEM, SKILL_CUT_STONE, SKILL_CARVE_STONE,
    SKILL_ENGRAVE_STONE, SKILL_METALCRAFT, SKILL_STONECRAFT, SKILL_WOODCRAFT, SKILL_BONECARVE};
constexpr job_skill labor_skills[] = {
    SKILL_MECHANICS, SKILL_POTTERY, SKILL_GLAZING, SKILL_PAPERMAKING, SKILL_BOOKBINDING, SKILL_WAX_WORKING,
    SKILL_MILLING, SKILL_PROCESSPLANTS, SKILL_HERBALISM, SKILL_COOK, SKILL_WEAVING, SKILL_CLOTHESMAKING,
    SKILL_DYER, SKILL_TRAPPING, SKILL_SNEAK, SKILL_TANNER, SKILL_LEATHERWORK, SKILL_DISSECT_FISH,
    SKILL_DISSECT_VERMIN, SKILL_PROCESSFISH, SKILL_CHEESEMAKING, SKILL_MILK, SKILL_GELD, SKILL_SHEARING,
    SKILL_SPINNING, SKILL_PRESSING, SKILL_BEEKEEPING, SKILL_ANIMALTRAIN, SKILL_ANIMALCARE, SKILL_SOAP_MAKING,
    SKILL_LYE_MAKING, SKILL_POTASH_MAKING, SKILL_GLASSMAKER, SKILL_OPERATE_PUMP};
constexpr job_skill combat_skills[] = {
    SKILL_SHIELD, SKILL_ARMOR, SKILL_MELEE_COMBAT, SKILL_RANGED_COMBAT, SKILL_WRESTLING, SKILL_GRASP_STRIKE,
    SKILL_STANCE_STRIKE, SKILL_BITE, SKILL_DODGING, SKILL_SIEGECRAFT, SKILL_SIEGEOPERATE, SKILL_MISC_WEAPON,
    SKILL_DISCIPLINE, SKILL_SITUATIONAL_AWARENESS};
constexpr job_skill other_skills[] = {
    SKILL_SWIMMING, SKILL_DRESS_WOUNDS, SKILL_DIAGNOSE, SKILL_SURGERY, SKILL_SET_BONE, SKILL_SUTURE,
    SKILL_CRUTCH_WALK, SKILL_PERSUASION, SKILL_NEGOTIATION, SKILL_LYING, SKILL_INTIMIDATION,
    SKILL_JUDGING_INTENT, SKILL_APPRAISAL, SKILL_ORGANIZATION, SKILL_RECORD_KEEPING, SKILL_CONVERSATION,
    SKILL_COMEDY, SKILL_FLATTERY, SKILL_CONSOLE, SKILL_PACIFY, SKILL_INTRIGUE, SKILL_KNOWLEDGE_ACQUISITION,
    SKILL_CONCENTRATION, SKILL_WRITING, SKILL_PROSE, SKILL_POETRY, SKILL_READING, SKILL_SPEAKING,
    SKILL_MAKE_MUSIC, SKILL_SING, SKILL_PLAY_KEYBOARD_INSTRUMENT, SKILL_PLAY_STRINGED_INSTRUMENT,
    SKILL_PLAY_WIND_INSTRUMENT, SKILL_PLAY_PERCUSSION_INSTRUMENT, SKILL_DANCE, SKILL_CRITICAL_THINKING,
    SKILL_LOGIC, SKILL_MATHEMATICS, SKILL_ASTRONOMY, SKILL_CHEMISTRY, SKILL_GEOGRAPHY, SKILL_OPTICS_ENGINEER,
    SKILL_FLUID_ENGINEER, SKILL_LEADERSHIP, SKILL_MILITARY_TACTICS, SKILL_TEACHING};

// Adds to the end without clearing or looking for duplicates, so the caller empties the list
// first. The array is taken by reference to let N be deduced from the table.
template <size_t N>
void append_skills(std::vector<int16_t> &list, const job_skill (&skills)[N])
{
  for (job_skill skill : skills) list.push_back(int16_t(skill));
}

}  // namespace

// Gives null while no civilisation is chosen (id -1) or no entities exist, so callers test the
// result before using it.
historical_entityst *find_player_civilisation()
{
  if (plotinfo.civ_id == -1 || world.entities.empty()) return nullptr;
  return find_entity_by_id(world.entities, plotinfo.civ_id);
}

viewscreen_setupstoutlinggamest::viewscreen_setupstoutlinggamest(const embark_locationst &where) : location(where)
{
  std::fill(std::begin(category_expanded), std::end(category_expanded), uint8_t(1));
  viewscreenst::refresh();
  survey_embark_area(location);
  // The retired keepstead is taken over as it stands; the screen is never
  // shown.
  if (gametype == START_UNRETIRE && unretire_keepstead(*this)) return;
  // Decided before the names and the play record, since both the copying of the old site's name
  // and the reloading of the area below depend on this game type.
  if (location.reclaim_index != -1) gametype = START_RECLAIM;
  read_embark_profiles(*this);
  seed_random_from_clock();
  difficulty.enemy_preset = DIFFICULTY_ENEMY_NORMAL;
  difficulty.economy_preset = DIFFICULTY_ECONOMY_NORMAL;
  build_difficulty_entries(difficulty, difficulty_entries);

  // The civilisation names the keepstead and its group; the site being
  // reclaimed keeps its own name.
  if (const historical_entityst *namer = find_player_civilisation()) {
    namer->make_name(keepstead_name, NAME_TYPE_KEEPSTEAD);
    namer->make_name(group_name, NAME_TYPE_ENTITY_SITE);
  }
  // Runs after the civilisation has made a name, so the old site's name replaces the new one; the
  // group keeps the name just made for it.
  if (gametype == START_RECLAIM && world.world_data)
    if (const world_sitest *site = world.world_data->find_site(location.site_id))
      namest_copy(keepstead_name, site->name);
  // The full allowance has to be in place before the default expedition is made, as its kit is
  // charged against it.
  points = world.world_gen_params.embark_points;

  // A new game's play record; the chosen civilisation and race stay.
  const int32_t civ_id = plotinfo.civ_id;
  // The reset covers the whole record, so both ids are set aside and put back; without them the
  // lookup of the civilisation further down would have no id to go by.
  const int16_t race_id = plotinfo.race_id;
  plotinfo_new_game_reset(plotinfo);
  plotinfo.civ_id = civ_id;
  plotinfo.race_id = race_id;
  reset_play_view_flags(game);
  title_dirty = 1;

  if (gametype == START_RECLAIM) {
    // The reclaimed site's area is loaded afresh: its walk groups and the
    // pair table start over.
    world.walk_groups_dirty = true;
    world.unit_pair_cache.reset();
  }
  historical_entityst *civ = find_player_civilisation();
  fill_skill_lists(civ);
  make_default_expedition(*this, civ);
  if (civ) civ->fill_kit_options(available_items, KIT_OPTIONS_KEEPSTEAD);
  // The first category with something on offer is opened. If categories 0 and 1 are empty and 2 is
  // not, 2 is selected; if all are empty it stays 0.
  selected_category = 0;
  for (int16_t c = 0; c < EQUIPMENT_CATEGORY_COUNT; ++c)
    if (!available_items.categories[c].empty()) {
      selected_category = c;
      break;
    }
  // One counter per animal on offer, matched by index, so this must follow the filling of the
  // options.
  animal_counts.assign(available_items.animal_races.size(), 0);
  introduce_default_expedition(*this);
  apply_enemy_preset(difficulty);
  apply_economy_preset(difficulty);
}

viewscreen_setupstoutlinggamest::~viewscreen_setupstoutlinggamest()
{
  // The naming popup may still point at one of the screen's names.
  naming_screenst &naming = game.main_interface.naming_panel;
  // The address is compared, not the text: a panel naming something else stays open, while one
  // pointing into this screen would be left with a dangling pointer.
  if (naming.name == &keepstead_name || naming.name == &group_name) {
    naming.open = 0;
    naming.name = nullptr;
  }
  // A settler's sheet opened here is laid out for this screen only.
  view_sheetst &sheet = game.main_interface.view_sheet;
  if (sheet.open && sheet.layout == 1) sheet.open = false;
  // Goods never handed to the world go with the screen.
  for (std::vector<itemst *> &list : kit_items) {
    // Whatever is still listed here is destroyed, so a start that hands goods to the world must
    // take them out of these lists first. Null entries are skipped.
    for (itemst *item : list)
      if (item) item_list_remove_and_destroy(item, false);
    list.clear();
  }
  for (character_setupst *setup : unit_setups) free_character_setup(setup);
  unit_setups.clear();
  for (embark_profilest *profile : profiles) delete profile;
  profiles.clear();
}

// Rebuilds the four tabs from nothing, so it can be called again. Without a civilisation the
// combat tab has no leading weapons and nothing is filtered out.
void viewscreen_setupstoutlinggamest::fill_skill_lists(const historical_entityst *civ)
{
  for (std::vector<int16_t> &list : skill_lists) list.clear();
  append_skills(skill_lists[0], crucial_skills);
  append_skills(skill_lists[1], labor_skills);
  // The weapons its people fight with lead the combat tab, each once.
  if (civ)
    for (int16_t skill : civ->weapon_skills)
      if (skill >= 0 && std::find(skill_lists[2].begin(), skill_lists[2].end(), skill) == skill_lists[2].end())
        skill_lists[2].push_back(skill);
  // Skills already added as weapons are passed over. With weapon skills of SKILL_MISC_WEAPON, -1
  // and SKILL_MISC_WEAPON again, the tab opens with that skill once, and the other 13 of the table
  // follow before filtering.
  for (job_skill skill : combat_skills)
    if (std::find(skill_lists[2].begin(), skill_lists[2].end(), int16_t(skill)) == skill_lists[2].end())
      skill_lists[2].push_back(int16_t(skill));
  append_skills(skill_lists[3], other_skills);
  // No settler learns on the way what its people do not practise.
  if (civ)
    for (std::vector<int16_t> &list : skill_lists)
      std::erase_if(list, [&](int16_t skill) { return !entity_practises_skill(*civ, skill); });
}

// Nothing starts within this call. A second request during the countdown sets it back to the full
// length and replaces the kind of start.
void viewscreen_setupstoutlinggamest::request_start(bool play_now)
{
  start_countdown = START_COUNTDOWN_FRAMES;
  start_play_now = play_now ? 1 : 0;
}

void viewscreen_setupstoutlinggamest::prepare_carefully()
{
  profile_name = next_free_profile_title(profiles);
  start_choice_open = 0;
}

void viewscreen_setupstoutlinggamest::logic()
{
  // The constructor returned early for a takeover, leaving names, goods and skills unset, so
  // nothing below may run on them.
  if (gametype == START_UNRETIRE) return;
  if (leave_start_screen_for_title(*this)) return;
  // There is no return here: an open menu does not stop the countdown or the panels below.
  if (game.game_menu.open) game.game_menu.logic();
  if (start_countdown > 0) {
    // Set to 5, the counter goes 4, 3, 2, 1, 0 over five calls and the start runs in the fifth,
    // leaving frames in between for the message to be drawn.
    if (--start_countdown == 0) {
      if (start_play_now) play_now_start(*this, false);
      else start_keepstead_game(*this, false);
    }
    // Leaves on every countdown frame, so panels and dragging stand still, and after a start no
    // more of the screen's state is touched here.
    return;
  }
  enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  update_screen_music(MUSIC_SCREEN_MENUS);
  enabler.flags |= ENABLER_FLAG_RENDER;
  naming_screenst &naming = game.main_interface.naming_panel;
  // The naming screen the image designer opens for the symbol's name comes
  // before the designer, as it is drawn over it.
  if (naming.open) {
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    naming.logic(left, right);
    // The title names the keepstead as it is being renamed.
    if (naming.name == &keepstead_name || naming.name == &group_name) title_dirty = 1;
    return;
  }
  image_designerst &designer = game.main_interface.image_designer;
  if (designer.open) {
    int32_t left = 0, right = 0;
    get_interface_columns(0, left, right);
    designer.logic(left, right);
    return;
  }
  // The settler's sheet beside the citizens keeps itself current.
  view_sheetst &sheet = game.main_interface.view_sheet;
  // Only the citizens page (0) updates the sheet; on the other pages it may stay open but is left
  // alone.
  if (page == 0 && sheet.open) view_sheet_logic(sheet);
  // A grabbed slider follows the mouse; one list of the shown state at most
  // is dragged.
  for (shown_listst &list : shown_lists())
    if (list.scroll.dragging) {
      list.scroll.continue_drag();
      break;
    }
}
