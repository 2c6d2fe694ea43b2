/*
 * Turns the codes and counters of a unit into the words and colours its sheet shows. The functions
 * work from their arguments alone and keep nothing between calls. Plain wordings come from tables
 * through from_table, which answers an unknown index with an empty string; functions returning
 * bool fill their output line only when they return true. unit_state_line picks a single line by
 * priority, while unit_condition_lines gathers as many as apply.
 */
#include "keepstead/unit_sheet_words.h"

#include <cctype>
#include <iterator>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

// Sets only text and colour; keep_color stays at its default, and unit_state_line sets it by hand
// for the one line that needs it.
sheet_linest make_line(std::string text, int8_t fg, bool bright) {
  sheet_linest line;
  line.text = std::move(text);
  line.fg = fg;
  line.bright = bright;
  return line;
}

// The size is deduced from the array, so a longer table widens the accepted range by itself. With
// six entries, index 5 gives the last word and 6 or -1 an empty string.
template <size_t N>
std::string from_table(const char *const (&table)[N], int32_t index) {
  return index >= 0 && size_t(index) < N ? table[index] : std::string();
}

// The position in a table is its meaning, and each high table pairs with its low one: index 0 is
// "Strong" here and "Weak" below. An entry added or moved in one has to be matched in the other.
constexpr const char *PHYSICAL_HIGH[] = {"Strong", "Agile", "Tough", "High stamina", "Recovers quickly",
                                         "Resists sickness"};
constexpr const char *PHYSICAL_LOW[] = {"Weak", "Clumsy", "Frail", "Low stamina", "Recovers slowly", "Sickly"};
constexpr const char *MENTAL_HIGH[] = {"Good analytical ability", "Good focus", "High willpower", "Creative",
                                       "Good intuition", "Patient", "Good memory", "Good with language",
                                       "Good spatial sense", "Musical", "High kinesthetic sense",
                                       "Developed empathy", "High social awareness"};
constexpr const char *MENTAL_LOW[] = {"Poor analytical ability", "Poor focus", "Low willpower", "Not creative",
                                      "Poor intuition", "Impatient", "Poor memory", "Bad with words",
                                      "Poor spatial sense", "Not musical", "Poor kinesthetic sense",
                                      "Poor empathy", "Poor social awareness"};
// Paired by index with FACET_LOW, so index 8 reads "Easily stressed" here and "Resilient" there.
constexpr const char *FACET_HIGH[] = {
    "Quick to love", "Hateful", "Envious", "Cheerful", "Depression-prone", "Anger-prone", "Anxious", "Lustful",
    "Easily stressed", "Greedy", "Intemperate", "Brawler", "Stubborn", "Wasteful", "Prone to discord",
    "Flatterer", "Polite", "Disdains advice", "Fearless", "Overconfident", "Vain", "Ambitious", "Gracious",
    "Extravagant", "Zany", "Vengeful", "Proud", "Cruel", "Single-minded", "Hopeful", "Curious", "Bashful",
    "Private", "Perfectionist", "Obstinate", "Tolerant", "Emotional obsessive", "Swayed by emotions",
    "Altruistic", "Dutiful", "Thoughtless", "Orderly", "Trusting", "Gregarious", "Overbearing", "Frenetic",
    "Thrill-seeker", "Flights of fancy", "Inclined to abstract", "Artistically inclined"};
constexpr const char *FACET_LOW[] = {
    "Slow to love", "Slow to hate", "Not envious", "Cheerless", "Not easily depressed", "Slow to anger",
    "Not anxious", "Not lustful", "Resilient", "Not greedy", "Temperate", "Avoid fights", "Quick to give up",
    "Not wasteful", "Seeks harmony", "Quarreler", "Rude", "Overreliant on advice", "Fearful", "Pusillanimous",
    "Not vain", "Not ambitious", "Ungrateful", "Austere", "Humorless", "Not vengeful", "Low self esteem",
    "Merciful", "Scatterbrained", "Quick to despair", "Incurious", "Shameless", "Overshares", "Inattentive",
    "Acquiescing", "Intolerant", "Emotionally distant", "Unswayed by emotions", "Not altruistic",
    "Not dutiful", "Overcautious", "Sloppy", "Distrustful", "Loner", "Unassertive", "Leisurely",
    "Avoids excitement", "Fact-oriented", "Not inclined to abstract", "Not inclined to create art"};
