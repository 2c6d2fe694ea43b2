// The input of a new party member's pages: Background (home, occupation and
// belief lists, strength of belief), Skills (archetypes, or attributes and
// skills bought with points), Appearance with the default kit, Personality
// with its grid of values and facets, and the way forward and back through
// Equipment and Mount and pets.
#include <algorithm>

#include "core/id_vector.h"
#include "core/word_wrap.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/start_goods.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "screens/adventure_setup_mouse.h"
#include "screens/character_setup.h"
#include "screens/viewscreen_setupadventure.h"
#include "units/personality.h"
#include "units/personality_text.h"
#include "world/world.h"

using namespace adventure_setup;

namespace {

// Turns keys and mouse clicks into changes on the member being set up, one page at a time.
// feed_member_page hands the input to the handler for member.page, which tests its controls in a
// fixed order and acts on the first that matches. Pages change through turn_page and turn_back;
// the first visit to a page triggers its setup, such as building archetypes or buying the kit.
// Edits go straight into the member, and sounds and rebuilt text follow them. roll_personality and
// roll_dream work on party[current_member], so the member passed to the handlers has to be that
// same one.
constexpr int32_t PERSONALITY_GRID_VALUES = 33;
constexpr int32_t PERSONALITY_GRID_ROWS = 83;
constexpr int32_t PERSONALITY_GRID_TOP = 19;
constexpr int32_t PERSONALITY_TEXT_WIDTH = 78;
constexpr int32_t TOOL_USE_MEAT_CARVING = 4, TOOL_USE_MEAT_BONING = 5, TOOL_USE_MEAT_SLICING = 6;
constexpr int32_t TOOL_USE_SMALL_OBJECT_STORAGE = 14;

// One of seven steps on a grid row, with the range it covers for values (-50 to 50) and for facets
// (0 to 100), and the number stored when it is picked. The ranges join without gaps and each set
// number lies inside its own range, so a stored pick reads back as the same step.
struct grid_bandst {
  int32_t value_low, value_high, value_set;
  int32_t facet_low, facet_high, facet_set;
};
constexpr grid_bandst grid_bands[7] = {{-50, -41, -50, 0, 9, 0},     {-40, -26, -33, 10, 24, 17},
                                       {-25, -11, -18, 25, 39, 32},  {-10, 10, 0, 40, 60, 50},
                                       {11, 25, 18, 61, 75, 68},     {26, 40, 33, 76, 90, 83},
                                       {41, 50, 50, 91, 100, 100}};

// The button spans 31 columns centred on M and three rows near the bottom, the place where the
// Personality page draws its accept button.
bool accept_asked(const ui_key_set &keys, const layoutst &g)
{
  return keys.count(interface_key::MENU_CONFIRM) || left_click_in(g, g.M - 15, g.M + 15, g.H - 4, g.H - 2);
}

// Rows of three from `first_row`, V of them shown from `scroll`: the entry
// under a click in the columns, or -1.
int32_t clicked_row(const layoutst &g, int32_t first_row, int32_t visible, int32_t scroll, int32_t count, int32_t x1,
                    int32_t x2)
{
  // The clickable area is exactly the rows shown: from row 25 with 10 entries it runs through row
  // 54.
  if (!left_click_in(g, x1, x2, first_row, first_row + 3 * visible - 1)) return -1;
  // The stored scroll is clamped here because the list may have shrunk since it was set. With
  // first_row 25, a scroll of 4 and a click on row 31, the entry is 4 + (31 - 25) / 3 = 6.
  const int32_t entry = std::clamp(scroll, 0, std::max(0, count - visible)) + (g.y - first_row) / 3;
  // A short list leaves blank rows under its last entry, and a click there hits nothing.
  return entry < count ? entry : -1;
}

// A strength outside -50 to 50 matches no band and falls back to 3, the neutral middle one, so the
// result is a valid index into grid_bands.
int32_t band_of_value(int32_t strength)
{
  for (int32_t k = 0; k < 7; ++k)
    if (strength >= grid_bands[k].value_low && strength <= grid_bands[k].value_high) return k;
  return 3;
}

int32_t band_of_facet(int32_t facet)
{
  for (int32_t k = 0; k < 7; ++k)
    if (facet >= grid_bands[k].facet_low && facet <= grid_bands[k].facet_high) return k;
  return 3;
}

// Finds the member's own strength for a value, or null where there is none and the cultural value
// applies. The pointer refers to the entry held in the list, so writing through it changes the
// member, and it is dead once apply_personality_band deletes that entry.
value_entryst *own_value(personalityst &personality, int32_t value)
{
  for (value_entryst *entry : personality.value)
    if (entry && entry->type == value) return entry;
  return nullptr;
}

// Decides in buy_default_kit between a quiver with ammunition and a shield.
bool is_ranged_skill(int16_t skill)
{
  return skill == SKILL_CROSSBOW || skill == SKILL_BOW || skill == SKILL_BLOWGUN;
}

// The weapon skill of a weapon definition: its ranged skill, else its melee one.
const itemdef_weaponst *weapon_definition(const itemst *item)
{
  if (!item) return nullptr;
  const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
  const int16_t subtype = item->get_subtype();
  // The subtype serves as an index into the weapon definitions, so a negative or too large one
  // yields null. buy_default_kit then goes on without an ammunition class.
  if (subtype < 0 || subtype >= int16_t(weapons.size())) return nullptr;
  return dynamic_cast<const itemdef_weaponst *>(weapons[size_t(subtype)]);
}

}  // namespace

