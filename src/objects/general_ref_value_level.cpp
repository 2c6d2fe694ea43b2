// What a reference to a personality value at a level says: its description
// and the title words of a work about it.

#include <string>

#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"

namespace {

// A value's word in descriptions and up to five title words. Slots a row leaves out are null, and
// draw_title_word counts up to the first null, so a row must have no gaps.
struct value_wordsst {
  const char *word;
  const char *titles[5];
};

// Index 2 of POWER and CUNNING depends on the level band; the band words are
// chosen after the draw.
const value_wordsst value_words[33] = {
    {"law", {"Rules", "Customs", "Law", "Lawlessness"}},
    {"loyalty", {"Loyalty", "Betrayal", "Fidelity"}},
    {"family", {"Family", "Kin"}},
    {"friendship", {"Friendship", "Friends"}},
    {"power", {"Power", "Might", "Mastery"}},
    {"truth", {"the Truth", "Truth", "Honesty", "Lies", "the Lie"}},
    {"cunning", {"Cunning", "Strategems", "Plans"}},
    {"eloquence", {"Eloquence", "Words", "the Word"}},
    {"fairness", {"Fairness", "Equality"}},
    {"decorum", {"Decorum", "Manners", "Politeness"}},
    {"tradition", {"Tradition", "Ritual"}},
    {"artwork", {"Art", "Artwork", "Creation", "Creativity"}},
    {"cooperation", {"Cooperation", "Union"}},
    {"independence", {"Independence", "the Individual"}},
    {"stoicism", {"Emotions", "Complaints"}},
    {"introspection", {"Introspection", "Self-Examination"}},
    {"self-control", {"Willpower", "Self-Control"}},
    {"tranquility", {"Quiet", "Tranquility"}},
    {"harmony", {"Harmony", "Union"}},
    {"merriment", {"Merriment", "Gaiety", "Joy", "the Festival"}},
    {"craftsmanship", {"Crafts", "Quality"}},
    {"martial prowess", {"Martial Prowess", "Battle", "Combat"}},
    {"skill", {"Skill", "Training", "Practice", "Study"}},
    {"hard work", {"Hard Work", "Toil"}},
    {"sacrifice", {"Sacrifice", "Altruism"}},
    {"competition", {"Competition", "the Competitor"}},
    {"perseverance", {"Perseverance", "Stubborness"}},
    {"leisure time", {"Leisure", "Rest"}},
    {"commerce", {"Trade", "Commerce", "Caravans", "the Economy"}},
    {"romance", {"Romance", "Love"}},
    {"nature", {"Nature", "the Wilds"}},
    {"peace", {"Peace", "War"}},
    {"knowledge", {"Knowledge", "Ignorance"}},
};

// Row numbers in the table above, counted from 0; they must follow if rows are moved or inserted.
constexpr int32_t VALUE_POWER = 4, VALUE_CUNNING = 6;

}  // namespace

// Levels fall in three bands: -11 and below is worthlessness, -10 to 10 nuances, 11 and above the
// value. Level 11 of row 0 gives "the value of law".
void general_ref_value_levelst::get_description(std::string &out, int32_t)
{
  out = level < -10 ? "the worthlessness" : level <= 10 ? "nuances" : "the value";
  out += " of ";
  if (value >= 0 && value < 33) out += value_words[value].word;
}

// Draws one of the row's title words with equal chances; a value outside the table gets a general
// word.
std::string general_ref_value_levelst::draw_title_word() const
{
  if (value < 0 || value >= 33) return "Values";
  const value_wordsst &words = value_words[value];
  // The bound of five matters for the truth row, which fills all its slots and has no null to stop
  // at. Every row has at least two titles, so the draw below is not given a range of zero.
  uint32_t n = 0;
  while (n < 5 && words.titles[n]) ++n;
  const uint32_t i = random_below(n);
  // The power row has three titles, so index 2 comes up one time in three: level -11 then gives
  // "Tyranny", level -10 "Mastery".
  if (i == 2 && value == VALUE_POWER) return level < -10 ? "Tyranny" : "Mastery";
  if (i == 2 && value == VALUE_CUNNING) return level < -10 ? "Schemes" : "Plans";
  return words.titles[i];
}

void general_ref_value_levelst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  compose_title_from_word(out, form, draw_title_word());
}