// Kept in lower case because trait_word puts "Values " or "Disdains " in front; one table serves
// both.
constexpr const char *VALUE_WORDS[] = {
    "law", "loyalty", "family", "friendship", "power", "truth", "cunning", "eloquence", "fairness", "decorum",
    "tradition", "artwork", "cooperation", "independence", "stoicism", "introspection", "self-control",
    "tranquility", "harmony", "merriment", "craftwork", "martial prowess", "skill", "hard work", "sacrifice",
    "competition", "perseverance", "leisure time", "commerce", "romance", "nature", "peace", "knowledge"};
// The empty entry at index 2 holds its place so that "Stay occupied" remains number 3. Removing it
// would shift every later need by one.
constexpr const char *NEED_WORDS[] = {
    "Socialize", "Drink alcohol", "", "Stay occupied", "Be creative", "Excitement", "Learn something",
    "Be with family", "Be with friends", "Hear eloquence", "Uphold tradition", "Self-examination", "Make merry",
    "Craft object", "Martial training", "Practice skill", "Take it easy", "Make romance", "See animal",
    "See great beast", "Acquire object", "Eat good meal", "Fight", "Cause trouble", "Argue", "Be extravagant",
    "Wander", "Help somebody", "Think abstractly", "Admire art"};
constexpr const char *WRITTEN_FORMS[] = {
    "Manual", "Guide", "Chronicle", "Short story", "Novel", "Biography", "Autobiography", "Poem", "Play",
    "Letter", "Essay", "Dialog", "Musical composition", "Choreography", "Comparative biography",
    "Biographical dictionary", "Genealogy", "Encyclopedia", "Cultural history", "Cultural comparison",
    "Alternate history", "Treatise on technological evolution", "Dictionary", "Star chart", "Star catalogue",
    "Atlas"};
// Indexed by send_away_refusal, so the order must follow that enum: 4 is SEND_AWAY_SPOUSE_NOBILITY
// and reads "Spouse is nobility".
constexpr const char *REFUSALS[] = {"Nobility",
                                    "Holds elected office",
                                    "Does the expelling",
                                    "Spouse is not present",
                                    "Spouse is nobility",
                                    "Spouse is elected",
                                    "Spouse does the expelling",
                                    "Child is not present",
                                    "Child is nobility",
                                    "Child is elected",
                                    "Child does the expelling"};

// A relation whose label and colour depend on its kind alone. Kinds 13, 14 and 15 need more than
// that, so relation_label words them itself before searching these rows.
struct fixed_relationst {
  uint16_t kind;
  const char *label;
  int8_t fg;
  bool bright;
};
// Rows are grouped by colour rather than by kind. They are searched, not indexed, so their order
// is free as long as a kind appears only once.
constexpr fixed_relationst FIXED_RELATIONS[] = {
    {0, "Pet owner", 2, true},
    {51, "Pet", 2, true},
    {1, "Spouse", 4, true},
    {10, "Lover", 4, true},
    {20, "Considers violent", 4, true},
    {24, "Considers killer", 4, true},
    {31, "Considers bully", 4, true},
    {32, "Considers brigand", 4, true},
    {44, "Considers quarreler", 4, true},
    {45, "Considers flatterer", 4, true},
    {2, "Mother", 3, true},
    {3, "Father", 3, true},
    {12, "Child", 3, true},
    {19, "Hero", 3, true},
    {35, "Considers preacher", 3, true},
    {36, "Considers poet", 3, true},
    {37, "Considers bard", 3, true},
    {38, "Considers dancer", 3, true},
    {41, "Companion", 3, true},
    {47, "Protector of the weak", 3, true},
    {53, "Considers storyteller", 3, true},
    {16, "Long-term acquaintance", 7, false},
    {17, "Passing acquaintance", 7, false},
    {23, "Friendly terms", 7, false},
    {18, "Bonded", 7, true},
    {26, "Comrade", 7, true},
    {30, "Friendly fighter", 7, true},
    {33, "Loyal soldier", 7, true},
    {46, "Hunter", 7, true},
    {21, "Considers psychotic", 5, true},
    {25, "Considers murderer", 5, true},
    {28, "Member of hated group", 5, true},
    {29, "Enemy fighter", 5, true},
    {34, "Considers monster", 5, true},
    {49, "Thief", 5, true},
    {50, "Preserver of knowledge", 5, true},
    {52, "Intruder", 5, true},
    {22, "Good for business", 6, true},
    {27, "Member of respected group", 6, true},
    {39, "Master", 6, true},
    {40, "Apprentice", 6, true},
    {48, "Treasure hunter", 6, true},
    {42, "Former master", 6, false},
    {43, "Former apprentice", 6, false},
};

