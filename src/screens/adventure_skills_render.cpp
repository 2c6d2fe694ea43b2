// The Skills page of a member's sheet in text form: the archetypes with a
// preview, or the attributes and skills with the cost of their next level and
// a help panel for the row under the mouse; and the attribute summary.
#include <algorithm>

#include "core/id_vector.h"
#include "core/init.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/converters/skill_attributes.h"
#include "defs/converters/skill_words.h"
#include "render/screen.h"
#include "screens/character_setup.h"
#include "screens/adventure_setup_boxes.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/scrollbar.h"

namespace {

// Matches draw_help_panel: text starts 2 columns inside a panel whose right border is at column +
// 50, so 48 characters fill column + 2 to column + 49.
constexpr int32_t SKILL_HELP_WIDTH = 48;

// Indexed by attribute level, 0 to 6, with 3 as the average. Callers clamp the level before
// looking up a word.
const char *const page_level_words[7] = {"Very Low", "Low", "Below Average", "Average", "Above Average", "High",
                                         "Superior"};
const char *const summary_level_words[7] = {"Very low", "Low", "Below average", "Average", "Above average", "High",
                                            "Superior"};
// The 6 physical attributes come first, then the 13 mental ones, so mental attribute m stands at 6
// + m. The order has to agree with attribute_levels and with summary_attribute_names.
const char *const page_attribute_names[SETUP_ATTRIBUTE_COUNT] = {
    "Strength",   "Agility",   "Toughness", "Endurance",          "Recuperation",  "Disease Resistance",
    "Analytical Ability",      "Focus",     "Willpower",          "Creativity",    "Intuition",
    "Patience",   "Memory",    "Linguistic Ability", "Spatial Sense", "Musicality", "Kinesthetic Sense",
    "Empathy",    "Social Awareness"};
const char *const summary_attribute_names[SETUP_ATTRIBUTE_COUNT] = {
    "strength",   "agility",   "toughness", "endurance",          "recuperation",  "disease resistance",
    "analytical ability",      "focus",     "willpower",          "creativity",    "intuition",
    "patience",   "memory",    "linguistic ability", "spatial sense", "musicality", "kinesthetic sense",
    "empathy",    "social awareness"};
const char *const physical_help_lines[6] = {
    "Affects physical size, attack power, charging, armor ungainliness, throwing power, carrying capacity, and "
    "movement speed.",
    "Affects movement speed.",
    "Affects breath.",
    "Affects stamina recover, ability to remain standing when tired, and breath.",
    "Affects healing rate of damaged tissues.",
    "Affects resistance to poisons and infections."};

// The second line is optional: an entry that gives only one leaves the other null, and
// rebuild_skill_help skips it.
struct skill_helpst {
  const char *name;
  const char *lines[2];
};
// Entries are found by comparing the name with the text from get_skill_name, so the spelling must
// match it exactly. A skill without a match gets the general line about Keepstead mode.
const skill_helpst skill_help_lines[] = {
    {"Carpentry", {"Crafting skill."}},
    {"Bone Carving", {"Crafting skill."}},
    {"Butchery", {"Requires an item with a sharp edge."}},
    {"Axe", {"Weapon skill."}},
    {"Sword", {"Weapon skill."}},
    {"Knife", {"Weapon skill."}},
    {"Mace", {"Weapon skill."}},
    {"Hammer", {"Weapon skill."}},
    {"Spear", {"Weapon skill."}},
    {"Crossbow", {"Weapon skill."}},
    {"Pike", {"Weapon skill."}},
    {"Lash", {"Weapon skill."}},
    {"Bow", {"Weapon skill."}},
    {"Blowgun", {"Weapon skill."}},
    {"Shield", {"Affects ability to block melee and ranged attacks with a shield."}},
    {"Armor", {"Affects ability to move quickly and dodge while armored."}},
    {"Throwing", {"Ability to throw objects."}},
    {"Ambush", {"Affects ability to remain hidden while sneaking."}},
    {"Swimming", {"Required to swim well without floundering."}},
    {"Persuasion", {"Affects ability to state values, press arguments, and persuasion tactics in interrogation."}},
    {"Judging Intent", {"Allows insight into emotional states during conversations."}},
    {"Intimidation", {"Affects argument dismissal and intimidation tactics in interrogation."}},
    {"Comedy", {"Affects response to jokes."}},
    {"Flattery", {"Affects response to attempts at flattery in arguments and generally."}},
    {"Pacification", {"Affects attempts to calm people or to respond passively in arguments."}},
    {"Tracking", {"Affects ability to spot and interpret tracks and other spoor."}},
    {"Discipline", {"Affects ability to withstand pain and stress."}},
    {"Observation",
     {"Affects trap detection, ambusher detection, charge defense, and provides enemy attack information."}},
    {"Writing", {"Has a minor affect on all writing (poetry and prose.)"}},
    {"Prose", {"Affects the quality of writing aside from poetry."}},
    {"Poetry", {"Affects the quality of poetry."}},
    {"Reading", {"A novice level is required to read anything."}},
    {"Speaking",
     {"Affects all spoken performances, from poetry recitals to preaching to storytelling to certain musical forms."}},
    {"Leadership", {"Affects maximum number of followers."}},
    {"Fighting",
     {"Affects charging, your combat opportunities, and enemy combat opportunities.",
      "Partially used in place of low melee skills."}},
    {"Archery", {"Partially used in place of low ranged skills."}},
    {"Wrestling", {"Affects wrestling and charging."}},
    {"Biting", {"Affects attacks with mouths and teeth."}},
    {"Striking", {"Affects attacks with hand-like appendages."}},
    {"Kicking", {"Affects attacks with foot-like appendages."}},
    {"Dodging", {"Affects ability to dodge melee and ranged attacks."}},
    {"Misc. Object", {"Ability to fight with objects not covered by other skills."}},
    {"Knapping", {"Create a sharp rock with two rocks."}},
    {"Climbing", {"Required to climb difficult surfaces safely."}},
    {"Dance", {"Performance skill."}},
    {"Singing", {"Performance skill."}},
    {"Keyboard Instrument", {"Performance skill."}},
    {"Stringed Instrument", {"Performance skill."}},
    {"Wind Instrument", {"Performance skill."}},
    {"Percussion Instrument", {"Performance skill."}},
    {"Music", {"Partially used in place of low musical performance skills."}},
    {"Riding", {"Improves combat opportunities and ranged accuracy while mounted."}},
};

void put_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  draw_setup_text(row, column, text, fg, 0, bright);
}

