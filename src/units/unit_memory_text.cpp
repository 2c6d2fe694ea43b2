// Memory categories and the Memories page of a unit's sheet.
#include "units/unit_memory_text.h"

#include <cstring>

#include "core/text_helpers.h"
#include "defs/personality_vocab.h"
#include "units/personality.h"

namespace {

// Category of each circumstance kind 0 to 280.
constexpr int8_t MEMORY_CATEGORIES[281] = {
    // 0-19
    1, 1, 1, 1, 1, 1, 2, 3, 1, 4, 4, 5, 6, 7, 1, 8, 9, 10, 8, 12,
    // 20-39
    12, 13, 14, 14, 15, -1, -1, 17, 17, 17, 17, 1, 18, 19, 20, 20, 21, 21, 21, 15,
    // 40-59
    15, 13, -1, 13, -1, -1, -1, -1, -1, -1, -1, -1, 25, -1, -1, 23, 22, -1, -1, -1,
    // 60-79
    -1, 22, -1, -1, 16, 16, 26, 26, 16, 16, 16, 19, 16, 16, 16, 16, 16, 18, 18, 26,
    // 80-99
    26, 25, 16, 21, 21, 21, 24, 24, 24, 18, 18, 25, 18, 25, 16, -1, -1, 24, 24, 16,
    // 100-119
    16, 16, 16, 16, -1, -1, 24, -1, -1, 27, 28, 29, -1, 16, 16, 16, 16, 16, 16, 16,
    // 120-139
    16, 16, 31, 32, -1, 34, -1, 17, 31, 25, 21, 21, 13, 1, 15, -1, 24, 24, 24, 24,
    // 140-159
    24, 24, -1, -1, -1, 34, -1, -1, 23, -1, -1, -1, -1, -1, -1, -1, -1, 16, 16, 37,
    // 160-179
    38, 28, 29, 28, 29, 34, 16, 16, 16, 16, 16, 16, 16, 34, 16, 16, 16, 16, 16, 16,
    // 180-199
    16, 39, -1, 40, -1, 40, 40, -1, 36, 36, 13, 40, 40, 40, 40, 40, 40, 40, 40, 40,
    // 200-219
    40, 40, 16, 16, 16, 16, 16, 42, 42, -1, -1, -1, 34, 13, 13, 13, 17, -1, 36, 36,
    // 220-239
    36, 36, 36, 36, 36, 36, 36, 36, 36, 1, -1, -1, 1, -1, 17, 17, 17, 16, 14, 16,
    // 240-259
    1, 16, 16, -1, -1, 40, 36, 16, 16, 16, 1, 12, 16, 16, 16, 16, 16, -1, 16, 16,
    // 260-280
    16, 16, 16, 13, 6, 6, 39, 39, 39, 39, 39, 34, 34, 34, 34, 34, 39, 39, 39, 39, 10,
};

// One row of the emotion table. The token is matched against the defs vocabulary and is not
// printed; a memory line is built from the colour tag, the word and the verb, in that order. All
// four are pointers to string literals, so rows can be handed out by address for as long as the
// program runs.
struct memory_emotionst {
  const char *token, *word;
  const char *colour;
  const char *verb;
};

// Each verb carries its own trailing space, because the callers append what follows directly.
// memory_recall_verb hands out these same pointers, so a changed spelling shows up there as well
// as on the Memories page.
constexpr const char *REMEMBERING = "remembering ", *RELIVING = "reliving ", *DWELLING = "dwelling upon ";

// Looked up by token and not by position, so the order of the rows is free and need not follow the
// emotion numbers. A token must be spelled exactly as in emotion_type_tokens: a row that doesn't
// match is never found, and its emotion is then told without colour or word and with the plain
// verb.
const memory_emotionst MEMORY_EMOTIONS[] = {
    {"AMAZEMENT", "amazed", "[C:1:0:1]", REMEMBERING}, {"ASTONISHMENT", "astonished", "[C:1:0:1]", REMEMBERING},
    {"AWE", "awe", "[C:1:0:1]", REMEMBERING}, {"EAGERNESS", "eager", "[C:1:0:1]", REMEMBERING},
    {"EXCITEMENT", "excited", "[C:1:0:1]", REMEMBERING}, {"EXHILARATION", "exhilarated", "[C:1:0:1]", REMEMBERING},
    {"INTEREST", "interested", "[C:1:0:1]", REMEMBERING}, {"NOSTALGIA", "nostalgic", "[C:1:0:1]", REMEMBERING},
    {"SERVILE", "servile", "[C:1:0:1]", REMEMBERING}, {"THRILL", "thrilled", "[C:1:0:1]", REMEMBERING},
    {"WONDER", "wonder", "[C:1:0:1]", REMEMBERING}, {"ZEAL", "zealous", "[C:1:0:1]", REMEMBERING},
    {"AMUSEMENT", "amused", "[C:2:0:1]", REMEMBERING}, {"BLISS", "blissful", "[C:2:0:1]", REMEMBERING},
    {"CONTENTMENT", "content", "[C:2:0:1]", REMEMBERING}, {"DELIGHT", "delighted", "[C:2:0:1]", REMEMBERING},
    {"ELATION", "elated", "[C:2:0:1]", REMEMBERING}, {"ENJOYMENT", "enjoyment", "[C:2:0:1]", REMEMBERING},
    {"ENTHUSIASM", "enthusiastic", "[C:2:0:1]", REMEMBERING}, {"EUPHORIA", "euphoric", "[C:2:0:1]", REMEMBERING},
    {"EXPECTANCY", "expectant", "[C:2:0:1]", REMEMBERING}, {"FREEDOM", "free", "[C:2:0:1]", REMEMBERING},
    {"GAIETY", "gaiety", "[C:2:0:1]", REMEMBERING}, {"GLEE", "gleeful", "[C:2:0:1]", REMEMBERING},
    {"HAPPINESS", "happy", "[C:2:0:1]", REMEMBERING}, {"HOPE", "hope", "[C:2:0:1]", REMEMBERING},
    {"JOLLINESS", "jolly", "[C:2:0:1]", REMEMBERING}, {"JOVIALITY", "jovial", "[C:2:0:1]", REMEMBERING},
    {"JOY", "joy", "[C:2:0:1]", REMEMBERING}, {"JUBILATION", "jubilant", "[C:2:0:1]", REMEMBERING},
    {"OPTIMISM", "optimistic", "[C:2:0:1]", REMEMBERING}, {"RELIEF", "relieved", "[C:2:0:1]", REMEMBERING},
    {"SATISFACTION", "satisfied", "[C:2:0:1]", REMEMBERING}, {"TRIUMPH", "triumph", "[C:2:0:1]", REMEMBERING},
    {"ADORATION", "adoration", "[C:3:0:1]", REMEMBERING}, {"AFFECTION", "affection", "[C:3:0:1]", REMEMBERING},
    {"AROUSAL", "aroused", "[C:3:0:1]", REMEMBERING}, {"CARING", "caring", "[C:3:0:1]", REMEMBERING},
    {"EMPATHY", "empathy", "[C:3:0:1]", REMEMBERING}, {"FONDNESS", "fondness", "[C:3:0:1]", REMEMBERING},
    {"GRATITUDE", "gratitude", "[C:3:0:1]", REMEMBERING}, {"LOVE", "love", "[C:3:0:1]", REMEMBERING},
    {"LUST", "lustful", "[C:3:0:1]", REMEMBERING}, {"PASSION", "passionate", "[C:3:0:1]", REMEMBERING},
    {"PLEASURE", "pleasure", "[C:3:0:1]", REMEMBERING}, {"PRIDE", "proud", "[C:3:0:1]", REMEMBERING},
    {"RAPTURE", "enraptured", "[C:3:0:1]", REMEMBERING}, {"SYMPATHY", "sympathy", "[C:3:0:1]", REMEMBERING},
    {"TENDERNESS", "tenderness", "[C:3:0:1]", REMEMBERING}, {"ADMIRATION", "admiration", "[C:3:0:1]", REMEMBERING},
    {"GRIM_SATISFACTION", "grim satisfaction", "[C:5:0:1]", REMEMBERING},
    {"ACCEPTANCE", "accepting", "[C:7:0:0]", REMEMBERING}, {"AMBIVALENCE", "ambivalent", "[C:7:0:0]", REMEMBERING},
    {"APATHY", "apathetic", "[C:7:0:0]", REMEMBERING}, {"PATIENCE", "patient", "[C:7:0:0]", REMEMBERING},
    {"ALARM", "alarmed", "[C:4:0:1]", RELIVING}, {"FEAR", "afraid", "[C:4:0:1]", RELIVING},
    {"FEROCITY", "ferocity", "[C:4:0:1]", RELIVING}, {"HORROR", "horrified", "[C:4:0:1]", RELIVING},
    {"RAGE", "rages", "[C:4:0:1]", RELIVING}, {"TERROR", "terrified", "[C:4:0:1]", RELIVING},
    {"WRATH", "wrathful", "[C:4:0:1]", RELIVING},
    {"AGONY", "agony", "[C:6:0:1]", RELIVING}, {"ANGUISH", "anguish", "[C:6:0:1]", RELIVING},
    {"DISMAY", "dismayed", "[C:6:0:1]", RELIVING}, {"DISTRESS", "distressed", "[C:6:0:1]", RELIVING},
    {"FRIGHT", "frightened", "[C:6:0:1]", RELIVING}, {"PANIC", "panics", "[C:6:0:1]", RELIVING},
    {"SHAKEN", "shaken", "[C:6:0:1]", RELIVING}, {"SHOCK", "shocked", "[C:6:0:1]", RELIVING},
    {"REPENTANCE", "repentant", "[C:1:0:1]", DWELLING},
    {"ANGER", "angry", "[C:4:0:1]", DWELLING}, {"HATRED", "hateful", "[C:4:0:1]", DWELLING},
    {"LOATHING", "loathing", "[C:4:0:1]", DWELLING}, {"OUTRAGE", "outraged", "[C:4:0:1]", DWELLING},
    {"SUSPICION", "suspicious", "[C:5:0:1]", DWELLING}, {"VENGEFULNESS", "vengeful", "[C:5:0:1]", DWELLING},
    {"AGITATION", "agitated", "[C:6:0:0]", DWELLING}, {"AGGRAVATION", "aggravated", "[C:6:0:0]", DWELLING},
    {"ALIENATION", "alienated", "[C:6:0:0]", DWELLING}, {"ANNOYANCE", "annoyed", "[C:6:0:0]", DWELLING},
    {"ANXIETY", "anxious", "[C:6:0:0]", DWELLING}, {"AVERSION", "aversion", "[C:6:0:0]", DWELLING},
    {"BITTERNESS", "bitter", "[C:6:0:0]", DWELLING}, {"BOREDOM", "bored", "[C:6:0:0]", DWELLING},
    {"CONFUSION", "confused", "[C:6:0:0]", DWELLING}, {"CONTEMPT", "contemptuous", "[C:6:0:0]", DWELLING},
    {"DEJECTION", "dejected", "[C:6:0:0]", DWELLING}, {"DISAPPOINTMENT", "disappointed", "[C:6:0:0]", DWELLING},
    {"DISILLUSIONMENT", "disillusioned", "[C:6:0:0]", DWELLING}, {"DISLIKE", "dislike", "[C:6:0:0]", DWELLING},
    {"DISPLEASURE", "displeasure", "[C:6:0:0]", DWELLING}, {"DOUBT", "doubt", "[C:6:0:0]", DWELLING},
    {"EMBARRASSMENT", "embarrassed", "[C:6:0:0]", DWELLING}, {"EXASPERATION", "exasperated", "[C:6:0:0]", DWELLING},
    {"FRUSTRATION", "frustrated", "[C:6:0:0]", DWELLING}, {"GLOOM", "gloomy", "[C:6:0:0]", DWELLING},
    {"GLUMNESS", "glum", "[C:6:0:0]", DWELLING}, {"GROUCHINESS", "grouchy", "[C:6:0:0]", DWELLING},
    {"GRUMPINESS", "grumpy", "[C:6:0:0]", DWELLING}, {"GUILT", "guilty", "[C:6:0:0]", DWELLING},
    {"INSULT", "insulted", "[C:6:0:0]", DWELLING}, {"IRRITATION", "irritated", "[C:6:0:0]", DWELLING},
    {"ISOLATION", "isolated", "[C:6:0:0]", DWELLING}, {"LONELINESS", "lonely", "[C:6:0:0]", DWELLING},
    {"NERVOUSNESS", "nervous", "[C:6:0:0]", DWELLING}, {"PESSIMISM", "pessimistic", "[C:6:0:0]", DWELLING},
    {"REJECTION", "rejected", "[C:6:0:0]", DWELLING}, {"REGRET", "regretful", "[C:6:0:0]", DWELLING},
    {"REMORSE", "remorseful", "[C:6:0:0]", DWELLING}, {"RESENTMENT", "resentful", "[C:6:0:0]", DWELLING},
    {"RIGHTEOUS_INDIGNATION", "indignant", "[C:6:0:0]", DWELLING}, {"SELF_PITY", "self-pity", "[C:6:0:0]", DWELLING},
    {"UNEASINESS", "uneasy", "[C:6:0:0]", DWELLING}, {"UNHAPPINESS", "unhappy", "[C:6:0:0]", DWELLING},
    {"WORRY", "worried", "[C:6:0:0]", DWELLING}, {"RESTLESS", "restless", "[C:6:0:0]", DWELLING},
    {"ANGST", "existential crisis", "[C:6:0:1]", DWELLING}, {"DEFEAT", "defeated", "[C:6:0:1]", DWELLING},
    {"DESPAIR", "despair", "[C:6:0:1]", DWELLING}, {"DISGUST", "disgusted", "[C:6:0:1]", DWELLING},
    {"EMPTINESS", "empty", "[C:6:0:1]", DWELLING}, {"GRIEF", "grieves", "[C:6:0:1]", DWELLING},
    {"HOPELESSNESS", "hopeless", "[C:6:0:1]", DWELLING}, {"HUMILIATION", "humiliated", "[C:6:0:1]", DWELLING},
    {"MISERY", "miserable", "[C:6:0:1]", DWELLING}, {"MORTIFICATION", "mortified", "[C:6:0:1]", DWELLING},
    {"SADNESS", "sad", "[C:6:0:1]", DWELLING}, {"SHAME", "ashamed", "[C:6:0:1]", DWELLING},
};

// Stands for emotion -1, which has no token to look up and so is kept out of the table.
// memory_emotion returns it before any token is compared.
const memory_emotionst NO_EMOTION = {"", "anything", "[C:7:0:0]", REMEMBERING};

// The colour, word and verb of an emotion number; an unknown number has no
// colour nor word and is remembered.
const memory_emotionst *memory_emotion(int32_t emotion) {
  // Tested before the vocabulary lookup, so that -1 gives a printable row and not the null that
  // unknown numbers get.
  if (emotion == -1) return &NO_EMOTION;
  const std::string *token = emotion_type_tokens.find_token(emotion);
  if (!token) return nullptr;
  // A linear scan comparing text; the first row with the token wins, so a duplicate further down
  // would have no effect.
  for (const memory_emotionst &e : MEMORY_EMOTIONS)
    if (*token == e.token) return &e;
  // The number has a token but no row here. Callers treat this like an unknown number and fall
  // back to REMEMBERING.
  return nullptr;
}

// The facet's word in a change note: raised, then lowered.
const char *const FACET_CHANGE_WORDS[50][2] = {
    {"quicker to love", "slower to love"}, {"more hateful", "slower to hate"}, {"more envious", "less envious"},
    {"more cheerful", "less cheerful"}, {"more depressed", "less depressed"}, {"more angry", "less angry"},
    {"more anxious", "less anxious"}, {"more lustful", "less lustful"}, {"more prone to stress", "more resilient"},
    {"greedier", "less greedy"}, {"less temperate", "more temperate"}, {"more likely to brawl", "less likely to fight"},
    {"more stubborn", "less stubborn"}, {"more industrious", "less wasteful"},
    {"more prone to discord", "less prone to discord"}, {"less quarrelsome", "more quarrelsome"},
    {"more polite", "more rude"}, {"less reliant on advice", "less disdainful of advice"},
    {"more fearless", "more fearful"}, {"more confident", "less confident"}, {"more vain", "less vain"},
    {"more ambitious", "less ambitious"}, {"more gracious", "less gracious"}, {"more extravagant", "more austere"},
    {"more zany", "more humorless"}, {"more vengeful", "less vengeful"}, {"more proud", "less proud"},
    {"more cruel", "more merciful"}, {"more single-minded", "more scatterbrained"}, {"more hopeful", "less hopeful"},
    {"more curious", "less curious"}, {"more bashful", "more shameless"}, {"more private", "less private"},
    {"more of a perfectionist", "less attentive to details"}, {"more obstinate", "more acquiescing"},
    {"more tolerant", "less tolerant"}, {"more emotionally obsessive", "more emotionally distant"},
    {"more swayed by others' emotions", "less swayed by others' emotions"}, {"more altruistic", "less altruistic"},
    {"more dutiful", "less dutiful"}, {"less cautious", "more cautious"}, {"more orderly", "less orderly"},
    {"more trusting", "less trusting"}, {"more gregarious", "more of a loner"},
    {"more overbearing", "less assertive"}, {"more frenetic", "more leisurely"},
    {"more of a thrill-seeker", "inclined to avoid excitement"},
    {"more prone to flights of fancy", "more fact-oriented"},
    {"more inclined to the abstract", "less inclined to the abstract"},
    {"more artistically inclined", "less artistically inclined"},
};

// Indexed by the value number, 0 to 32, so the order is fixed. Each entry has to read well after
// both "value " and "disdain ", as in "Learned to value truth" for number 5.
const char *const VALUE_WORDS[33] = {
    "law", "loyalty", "family", "friendship", "power", "truth", "cunning", "eloquence", "fairness", "decorum",
    "tradition", "artwork", "cooperation", "independence", "stoicism", "introspection", "self-control",
    "tranquility", "harmony", "merriment", "craftsmanship", "martial prowess", "skill", "hard work", "sacrifice",
    "competition", "perseverance", "leisure time", "commerce", "romance", "nature", "peace", "knowledge",
};

// Words of a memory slot: emotion, magnitude, strength, kind, subject,
// subject2, flags and four date words, the last two the year and the tick.
enum { W_EMOTION = 0, W_KIND = 3, W_SUBJECT = 4, W_SUBJECT2 = 5, W_FLAGS = 6, W_YEAR = 9, W_TICK = 10 };
// Bit 0 of the flags word. Only memories that carry it reach the page, whichever part of the bank
// they come from.
constexpr int32_t BROUGHT_BACK = 1;

// A memory picked for the page. Both pointers borrow from the personality's bank, so they hold
// only while the bank is left unchanged; write_memories_text uses them within one call and keeps
// nothing.
struct told_memoryst {
  const personality_bank_entryst *slot;
  const int32_t *change;  // the six words of a relived memory, or null
};

// Words a relived memory's change from six numbers: facet, its level before and after, then value,
// its level before and after. For example {3, 40, 55, 5, 10, 20} gives "Became more cheerful and
// learned to value truth." after two spaces and a colour tag.
std::string change_note(const int32_t *c) {
  const int32_t facet = c[0], facet_before = c[1], facet_after = c[2];
  const int32_t value = c[3], value_before = c[4], value_after = c[5];
  // -1 marks a part that did not change. With both absent the note is empty, so the memory line
  // gets no stray tag or second period.
  if (facet == -1 && value == -1) return {};
  std::string note = "  [C:5:0:1]";
  if (facet != -1) {
    note += "Became ";
    // Column 0 holds the raised wording and column 1 the lowered one: 40 to 55 is a difference of
    // 15 and picks column 0, 55 to 40 picks column 1. The range check keeps the read inside the 50
    // rows.
    if (facet >= 0 && facet < 50) note += FACET_CHANGE_WORDS[facet][facet_after - facet_before > 0 ? 0 : 1];
  }
  if (value != -1) {
    // The value part opens the sentence when it stands alone and otherwise continues the one begun
    // by "Became".
    note += facet == -1 ? "Learned to " : " and learned to ";
    note += value_after - value_before > 0 ? "value " : "disdain ";
    if (value >= 0 && value < 33) note += VALUE_WORDS[value];
  }
  note += ".";
  return note;
}

// Each season brings its own colour tag, which stays in front of the year that the caller appends.
// A number outside 0 to 3 gives an empty string, not null, so the result can go straight into a
// std::string.
const char *season_heading(int32_t season) {
  switch (season) {
    case 0: return "[C:2:0:1]Spring";
    case 1: return "[C:6:0:1]Summer";
    case 2: return "[C:4:0:1]Autumn";
    case 3: return "[C:3:0:1]Winter";
    default: return "";
  }
}

}  // namespace