// The five texts run from the weakest reputation to the strongest; group_reputation_text picks the
// column.
struct reputation_rowst {
  int32_t kind;
  const char *texts[5];
};
// The kinds have gaps, such as 1, 4 and 5, so a row is found by its kind and not by its position.
constexpr reputation_rowst REPUTATIONS[] = {
    {0, {"Respected for heroic acts", "Greatly respected for heroic acts", "Hero", "Famous hero", "Legendary hero"}},
    {2, {"Considered a brawler", "Certainly considered a brawler", "Moted brawler", "Famous brawler",
         "Legendary brawler"}},
    {3, {"Feared as a villain", "Greatly feared as a villain", "Noted villain", "Infamous villain",
         "Legendary villain"}},
    {6, {"Feared as a killer", "Greatly feared as a killer", "Noted killer", "Infamous killer", "Legendary killer"}},
    {7, {"Feared as a murderer", "Greatly feared as a murderer", "Noted murderer", "Infamous murderer",
         "Legendary murderer"}},
    {11, {"Feared for violent opposition", "Greatly feared for violent oppositoin", "Noted enemy fighter",
          "Infamous enemy fighter", "Legendary enemy fighter"}},
    {12, {"Respected for fighter", "Greatly respected for fighter", "Noted fighter", "Famous fighter",
          "Legendary fighter"}},
    {13, {"Considered a bully", "Certainly considered a bully", "Noted bully", "Infamous bully", "Legendary bully"}},
    {14, {"Feared as a brigand", "Certainly feared as a brigand", "Noted brigand", "Infamous brigand",
          "Legendary brigand"}},
    {15, {"Respected for loyalty", "Greatly respected for loyalty", "Noted loyal soldier", "Famous loyal soldier",
          "Legendary loyal soldier"}},
    {16, {"Feared as a monster", "Certainly feared as a monster", "Noted monster", "Infamous monster",
          "Legendary monster"}},
    {23, {"Respected as a hunter", "Skilled hunter", "Talented hunter", "Great hunter", "Legendary hunter"}},
    {24, {"Respected for protecting the weak", "Greatly respected for protecting the weak",
          "Noted protector of the weak", "Famous protector of the weak", "Legendary protector of the weak"}},
    {25, {"Respected for hunting treasure", "Greatly respected for hunting treasure", "Noted treasure hunter",
          "Famous treasure hunter", "Legendary treasure hunter"}},
    {26, {"Considered a thief", "Certainly considered a thief", "Noted thief", "Infamous thief", "Legendary thief"}},
    {28, {"Respected for preserving the knowledge", "Greatly respected for preserving the knowledge",
          "Noted preserver of the knowledge", "Famous preserver of the knowledge",
          "Legendary preserver of the knowledge"}},
    {29, {"Considered an intruder", "Certainly considered an intruder", "Noted intruder according",
          "Infamous intruder", "Legendary intruder"}},
};

}  // namespace

// Only -1 means no mood and leaves the output untouched. An unknown value still returns true and
// shows its number, so it takes the state line instead of being hidden.
bool soldier_mood_line(int16_t mood, sheet_linest &out) {
  switch (mood) {
    case -1: return false;
    case 0: out = make_line("In a martial trance!", 2, true); return true;
    case 1: out = make_line("Enraged at all enemies!", 4, false); return true;
    case 2: out = make_line("Throwing a tantrum!", 6, true); return true;
    case 3: out = make_line("Sunk into depression...", 6, false); return true;
    case 4: out = make_line("Stumbling obliviously!", 3, false); return true;
    default: out = make_line("Corrupt Soldier Mood: " + std::to_string(mood), 4, true); return true;
  }
}