std::string level_cost_text(int32_t cost) { return std::to_string(cost) + (cost == 1 ? " pt" : " pts"); }

void add_line(owned_string_list &lines, const std::string &text) { word_wrap_text(lines, text, SKILL_HELP_WIDTH); }

void add_empty(owned_string_list &lines) { add_cstring_to_vector(lines.items, ""); }

// "Affects skills:" and the allowed skills drawing on the attribute (slot 0
// main, 1 and 2 minor, of the physical or mental kind).
void add_affected_skills(owned_string_list &lines, const character_setupst &member, int32_t attribute, bool mental)
{
  bool any = false;
  for (int16_t skill : member.allowed_skills) {
    int32_t p[3], m[3];
    get_skill_attributes(skill, p[0], p[1], p[2], m[0], m[1], m[2]);
    // The attribute is numbered within its own kind here, 0 to 5 physical or 0 to 12 mental, so it
    // is compared only with the slots of that kind.
    const int32_t *own = mental ? m : p;
    int32_t slot = -1;
    // The search stops at the first matching slot, so a skill is listed once, and as a main skill
    // if slot 0 matches.
    for (int32_t k = 0; k < 3 && slot == -1; ++k)
      if (own[k] == attribute) slot = k;
    if (slot == -1) continue;
    // The heading waits for the first match, so an attribute without skills shows only the closing
    // "Affects no skills." line.
    if (!any) add_line(lines, "Affects skills:");
    any = true;
    std::string name;
    get_skill_name(name, skill);
    add_line(lines, slot == 0 ? name : name + " (minor)");
  }
  if (!any) add_line(lines, "Affects no skills.");
}

