// Coming to terms with a memory. Which value and facet may shift, and which
// milder emotion follows, depends on the kind of circumstance remembered:
// losses, partings, family and love, exposure, foul surroundings and rough
// living, and grievances each have their options.
#include "units/personality_reflection.h"

#include <algorithm>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/entity.h"
#include "units/personality.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

bool coin() { return random_below(2) == 0; }

int32_t emotion_id(const char *token) { return emotion_type_tokens.get_value(token).value_or(-1); }
// A token the table lacks becomes -1, which shift_value_band and shift_facet_band reject, so the
// personality stays as it was.
int32_t value_id(const char *token) { return value_type_table.get_value(token).value_or(-1); }
int32_t facet_id(const char *token) { return facet_table.get_value(token).value_or(-1); }

// The lowest level of each band from -3 to 3, and how many levels it spans.
constexpr int32_t FACET_BAND_LOW[7] = {0, 10, 25, 40, 61, 76, 91};
// Both facet tables are indexed by band + 3. A band ends at low + width - 1, so band -1 runs from
// 25 to 25 + 15 - 1 = 39. These limits must agree with personality_facet_band, or a shifted facet
// would land in another band than the one drawn.
constexpr int32_t FACET_BAND_WIDTH[7] = {10, 15, 15, 21, 15, 15, 10};
// The same layout on the value scale, where band 0 runs from -10 to 10. It must agree with
// personality_value_band.
constexpr int32_t VALUE_BAND_LOW[7] = {-50, -40, -25, -10, 11, 26, 41};
constexpr int32_t VALUE_BAND_WIDTH[7] = {10, 15, 15, 21, 15, 15, 10};

// COIN picks pair a or pair b as a whole, and FIXED takes pair a without a draw. TWO_COINS tosses
// for emotion and direction separately. The last two modes supply the emotion or the target
// themselves in apply_option.
enum option_mode { COIN, FIXED, TWO_COINS, FONDNESS_REGRET_AMBIVALENCE, CRUEL_OR_KIND };

// One change a memory may make: the value or facet, how its emotion and
// direction are chosen, and the two emotion and direction pairs.
struct optionst {
  const char *target;
  option_mode mode;
  const char *emotion_a, *emotion_b;
  // Either 1 or -1, or 0 where the mode draws its own direction. A 0 must not be used with COIN or
  // FIXED, since the shift functions multiply their step by it.
  int8_t direction_a, direction_b;
};