// Works like soldier_mood_line, with unknown moods shown by number, but two values count as no
// mood here.
bool strange_mood_line(const unitst &unit, sheet_linest &out) {
  switch (unit.mood) {
    case -1:
    case 8: return false;  // 8 counts as no mood
    case 0: out = make_line("Has the aspect of one fey!", 7, true); return true;
    case 1: out = make_line("Peculiarly secretive...", 7, false); return true;
    case 2: out = make_line("Possessed by unknown forces!", 5, true); return true;
    case 3: out = make_line("Brooding darkly...", 0, true); return true;
    case 4: out = make_line("Has a horrible fell look!", 5, false); return true;
    case 5: out = make_line("Stricken by melancholy...", 1, true); return true;
    case 6: {
      // Movement and speech are judged separately, which gives four wordings. A crawling unit that
      // can neither speak nor utter sounds reads "Crawling around crazed!".
      const bool talks = unit.can_speak() || unit.has_caste_flag(CASTE_RAW_FLAG_UTTERANCES);
      const bool crawling = (unit.flags1 & SHEET_UNIT_FLAGS1_CRAWLING) != 0;
      std::string text = crawling ? "Crawling around " : "Running around ";
      text += talks ? "babbling!" : "crazed!";
      out = make_line(text, 3, true);
      return true;
    }
    case 7: out = make_line("In a berserk rage!", 4, true); return true;
    case 9: out = make_line("Staring off into space...", 2, false); return true;
    default: out = make_line("Corrupt Strange Mood: " + std::to_string(unit.mood), 4, true); return true;
  }
}

// An emotion without a wording gives an empty string, which tells unit_state_line to try the next
// one.
std::string crisis_emotion_text(int32_t emotion, int8_t sex) {
  switch (emotion) {
    case 5: return "Writhing in agony!";
    case 12: return "In existential crisis!";
    case 13: return "Anguished!";
    case 39: return "Lost in despair!";
    case 44: return "Completely dismayed!";
    case 46: return "Distressed!";
    case 64: return "Experiencing mortal fear!";
    case 68: return "Taken by a fright!";
    // Any sex other than 0 or 1 reads "itself".
    case 78: return std::string("Beside ") + (sex == 0 ? "herself" : sex == 1 ? "himself" : "itself") + " with grief!";
    case 88: return "Overwhelmed by horror!";
    case 111: return "Wallowing in misery!";
    case 112: return "Truly mortified!";
    case 135: return "Drowning in sadness!";
    case 141: return "Shaken to the core!";
    case 143: return "In emotional shock!";
    case 152: return "Overcome by terror!";
    default: return std::string();
  }
}

// The first match wins, in the order soldier mood, strange mood, emotional crisis, pet, artifact
// creator, position title. A pet in a strange mood therefore shows the mood and not its owner.
sheet_linest unit_state_line(const unitst &unit, const std::string &owner_name, const std::string &creation_name,
                             const std::string &position_title) {
  sheet_linest line;
  if (soldier_mood_line(unit.soldier_mood, line)) return line;
  if (strange_mood_line(unit, line)) return line;
  if (unit.flags3 & SHEET_UNIT_FLAGS3_EMOTIONAL_CRISIS) {
    std::string text;
    if (const unit_soulst *soul = unit.current_soul) {
      for (const emotion_entryst *e : soul->personality.emotions) {
        // Only entries with the lowest flag bit set are considered, and the first of those that
        // has a wording is used.
        if (!e || !(e->flags & 1u)) continue;
        text = crisis_emotion_text(e->emotion, unit.sex);
        if (!text.empty()) break;
      }
    }
    // The general text covers a unit without a soul as well as one whose marked emotions have no
    // wording.
    return make_line(text.empty() ? "Emotionally overloaded!" : text, 1, true);
  }
  // Slot 0 holds the owner's unit id. Being owned is not enough: the unit must also belong to the
  // player's civilisation, or the later lines are tried.
  if (unit.relationship_ids[0] != -1 && unit.is_player_civ_member())
    return make_line("Pet of " + (owner_name.empty() ? std::string("Somebody") : owner_name), 7, true);
  if (unit.flags4 & SHEET_UNIT_FLAGS4_ARTIFACT_CREATOR) return make_line("Creator of " + creation_name, 7, true);
  // The last resort, used even when the title is empty. No colour is chosen here; keep_color is
  // set instead.
  line.text = position_title;
  line.keep_color = true;
  return line;
}