// The help panel from the top row at the column, moved up and left to fit.
void draw_help_panel(const owned_string_list &lines, int32_t top, int32_t column)
{
  const int32_t rows = gps.rows, cols = gps.columns;
  // With 120 columns and a start at 80 the right edge would be 130, so the panel moves to column
  // 69 and ends at 119, the last column.
  if (column + 50 >= cols) column = std::max(0, cols - 51);
  const int32_t n = int32_t(lines.size());
  // The n text rows lie between two border rows, hence n + 1 below the top.
  int32_t bottom = top + n + 1;
  // The panel may not reach below rows - 6. With 60 rows, 10 lines and top 50, the bottom would be
  // 61; top becomes 43 and bottom 54, which still holds all 10 lines.
  if (bottom >= rows - 6) {
    top = rows - n - 7;
    bottom = rows - 6;
  }
  // Moving up can carry the panel above row 16, the first row of the entries; then the top is held
  // there and lines are lost. With 40 rows and 20 lines, top would be 13; held at 16 with bottom
  // 34 it has 17 text rows, the last of which reads "(etc)". The test must come before top is
  // clamped.
  const bool cut = top < 16;
  top = std::max(16, top);
  setup_boxes::panel(top, column, bottom, column + 50);
  for (int32_t row = top + 1, i = 0; row < bottom && i < n; ++row, ++i) {
    const bool last = cut && row == bottom - 1;
    put_text(row, column + 2, last ? std::string("(etc)") : *lines[size_t(i)], 7, false);
  }
}

}  // namespace

// Lists what differs from the default: attributes not at level 3, then skills with levels. It
// works in two passes, first counting lines to size the panel between columns a and b, then
// writing them. The background bonus always comes from the member, even when the levels passed in
// belong to a previewed archetype.
void draw_attribute_summary(const character_setupst &member, int32_t a, int32_t, int32_t b, int32_t lowest_row,
                            const int32_t *physical, const int32_t *mental, const int32_t *skills)
{
  int32_t n = 0;
  // Each comparison adds 1 when true, so n becomes the number of lines to write.
  for (int32_t i = 0; i < 6; ++i) n += physical[i] != 3;
  for (int32_t i = 0; i < 13; ++i) n += mental[i] != 3;
  for (int32_t s = 0; s < SETUP_SKILL_COUNT; ++s) n += member.background_skill_bonus[s] + skills[s] > 0;
  if (n == 0) return;
  // Text starts at row 19, so 4 lines fill rows 19 to 22 and the border falls on 23. When
  // lowest_row cuts the panel shorter, the row tests below drop the lines that do not fit.
  const int32_t bottom = std::min(lowest_row, n + 19);
  setup_boxes::panel(18, a, bottom, b);
  int32_t row = 19;
  // The row advances only when a line is written, so average attributes leave no gaps. Levels
  // below 3 are drawn in colour 4, those above in colour 2.
  auto attribute_line = [&](int32_t level, int32_t name) {
    if (level == 3 || row >= bottom) return;
    const int32_t word = std::clamp(level, 0, 6);
    put_text(row++, a + 2, std::string(summary_level_words[word]) + " " + summary_attribute_names[name], level < 3 ? 4 : 2,
             true);
  };
  for (int32_t i = 0; i < 6; ++i) attribute_line(physical[i], i);
  for (int32_t i = 0; i < 13; ++i) attribute_line(mental[i], 6 + i);
  for (int32_t s = 0; s < SETUP_SKILL_COUNT && row < bottom; ++s) {
    const int32_t total = member.background_skill_bonus[s] + skills[s];
    if (total == 0) continue;
    std::string text, caption;
    if (total > 0) {
      get_skill_rating_name(text, total);
      text += " ";
    }
    get_profession_caption(caption, s, member.race, member.caste);
    put_text(row++, a + 2, text + caption, 7, true);
  }
}