int32_t get_memory_category(int32_t kind) {
  // Both ends are checked before the table is read; 280 is the last index of its 281 entries.
  if (kind < 0 || kind > 280) return -1;
  return MEMORY_CATEGORIES[kind];
}

const char *memory_recall_verb(int32_t emotion) {
  const memory_emotionst *e = memory_emotion(emotion);
  return e ? e->verb : REMEMBERING;
}

// Works in two passes: the memories that came back are gathered from the relived list and both
// bank rows into one date-ordered list, then that list is written out, with a heading wherever the
// season or year moves on. Lines are only appended, so what the caller already had stays in place.
void write_memories_text(const personalityst &personality, std::vector<std::string> &lines,
                         const memory_circumstance_wordsfn &circumstance) {
  const personality_bank_recordst *bank = personality.bank.get();
  if (!bank) return;
  std::vector<told_memoryst> told;
  // Strictly later: the year decides and the tick breaks ties. Two memories of the same year and
  // tick are not later than each other, which is what keeps them in order of insertion.
  auto later = [](const personality_bank_entryst &a, const personality_bank_entryst &b) {
    return a.words[W_YEAR] > b.words[W_YEAR] || (a.words[W_YEAR] == b.words[W_YEAR] && a.words[W_TICK] > b.words[W_TICK]);
  };
  // Behind every memory of an equal or earlier date.
  auto insert = [&](const personality_bank_entryst &slot, const int32_t *change) {
    // Stops at the first memory later than the new one. With ticks 100, 200, 200 of one year, a
    // new 150 goes in after the 100, and a new 200 goes to the end.
    auto at = told.begin();
    while (at != told.end() && !later(*at->slot, slot)) ++at;
    // Stores the address of the slot, so the loops below must pass references to the bank's own
    // elements; a copy made by the loop would leave a dangling pointer.
    told.insert(at, {&slot, change});
  };
  // Relived memories go in first and so precede bank memories of the same date. Unlike the bank
  // rows they are not filtered for an emotion of -1, which memory_emotion answers with its special
  // row.
  for (const personality_bank_list_entryst &relived : bank->list)
    if (relived.entry.words[W_FLAGS] & BROUGHT_BACK) insert(relived.entry, relived.more);
  // Row 1 goes in before row 0, so on equal dates its memories are told first. A slot with -1 as
  // its emotion or kind is passed over even if its flag is set.
  for (int32_t row : {1, 0})
    for (const personality_bank_entryst &slot : bank->banks[row])
      if ((slot.words[W_FLAGS] & BROUGHT_BACK) && slot.words[W_EMOTION] != -1 && slot.words[W_KIND] != -1)
        insert(slot, nullptr);

  // -2 lies below year -1, so a first memory dated -1 or later always opens a heading.
  int32_t heading_year = -2, heading_season = 0;
  bool first_heading = true;
  for (const told_memoryst &m : told) {
    // A season is 100800 ticks, and integer division gives its number: tick 250000 gives 2,
    // Autumn.
    const int32_t y = m.slot->words[W_YEAR], season = m.slot->words[W_TICK] / 100800;
    // The list is sorted, so a later year, or a later season in the same year, means a new
    // section. From year 5 tick 120000 to year 6 tick 0 the season falls from 1 to 0, and the year
    // test opens the heading. Years below 1 are not split by season.
    if (y > heading_year || (y >= 1 && season > heading_season)) {
      // Two blank lines part the sections; the first section has none above it.
      if (!first_heading) {
        lines.emplace_back();
        lines.emplace_back();
      }
      first_heading = false;
      // Dates before year 1 share one wording without season or year number.
      if (y >= 1) {
        std::string heading = season_heading(season);
        heading += " ";
        append_int(y, heading);
        lines.push_back(std::move(heading));
      } else {
        lines.push_back("[C:7:0:1]Time before time");
      }
      lines.emplace_back();
      heading_year = y;
      heading_season = season;
    }
    std::string line;
    // Null for an emotion that has no row: the line then starts at the verb's colour tag, and the
    // verb falls back to REMEMBERING.
    const memory_emotionst *e = memory_emotion(m.slot->words[W_EMOTION]);
    if (e) {
      line += e->colour;
      line += e->word;
    }
    line += " [C:5:0:1]";
    line += e ? e->verb : REMEMBERING;
    line += " [C:7:0:1]";
    // The callback is optional, and calling an empty std::function would throw.
    if (circumstance) line += circumstance(m.slot->words[W_KIND], m.slot->words[W_SUBJECT], m.slot->words[W_SUBJECT2]);
    // Done before the period and the change note are added, so it works on the memory's own
    // sentence; the note brings its own capital.
    capitalize_string_first_word(line);
    line += ".";
    // Set only for relived memories; those from the bank rows were inserted with null. The note
    // supplies its own leading spaces and closing period.
    if (m.change) line += change_note(m.change);
    lines.push_back(std::move(line));
  }
}