// Lines are added in a fixed order, and unrelated conditions can stand side by side. Within each
// else-if ladder the highest threshold is tested first, so only the worst stage shows; turning a
// ladder round would stop at the mildest one.
std::vector<sheet_linest> unit_condition_lines(const unitst &unit, bool keepstead, uint32_t time) {
  std::vector<sheet_linest> out;
  auto add = [&out](const char *text, int8_t fg, bool bright) { out.push_back(make_line(text, fg, bright)); };
  // True in the second half of every 1000 units of time: 1499 leaves 499 and is false, 1500 leaves
  // 500 and is true. Lines that take it as their brightness flash at that rate.
  const bool blink = time % 1000 > 499;
  // Moods 5 to 9 suppress the stress line. That includes 8, although strange_mood_line treats it
  // as no mood.
  if (unit.mood < 5 || unit.mood > 9) {
    // A unit without a soul counts as having no stress. A stress of 60000 gives "Haggard", and
    // anything below 20000 adds no line.
    const int32_t stress = unit.current_soul ? unit.current_soul->personality.stress : 0;
    if (stress >= 100000) add("Harrowed", 5, true);
    else if (stress >= 50000) add("Haggard", 4, true);
    else if (stress >= 20000) add("Stressed", 6, true);
  }
  const int32_t hunger = unit.hunger_timer, thirst = unit.thirst_timer, sleep = unit.sleepiness_timer;
  // The same timers are read against two scales. A thirst of 60000 is only "Thirsty" outside the
  // keepstead but already "Dehydrated" within it, so the scales cannot be merged.
  if (!keepstead) {
    if (hunger >= 2592000) add("Starving", 4, true);
    else if (hunger >= 1209600) add("Very hungry", 4, true);
    else if (hunger >= 172800) add("Hungry", 6, true);
    else if (hunger >= 57600) add("Hungry", 6, false);
    // Blood thirst has its own counter and is tested besides ordinary thirst, so both can add a
    // line.
    if (unit.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER)) {
      // The cast is there because the lookup is called on a non-const unit; the counter is only
      // read. A missing counter counts as 0.
      const int32_t *counter = const_cast<unitst &>(unit).get_status_counter(46);
      const int32_t blood_thirst = counter ? *counter : 0;
      if (blood_thirst >= 2419200) add("Thirsty!", 4, true);
      else if (blood_thirst >= 1209600) add("Thirsty", 4, true);
      else if (blood_thirst >= 172800) add("Thirsty", 4, false);
    }
    if (thirst >= 345600) add("Dehydrated", 5, true);
    else if (thirst >= 172800) add("Very thirsty", 5, true);
    else if (thirst >= 115200) add("Thirsty", 6, true);
    else if (thirst >= 57600) add("Thirsty", 1, true);
    if (sleep >= 864000) add("Slumberous", 4, true);
    else if (sleep >= 345600) add("Very drowsy", 4, true);
    else if (sleep >= 259200) add("Drowsy", 6, true);
    else if (sleep >= 172800) add("Drowsy", 1, true);
    else if (sleep >= 115200) add("Drowsy", 1, false);
  } else {
    // The keepstead scale has fewer stages: a hunger of 49999 adds nothing, 50000 gives "Hungry"
    // and 75000 "Starving".
    if (hunger >= 75000) add("Starving", 4, true);
    else if (hunger >= 50000) add("Hungry", 6, false);
    if (thirst >= 50000) add("Dehydrated", 4, true);
    else if (thirst >= 25000) add("Thirsty", 1, true);
    if (sleep >= 150000) add("Very drowsy", 4, true);
    else if (sleep >= 57600) add("Drowsy", 1, true);
  }
  // One ladder, so unconsciousness hides any paralysis. A paralysis of 60 reads "Partially
  // paralyzed" and 10 reads "Sluggish".
  if (unit.unconscious >= 1) add("Unconscious", 7, true);
  else if (unit.paralysis >= 100) add("Paralyzed", 3, true);
  else if (unit.paralysis >= 50) add("Partially paralyzed", 3, true);
  else if (unit.paralysis >= 1) add("Sluggish", 3, true);
  // Stunning, dizziness and exhaustion share one ladder as well: a dizzy unit never shows as
  // tired, however high its exhaustion.
  if (unit.stunned >= 1) add("Stunned", 3, true);
  else if (unit.dizziness >= 1) add("Dizzy", 3, true);
  else if (unit.exhaustion >= 6000) add("Exhausted", 6, true);
  else if (unit.exhaustion >= 4000) add("Over-exerted", 6, true);
  else if (unit.exhaustion >= 2000) add("Tired", 6, true);
  if (unit.winded > 0) {
    if (unit.flags1 & SHEET_UNIT_FLAGS1_UNDER_WATER) {
      // Cycles every 500 units of time in four steps of 125: dim colour 1, bright 1, bright 3,
      // bright 1. A time of 1300 leaves 300, the third step.
      const uint32_t phase = time % 500;
      int8_t fg = 1;
      bool bright = true;
      if (phase < 125) bright = false;
      else if (phase >= 250 && phase < 375) fg = 3;
      add("Drowning", fg, bright);
    } else {
      add("Winded", 7, false);
    }
  }
  if (unit.nausea > 0) add("Nauseous", 2, true);
  if (unit.pain > 99) add("Extreme pain", 6, true);
  else if (unit.pain >= 50) add("Pain", 6, false);
  if (unit.numbness > 0) add("Numb", 3, false);
  // The limits are whole-number quarters and halves of the maximum. With blood_max 5000, 1249 is
  // "Pale" and 1250 is "Faint", while 2500 adds no line.
  if (unit.blood < unit.blood_max / 4) add("Pale", 5, blink);
  else if (unit.blood < unit.blood_max / 2) add("Faint", 5, true);
  if (unit.fever > 0) add("Fever", 4, true);
  // The wound values are added up first, so ten wounds of 1 count as heavy bleeding just like one
  // wound of 10.
  const int32_t bleeding = unit.sum_wound_values();
  if (bleeding >= 10) add("Heavy bleeding", 4, blink);
  else if (bleeding >= 1) add("Bleeding", 4, true);
  if (unit.pain > 99) add("Extreme pain", 6, blink);
  else if (unit.pain >= 50) add("Pain", 6, true);
  if (unit.webbed > 9) add("Webbed", 7, true);
  else if (unit.webbed >= 1) add("Partially webbed", 7, true);
  // Here the lower number is the worse one: 0 is serious, 1 is ordinary, and other values add
  // nothing.
  const int32_t care = unit.get_health_care_state();
  if (care == 0) add("Seriously injured", 4, true);
  else if (care == 1) add("Injured", 4, true);
  // Has to stay the last test, since it relies on every other condition having had its chance to
  // add a line.
  if (out.empty()) add("Healthy", 7, true);
  return out;
}