// Fills one of two cached texts, physical for attributes 0 to 5 and mental from 6 on, and notes
// which attribute it holds. draw_skills_page compares that id with the hovered attribute to decide
// whether to call this again.
void viewscreen_setupadventurest::rebuild_attribute_help(const character_setupst &member, int32_t attribute)
{
  const bool mental = attribute >= 6;
  owned_string_list &lines = mental ? mental_attribute_help : physical_attribute_help;
  (mental ? mental_attribute_help_id : physical_attribute_help_id) = attribute;
  lines.clear();
  add_line(lines, page_attribute_names[attribute]);
  add_empty(lines);
  if (!mental) {
    add_line(lines, physical_help_lines[attribute]);
    // Of the mental attributes only 8 (Willpower) and 18 (Social Awareness) have a line of their
    // own; the others go straight to the list of skills.
    add_empty(lines);
  } else if (attribute == 8) {
    add_line(lines, "Affects ability to remain standing when tired.");
    add_empty(lines);
  } else if (attribute == 18) {
    add_line(lines, "Affects maximum number of followers.");
    add_empty(lines);
  }
  // The skill tables number mental attributes from 0, so Willpower, 8 on the page, is passed as 2.
  add_affected_skills(lines, member, mental ? attribute - 6 : attribute, mental);
}

// Builds the cached text for one skill: its name, its help, then the attributes behind it. This is
// the reverse of add_affected_skills, and both take slot 0 as main and slots 1 and 2 as minor.
void viewscreen_setupadventurest::rebuild_skill_help(int16_t skill)
{
  skill_help_id = skill;
  skill_help.clear();
  std::string name;
  get_skill_name(name, skill);
  add_line(skill_help, name);
  add_empty(skill_help);
  const skill_helpst *help = nullptr;
  for (const skill_helpst &entry : skill_help_lines)
    if (name == entry.name) help = &entry;
  if (!help) add_line(skill_help, "Not useful unless you retire and subsequently become a resident in Keepstead mode.");
  else
    for (const char *line : help->lines)
      if (line) add_line(skill_help, line);
  add_empty(skill_help);
  add_line(skill_help, "Affected by attributes:");
  int32_t p[3], m[3];
  get_skill_attributes(skill, p[0], p[1], p[2], m[0], m[1], m[2]);
  // A slot outside the valid range names no attribute and is passed over; the check also keeps the
  // index inside page_attribute_names.
  for (int32_t k = 0; k < 3; ++k)
    if (p[k] >= 0 && p[k] < 6) add_line(skill_help, std::string(page_attribute_names[p[k]]) + (k ? " (minor)" : ""));
  for (int32_t k = 0; k < 3; ++k)
    if (m[k] >= 0 && m[k] < 13)
      add_line(skill_help, std::string(page_attribute_names[6 + m[k]]) + (k ? " (minor)" : ""));
}

