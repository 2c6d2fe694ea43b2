/*
 * Performs a reaction for the adventurer and turns its result into announcements and an emotion.
 * The reaction runs first; the items it made and the items it improved are then reported on
 * separate lines, and the pleased thought is given at most once. When both lists come back empty,
 * a plainer line says that nothing came of the work.
 */
#include "adventure/crafting/adventure_craft.h"

#include <algorithm>
#include <string>

#include "core/text_helpers.h"
#include "defs/converters/skill_words.h"
#include "defs/reaction/reaction_raw.h"
#include "keepstead/announcement.h"
#include "objects/reaction_host.h"
#include "units/personality.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_ADV_REACTION_PRODUCTS = 135;
constexpr int16_t CRAFT_REPORT_COLOR = 6;
// The pleasure of having made something by hand.
constexpr int32_t THOUGHT_CRAFTED = 112;
constexpr int32_t THOUGHT_CRAFTED_SUBJECT = 209;
constexpr int32_t THOUGHT_CRAFTED_STRENGTH = 50;
// Masterworks and artifacts are announced on their own.
constexpr int16_t HIGHEST_REPORTED_QUALITY = 4;

void report(const unitst &adventurer, const std::string &text, bool bright)
{
  announcement_requestst request;
  request.type = ANNOUNCEMENT_ADV_REACTION_PRODUCTS;
  request.color = CRAFT_REPORT_COLOR;
  request.bright = bright ? 1 : 0;
  request.pos.x = adventurer.pos.x;
  request.pos.y = adventurer.pos.y;
  request.pos.z = adventurer.pos.z;
  add_announcement(world.reports, text, request);
}

std::string item_name(const itemst &item, int32_t article_mode)
{
  std::string name;
  item.get_full_name(name, 0, article_mode);
  return name;
}

// "<first>", "<first> and <second>" or "<first> and more".
std::string name_list(const std::vector<itemst *> &items, int32_t article_mode)
{
  // The first item is read without a check, so the list must not be empty; both callers test this
  // first. Five items read as the first one "and more".
  std::string text = item_name(*items[0], article_mode);
  if (items.size() == 2) text += " and " + item_name(*items[1], article_mode);
  else if (items.size() >= 3) text += " and more";
  return text;
}

constexpr int32_t ARTICLE_A = 0;
constexpr int32_t ARTICLE_THE = 1;

}  // namespace

reaction_resultst perform_adventure_craft(const reactionst &reaction, unitst &adventurer,
                                          const std::vector<itemst *> &items, const std::vector<int32_t> &reagent_of,
                                          const std::vector<art_image_specst> &art_subjects)
{
  reaction_resultst result =
      perform_reaction_by_unit(reaction, &adventurer, reaction.skill, items, reagent_of, art_subjects);

  // Null entries and qualities above 4 are left out of the line, so a lone masterwork gives no
  // "You make" here but still pleases the adventurer below.
  std::vector<itemst *> reported;
  for (itemst *item : result.made_items)
    if (item && item->get_quality() <= HIGHEST_REPORTED_QUALITY) reported.push_back(item);
  if (!reported.empty()) report(adventurer, "You make " + name_list(reported, ARTICLE_A) + ".", true);
  const thought_circumstancest pleased{THOUGHT_CRAFTED, THOUGHT_CRAFTED_SUBJECT, 0, THOUGHT_CRAFTED_STRENGTH};
  bool pleased_given = false;
  if (!result.made_items.empty()) {
    adventurer.add_emotion(pleased);
    pleased_given = true;
  }

  std::vector<itemst *> improved;
  // An item that was both made and improved by this reaction is reported as made, not a second
  // time as finished.
  for (itemst *item : result.improved_items)
    if (item && std::find(result.made_items.begin(), result.made_items.end(), item) == result.made_items.end())
      improved.push_back(item);
  if (!improved.empty())
    report(adventurer, "You have finished working on " + name_list(improved, ARTICLE_THE) + ".", true);
  if (!result.improved_items.empty() && !pleased_given) adventurer.add_emotion(pleased);

  // The unfiltered lists are tested, so work whose items were merely kept out of the lines above
  // is not reported as a failure.
  if (result.made_items.empty() && result.improved_items.empty()) {
    // A negative skill means the reaction has none to name as practised.
    if (reaction.skill < 0) {
      report(adventurer, "You make nothing.", false);
    } else {
      std::string skill;
      get_skill_name(skill, reaction.skill);
      string_to_lower_keep_accents(skill);
      report(adventurer,
             "You practice your " + skill + (reaction.products.empty() ? "." : " but make nothing of note."), false);
    }
  }
  return result;
}