// Only exactly 1 takes the singular, so 0 reads "0 Years Old".
std::string unit_age_text(int32_t years) {
  return std::to_string(years) + " Year" + (years == 1 ? "" : "s") + " Old";
}

// The result starts with a comma so that it can follow other text directly. For a sex other than 0
// or 1 the comma goes too, leaving nothing to append.
std::string unit_sex_sign_text(int8_t sex, bool gelded) {
  if (sex != 0 && sex != 1) return std::string();
  // A single character given by its code, 11 for sex 1 and 12 for sex 0, not a printed digit.
  std::string sign(1, char(sex == 1 ? 11 : 12));
  if (gelded) sign = "x" + sign + "x";
  return ", " + sign;
}

// Even kinds take the high or favourable wording and odd kinds the low one. An unknown kind or
// index gives an empty string.
std::string trait_word(int32_t kind, int32_t index) {
  switch (kind) {
    case 0: return from_table(PHYSICAL_HIGH, index);
    case 1: return from_table(PHYSICAL_LOW, index);
    case 2: return from_table(MENTAL_HIGH, index);
    case 3: return from_table(MENTAL_LOW, index);
    case 4: return from_table(FACET_HIGH, index);
    case 5: return from_table(FACET_LOW, index);
    case 6: {
      const std::string word = from_table(VALUE_WORDS, index);
      // An unknown index stays empty, which avoids a bare "Values " with nothing after it.
      return word.empty() ? word : "Values " + word;
    }
    case 7: {
      const std::string word = from_table(VALUE_WORDS, index);
      return word.empty() ? word : "Disdains " + word;
    }
    default: return std::string();
  }
}

// Uses the same kind numbers as trait_word. Physical and mental highs get colour 2 and their lows
// 4, values get 3, and the facet kinds 4 and 5 fall through to 7 with anything unknown.
void trait_color(int32_t kind, int8_t &fg, bool &bright) {
  bright = true;
  if (kind == 0 || kind == 2) fg = 2;
  else if (kind == 1 || kind == 3) fg = 4;
  else if (kind == 6 || kind == 7) fg = 3;
  else fg = 7;
}

// Need 2 gives an empty string just like a number outside the table, so callers cannot tell the
// two apart.
std::string need_word(int32_t kind) { return from_table(NEED_WORDS, kind); }