// Where both directions are 1, as for TRANQUILITY, the coin decides only the emotion and the value
// rises either way.
constexpr optionst LOSS_VALUES[] = {
    {"POWER", COIN, "UNEASINESS", "ACCEPTANCE", -1, 1},     {"TRANQUILITY", COIN, "UNEASINESS", "FRUSTRATION", 1, 1},
    {"HARMONY", COIN, "UNEASINESS", "FRUSTRATION", 1, 1},   {"SACRIFICE", COIN, "UNEASINESS", "ACCEPTANCE", -1, 1},
    {"PERSEVERANCE", COIN, "UNEASINESS", "ACCEPTANCE", -1, 1}, {"PEACE", COIN, "UNEASINESS", "FRUSTRATION", 1, 1},
};
constexpr optionst LOSS_FACETS[] = {
    {"ANXIETY_PROPENSITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"EXCITEMENT_SEEKING", COIN, "RESTLESS", "UNEASINESS", 1, -1},
    {"HATE_PROPENSITY", COIN, "ACCEPTANCE", "RESENTMENT", -1, 1},
    {"DEPRESSION_PROPENSITY", COIN, "ACCEPTANCE", "SADNESS", -1, 1},
    {"ANGER_PROPENSITY", COIN, "ACCEPTANCE", "IRRITATION", -1, 1},
    {"STRESS_VULNERABILITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"ALTRUISM", FIXED, "EMPATHY", "EMPATHY", 1, 1},
    {"THOUGHTLESSNESS", FIXED, "UNEASINESS", "UNEASINESS", -1, -1},
    {"CRUELTY", COIN, "EMPATHY", "ACCEPTANCE", -1, 1},
};
constexpr optionst PARTING_VALUES[] = {
    {"LOYALTY", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"FAIRNESS", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"INDEPENDENCE", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"HARMONY", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"SACRIFICE", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"PERSEVERANCE", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"FAMILY", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
};
constexpr optionst PARTING_FACETS[] = {
    {"LOVE_PROPENSITY", COIN, "ACCEPTANCE", "EMPTINESS", 1, -1},
    {"HATE_PROPENSITY", COIN, "ACCEPTANCE", "RESENTMENT", -1, 1},
    {"STRESS_VULNERABILITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"GREGARIOUSNESS", COIN, "ACCEPTANCE", "ISOLATION", 1, -1},
};
constexpr optionst FAMILY_VALUES[] = {
    {"FAMILY", FIXED, "FONDNESS", "FONDNESS", 1, 1},
    {"LEISURE_TIME", FONDNESS_REGRET_AMBIVALENCE, "", "", 1, 1},
    {"TRANQUILITY", FONDNESS_REGRET_AMBIVALENCE, "", "", 1, 1},
    {"HARMONY", FONDNESS_REGRET_AMBIVALENCE, "", "", 1, 1},
    {"MERRIMENT", FIXED, "FONDNESS", "FONDNESS", 1, 1},
    {"PEACE", FIXED, "UNEASINESS", "UNEASINESS", 1, 1},
};
constexpr optionst FAMILY_FACETS[] = {
    {"LOVE_PROPENSITY", FIXED, "FONDNESS", "FONDNESS", 1, 1},
    {"CHEER_PROPENSITY", FIXED, "FONDNESS", "FONDNESS", 1, 1},
    {"", CRUEL_OR_KIND, "UNEASINESS", "FONDNESS", 0, 0},
};
// The order matters: group_of offers some kinds only the first three rows and others all four, so
// a row added before NATURE would push NATURE into the shorter choice.
constexpr optionst SURROUNDINGS_VALUES[] = {
    {"DECORUM", COIN, "UNEASINESS", "ACCEPTANCE", 1, -1},
    {"STOICISM", COIN, "UNEASINESS", "ACCEPTANCE", -1, 1},
    {"SACRIFICE", COIN, "UNEASINESS", "ACCEPTANCE", 1, 1},
    {"NATURE", COIN, "UNEASINESS", "ACCEPTANCE", -1, 1},  // rough living only
};
constexpr optionst SURROUNDINGS_FACETS[] = {
    {"ANXIETY_PROPENSITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"DEPRESSION_PROPENSITY", COIN, "ACCEPTANCE", "SADNESS", -1, 1},
    {"ANGER_PROPENSITY", COIN, "ACCEPTANCE", "IRRITATION", -1, 1},
    {"STRESS_VULNERABILITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"ORDERLINESS", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
};
constexpr optionst GRIEVANCE_VALUES[] = {
    {"LAW", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"LOYALTY", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"POWER", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"FAIRNESS", COIN, "DISILLUSIONMENT", "ACCEPTANCE", 1, -1},
    {"INDEPENDENCE", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"STOICISM", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"SELF_CONTROL", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
    {"HARMONY", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"SACRIFICE", COIN, "DISILLUSIONMENT", "ACCEPTANCE", -1, 1},
    {"PERSEVERANCE", TWO_COINS, "DISILLUSIONMENT", "ACCEPTANCE", 0, 0},
};
constexpr optionst GRIEVANCE_FACETS[] = {
    {"ANXIETY_PROPENSITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
    {"HATE_PROPENSITY", COIN, "ACCEPTANCE", "RESENTMENT", -1, 1},
    {"ANGER_PROPENSITY", COIN, "ACCEPTANCE", "IRRITATION", -1, 1},
    {"STRESS_VULNERABILITY", COIN, "ACCEPTANCE", "UNEASINESS", -1, 1},
};

// The counts bound the random index into each array. They are written by hand in group_of and must
// change with the arrays: one too large reads past the end, one too small hides the last rows.
struct groupst {
  const optionst *values;
  uint32_t value_count;
  const optionst *facets;
  uint32_t facet_count;
};

bool in(int32_t kind, std::initializer_list<int32_t> list) { return std::find(list.begin(), list.end(), kind) != list.end(); }
bool between(int32_t kind, int32_t a, int32_t b) { return kind >= a && kind <= b; }

// The options of a circumstance kind; false for the kinds in no group and
// for exposure, which has its own rule.
bool group_of(int32_t k, groupst &g) {
  // The first matching line wins, so a kind belongs in one list only. When nothing matches, g is
  // left as the caller passed it.
  if (in(k, {1, 2, 3, 4, 31, 34, 35, 52, 53, 240})) g = {LOSS_VALUES, 6, LOSS_FACETS, 9};
  else if (in(k, {264, 265})) g = {PARTING_VALUES, 7, PARTING_FACETS, 4};
  else if (in(k, {12, 13, 159, 160})) g = {FAMILY_VALUES, 6, FAMILY_FACETS, 3};
  else if (in(k, {56, 59, 60, 62, 96}) || between(k, 136, 143)) g = {SURROUNDINGS_VALUES, 3, SURROUNDINGS_FACETS, 5};
  else if (in(k, {44, 45, 57, 58, 144}) || between(k, 150, 156)) g = {SURROUNDINGS_VALUES, 4, SURROUNDINGS_FACETS, 5};
  else if (in(k, {15, 21, 42, 43, 64, 69, 70, 94, 120, 121, 129, 157, 158, 171, 190, 237, 239, 241, 242}) ||
           between(k, 72, 76) || between(k, 99, 103) || between(k, 113, 117) || between(k, 167, 169) ||
           between(k, 174, 179))
    g = {GRIEVANCE_VALUES, 10, GRIEVANCE_FACETS, 4};
  else return false;
  return true;
}

// Draws the option's emotion and direction (and, for the kind-or-cruel
// choice, its facet), sets the emotion and shifts.
void apply_option(personalityst &p, personality_bank_list_entryst &record, const optionst &o, bool facet) {
  const char *emotion = o.emotion_a;
  int32_t direction = o.direction_a;
  const char *target = o.target;
  switch (o.mode) {
    case COIN:
      // The comma operator puts both assignments under the condition, so emotion and direction
      // switch together.
      if (!coin()) emotion = o.emotion_b, direction = o.direction_b;
      break;
    case FIXED: break;
    case TWO_COINS:
      // The second toss is independent of the first, so either emotion can come with a rise or a
      // fall, giving four equally likely results.
      if (!coin()) emotion = o.emotion_b;
      direction = coin() ? -1 : 1;
      break;
    case FONDNESS_REGRET_AMBIVALENCE: {
      static const char *const CHOICES[3] = {"FONDNESS", "REGRET", "AMBIVALENCE"};
      // Only the emotion is drawn here; the direction stays direction_a.
      emotion = CHOICES[random_below(3)];
      break;
    }
    case CRUEL_OR_KIND:
      if (!coin()) emotion = o.emotion_b;
      // One toss has already settled the emotion, and this one settles the facet. Lowering CRUELTY
      // and raising ALTRUISM can therefore each come with either emotion.
      if (coin()) target = "CRUELTY", direction = -1;
      else target = "ALTRUISM", direction = 1;
      break;
  }
  // Set before the shift and independent of it: if the value or facet is already at its far band
  // and cannot move, the drawn emotion still stands.
  record.entry.words[0] = emotion_id(emotion);
  if (facet) shift_facet_band(p, record, facet_id(target), direction);
  else shift_value_band(p, record, value_id(target), direction);
}

// Maps strong emotions to a milder one, for example GRIEF to SADNESS and TERROR to UNEASINESS. An
// emotion not named here, or an id without a token, comes back unchanged.
int32_t softened(int32_t emotion) {
  const std::string *token = emotion_type_tokens.find_token(emotion);
  if (!token) return emotion;
  const std::string &t = *token;
  if (t == "ADORATION") return emotion_id("FONDNESS");
  for (const char *fear : {"AGONY", "ALARM", "ANGUISH", "DISTRESS", "FEAR", "HORROR", "PANIC", "SHAKEN", "SHOCK", "TERROR"})
    if (t == fear) return emotion_id("UNEASINESS");
  for (const char *sorrow : {"DESPAIR", "GRIEF", "MISERY"})
    if (t == sorrow) return emotion_id("SADNESS");
  if (t == "JUBILATION") return emotion_id("JOY");
  if (t == "RAGE" || t == "WRATH") return emotion_id("ANGER");
  if (t == "RAPTURE") return emotion_id("WONDER");
  return emotion;
}

// The starting point for a value the creature has no entry for. Without a civilisation, or with a
// value outside the entity's array, it is the neutral 0.
int32_t inherited_value_strength(const personalityst &p, int32_t value) {
  // Cultures hold no values of their own yet, so the civilisation's stand.
  if (const historical_entityst *civ = get_entity_by_id(world.entities, p.ethic_value_default_enid))
    if (value >= 0 && value < ENTITY_VALUE_COUNT) return civ->values[value];
  return 0;
}

}  // namespace

// Tests run from the top down, so each needs only its lower limit: 90 fails the first and gives 2,
// while 91 gives 3.
int32_t personality_facet_band(int32_t f) {
  if (f > 90) return 3;
  if (f > 75) return 2;
  if (f > 60) return 1;
  if (f >= 40) return 0;
  if (f >= 25) return -1;
  if (f >= 10) return -2;
  return -3;
}

// The limits are symmetric around 0: 25 gives 1 and 26 gives 2, just as -25 gives -1 and -26 gives
// -2.
int32_t personality_value_band(int32_t s) {
  if (s > 40) return 3;
  if (s > 25) return 2;
  if (s > 10) return 1;
  if (s >= -10) return 0;
  if (s >= -25) return -1;
  if (s >= -40) return -2;
  return -3;
}

void shift_facet_band(personalityst &p, personality_bank_list_entryst &record, int32_t facet, int32_t direction) {
  if (facet < 0 || facet >= PERSONALITY_FACET_COUNT) return;
  const int32_t before = p.facets[facet];
  const int32_t band = personality_facet_band(before);
  // Returning before any write leaves record.more alone, which is how reflect_on_memory can tell
  // that no facet changed.
  if ((direction > 0 && band == 3) || (direction < 0 && band == -3)) return;
  // A facet of 30 is in band -1. Moving up, the draws 1, 2 and 3 give bands 0, 1 and 2, and the
  // next line turns the 0 into 1, so the facet crosses the neutral band instead of stopping there.
  int32_t next = band + direction * int32_t(random_below(3) + 1);
  if (next == 0) next = direction;  // never back to the neutral band
  // The step can overshoot the scale: band 2 plus 3 is 5, which becomes 3. The clamp also keeps
  // the table index within 0 to 6.
  next = std::clamp(next, -3, 3);
  // The level is drawn evenly within the new band; for band 2 that is 76 plus 0 to 14, so 76 to
  // 90.
  const int32_t after = FACET_BAND_LOW[next + 3] + int32_t(random_below(uint32_t(FACET_BAND_WIDTH[next + 3])));
  p.facets[facet] = int16_t(after);
  record.more[0] = facet;
  record.more[1] = before;
  record.more[2] = after;
}

void shift_value_band(personalityst &p, personality_bank_list_entryst &record, int32_t value, int32_t direction) {
  if (value < 0 || value >= VALUE_TYPE_COUNT) return;
  value_entryst *entry = nullptr;
  // There is no break, so with several entries of the same type the last one is used. Null entries
  // are skipped.
  for (value_entryst *e : p.value)
    if (e && e->type == value) entry = e;
  if (!entry) {
    const int32_t inherited = inherited_value_strength(p, value);
    // These are the limits of bands 3 and -3. Checking them before the allocation avoids adding an
    // entry that could not move.
    if ((direction > 0 && inherited > 40) || (direction < 0 && inherited < -40)) return;
    entry = new value_entryst();
    entry->type = value;
    entry->strength = inherited;
    // The list owns the new entry; personalityst::clear frees it.
    p.value.push_back(entry);
  }
  const int32_t before = entry->strength;
  const int32_t band = personality_value_band(before);
  if ((direction > 0 && band == 3) || (direction < 0 && band == -3)) return;
  // Band 0 is a possible result here, unlike for facets: a strength of -20 is in band -1, and one
  // step up gives a new strength from -10 to 10.
  const int32_t next = std::clamp(band + direction * int32_t(random_below(3) + 1), -3, 3);
  const int32_t after = VALUE_BAND_LOW[next + 3] + int32_t(random_below(uint32_t(VALUE_BAND_WIDTH[next + 3])));
  entry->strength = after;
  // Slots 3 to 5 belong to the value and 0 to 2 to the facet, so one memory can note both changes.
  record.more[3] = value;
  record.more[4] = before;
  record.more[5] = after;
}

emotion_entryst &reflect_on_memory(personalityst &p, personality_bank_list_entryst &record) {
  const uint32_t allowed = random_below(3);  // 0 both, 1 a value only, 2 a facet only
  const bool value_allowed = allowed != 2, facet_allowed = allowed != 1;
  // Points into the record itself, so the softened emotion and reduced strength stay in the
  // memory. Reflecting twice on the same record would reduce it twice.
  int32_t *w = record.entry.words;
  w[0] = softened(w[0]);
  // Keeps about a fifth but never drops a positive strength to 0: 100 becomes 21 and 3 becomes 1.
  // Zero and negative strengths are left as they are.
  if (w[2] > 0) w[2] = w[2] / 5 + 1;
  const int32_t kind = w[3];
  if (between(kind, 36, 38) || between(kind, 83, 85)) {
    // Having been exposed: either uneasy and more modest, or freer.
    if (coin()) {
      w[0] = emotion_id("UNEASINESS");
      if (value_allowed) shift_value_band(p, record, value_id("DECORUM"), 1);
      if (facet_allowed) shift_facet_band(p, record, facet_id("BASHFUL"), 1);
    } else {
      // If both changes are allowed, the facet branch below runs later and its emotion replaces
      // FREEDOM set here.
      if (value_allowed) {
        w[0] = emotion_id("FREEDOM");
        shift_value_band(p, record, value_id("DECORUM"), -1);
      }
      if (facet_allowed) {
        if (coin()) {
          w[0] = emotion_id("FREEDOM");
          shift_facet_band(p, record, facet_id("BASHFUL"), -1);
        } else {
          w[0] = emotion_id("AMUSEMENT");
          shift_facet_band(p, record, facet_id("HUMOR"), 1);
        }
      }
    }
  } else {
    groupst g{};
    if (group_of(kind, g)) {
      // The value goes first, so when both are allowed the emotion drawn with the facet is the one
      // that remains in w[0]. A kind in no group keeps just the softened emotion.
      if (value_allowed) apply_option(p, record, g.values[random_below(g.value_count)], false);
      if (facet_allowed) apply_option(p, record, g.facets[random_below(g.facet_count)], true);
    }
  }
  // Uses the same circumstance as the memory, then overwrites the emotion, magnitude and strength
  // with the reworked ones.
  emotion_entryst &felt = p.add_emotion(kind, w[4], w[5], true);
  felt.emotion = w[0];
  felt.magnitude = w[1];
  felt.strength = w[2];
  felt.flags |= 0x40;
  // Relies on -1 marking an unused slot, so the record must arrive with more[0] and more[3] at -1.
  // Otherwise the flags would report a change that was not made now.
  if (record.more[0] != -1) felt.flags |= 0x80;
  if (record.more[3] != -1) felt.flags |= 0x100;
  return felt;
}