// Price of going from `level` to the next one. From 0 to 6 the steps cost 1, 1, 1, 5, 10 and 20,
// together 38 points. Outside 0 to 5 the answer is 0, which does not mean a free raise: the caller
// has to enforce the limit of 6 itself.
int32_t setup_attribute_raise_cost(int32_t level)
{
  if (level >= 0 && level <= 2) return 1;
  if (level == 3) return 5;
  if (level == 4) return 10;
  if (level == 5) return 20;
  return 0;
}

// Steps along 1, 18, 50, 82 and 100, staying put at either end. A strength between the steps is
// first placed by ranges: 30 goes up to 82 and down to 18, as 50 would. The ranges differ at the
// top, where 89 goes down to 50 but 90 goes down to 82.
int32_t next_worship_strength(int32_t strength, bool up)
{
  if (up) {
    if (strength < 10) return 18;
    if (strength < 25) return 50;
    if (strength < 75) return 82;
    return 100;
  }
  if (strength > 89) return 82;
  if (strength >= 75) return 50;
  if (strength >= 25) return 18;
  return 1;
}

// Fills a new member's kit from the skill levels held at this moment, so those have to be settled
// before the call. The weapon comes first because the choice between ammunition and shield depends
// on it.
void buy_default_kit(character_setupst &member)
{
  static constexpr int16_t weapon_skills[] = {SKILL_AXE,  SKILL_SWORD, SKILL_MACE, SKILL_HAMMER, SKILL_SPEAR,
                                              SKILL_CROSSBOW, SKILL_PIKE, SKILL_WHIP, SKILL_BOW, SKILL_BLOWGUN};
  int16_t skill = -1;
  // Picks the trained weapon skill with the highest level. On a tie the lower skill number wins,
  // whatever the order of the array, and -1 remains when none is trained.
  for (int16_t candidate : weapon_skills)
    if (member.skill_levels[candidate] > 0 &&
        (skill == -1 || member.skill_levels[candidate] > member.skill_levels[skill] ||
         (member.skill_levels[candidate] == member.skill_levels[skill] && candidate < skill)))
      skill = candidate;
  itemst *weapon = nullptr;
  if (skill != -1) {
    weapon = pick_kit_weapon(member, skill);
    // When nothing is found for the best skill, a second request goes out with -1 in place of a
    // skill. The variable `skill` keeps the trained one.
    if (!weapon) weapon = pick_kit_weapon(member, -1);
  } else {
    // A member without a trained weapon skill takes its skill from the weapon picked: the ranged
    // one if the definition has it, else the melee one. The ranged test below then suits that
    // weapon. With no definition `skill` stays -1 and counts as not ranged.
    weapon = pick_kit_weapon(member, -1);
    if (const itemdef_weaponst *def = weapon_definition(weapon))
      skill = def->range_skill != -1 ? def->range_skill : def->melee_skill;
  }
  const itemdef_weaponst *weapon_def = weapon_definition(weapon);
  // Taken from the weapon really picked, not from the skill. It is empty when there is no weapon
  // definition, and the ammunition step is then skipped.
  const std::string ammo_class = weapon_def ? weapon_def->ammo_token : std::string();
  // The two branches exclude each other: a member with a ranged skill gets no shield here, even
  // when trained in its use.
  if (is_ranged_skill(skill)) {
    pick_kit_quiver(member);
    if (!ammo_class.empty()) pick_kit_ammo(member, ammo_class);
  } else if (member.skill_levels[SKILL_SHIELD] > 0) {
    pick_kit_shield(member);
  }
  // A knife-like tool replaces a dagger that could not be had. The three uses are tried in this
  // order and the first success ends the search, so at most one such tool is added.
  if (!pick_kit_weapon(member, SKILL_DAGGER)) {
    for (int16_t use : {TOOL_USE_MEAT_CARVING, TOOL_USE_MEAT_BONING, TOOL_USE_MEAT_SLICING})
      if (pick_kit_tool(member, use)) break;
  }
  pick_kit_backpack(member);
  pick_kit_food(member);
  pick_kit_flask(member);
  pick_kit_tool(member, TOOL_USE_SMALL_OBJECT_STORAGE);
  // Only a member of a civilisation brings an instrument, and only one it plays.
  if (member.civ != -1 && find_entity_by_id(world.entities, member.civ)) {
    // The best of the four instrument skills decides, so one level in a single kind of instrument
    // is enough.
    const int32_t plays = std::max({member.skill_levels[SKILL_PLAY_KEYBOARD_INSTRUMENT],
                                    member.skill_levels[SKILL_PLAY_STRINGED_INSTRUMENT],
                                    member.skill_levels[SKILL_PLAY_WIND_INSTRUMENT],
                                    member.skill_levels[SKILL_PLAY_PERCUSSION_INSTRUMENT]});
    if (plays >= 1) pick_kit_instrument(member);
  }
}