// Fits the text into half_width characters when that is more than 5. At a width of 20, a name of
// 12 letters takes the 8 letters of "Pray to " and fills it exactly; names of 13 to 15 letters
// take the shorter "Pray ".
std::string prayer_text(const std::string &deity_name, int32_t half_width) {
  const int32_t W = half_width;
  std::string name = deity_name;
  std::string text = int32_t(name.size()) < W - 7 ? "Pray to " : "Pray ";
  // The guard on W - 5 keeps a negative length from reaching resize as a huge size; at such widths
  // the name stays whole. The opening words are already chosen here, so losing the article does
  // not bring "to" back.
  if (int32_t(name.size()) > W - 5 && W - 5 > 0) {
    // Shortened from the end: a leading article first, then cut.
    if (name.rfind("the ", 0) == 0) name.erase(0, 4);
    // Measured again because dropping the article may be enough. At width 20, "the Burning
    // Lanterns" becomes "Burning Lanterns", 16 letters, and is then cut to 15.
    if (int32_t(name.size()) > W - 5) name.resize(size_t(W - 5));
  }
  return text + name;
}

// The colour is written only when a note is returned, so the caller's own colour stands for a
// skill without rust.
std::string skill_rust_note(int32_t level, int32_t current, int8_t &fg) {
  if (level <= 0 || current >= level) return std::string();
  // At level 8, a current level of 2 is very rusty, 4 is rusty and 5 gets no note. The test for
  // levels above 3 matters because 3 / 4 is 0: without it a level 3 skill at 0 would read "(V
  // Rusty)" instead of "(Rusty)".
  if (level / 4 >= current && level > 3) {
    fg = 4;
    return " (V Rusty)";
  }
  if (level / 2 >= current) {
    fg = 6;
    return " (Rusty)";
  }
  return std::string();
}

// Bands run from 140 up, 120 to 139, 81 to 119, 61 to 80, and 60 or less.
bool focus_line(int32_t focus, int32_t need_count, sheet_linest &out) {
  if (focus >= 140) out = make_line("Focused!", 2, true);
  else if (focus >= 120) out = make_line("Focused", 2, true);
  else if (focus >= 81) {
    // In the middle band there is something to say only when the unit has no needs at all;
    // otherwise the output is left alone and false returned.
    if (need_count != 0) return false;
    out = make_line("No unmet needs", 7, true);
  } else if (focus >= 61) out = make_line("Distracted", 6, true);
  else out = make_line("Distracted!", 4, true);
  return true;
}

// Kinds 13, 14 and 15 are worded from further details; the others come from FIXED_RELATIONS. A
// kind found in neither returns false and leaves the output as it was.
bool relation_label(uint16_t kind, uint16_t kinship, int16_t reason, int32_t strength, bool has_strength,
                    int32_t figure_flags, sheet_linest &out) {
  (void)kinship;
  if (kind == 13) {
    const char *text = nullptr;
    // A listed reason outranks strength. With reason 1, a strength of 80 still reads "War buddy";
    // with an unlisted reason it reads "Close friend", and without a known strength plain
    // "Friend".
    switch (reason) {
      case 1: text = "War buddy"; break;
      case 2: text = "Obsession"; break;
      case 6: text = "Fellow scholar"; break;
      case 7: text = "Fellow artist"; break;
      case 8: text = "Fellow athlete"; break;
      default:
        if (has_strength && strength > 99) text = "Kindred spirit";
        else if (has_strength && strength > 74) text = "Close friend";
        else text = "Friend";
    }
    out = make_line(text, 7, true);
    return true;
  }
  if (kind == 14) {
    const char *text = nullptr;
    // The mirror of the friendly case, with negative strengths: for an unlisted reason, -100 reads
    // "Pure hate", -80 "Hated" and -74 "Disliked".
    switch (reason) {
      case 3: text = "Jealous grudge"; break;
      case 9: text = "Athletic rival"; break;
      case 10: text = "Business rival"; break;
      case 11: text = "Religious persecutor"; break;
      case 12: text = "Grudge"; break;
      case 13: text = "Persecutor"; break;
      case 14: text = "Supernatural vengeance"; break;
      default:
        if (has_strength && strength < -99) text = "Pure hate";
        else if (has_strength && strength < -74) text = "Hated";
        else text = "Disliked";
    }
    out = make_line(text, 5, true);
    return true;
  }
  if (kind == 15) {
    const char *text = "Object of worship";
    // A value of -1 stands for no flags. It has every bit set, so without this test it would read
    // as "Deity".
    if (figure_flags != -1) {
      if (figure_flags & (1 << 2)) text = "Deity";
      else if (figure_flags & (1 << 3)) text = "Force";
    }
    out = make_line(text, 6, true);
    return true;
  }
  for (const fixed_relationst &r : FIXED_RELATIONS) {
    if (r.kind != kind) continue;
    out = make_line(r.label, r.fg, r.bright);
    return true;
  }
  return false;
}

