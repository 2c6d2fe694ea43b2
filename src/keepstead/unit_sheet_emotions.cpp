// The Thoughts tab's emotion sentences: one coloured sentence per emotion of
// the unit's personality, current ones first and each group newest first,
// as "He is [colour]amused" with its remembered form.
#include <string>
#include <vector>

#include "keepstead/unit_sheet.h"
#include "keepstead/view_sheet.h"
#include "history/creature_words.h"
#include "units/personality.h"
#include "units/unit_circumstance_text.h"
#include "units/unit_memory_text.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

// Verb of each type 0-168: 0 "feels ", 1 "is ", 2 "is in ", 3 none.
constexpr const char EMOTION_VERBS[] =
    "10011210111122130131130201103111330113320110101231311000313011111000113031100330"
    "11000300130333301103100100303030130001300130131010001300030301113333100311301003"
    "010033300"
;
// Colour markup of each type from -1 (index 0) to 168, -1 none.
constexpr const char *EMOTION_COLOR_MARKUP[] = {"[C:7:0:0]", "[C:3:0:1]", "[C:6:0:0]", "[C:6:0:1]", "[C:4:0:1]", "[C:1:0:1]", "[C:2:0:1]", "[C:5:0:1]"};
// Each entry is an index into EMOTION_COLOR_MARKUP, kept at type + 1 so that type -1 fits in slot
// 0. Type 10 reads slot 11, which holds 6 and so gives "[C:2:0:1]". EMOTION_WORDS is shifted the
// same way, but EMOTION_VERBS is indexed by the type itself, so a new type must be added with that
// difference in mind.
constexpr int8_t EMOTION_COLORS[] = {
    0, 0, 1, 1, 2, 2, 3, 4, 2, 5, 0, 6, 4, 3, 3, 2, -1, 2, 0, -1,
    1, 5, -1, 2, 5, 2, 6, 2, 1, -1, 2, 2, 6, -1, -1, 3, 2, 6, -1, -1,
    3, 2, 3, 2, 2, 3, 2, 3, 2, -1, 5, -1, 6, 2, 1, 3, 6, -1, 6, -1,
    6, 2, 5, 5, 6, 4, 4, 1, 6, 3, 2, -1, 6, -1, 6, 2, 2, 1, -1, 3,
    7, 2, 2, 2, 6, 4, -1, 6, 3, 4, -1, 3, -1, -1, -1, -1, 2, 5, 2, 2,
    -1, 6, 6, 6, 6, 4, 2, -1, 1, -1, 1, -1, 3, 3, -1, 2, 5, 6, 4, 3,
    0, 1, 2, -1, 1, 1, 4, 1, 2, 6, 2, 2, 5, 2, -1, 2, 3, 6, -1, 2,
    -1, 5, 3, 3, 3, -1, -1, -1, -1, 7, 1, 1, -1, 4, 5, -1, 6, 2, 2, 7,
    -1, 5, 2, 4, 5, -1, -1, -1, 2, 1,
};
// Word of each type from -1 (index 0) to 168; empty none.
constexpr const char *EMOTION_WORDS[] = {
    "anything", "accepting", "adoration", "affection", "agitated", "aggravated", "agony", "alarmed",
    "alienated", "amazed", "ambivalent", "amused", "angry", "existential crisis", "anguish", "annoyed",
    "", "anxious", "apathetic", "", "aroused", "astonished", "", "aversion",
    "awe", "bitter", "blissful", "bored", "caring", "", "confused", "contemptuous",
    "content", "", "", "defeated", "dejected", "delighted", "", "",
    "despair", "disappointed", "disgusted", "disillusioned", "dislike", "dismayed", "displeasure", "distressed",
    "doubt", "", "eager", "", "elated", "embarrassed", "empathy", "empty",
    "enjoyment", "", "enthusiastic", "", "euphoric", "exasperated", "excited", "exhilarated",
    "expectant", "afraid", "ferocity", "fondness", "free", "frightened", "frustrated", "",
    "gaiety", "", "gleeful", "gloomy", "glum", "gratitude", "", "grieves",
    "grim satisfaction", "grouchy", "grumpy", "guilty", "happy", "hateful", "", "hope",
    "hopeless", "horrified", "", "humiliated", "", "", "", "",
    "insulted", "interested", "irritated", "isolated", "", "jolly", "jovial", "joy",
    "jubilant", "loathing", "lonely", "", "love", "", "lustful", "",
    "miserable", "mortified", "", "nervous", "nostalgic", "optimistic", "outraged", "panics",
    "patient", "passionate", "pessimistic", "", "pleasure", "proud", "rages", "enraptured",
    "rejected", "relieved", "regretful", "remorseful", "repentant", "resentful", "", "indignant",
    "sad", "satisfied", "", "self-pity", "", "servile", "shaken", "ashamed",
    "shocked", "", "", "", "", "suspicious", "sympathy", "tenderness",
    "", "terrified", "thrilled", "", "triumph", "uneasy", "unhappy", "vengeful",
    "", "wonder", "worried", "wrathful", "zealous", "", "", "",
    "restless", "admiration",
};

// Counts only together with a strength of 0; see the test in unit_emotion_sentence.
constexpr uint32_t EMOTION_FELT_NOTHING = 1u << 3;
constexpr uint32_t EMOTION_REMEMBERED = 0x70;  // relived from a short-term, long-term or core memory
// These two bits are read only for an emotion that also has one of the EMOTION_REMEMBERED bits.
constexpr uint32_t EMOTION_CHANGED_TENDENCIES = 1u << 7, EMOTION_RETHOUGHT_VALUES = 1u << 8;

