// The Personality tab's pages of a unit's sheet: the facets, values and likes
// come from their own describers; the closing paragraph and the needs are
// told here.
#include "units/unit_needs_text.h"

#include "history/creature_words.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "units/habit_sentences.h"
#include "units/personality.h"
#include "units/personality_text.h"
#include "units/unit.h"
#include "units/unit_preference_text.h"
#include "units/unit_soul.h"

namespace {

// Builds the pages about a unit's personality as strings with inline [C:...] colour tags, one
// paragraph per entry of the caller's vector. write_unit_personality_page clears that vector and
// picks the page; Traits and Needs are put together here, while the other two pass on text made
// elsewhere. The needs page refreshes the soul's focus figures before reading them and tells the
// overall focus from their ratio. For units that are not children or babies it then tells each
// need through a band from -3 to 3, which selects the colour, the wording and the phrase that
// follows.
constexpr int16_t STATUS_WITHOUT_ALCOHOL = 13;
constexpr int32_t NEED_PRAY = 2;

// Puts an empty entry before the text unless the vector is still empty, so a page never opens with
// a blank and a skipped part leaves no double gap.
void separated(std::vector<std::string> &lines, std::string text) {
  if (!lines.empty()) lines.emplace_back();
  lines.push_back(std::move(text));
}

std::string pronoun(const unitst &unit, bool capitalised) {
  std::string p;
  get_subject_pronoun(unit.sex, p, capitalised);
  return p;
}

// The met and unmet phrase of each need type but prayer.
const char *const NEED_PHRASES[30][2] = {
    {"after spending time with people", "after being away from people"},
    {"after drinking", "after being kept from alcohol"},
    {"", ""},
    {"after staying occupied", "after being unoccupied"},
    {"after doing something creative", "after doing nothing creative"},
    {"after doing something exciting", "after leading an unexciting life"},
    {"after learning something", "after not learning anything"},
    {"after being with family", "after being away from family"},
    {"after being with friends", "after being away from friends"},
    {"after hearing eloquent speech", "after being unable to hear eloquent speech"},
    {"after upholding tradition", "after being away from traditions"},
    {"after self-examination", "after a lack of introspection"},
    {"after making merry", "after being unable to make merry"},
    {"after practicing a craft", "after being unable to practice a craft"},
    {"after practicing a martial art", "after being unable to practice a martial art"},
    {"after practicing a skill", "after being unable to practice a skill"},
    {"after taking it easy", "after being unable to take it easy"},
    {"after making romance", "after being unable to make romance"},
    {"after seeing animals", "after being away from animals"},
    {"after seeing a great beast", "after being away from great beasts"},
    {"after acquiring something", "after being unable to acquire something"},
    {"after eating a good meal", "after a lack of decent meals"},
    {"after fighting", "after being unable to fight"},
    {"after causing trouble", "after a lack of trouble-making"},
    {"after arguing", "after being unable to argue"},
    {"after being extravagant", "after being unable to be extravagant"},
    {"after wandering", "after being unable to wander"},
    {"after helping somebody", "after being unable to help anybody"},
    {"after thinking abstractly", "after a lack of abstract thinking"},
    {"after admiring art", "after being unable to admire art"},
};

std::string figure_name(int32_t figure_id) {
  std::string name;
  history_text_contextst context;
  append_figure_name(name, figure_id, context, 0, FIGURE_FORM_NO_RACE);
  return name;
}

std::string need_phrase(const need_entryst &need, bool met) {
  // Prayer is handled before the table lookup because its phrase depends on spec_id and its table
  // row is a pair of empty strings. With a spec_id of -1 no figure is named: a met need gives
  // "after meditation", an unmet one "after being unable to pray".
  if (need.type == NEED_PRAY) {
    if (met) return need.spec_id != -1 ? "after communing with " + figure_name(need.spec_id) : "after meditation";
    std::string out = "after being unable to pray";
    if (need.spec_id != -1) out += " to " + figure_name(need.spec_id);
    return out;
  }
  if (need.type < 0 || need.type >= 30) return {};
  return NEED_PHRASES[need.type][met ? 0 : 1];
}

// Sorts a need level into bands from -3 to 3, testing the outermost limit first on each side so
// that the first match is the right one. The scale is lopsided: 250 gives 2, anything from -999 to
// 99 gives 0, and -25000 gives -2. The needs page adds 3 to index its seven-entry tables, so a new
// band has to be matched there.
int32_t need_band(int32_t level) {
  if (level >= 300) return 3;
  if (level >= 200) return 2;
  if (level >= 100) return 1;
  if (level <= -100000) return -3;
  if (level <= -10000) return -2;
  if (level <= -1000) return -1;
  return 0;
}

}  // namespace