// Moves forward and reports whether the page is being entered for the first time. Callers hang
// their one-time setup on that answer, so a member who goes back and comes forward again keeps the
// earlier choices as long as the page_reached mark stands.
bool viewscreen_setupadventurest::turn_page(ui_key_set &keys, character_setupst &member, int32_t page)
{
  take_click();
  keys.clear();
  member.page = page;
  // Has to be read before the mark is set on the next line, or the first visit would look like a
  // later one.
  const bool first = !member.page_reached[page];
  member.page_reached[page] = 1;
  refresh();
  sound(SETUP_SOUND_FORWARD);
  return first;
}

// Going back leaves page_reached alone, which is why returning to the later page does not repeat
// its setup.
void viewscreen_setupadventurest::turn_back(ui_key_set &keys, character_setupst &member, int32_t page,
                                            bool with_sound)
{
  take_leave(keys);
  if (with_sound) sound(SETUP_SOUND_BACK);
  member.page = page;
  refresh();
}

void viewscreen_setupadventurest::feed_member_page(ui_key_set &keys, character_setupst &member)
{
  switch (member.page) {
  case PAGE_BACKGROUND: feed_background_page(keys, member); return;
  case PAGE_SKILLS: feed_skills_page(keys, member); return;
  case PAGE_APPEARANCE: feed_appearance_page(keys, member); return;
  case PAGE_PERSONALITY:
    // Personality has two faces under one page number: the text with its buttons, and the grid.
    // The flag alone selects between them, so leaving the grid needs no page change.
    if (member.custom_personality) feed_personality_grid(keys, member);
    else feed_personality_page(keys, member);
    return;
  case PAGE_EQUIPMENT:
  case PAGE_MOUNT_AND_PETS: feed_kit_pages(keys, member); return;
  default: return;
  }
}