const char *word_of(int32_t type, bool past) {
  if (type < -1 || type > 168) return "";
  if (past) {
    // These three words are full verbs with verb code 3, so no "was " or "felt " in front carries
    // the tense and the word itself has to change: "He rages" becomes "He raged".
    if (type == 78) return "grieved";
    if (type == 118) return "panicked";
    if (type == 125) return "raged";
  }
  return EMOTION_WORDS[type + 1];
}

const char *color_of(int32_t type) {
  if (type < -1 || type > 168) return "";
  const int8_t c = EMOTION_COLORS[type + 1];
  // A type without a colour adds no markup, so its word stays in the white that opened the
  // sentence.
  return c < 0 ? "" : EMOTION_COLOR_MARKUP[c];
}

const char *verb_of(int32_t type, bool past) {
  // Type -1 must be answered before the table is read, because EMOTION_VERBS has no slot for it.
  // With the word in slot 0 it gives "doesn't feel anything".
  if (type == -1) return past ? "didn't feel " : "doesn't feel ";
  if (type < 0 || type > 168) return "";
  switch (EMOTION_VERBS[type]) {
    case '1': return past ? "was " : "is ";
    case '2': return past ? "was in " : "is in ";
    case '3': return "";
    default: return past ? "felt " : "feels ";
  }
}

// A strict order by year, then tick: year 5 tick 10 is newer than year 4 tick 900. Two equal dates
// give false both ways round, which the insertion in build_unit_emotion_lines depends on.
bool newer(const emotion_entryst &a, const emotion_entryst &b) {
  return a.year > b.year || (a.year == b.year && a.tick > b.tick);
}

}  // namespace

// Builds the sentence from left to right, with colour markup placed between the words. Type 10
// with sex 1 and `past` false starts "[C:7:0:1]He is [C:2:0:1]amused [C:7:0:1]"; the circumstance
// and a full stop follow. The past form uses the darker shade of white. `unit` may be null, and
// then the circumstance is left out.
std::string unit_emotion_sentence(const emotion_entryst &e, int8_t sex, bool past, const unitst *unit) {
  const char *white = past ? "[C:7:0:0]" : "[C:7:0:1]";
  std::string out = white;
  out += sex == 1 ? "He" : (sex == 0 ? "She" : "It");
  out += " ";
  int32_t type = e.emotion;
  // Changes only the local type, so verb, colour and word turn into the "anything" form while the
  // recall verb below still gets the stored emotion. With any strength other than 0 the flag has
  // no effect.
  if (e.strength == 0 && (e.flags & EMOTION_FELT_NOTHING)) type = -1;
  out += verb_of(type, past);
  out += color_of(type);
  out += word_of(type, past);
  // One of the three memory bits is enough to take this branch.
  if (e.flags & EMOTION_REMEMBERED) {
    // A memory that came back: what the unit dwells upon, and what coming to
    // terms with it did.
    out += past ? " [C:5:0:0]" : " [C:5:0:1]";
    out += memory_recall_verb(e.emotion);
    out += past ? " [C:7:0:0]" : " [C:7:0:1]";
    if (unit) append_circumstance_phrase(*unit, out, e.kind, e.subject, e.subject2, false);
    const bool tendencies = e.flags & EMOTION_CHANGED_TENDENCIES, values = e.flags & EMOTION_RETHOUGHT_VALUES;
    if (tendencies || values) {
      std::string him, his;
      get_object_pronoun(sex, him);
      get_possessive_pronoun(sex, his, false);
      out += past ? ", [C:5:0:0]" : ", [C:5:0:1]";
      out += "and mulling over the recurring memory ";
      if (values) out += "allowed " + him + " to rethink " + his + " intellectual values";
      // Joins the two clauses only when both are present; either one alone follows straight after
      // "memory ".
      if (values && tendencies) out += " and ";
      if (tendencies) out += "changed " + his + " personal tendencies";
      // Goes back to the sentence's own white, or the full stop would take the colour of this
      // clause.
      out += white;
    }
  } else {
    out += past ? " [C:7:0:0]" : " [C:7:0:1]";
    if (unit) append_circumstance_phrase(*unit, out, e.kind, e.subject, e.subject2, true);
  }
  out += ".";
  return out;
}

// Sorts the emotions into two groups by insertion, words them and hands the sentences to the
// thoughts page. The groups hold borrowed pointers that are used only within this call. A unit
// without a soul gives an empty list, which clears sentences left from before.
void build_unit_emotion_lines(view_sheetst &sheet, const unitst &unit) {
  std::vector<std::string> sentences;
  if (const unit_soulst *soul = unit.current_soul) {
    std::vector<const emotion_entryst *> current, past;
    for (const emotion_entryst *e : soul->personality.emotions) {
      // Emotions 165 and 166 have neither a verb nor a word in the tables above. feeling_weight
      // passes over the same two, so the tab and the quote agree on them.
      if (!e || e->kind == -1 || e->kind == 6 || e->emotion == 165 || e->emotion == 166) continue;
      // Either value above 0 makes the emotion current; it becomes past only when both are 0 or
      // less.
      std::vector<const emotion_entryst *> &group = (e->magnitude > 0 || e->strength > 0) ? current : past;
      // In front of the first older one: equal dates keep the list's order.
      auto at = group.begin();
      while (at != group.end() && !newer(*e, **at)) ++at;
      group.insert(at, e);
    }
    for (const emotion_entryst *e : current) sentences.push_back(unit_emotion_sentence(*e, unit.sex, false, &unit));
    for (const emotion_entryst *e : past) sentences.push_back(unit_emotion_sentence(*e, unit.sex, true, &unit));
  }
  // Unchanged sentences keep their wrapped lines.
  if (sentences != sheet.thoughts_page.sources) sheet.thoughts_page.set_sources(std::move(sentences));
}