std::string unit_closing_traits_paragraph(const unitst &unit) {
  std::string text;
  const std::string He = pronoun(unit, true);
  if (const int32_t *t = const_cast<unitst &>(unit).get_status_counter(STATUS_WITHOUT_ALCOHOL)) {
    text += "[C:7:0:1]" + He + " needs alcohol to get through the working day";
    // The longest spell is tested first, so each test needs only a lower limit: a counter of
    // 250000 fails the first two and gives "really wants a drink", and one under 100800 adds
    // nothing.
    if (*t >= 403200) text += " and can't even remember the last time " + pronoun(unit, false) + " had some";
    else if (*t >= 302400) text += " and has gone without a drink for far, far too long";
    else if (*t >= 201600) text += " and really wants a drink";
    else if (*t >= 100800) text += " and is starting to work slowly due to its scarcity";
    text += ".  ";
  }
  if (const unit_soulst *soul = unit.current_soul) {
    const personalityst &p = soul->personality;
    // The drink sentence, if there was one, has already opened the paragraph with the colour tag.
    if (text.empty()) text = "[C:7:0:1]";
    if (p.mountain == 1) text += He + " does not mind being outdoors, at least for a time.  ";
    else if (p.mountain == 2) text += He + " likes working outdoors and grumbles only mildly at inclement weather.  ";
    if (p.hardness == 100) text += He + " doesn't really care about anything anymore.  ";
    else if (p.hardness >= 67) text += He + " is a hardened individual.  ";
    else if (p.hardness >= 33) text += He + " is getting used to tragedy.  ";
  }
  return text;
}

void write_unit_needs_text(const unitst &unit, std::vector<std::string> &lines) {
  unit_soulst *soul = unit.current_soul;
  if (!soul || soul->personality.need.empty() || unit.soldier_mood != -1 || (unit.mood >= 5 && unit.mood <= 9)) return;
  personalityst &p = soul->personality;
  // Has to run before the two reads below, which could otherwise show stale figures. It can change
  // the soul although the unit is const, because the soul is reached through a pointer.
  p.update_focus();
  const int32_t num = p.focus_numerator, den = p.focus_denominator;
  // A whole percentage, cut toward zero, with the product widened to 64 bits so that a large
  // numerator cannot overflow; 7 over 5 gives 140. A denominator of zero or less is never divided
  // by and counts as 100.
  const int32_t f = den > 0 ? int32_t(int64_t(num) * 100 / den) : 100;
  // Compared on the raw numbers because the percentage hides small differences: 1001 over 1000
  // also gives 100, yet reads as "somewhat focused".
  const bool even = num == den || den <= 0;
  const char *colour = even        ? "[C:7:0:0]"
                       : f >= 140  ? "[C:2:0:1]"
                       : f >= 120  ? "[C:2:0:0]"
                       : num > den ? "[C:7:0:1]"
                       : f <= 60   ? "[C:4:0:1]"
                       : f <= 80   ? "[C:6:0:1]"
                                   : "[C:6:0:0]";
  const char *words = f >= 140   ? "very focused with satisfied needs"
                      : f >= 120 ? "quite focused with satisfied needs"
                      : num > den ? "somewhat focused with satisfied needs"
                      : f <= 60   ? "badly distracted by unmet needs"
                      : f <= 80   ? "distracted by unmet needs"
                      : even      ? "untroubled by unmet needs"
                                  : "unfocused by unmet needs";
  std::string summary = colour;
  summary += "Overall, ";
  summary += pronoun(unit, false);
  summary += " is ";
  summary += words;
  summary += ".";
  lines.push_back(std::move(summary));
  if (!unit.not_child_or_baby()) return;
  static const char *const BAND_COLOURS[7] = {"[C:4:0:1]", "[C:6:0:1]", "[C:6:0:0]", "[C:7:0:0]",
                                               "[C:7:0:1]", "[C:2:0:0]", "[C:2:0:1]"};
  static const char *const BAND_WORDS[7] = {"badly distracted", "distracted", "unfocused", "not distracted",
                                             "untroubled", "level-headed", "unfettered"};
  const std::string He = pronoun(unit, true);
  for (const need_entryst *need : p.need) {
    if (!need) continue;
    // Adding 3 turns the band into an index from 0 to 6. Only bands above 0 take the met phrase: a
    // need at 250 is "level-headed" with the met phrase, while one at 50 is "not distracted" with
    // the unmet one.
    const int32_t band = need_band(need->level);
    std::string line = BAND_COLOURS[band + 3];
    line += He;
    line += " is ";
    line += BAND_WORDS[band + 3];
    line += " ";
    line += need_phrase(*need, band > 0);
    line += ".";
    separated(lines, std::move(line));
  }
}

void write_unit_personality_page(const unitst &unit, int32_t page, std::vector<std::string> &lines) {
  lines.clear();
  const unit_soulst *soul = unit.current_soul;
  switch (page) {
    case 0: {
      std::string mental;
      unit.describe_mental_attributes(mental);
      if (!mental.empty()) lines.push_back(mental);
      if (soul) {
        std::string facets;
        write_facets_description(soul->personality, unit.sex, facets, true);
        if (!facets.empty()) separated(lines, facets);
        std::string habits;
        append_habit_text(*soul, habits);
        if (!habits.empty()) separated(lines, habits);
      }
      // Stands outside the soul test because the drink sentence comes from a status counter and
      // can apply to a unit without a soul.
      std::string closing = unit_closing_traits_paragraph(unit);
      if (!closing.empty()) separated(lines, closing);
      break;
    }
    case 1:
      if (soul) {
        std::string values;
        write_values_description(soul->personality, unit.race, unit.sex, values, true,
                                 VALUES_PART_CULTURE | VALUES_PART_PERSONAL);
        if (!values.empty()) lines.push_back(values);
      }
      break;
    case 2: {
      std::string text = unit_preferences_text(unit);
      if (!text.empty()) lines.push_back(text);
      break;
    }
    case 3: write_unit_needs_text(unit, lines); break;
    default: break;
  }
}