// Draws the page between columns L and R in one of two forms, chosen by custom_skills. The member
// is const, so nothing is bought or scrolled here; the conditions given to the step buttons only
// affect how they are drawn. Hovered rows are noted while the lists are drawn and their panels
// come afterwards, so that they lie on top.
void viewscreen_setupadventurest::draw_skills_page(const character_setupst &member, int32_t L, int32_t R)
{
  const int32_t rows = gps.rows, cols = gps.columns, M = (L + R) / 2;
  const int32_t mx = gps.mouse_column, my = gps.mouse_row;
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M + 17, rows - 2, M + 30);
  put_text(rows - 3, M - 13, "Accept attributes and skills", 7, true);
  put_text(rows - 3, M + 19, member.custom_skills ? "Archetypes" : "Customize", 7, true);
  if (!member.custom_skills) {
    put_text(16, L + 2, "Archetypes", 7, true);
    // Each archetype button takes 3 rows, starting at row 18. With 60 rows, 12 fit and the last
    // covers rows 51 to 53, above the bottom buttons at row 56. At least one is shown on a very
    // low screen.
    const int32_t page = std::max(1, (rows - 23) / 3), count = int32_t(member.archetypes.size());
    // When the list is longer than the page, the buttons end two columns earlier, and the label
    // limit below shrinks by the same two.
    const int32_t E = page < count ? L + 48 : L + 50;
    const int32_t first = clamp_list_scroll(member.archetype_scroll, count, page);
    const character_archetypest *previewed = nullptr;
    for (int32_t k = 0; k < page && first + k < count; ++k) {
      const character_archetypest &archetype = *member.archetypes[size_t(first + k)];
      std::string label = archetype.name;
      // An archetype built round a weapon takes the caption of that skill for the member's race
      // and caste in place of its own name.
      if (archetype.weapon_skill != -1) get_profession_caption(label, archetype.weapon_skill, member.race, member.caste);
      capitalize_string_first_word(label);
      setup_boxes::button(first + k == member.archetype ? setup_boxes::BUTTON_ON : setup_boxes::BUTTON_NORMAL,
                          18 + 3 * k, L, 20 + 3 * k, E);
      const size_t limit = page < count ? 42 : 44;
      // A label of 42 characters under the limit of 42 keeps 38 and gains three dots, 41 in all.
      if (label.size() >= limit) label = label.substr(0, limit - 4) + "...";
      put_text(19 + 3 * k, L + 2, label, 7, first + k == member.archetype);
      if (my >= 18 + 3 * k && my <= 20 + 3 * k && mx >= L && mx <= E) previewed = &archetype;
    }
    put_text(16, cols - 49, "Your Attributes and Skills", 7, true);
    // attribute_levels is one array of 19; adding 6 gives the start of its mental part.
    draw_attribute_summary(member, cols - 51, 18, cols - 1, rows - 6, member.attribute_levels,
                           member.attribute_levels + 6, member.skill_levels);
    if (previewed)
      draw_attribute_summary(member, L + 53, 18, std::min(L + 103, cols - 1), rows - 6, previewed->attribute_levels,
                             previewed->attribute_levels + 6, previewed->skill_levels);
    return;
  }
  put_text(rows - 3, L + 2, "Attributes remaining: " + std::to_string(member.attribute_points), 7, true);
  put_text(rows - 3, R - 21, "Skill remaining: " + std::to_string(member.skill_points), 7, true);
  // Entries start at row 16 and take 3 rows each: with 60 rows, 13 fit. Attributes and skills
  // share this page size but scroll separately.
  const int32_t page = std::max(1, (rows - 21) / 3);
  const int32_t A = page < SETUP_ATTRIBUTE_COUNT ? M - 4 : M - 2;
  const int32_t skill_count = int32_t(member.allowed_skills.size());
  const int32_t S = page < skill_count ? R - 2 : R;
  int32_t hovered_attribute = -1, hovered_attribute_row = 0;
  const int32_t first_attribute = clamp_list_scroll(member.attribute_scroll, SETUP_ATTRIBUTE_COUNT, page);
  for (int32_t k = 0; k < page && first_attribute + k < SETUP_ATTRIBUTE_COUNT; ++k) {
    const int32_t attribute = first_attribute + k, level = member.attribute_levels[attribute];
    const int32_t word = std::clamp(level, 0, 6);
    const int8_t fg = level <= 2 ? 4 : level == 3 ? 7 : 2;
    setup_boxes::entry(16 + 3 * k, L, A, false);
    // Raising is blocked at the top level 6 or when the points left do not cover the cost;
    // lowering is blocked at 0.
    setup_boxes::step_button(true, 16 + 3 * k, A - 6,
                             level >= 6 || member.attribute_points < setup_attribute_raise_cost(level));
    setup_boxes::step_button(false, 16 + 3 * k, A - 3, level <= 0);
    std::string label = std::string(page_level_words[word]) + " " + page_attribute_names[attribute];
    // The label must stop short of the cost at A - 15. With L at 0 and A at 40, a label of 18 or
    // more is cut to 17 characters. The max keeps a narrow page from giving a negative length,
    // which as size_t would become huge and cut nothing.
    if (int32_t(label.size()) >= A - L - 22) label = label.substr(0, size_t(std::max(0, A - L - 23)));
    put_text(17 + 3 * k, L + 2, label, fg, level != 3);
    if (level < 6) put_text(17 + 3 * k, A - 15, level_cost_text(setup_attribute_raise_cost(level)), 3, true);
    // Only the label's columns count as hovering, so the help does not open over the cost or the
    // step buttons.
    if (my >= 16 + 3 * k && my <= 18 + 3 * k && mx >= L && mx <= L + 2 + int32_t(label.size())) {
      hovered_attribute = attribute;
      hovered_attribute_row = 16 + 3 * k;
    }
  }
  int32_t hovered_skill = -1, hovered_skill_row = 0;
  const int32_t first_skill = clamp_list_scroll(member.skill_scroll, skill_count, page);
  for (int32_t k = 0; k < page && first_skill + k < skill_count; ++k) {
    const int16_t skill = member.allowed_skills[size_t(first_skill + k)];
    // The number indexes the level arrays, so one out of range is skipped; its place in the column
    // stays blank because k still advances.
    if (skill < 0 || skill >= SETUP_SKILL_COUNT) continue;
    const int32_t total = member.skill_levels[skill] + member.background_skill_bonus[skill];
    setup_boxes::entry(16 + 3 * k, M + 2, S, false);
    // The next level costs the bought levels plus 5, and the background bonus does not raise the
    // price. With 2 bought and 3 from background, the rating shows 5 but the next level costs 7.
    // Likewise only bought levels can be lowered.
    setup_boxes::step_button(true, 16 + 3 * k, S - 6, member.skill_points < member.skill_levels[skill] + 5);
    setup_boxes::step_button(false, 16 + 3 * k, S - 3, member.skill_levels[skill] <= 0);
    std::string rating = "Not", caption;
    if (total >= 1) get_skill_rating_name(rating, total);
    get_profession_caption(caption, skill, member.race, member.caste);
    std::string label = rating + " " + caption;
    if (int32_t(label.size()) >= S - (M + 2) - 22) label = label.substr(0, size_t(std::max(0, S - M - 25)));
    put_text(17 + 3 * k, M + 4, label, 7, total > 0);
    put_text(17 + 3 * k, S - 15, std::to_string(member.skill_levels[skill] + 5) + " pts", 3, true);
    if (my >= 16 + 3 * k && my <= 18 + 3 * k && mx >= M + 2 && mx <= M + 4 + int32_t(label.size())) {
      hovered_skill = skill;
      hovered_skill_row = 16 + 3 * k;
    }
  }
  // At most one panel is drawn. The id checks avoid wrapping the text again on each drawing while
  // the mouse rests on the same row.
  if (hovered_attribute != -1 && hovered_attribute < 6) {
    if (physical_attribute_help_id != hovered_attribute) rebuild_attribute_help(member, hovered_attribute);
    draw_help_panel(physical_attribute_help, hovered_attribute_row, L + 20);
  } else if (hovered_attribute != -1) {
    if (mental_attribute_help_id != hovered_attribute) rebuild_attribute_help(member, hovered_attribute);
    draw_help_panel(mental_attribute_help, hovered_attribute_row, L + 20);
  } else if (hovered_skill != -1) {
    if (skill_help_id != hovered_skill) rebuild_skill_help(int16_t(hovered_skill));
    draw_help_panel(skill_help, hovered_skill_row, M + 22);
  }
}