// Type 0 and unknown types both end in the default, "Civilization".
std::string group_kind_text(int32_t entity_type, const std::string &guild_profession_plural) {
  switch (entity_type) {
    case 1: return "Site government";
    case 2: return "Vessel crew";
    case 3: return "Migrating group";
    case 4: return "Nomadic group";
    case 5: return "Religion";
    case 6: return "Military organization";
    case 7: return "Outcast";
    case 8: return "Performance troupe";
    case 9: return "Merchant company";
    case 10: {
      // Without a profession name the text becomes "Craft guild". The appended word also
      // guarantees a first letter to capitalise below.
      std::string text = (guild_profession_plural.empty() ? std::string("craft") : guild_profession_plural) + " guild";
      // The cast to uint8_t keeps letters outside ASCII from reaching toupper as negative values,
      // for which its behaviour is undefined.
      text[0] = char(std::toupper(uint8_t(text[0])));
      return text;
    }
    default: return "Civilization";
  }
}

// The entity type matters only for kind 0, and the title only for the position kinds 10, 11, 13
// and 14.
std::string group_membership_text(int32_t link_kind, int32_t entity_type, const std::string &position_title) {
  switch (link_kind) {
    case 0: return entity_type == 0 ? "Citizen" : "Member";
    case 1: return "Former member";
    case 2: return "Mercenary";
    case 3: return "Former mercenary";
    case 4: return "Slave";
    case 5: return "Former slave";
    case 6: return "Prisoner";
    case 7: return "Former prisoner";
    case 8: return "Enemy";
    case 9: return "Criminal";
    // The title is passed on as it is, so an empty title gives an empty text.
    case 10:
    case 13: return position_title;
    // The check keeps a lone "Former " from showing when no title is known.
    case 11:
    case 14: return position_title.empty() ? std::string() : "Former " + position_title;
    case 15: return "Worker";
    case 16: return "Former worker";
    default: return std::string();
  }
}

std::string group_reputation_text(int32_t kind, int32_t strength) {
  // Column 0 takes everything below 25, negative strengths included. A strength of 60 gives column
  // 2, so kind 13 reads "Noted bully".
  int column = 0;
  if (strength >= 100) column = 4;
  else if (strength >= 75) column = 3;
  else if (strength >= 50) column = 2;
  else if (strength >= 25) column = 1;
  for (const reputation_rowst &row : REPUTATIONS)
    if (row.kind == kind) return row.texts[column];
  return std::string();
}

// Kinds 0 to 13 only choose a word and share one colour at the end, while 14 to 17 fill the line
// and return at once with colours of their own.
bool knowledge_category(int32_t kind, int32_t written_form, sheet_linest &out) {
  const char *text = nullptr;
  switch (kind) {
    case 0:
    case 1: text = "Philosophy"; break;
    case 2:
    case 3: text = "Mathematics"; break;
    case 4: text = "History"; break;
    case 5: text = "Astronomy"; break;
    case 6: text = "Natural history"; break;
    case 7: text = "Chemistry"; break;
    case 8: text = "Geography"; break;
    case 9:
    case 10:
    case 11: text = "Medicine"; break;
    case 12:
    case 13: text = "Engineering"; break;
    case 14: out = make_line("Poetic form", 3, true); return true;
    case 15: out = make_line("Musical form", 3, true); return true;
    case 16: out = make_line("Dance form", 3, true); return true;
    case 17: {
      const std::string form = written_work_form_name(written_form);
      // An unknown form gives no category at all, so the caller never gets a line with blank text.
      if (form.empty()) return false;
      out = make_line(form, 6, true);
      return true;
    }
    default: return false;
  }
  out = make_line(text, 5, true);
  return true;
}

// Also used by knowledge_category above for kind 17. Form 0 is "Manual", and a number outside the
// table gives an empty string.
std::string written_work_form_name(int32_t form) { return from_table(WRITTEN_FORMS, form); }

// SEND_AWAY_ALLOWED is -1 and lies outside the table, so a unit that may leave gets an empty text.
std::string send_away_refusal_text(int32_t code) { return from_table(REFUSALS, code); }