// Tests run in order: accept, randomise, tabs, the list of the open tab, strength of belief,
// leave. Each match returns, so one call carries out one action at most.
void viewscreen_setupadventurest::feed_background_page(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  if (accept_asked(keys, g)) {
    // Runs on the first visit to Skills. The permitted skills come from the member's civilisation;
    // an id of -1 and an id that finds no entity both lead to the outsider list. Archetypes are
    // built last, once that list is filled.
    if (turn_page(keys, member, PAGE_SKILLS)) {
      member.custom_skills = 0;
      const historical_entityst *civ = member.civ == -1 ? nullptr : find_entity_by_id(world.entities, member.civ);
      if (civ) {
        member.allowed_skills.clear();
        civ->get_setup_skills(member.allowed_skills);
      } else {
        fill_outsider_allowed_skills(member);
      }
      build_archetypes(member, difficulty);
    }
    return;
  }
  if (keys.count(interface_key::CSHEET_RANDOMIZE_BACKGROUND) || left_click_in(g, g.L + 60, g.L + 83, 16, 18)) {
    take_click();
    keys.clear();
    randomize_background();
    rebuild_background_text();
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (left_click_in(g, g.L, g.L + 32, 23, 24)) {
    take_click();
    int32_t tab = -1;
    // The strip splits at columns L+7 and L+21 into home, occupation and belief. A tab whose list
    // is empty gives -1 and cannot be opened, though the click is still used up.
    if (g.x <= g.L + 7) tab = member.home_sites.empty() ? -1 : 0;
    else if (g.x <= g.L + 21) tab = member.occupation_kinds.empty() ? -1 : 1;
    else tab = member.belief_kinds.empty() ? -1 : 2;
    if (tab != -1 && tab != member.background_tab) {
      member.background_tab = tab;
      sound(SETUP_SOUND_PAGE_TAB);
    }
    return;
  }
  // The belief list gives up four more rows to make room for the strength buttons at H-8 to H-6.
  // With H = 60 it shows 8 entries, ending on row 48, above the buttons on rows 52 to 54; 10
  // entries would reach row 54 and cover them.
  const int32_t visible = std::max(1, (g.H - (member.background_tab == 2 ? 34 : 30)) / 3);
  if (member.background_tab == 0) {
    const int32_t count = int32_t(member.home_sites.size());
    // A list too long for the page has a click area two columns narrower on its right side. The
    // occupation and belief lists follow the same rule.
    const int32_t entry = clicked_row(g, 25, visible, member.home_site_scroll, count, g.L,
                                      count > visible ? g.L + 48 : g.L + 50);
    if (entry != -1) {
      take_click();
      const world_sitest *site = member.home_sites[size_t(entry)];
      // Clicking the present home, or an empty slot, uses up the click but rebuilds nothing.
      if (site && site->id != member.start_site) {
        member.start_site = site->id;
        // Choices are rebuilt before the text, so that the text is written after the new site has
        // taken effect on them.
        member.rebuild_background_choices(false);
        rebuild_background_text();
        sound(SETUP_SOUND_CHOICE);
      }
      return;
    }
  } else if (member.background_tab == 1) {
    // Ids and professions are parallel lists; taking the shorter length keeps an entry valid in
    // both.
    const int32_t count = int32_t(std::min(member.occupation_ids.size(), member.occupation_professions.size()));
    const int32_t entry = clicked_row(g, 25, visible, member.occupation_scroll, count, g.L,
                                      count > visible ? g.L + 48 : g.L + 50);
    if (entry != -1) {
      take_click();
      const int32_t id = member.occupation_ids[size_t(entry)];
      const int16_t profession = member.occupation_professions[size_t(entry)];
      // An occupation is the pair of both numbers, so a difference in either one counts as a new
      // choice.
      if (id != member.position_assignment || profession != member.profession) {
        member.position_assignment = id;
        member.profession = profession;
        rebuild_background_text();
        sound(SETUP_SOUND_CHOICE);
      }
      return;
    }
  } else if (member.background_tab == 2) {
    const int32_t count = int32_t(std::min(member.belief_kinds.size(), member.belief_ids.size()));
    const int32_t entry = clicked_row(g, 25, visible, member.belief_scroll, count, g.L,
                                      count > visible ? g.L + 48 : g.L + 50);
    if (entry != -1) {
      take_click();
      // Kept from before set_member_belief so that the comparison below can tell a real change
      // from a click on the belief already held.
      const int32_t deity = member.deity, religion = member.religion;
      set_member_belief(member, member.belief_kinds[size_t(entry)], member.belief_ids[size_t(entry)]);
      if (deity != member.deity || religion != member.religion) {
        rebuild_background_text();
        sound(SETUP_SOUND_CHOICE);
      }
      return;
    }
  }
  const bool up = keys.count(interface_key::CSHEET_WORSHIP_UP) || left_click_in(g, g.L, g.L + 11, g.H - 8, g.H - 6);
  // Up takes precedence when both are asked for at once, so the strength moves a single step.
  const bool down =
      !up && (keys.count(interface_key::CSHEET_WORSHIP_DOWN) || left_click_in(g, g.L + 13, g.L + 24, g.H - 8, g.H - 6));
  if (up || down) {
    take_click();
    if (member.deity == -1) return;
    keys.clear();
    // The sound is decided from the old strength, before the next line changes it, so a press at
    // 100 or at 1 stays silent.
    if (up ? member.worship_strength < 100 : member.worship_strength > 1) sound(SETUP_SOUND_CHOICE);
    member.worship_strength = next_worship_strength(member.worship_strength, up);
    rebuild_background_text();
    return;
  }
  if (leave_asked(keys)) {
    take_leave(keys);
    sound(SETUP_SOUND_BACK);
    // This is the first page, so leaving it leaves the member instead of turning back a page.
    leave_member();
  }
}

// Handles either the point-buy columns or the archetype list, depending on custom_skills; accept,
// the switch between the two, and leave work in both. Unspent points do not hold back the accept.
void viewscreen_setupadventurest::feed_skills_page(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  const int32_t visible = std::max(1, (g.H - 21) / 3);
  if (member.custom_skills) {
    // A is the right edge of the attribute buttons, moved two columns left when the list
    // overflows. Columns A-6 to A-4 raise the level and A-3 to A-1 lower it; S below does the same
    // for skills.
    const int32_t A = visible < SETUP_ATTRIBUTE_COUNT ? g.M - 4 : g.M - 2;
    const int32_t attribute = clicked_row(g, 16, visible, member.attribute_scroll, SETUP_ATTRIBUTE_COUNT, A - 6, A - 1);
    if (attribute != -1) {
      take_click();
      int32_t &level = member.attribute_levels[attribute];
      if (g.x <= A - 4) {
        const int32_t cost = setup_attribute_raise_cost(level);
        // The limit needs its own test because the cost at level 6 is 0 and would pass the check
        // on points.
        if (level >= 6 || cost > member.attribute_points) return;
        member.attribute_points -= cost;
        ++level;
        sound(SETUP_SOUND_CHOICE);
      } else {
        if (level <= 0) return;
        // Lowering comes before the refund, so the price is looked up for the level being returned
        // to. Going from 4 to 3 gives back 5, exactly what 3 to 4 cost.
        --level;
        member.attribute_points += setup_attribute_raise_cost(level);
        sound(SETUP_SOUND_BACK);
      }
      return;
    }
    const int32_t count = int32_t(member.allowed_skills.size());
    const int32_t S = count > visible ? g.R - 2 : g.R;
    const int32_t row = clicked_row(g, 16, visible, member.skill_scroll, count, S - 6, S - 1);
    if (row != -1) {
      take_click();
      const int16_t skill = member.allowed_skills[size_t(row)];
      // The number indexes skill_levels, so one outside the array is dropped before use.
      if (skill < 0 || skill >= SETUP_SKILL_COUNT) return;
      int32_t &level = member.skill_levels[skill];
      if (g.x <= S - 4) {
        // A skill step costs the present level plus 5: the first three cost 5, 6 and 7, 18 points
        // in all. There is no upper limit on the level here besides the points.
        if (member.skill_points < level + 5) return;
        member.skill_points -= level + 5;
        ++level;
        sound(SETUP_SOUND_CHOICE);
      } else {
        if (level <= 0) return;
        --level;
        // Uses the level already lowered, so going from 3 to 2 returns the 7 points that step
        // cost.
        member.skill_points += level + 5;
        sound(SETUP_SOUND_BACK);
      }
      return;
    }
  } else {
    // Archetypes start on row 18, two rows below the point-buy lists, hence two rows fewer to
    // share out.
    const int32_t archetypes_visible = std::max(1, (g.H - 23) / 3);
    const int32_t count = int32_t(member.archetypes.size());
    const int32_t entry = clicked_row(g, 18, archetypes_visible, member.archetype_scroll, count, g.L,
                                      count > archetypes_visible ? g.L + 48 : g.L + 50);
    if (entry != -1) {
      take_click();
      choose_archetype(member, entry);
      sound(SETUP_SOUND_CHOICE);
      return;
    }
  }
  if (accept_asked(keys, g)) {
    // Appearance is rolled on the first visit; coming forward again keeps what was rolled or
    // chosen there.
    if (turn_page(keys, member, PAGE_APPEARANCE)) roll_appearance(false);
    return;
  }
  if (left_click_in(g, g.M + 17, g.M + 30, g.H - 4, g.H - 2)) {
    take_click();
    // Switches the view alone. Levels and points stay as they are, so buying continues from the
    // chosen archetype, and purchases survive a look at the list until an archetype is clicked.
    member.custom_skills = !member.custom_skills;
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (leave_asked(keys)) turn_back(keys, member, PAGE_BACKGROUND, false);
}

// Replaces the member's points and levels with those of the archetype, wiping out earlier
// purchases. A bad index or an empty slot changes nothing.
void choose_archetype(character_setupst &member, int32_t index)
{
  if (index < 0 || index >= int32_t(member.archetypes.size()) || !member.archetypes[size_t(index)]) return;
  const character_archetypest &archetype = *member.archetypes[size_t(index)];
  member.archetype = index;
  member.attribute_points = archetype.attribute_points;
  member.skill_points = archetype.skill_points;
  // The copy runs over the full length of the archetype's array, so the member's array must be at
  // least as long; the same holds for the skills below.
  std::copy(std::begin(archetype.attribute_levels), std::end(archetype.attribute_levels),
            std::begin(member.attribute_levels));
  std::copy(std::begin(archetype.skill_levels), std::end(archetype.skill_levels), std::begin(member.skill_levels));
}

void viewscreen_setupadventurest::feed_appearance_page(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  // A local population adds the button for a full reroll and widens the ordinary one from 21 to 81
  // columns, so the click areas depend on it.
  const bool local = member_has_local_population(member);
  if (local && (keys.count(interface_key::A_RANDOM_APPEARANCE_FULL) ||
                left_click_in(g, g.M - 40, g.M + 40, g.H - 11, g.H - 9))) {
    take_click();
    keys.clear();
    roll_appearance(true);
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (keys.count(interface_key::A_RANDOM_APPEARANCE) ||
      (local ? left_click_in(g, g.M - 40, g.M + 40, g.H - 8, g.H - 6)
             : left_click_in(g, g.M - 10, g.M + 10, g.H - 8, g.H - 6))) {
    take_click();
    keys.clear();
    roll_appearance(false);
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (accept_asked(keys, g)) {
    // The first visit to Personality also buys the kit, since archetype and skills have been
    // chosen by then. Coming back to change skills and going forward again does not buy it anew.
    if (turn_page(keys, member, PAGE_PERSONALITY)) {
      member.custom_personality = 0;
      roll_personality();
      buy_default_kit(member);
      member.rebuild_portraits();
    }
    return;
  }
  if (leave_asked(keys)) turn_back(keys, member, PAGE_SKILLS, true);
}

void viewscreen_setupadventurest::feed_personality_page(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  if (keys.count(interface_key::A_CUSTOM_PERSONALITY) || left_click_in(g, g.M - 17, g.M + 17, g.H - 14, g.H - 12)) {
    take_click();
    keys.clear();
    member.custom_personality = 1;
    // The grid opens at its first row, whatever position an earlier visit left.
    member.personality_cursor = member.personality_scroll = 0;
    member.personality_dragging = 0;
    const creature_handlerst &creatures = world.raws.creatures;
    const caste_rawst *caste = nullptr;
    // Race and caste are both checked before they are used as indexes. If either finds nothing,
    // the facets get the full range of 0 to 100.
    if (member.race >= 0 && member.race < int32_t(creatures.creatures.size()) && creatures.creatures[size_t(member.race)]) {
      const auto &castes = creatures.creatures[size_t(member.race)]->caste;
      if (member.caste >= 0 && member.caste < int16_t(castes.size())) caste = castes[size_t(member.caste)];
    }
    for (int32_t f = 0; f < 50; ++f) {
      member.facet_min[f] = caste ? caste->personality_min[f] : int16_t(0);
      member.facet_max[f] = caste ? caste->personality_max[f] : int16_t(100);
    }
    // Cultures carry no value strengths yet: every default is 0.
    std::fill(std::begin(member.cultural_values), std::end(member.cultural_values), 0);
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (keys.count(interface_key::A_CHANGE_DREAM) || left_click_in(g, g.M - 17, g.M + 17, g.H - 11, g.H - 9)) {
    take_click();
    keys.clear();
    personalityst &personality = member.personality;
    // A member without a dream has nothing to change, so the request ends here with its input
    // already used up.
    if (personality.goal.empty()) return;
    const bool learns =
        world.raws.creatures.caste_has_flag(member.race, member.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // Must be saved now, because the loop frees the goal it is read from.
    const int32_t old_kind = personality.goal[0]->type;
    // A roll may give the same kind again, so it is repeated until the kind differs. The limit of
    // 100 tries keeps the loop finite; if it is reached, the last roll stands.
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
      clear_owned_pointer_list(personality.goal);
      if (learns) personality.roll_dream();
      if (!personality.goal.empty() && personality.goal[0]->type != old_kind) break;
    }
    // Needs are discarded and set up afresh once the new dream is settled, in the same order as in
    // roll_dream.
    clear_owned_pointer_list(personality.need);
    if (learns) personality.set_up_needs();
    rebuild_personality_text(member);
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (keys.count(interface_key::A_RANDOM_PERSONALITY) || left_click_in(g, g.M - 17, g.M + 17, g.H - 8, g.H - 6)) {
    take_click();
    keys.clear();
    roll_personality();
    sound(SETUP_SOUND_CHOICE);
    return;
  }
  if (accept_asked(keys, g)) {
    // The answer about a first visit is not used, because the kit was already bought on the way
    // into Personality.
    turn_page(keys, member, PAGE_EQUIPMENT);
    return;
  }
  if (leave_asked(keys)) turn_back(keys, member, PAGE_APPEARANCE, true);
}

// Rows 0 to 32 are values and 33 to 82 are facets. A value is stored as the member's own entry
// only while it differs in band from the culture; a facet is written in place within the limits of
// the caste. Both click and arrow keys come through here.
void viewscreen_setupadventurest::apply_personality_band(character_setupst &member, int32_t row, int32_t band)
{
  if (row < 0 || row >= PERSONALITY_GRID_ROWS || band < 0 || band > 6) return;
  personalityst &personality = member.personality;
  const grid_bandst &b = grid_bands[band];
  if (row < PERSONALITY_GRID_VALUES) {
    const int32_t culture = member.cultural_values[row];
    value_entryst *entry = own_value(personality, row);
    // With a cultural strength of 0, picking band 5 stores 33 as the member's own, while picking
    // band 3, which holds 0, drops the own entry so that the culture applies again.
    if (culture < b.value_low || culture > b.value_high) {
      if (!entry) {
        // The list owns its entries as raw pointers: made here, and taken out of the list before
        // being deleted below.
        entry = new value_entryst{row, b.value_set};
        personality.value.push_back(entry);
        sound(SETUP_SOUND_CHOICE);
      } else if (entry->strength != b.value_set) {
        entry->strength = b.value_set;
        sound(SETUP_SOUND_CHOICE);
      }
    } else if (entry) {
      std::erase(personality.value, entry);
      delete entry;
      sound(SETUP_SOUND_BACK);
    }
    // Rerolls the dream and needs after an edit and rebuilds the text. This happens even when the
    // band picked was already in force.
    roll_dream();
    return;
  }
  const int32_t facet = row - PERSONALITY_GRID_VALUES;
  // A band wholly outside the caste's range is refused, with no sound and no reroll.
  if (b.facet_high < member.facet_min[facet] || b.facet_low > member.facet_max[facet]) return;
  // A band that partly overlaps is allowed, and its number is pulled into the range. With limits
  // 20 to 35, band 1 would set 17 and gives 20, which still lies in band 1 (10 to 24).
  const int16_t value = int16_t(std::clamp<int32_t>(b.facet_set, member.facet_min[facet], member.facet_max[facet]));
  if (personality.facets[facet] != value) sound(SETUP_SOUND_CHOICE);
  personality.facets[facet] = value;
  roll_dream();
}

namespace {

bool member_learns(const character_setupst &member)
{
  return world.raws.creatures.caste_has_flag(member.race, member.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
}

}  // namespace

// Starts over from the caste, discarding edits made in the grid. The civilisation and cultural
// identity are filled in before personal values are rolled, and the text is rebuilt last so that
// it matches the result.
void viewscreen_setupadventurest::roll_personality()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  personalityst &personality = member.personality;
  personality.clear();
  personality.roll_from_caste(member.race, member.caste);
  personality.ethic_value_default_enid = member.civ;
  personality.ethic_value_default_cultural_identity_id = member.cultural_identity;
  if (member_learns(member)) personality.roll_personal_values();
  rebuild_personality_text(member);
}

// Replaces goals and needs but leaves values and facets alone, so apply_personality_band can call
// it right after an edit. A member that cannot learn ends up with neither goals nor needs.
void viewscreen_setupadventurest::roll_dream()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  clear_owned_pointer_list(member.personality.goal);
  clear_owned_pointer_list(member.personality.need);
  if (member_learns(member)) {
    member.personality.roll_dream();
    member.personality.set_up_needs();
  }
  rebuild_personality_text(member);
}

// Call after a change to the personality, since the page draws the stored lines and not the
// personality itself. The three paragraphs are personal values, facets and cultural values, in the
// order in which the page colours them.
void viewscreen_setupadventurest::rebuild_personality_text(character_setupst &member)
{
  member.personality_text_scroll = 0;
  for (std::vector<std::string> &paragraph : member.personality_text) paragraph.clear();
  const uint8_t sex = world.raws.creatures.get_caste_sex(member.race, member.caste);
  // The page draws plain text: the paragraphs are written without markup.
  std::string texts[3];
  write_values_description(member.personality, member.race, sex, texts[0], false, VALUES_PART_PERSONAL);
  write_facets_description(member.personality, sex, texts[1], false);
  write_values_description(member.personality, member.race, sex, texts[2], false, VALUES_PART_CULTURE);
  for (int32_t i = 0; i < 3; ++i) {
    owned_string_list lines;
    // The width matches the text panel, whose frame stands at offsets 0 and 80: text starting at
    // offset 2 fills 2 to 79.
    word_wrap_text(lines, texts[i], PERSONALITY_TEXT_WIDTH);
    for (const std::string *line : lines) member.personality_text[i].push_back(*line);
  }
}

void viewscreen_setupadventurest::feed_personality_grid(ui_key_set &keys, character_setupst &member)
{
  const layoutst g = layout();
  // A grid of 21 rows or fewer still shows one row, so the paging below never
  // divides by zero.
  const int32_t visible = std::max(1, g.H - 21);
  // The drawing code clamps the scroll in the same way, so the row under the mouse is the row that
  // was drawn there.
  const int32_t top = std::clamp(member.personality_scroll, 0, std::max(0, PERSONALITY_GRID_ROWS - visible));
  // Seven bands of seven columns fill 29 to 77. A click in column 45 gives (45 - 29) / 7 = band 2.
  // The cursor stays where it was.
  if (left_click_in(g, 29, 29 + 7 * 7 - 1, PERSONALITY_GRID_TOP, PERSONALITY_GRID_TOP + visible - 1)) {
    take_click();
    const int32_t row = top + g.y - PERSONALITY_GRID_TOP;
    // On a screen tall enough to show more than 83 rows, a click under the last one would run past
    // the grid.
    if (row < PERSONALITY_GRID_ROWS) apply_personality_band(member, row, (g.x - 29) / 7);
    return;
  }
  // Left edge of the Done button, worked out as N is in draw_personality_page; the two must change
  // together. With L = 0 and R = 140 it is 140 - 5 - 7 - 30 = 98.
  const int32_t D = g.R - std::min(g.R - g.L - 112, 5) - std::max((g.R - g.L - 117) / 3, 0) - 30;
  if (left_click_in(g, D, D + 30, g.H - 4, g.H - 2)) {
    take_click();
    // Closes the grid and keeps the edits, which were applied as they were made.
    member.custom_personality = 0;
    sound(SETUP_SOUND_BACK);
    return;
  }
  const bool right = keys.count(interface_key::STANDARDSCROLL_RIGHT);
  if (right || keys.count(interface_key::STANDARDSCROLL_LEFT)) {
    keys.clear();
    const int32_t row = member.personality_cursor;
    // Starts from the band now in force, which for a value is the member's own strength or else
    // the cultural one. Stepping therefore carries on smoothly after an own entry has been
    // dropped.
    int32_t band = row < PERSONALITY_GRID_VALUES
                       ? band_of_value(own_value(member.personality, row) ? own_value(member.personality, row)->strength
                                                                          : member.cultural_values[row])
                       : band_of_facet(member.personality.facets[row - PERSONALITY_GRID_VALUES]);
    // Adding 6 modulo 7 is a step to the left that cannot go negative: band 0 becomes 6, and to
    // the right band 6 becomes 0.
    band = (band + (right ? 1 : 6)) % 7;
    apply_personality_band(member, row, band);
    return;
  }
  int32_t cursor = member.personality_cursor;
  // Single steps wrap around between the first and last row, whereas paging stops at the ends.
  if (keys.count(interface_key::STANDARDSCROLL_UP)) cursor = cursor <= 0 ? PERSONALITY_GRID_ROWS - 1 : cursor - 1;
  else if (keys.count(interface_key::STANDARDSCROLL_DOWN)) cursor = cursor >= PERSONALITY_GRID_ROWS - 1 ? 0 : cursor + 1;
  else if (keys.count(interface_key::STANDARDSCROLL_PAGEUP)) cursor = std::max(0, cursor - visible);
  else if (keys.count(interface_key::STANDARDSCROLL_PAGEDOWN))
    cursor = std::min(PERSONALITY_GRID_ROWS - 1, cursor + visible);
  if (cursor != member.personality_cursor) {
    keys.clear();
    member.personality_cursor = cursor;
    // Scrolls by whole pages, with the last page pulled up to fill the screen. With 39 rows
    // visible, cursor 45 gives 39, and cursor 80 gives 78, cut to 83 - 39 = 44.
    member.personality_scroll =
        std::clamp(cursor - cursor % visible, 0, std::max(0, PERSONALITY_GRID_ROWS - visible));
    return;
  }
  // Both keys close the grid and return to the text of the same page; the member stays on
  // Personality.
  if (keys.count(interface_key::SELECT) || leave_asked(keys)) {
    take_leave(keys);
    sound(SETUP_SOUND_BACK);
    member.custom_personality = 0;
  }
}
