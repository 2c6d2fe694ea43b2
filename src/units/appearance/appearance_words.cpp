// The words of the description groups: which adjective each appearance
// modifier type takes at each band, how the words of a group line up before
// its noun, how a colour that is changing with age reads, and the fixed
// phrases of voices and faces.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/appearance/appearance_info.h"
#include "units/appearance/appearance_words.h"
#include "world/world.h"

namespace {

// Column of a band in the word tables: 3, 2, 1, -1, -2, -3.
int32_t appearance_band_column(int32_t band) { return band > 0 ? 3 - band : 2 - band; }

// The full word of each type by band (3, 2, 1, -1, -2, -3); null: no word.
const char *const FEATURE_FULL_WORDS[APPEARANCE_MODIFIER_TYPE_COUNT][6] = {
    {"extremely tall", "tall", "somewhat tall", "somewhat short", "short", "very short"},
    {"extraordinarily broad", "broad", "somewhat broad", "somewhat narrow", "narrow", "extremely narrow"},
    {"extremely long", "quite long", "somewhat long", "somewhat short", "short", "extremely short"},
    {"incredibly close-set", "close-set", "slightly close-set", "slightly wide-set", "wide-set", "very wide-set"},
    {"deeply sunken", "sunken", "slightly sunken", "slightly protruding", "protruding", "bulging"},
    {"incredibly high", "high", "somewhat high", "slightly low", "low", "extremely low"},
    {"very large-irised", "large-irised", "slightly large-irised", "slightly thin-irised", "thin-irised",
     "very thin-irised"},
    {"extremely wrinkled", "wrinkled", "slightly wrinkled", "slightly smooth", "smooth", "very smooth"},
    {"coiled", "curly", "wavy", "straight", "straight", "incredibly straight"},
    {"very convex", "convex", "slightly convex", "somewhat concave", "concave", "incredibly concave"},
    {"extremely dense", "quite dense", "slightly dense", "slightly sparse", "quite sparse", "extremely sparse"},
    {"very thick", "thick", "slightly thick", "somewhat thin", "thin", "very thin"},
    {"incredibly upturned", "upturned", "slightly upturned", "slightly hooked", "hooked", "sharply hooked"},
    {"very splayed out", "splayed out", "somewhat splayed out", "slightly flattened", "flattened", "very flattened"},
    {"great-lobed", "hanging-lobed", "free-lobed", "small-lobed", "nearly fuse-lobed", "fuse-lobed"},
    {"widely-spaced", "gapped", nullptr, nullptr, "crowded", "tangled"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"very round", "round", "slightly rounded", "somewhat narrow", "narrow", "slit"},
    {"greasy", "somewhat greasy", nullptr, nullptr, "dry", "crinkly"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Irises and lobes as the first word carry their own verb.
const char *const APPEARANCE_IRIS_FIRST[6] = {"have very large irises", "have large irises", "have slightly large irises",
                                   "have slightly thin irises", "have thin irises", "have very thin irises"};
// Both first-word tables are indexed by appearance_band_column, so lobes at band 1 take column 2,
// "are free-lobed". Each phrase brings its own "have" or "are" because write_part_feature_sentence
// then leaves out the verb it worked out for the noun.
const char *const APPEARANCE_LOBES_FIRST[6] = {"have great swinging lobes", "have large hanging lobes", "are free-lobed",
                                    "have small lobes", "have nearly fused lobes", "are fuse-lobed"};

// The shorter word a third word takes.
const char *feature_later_word(int32_t type, int32_t band)
{
  // Band 0 must not reach this function: up would be false and a middling height would read
  // "short". write_part_feature_sentence skips such modifiers beforehand. A null result leaves the
  // third slot open for a later modifier.
  const bool up = band > 0;
  switch (type) {
  case APPEARANCE_MODIFIER_HEIGHT: return up ? "tall" : "short";
  case APPEARANCE_MODIFIER_BROADNESS: return up ? "broad" : "narrow";
  case APPEARANCE_MODIFIER_LENGTH: return up ? "long" : "short";
  case APPEARANCE_MODIFIER_CLOSE_SET: return up ? "close-set" : "wide-set";
  case APPEARANCE_MODIFIER_DEEP_SET: return up ? "sunken" : band == -3 ? "bulging" : "protruding";
  case APPEARANCE_MODIFIER_HIGH_POSITION: return up ? "high" : "low";
  // A slight iris, band 1 or -1, has a full word but no later word, so it is passed over in third
  // place.
  case APPEARANCE_MODIFIER_LARGE_IRIS:
    return band >= 2 ? "large-irised" : band <= -2 ? "thin-irised" : nullptr;
  case APPEARANCE_MODIFIER_WRINKLY: return up ? "wrinkled" : "smooth";
  // The upper bands each keep a word of their own, while the lower three share one.
  case APPEARANCE_MODIFIER_CURLY:
    return band == 3 ? "coiled" : band == 2 ? "curly" : band == 1 ? "wavy" : "straight";
  case APPEARANCE_MODIFIER_CONVEX: return up ? "convex" : "concave";
  case APPEARANCE_MODIFIER_DENSE: return up ? "dense" : "sparse";
  case APPEARANCE_MODIFIER_THICKNESS: return up ? "thick" : "thin";
  case APPEARANCE_MODIFIER_UPTURNED: return up ? "upturned" : "hooked";
  case APPEARANCE_MODIFIER_SPLAYED_OUT: return up ? "splayed out" : "flattened";
  // The bands are grouped unevenly: 1 and 2 share a word, -2 and -3 share another, and -1 stands
  // alone.
  case APPEARANCE_MODIFIER_HANGING_LOBES:
    return band == 3 ? "great-lobed" : band >= 1 ? "free-lobed" : band == -1 ? "small-lobed" : "fuse-lobed";
  // The full words are short enough to serve here too. Their null entries at bands 1 and -1 come
  // back unchanged, and the caller passes over them.
  case APPEARANCE_MODIFIER_GAPS: return FEATURE_FULL_WORDS[type][appearance_band_column(band)];
  case APPEARANCE_MODIFIER_ROUND_VS_NARROW: return up ? "round" : band == -3 ? "slit" : "narrow";
  case APPEARANCE_MODIFIER_GREASY:
    return band >= 2 ? "greasy" : band == -2 ? "dry" : band == -3 ? "crinkly" : nullptr;
  // The cheekbone, chin and voice types end here, in line with their empty rows in the full table;
  // write_face_sentence and write_voice_sentence word them instead.
  default: return nullptr;
  }
}

// The two words of a whole-body trait: above the middle value, and not.
const char *const BODY_TRAIT_WORDS[APPEARANCE_MODIFIER_TYPE_COUNT][2] = {
    {"tall", "short"},           {"broad", "narrow"},
    {"long", "short"},           {"close-set", "wide-set"},
    {"sunken", "protruding"},    {"high", "low"},
    {"large-irised", "small-irised"}, {"wrinkled", "smooth"},
    {"curly", "straight"},       {"convex", "concave"},
    {"dense", "sparse"},         {"thick", "thin"},
    {"upturned", "hooked"},      {"splayed out", "flattened"},
    {"great-lobed", "fuse-lobed"}, {"gapped", "crowded"},
    {"high-cheekboned", "low-cheekboned"}, {"broad-chinned", "narrow-chinned"},
    {"jutting-chinned", "recess-chinned"}, {"square-chinned", "round-chinned"},
    {"round", "narrow"},         {"greasy", "dry"},
    {"deep-voiced", "high-voiced"}, {"raspy-voiced", "clear-voiced"},
};

// Resolves an index held by a group to the caste's modifier record. Without a caste, or with an
// index outside the list, the result is null, so callers must test it before reading a field.
const caste_part_appearance_modifierst *appearance_part_definition(const appearance_infost &info, int32_t index)
{
  if (!info.caste || index < 0 || size_t(index) >= info.caste->bp_appearance_modifiers.size()) return nullptr;
  return info.caste->bp_appearance_modifiers[size_t(index)];
}

// The band of every type the group's part modifiers set (a later modifier of
// a type replaces an earlier one); 0 for the others.
void appearance_group_bands(const appearance_infost &info, const appearance_groupst &group,
                 int32_t bands[APPEARANCE_MODIFIER_TYPE_COUNT])
{
  // Clearing first lets the voice and face rules read a type the group lacks as a middling one,
  // which matches none of their phrases.
  for (int32_t t = 0; t < APPEARANCE_MODIFIER_TYPE_COUNT; ++t) bands[t] = 0;
  for (int32_t index : group.part_modifiers) {
    const caste_part_appearance_modifierst *m = appearance_part_definition(info, index);
    // The type becomes an array index below, so a value outside the table has to be dropped here.
    if (!m || m->type < 0 || m->type >= APPEARANCE_MODIFIER_TYPE_COUNT) continue;
    // The value belongs to the creature and the ranges to its caste's modifier, so the same value
    // can fall into different bands in two castes.
    bands[m->type] = appearance_band(info.part_modifier_value(index), m->desc_range);
  }
}

// An id outside the list and an empty entry both give an empty name, so the result can be appended
// without a further test.
std::string appearance_colour_name(int32_t colour)
{
  const auto &colours = world.raws.descriptors.colors;
  if (colour < 0 || size_t(colour) >= colours.size() || !colours[size_t(colour)]) return {};
  return colours[size_t(colour)]->name;
}

// Makes the same checks as appearance_colour_name, as a plain yes or no, so that a mixing phrase
// is begun only when there is a colour to end it.
bool appearance_valid_colour(int32_t colour)
{
  const auto &colours = world.raws.descriptors.colors;
  return colour >= 0 && size_t(colour) < colours.size() && colours[size_t(colour)];
}

}  // namespace

// Walks the group's colour modifiers once, keeping the colour already reached (current) and the
// one being turned to (next) with its progress in percent. The order of the modifiers matters: the
// first one begun becomes current even while its own span is still running.
std::string appearance_colour_phrase(const appearance_infost &info, const appearance_groupst &group)
{
  if (!info.caste) return {};
  bool has_current = false;
  int32_t current = -1, current_end = 0, next = -1, change = 0;
  for (int32_t index : group.colour_modifiers) {
    if (index < 0 || size_t(index) >= info.caste->color_modifiers.size()) continue;
    const caste_color_modifierst &m = *info.caste->color_modifiers[size_t(index)];
    // The colour stays -1 when the creature has no valid choice for this modifier. The modifier
    // still takes part in the walk below, and the colour is tested only at the end.
    int32_t colour = -1;
    if (size_t(index) < info.colour_choices.size()) {
      const int32_t choice = info.colour_choices[size_t(index)];
      if (choice >= 0 && size_t(choice) < m.color_ids.size()) colour = m.color_ids[size_t(choice)];
    }
    const int32_t s = m.start, e = m.end;
    const int32_t age = info.age_days;
    // A modifier whose start lies in the creature's future has no influence yet.
    if (age < s) continue;
    // With a colour already in place, a span still running supplies the colour being turned to.
    if (has_current && age < e) {
      next = colour;
      // Counting both ends of the span makes the first day show some progress. From day 100 to day
      // 199, age 100 gives 1 and age 149 gives 50. The divisor is at least 2, since age is not
      // below s and is below e.
      change = (age - s + 1) * 100 / (e - s + 1);
    } else if (has_current && current_end >= e) {
      continue;
    } else {
      // Among finished changes the one with the latest end wins, whatever their order in the
      // group. With ends 50 and 80, the colour of 80 stays current.
      has_current = true;
      current = colour;
      current_end = e;
      // A first modifier still in its span sets next to its own colour, so both sides are equal
      // and no mixture is written unless a later running modifier replaces next.
      if (age < e) {
        next = colour;
        change = (age - s + 1) * 100 / (e - s + 1);
      }
    }
  }
  int32_t main = current, other = next, amount = change;
  // Past the halfway point the new colour leads and the old one becomes the admixture. At change
  // 75 the new colour is main and amount is 25; at exactly 50 the old colour still leads. Amount
  // therefore stays within 0 to 50.
  if (change > 50) main = next, other = current, amount = 100 - change;
  if (!appearance_valid_colour(main)) return {};
  std::string phrase = appearance_colour_name(main);
  // Two modifiers can pick the same colour, and a colour is not mixed with itself.
  if (appearance_valid_colour(other) && other != main) {
    // The limits are inclusive: 10 is still a touch, 20 still flecks and 30 still "some"; 31 to 50
    // read "mixed with". A change of 95 leaves 5 of the old colour, thus "with a touch of" it.
    const char *mixing = amount <= 10 ? "with a touch of" : amount <= 20 ? "with flecks of"
                         : amount <= 30 ? "with some" : "mixed with";
    phrase += " ";
    phrase += mixing;
    phrase += " ";
    phrase += appearance_colour_name(other);
  }
  return phrase;
}

// At most three traits are used. The first goes after "body is" and the other two before the noun,
// so tall, broad and long give "His broad long body is tall."
void write_body_trait_sentence(const appearance_infost &info, const appearance_groupst &group,
                               const appearance_pronounsst &words, std::string &out)
{
  std::string word[3];
  // The slot follows the position in the group, so a skipped modifier leaves its own slot blank
  // and a later one does not move up.
  for (size_t i = 0; i < group.body_modifiers.size() && i < 3; ++i) {
    const int32_t index = group.body_modifiers[i];
    if (!info.caste || index < 0 || size_t(index) >= info.caste->body_appearance_modifiers.size()) continue;
    const caste_appearance_modifierst &m = *info.caste->body_appearance_modifiers[size_t(index)];
    if (m.type < 0 || m.type >= APPEARANCE_MODIFIER_TYPE_COUNT) continue;
    // A trait for which the creature stores no value counts as 100.
    const int32_t value = size_t(index) < info.body_modifiers.size() ? info.body_modifiers[size_t(index)] : 100;
    // The comparison is strict: with ranges[3] at 100, a height of 101 reads "tall" and 100 reads
    // "short". There is no middling case, unlike the banded features.
    word[i] = BODY_TRAIT_WORDS[m.type][value > m.ranges[3] ? 0 : 1];
  }
  out += words.possessive_capital + " ";
  if (!word[1].empty()) out += word[1] + " ";
  if (!word[2].empty()) out += word[2] + " ";
  out += "body is " + word[0] + ".  ";
}

void write_part_feature_sentence(const appearance_infost &info, const appearance_groupst &group,
                                 const appearance_pronounsst &words, std::string &out)
{
  // The caste's colour list is read directly further down, so a missing caste has to end the work
  // here.
  if (!info.caste) return;
  // The noun and verb come from the first part modifier, else the first colour.
  std::string noun, verb;
  // These point into the caste's own modifier record, whichever kind supplied the noun, so that
  // one piece of code below can name the part from either.
  const std::vector<int16_t> *parts = nullptr, *layers = nullptr;
  int16_t number = -1;
  if (const caste_part_appearance_modifierst *m =
          group.part_modifiers.empty() ? nullptr : appearance_part_definition(info, group.part_modifiers[0])) {
    noun = m->noun, number = m->noun_number, parts = &m->body_parts, layers = &m->layers;
  } else if (!group.colour_modifiers.empty() && group.colour_modifiers[0] >= 0 &&
             size_t(group.colour_modifiers[0]) < info.caste->color_modifiers.size()) {
    const caste_color_modifierst &m = *info.caste->color_modifiers[size_t(group.colour_modifiers[0])];
    noun = m.noun, number = m.noun_number, parts = &m.body_parts, layers = &m.layers;
  } else {
    return;
  }
  // A noun_number other than -1 means the modifier's own noun is used, with 1 taking the plural
  // verb. With -1 the name is built from the first body part and layer listed.
  if (number != -1) {
    verb = number == 1 ? "are " : "is ";
  } else {
    const int16_t part = parts && !parts->empty() ? (*parts)[0] : int16_t(-1);
    const int16_t layer = layers && !layers->empty() ? (*layers)[0] : int16_t(-1);
    info.get_part_name(noun, part);
    const caste_body_partst *bp = info.body_parts && part >= 0 && size_t(part) < info.body_parts->size()
                                      ? (*info.body_parts)[size_t(part)]
                                      : nullptr;
    // A layer is named as belonging to its part, the part name followed by "'s " and the tissue's
    // singular name, hence the singular verb even where the part itself is plural.
    if (layer != -1) {
      noun += "'s ";
      if (bp && size_t(layer) < bp->layers.size() && info.creature) {
        const int32_t tissue = bp->layers[size_t(layer)]->tissue;
        if (tissue >= 0 && size_t(tissue) < info.creature->tissue.size() && info.creature->tissue[size_t(tissue)])
          noun += info.creature->tissue[size_t(tissue)]->tissue_name_singular;
      }
      verb = "is ";
    } else {
      verb = bp && bp->number > 1 ? "are " : "is ";
    }
  }

  // Slot 0 is spoken after the verb, slots 1 and 2 before the noun. Only a modifier that yields a
  // word advances filled, so middling features do not use up a place.
  std::string slot[3];
  int32_t filled = 0;
  bool own_verb = false;
  for (int32_t index : group.part_modifiers) {
    if (filled >= 3) break;
    const caste_part_appearance_modifierst *m = appearance_part_definition(info, index);
    if (!m || m->type < 0 || m->type >= APPEARANCE_MODIFIER_TYPE_COUNT) continue;
    const int32_t band = appearance_band(info.part_modifier_value(index), m->desc_range);
    if (band == 0) continue;
    const int32_t column = appearance_band_column(band);
    const char *word = nullptr;
    const bool iris = m->type == APPEARANCE_MODIFIER_LARGE_IRIS, lobes = m->type == APPEARANCE_MODIFIER_HANGING_LOBES;
    // Iris and lobe phrases with a verb fit only after the noun, which is where slot 0 goes. In
    // second place the same features take an adjective such as "large-irised".
    if (filled == 0 && (iris || lobes)) {
      word = iris ? APPEARANCE_IRIS_FIRST[column] : APPEARANCE_LOBES_FIRST[column];
      own_verb = true;
    } else if (filled < 2) {
      word = FEATURE_FULL_WORDS[m->type][column];
    } else {
      word = feature_later_word(m->type, band);
    }
    // Some types have no word at certain bands; the slot then stays free for the next modifier.
    if (word) slot[filled++] = word;
  }
  const std::string colour = appearance_colour_phrase(info, group);
  // Nothing has been appended up to here, so a group without words and colour leaves the paragraph
  // untouched.
  if (filled == 0 && colour.empty()) return;
  out += words.possessive_capital + " ";
  if (!slot[1].empty()) out += slot[1] + " ";
  if (!slot[2].empty()) out += slot[2] + " ";
  // The colour stands before the noun only when a word follows the verb: "His quite long black
  // hair is very thick." With the colour alone it takes the word's place: "His hair is black."
  if (!slot[0].empty() && !colour.empty()) out += colour + " ";
  out += noun + " ";
  if (!own_verb) out += verb;
  out += slot[0].empty() ? colour : slot[0];
  out += ".  ";
}

void write_voice_sentence(const appearance_infost &info, const appearance_groupst &group,
                          const appearance_pronounsst &words, std::string &out)
{
  int32_t bands[APPEARANCE_MODIFIER_TYPE_COUNT];
  appearance_group_bands(info, group, bands);
  // The order of the tests below carries the meaning: both traits at their extremes, then both at
  // 2 or beyond, then one alone. Raspy 3 with deep 2 thus reads "fairly deep and raspy", while
  // raspy 3 with deep 1 falls through to "grating, raspy".
  const int32_t r = bands[APPEARANCE_MODIFIER_RASPY_VOICE], d = bands[APPEARANCE_MODIFIER_DEEP_VOICE];
  const char *phrase = nullptr;
  if (r == 3 && d == 3) phrase = "has a deep, guttural voice";
  else if (r == 3 && d == -3) phrase = "has a high-pitched, grating voice";
  else if (r == -3 && d == -3) phrase = "has a high-pitched, clear voice";
  else if (r == -3 && d == 3) phrase = "has a clear, deep voice";
  else if (r >= 2 && d >= 2) phrase = "has a fairly deep and raspy voice";
  else if (r >= 2 && d <= -2) phrase = "has a high squeaky voice";
  else if (r <= -2 && d >= 2) phrase = "has a low, clear voice";
  else if (r <= -2 && d <= -2) phrase = "has a high, clear voice";
  else if (r == -3) phrase = "has a very clear voice";
  else if (r == -2) phrase = "has a clear voice";
  else if (r == 3) phrase = "has a grating, raspy voice";
  else if (r == 2) phrase = "has a scratchy voice";
  else if (d == -3) phrase = "has a very high-pitched voice";
  else if (d == -2) phrase = "has a high voice";
  else if (d == 3) phrase = "has a very deep voice";
  else if (d == 2) phrase = "has a low voice";
  // Bands -1 to 1 on both traits match no phrase, so an ordinary voice gets no sentence.
  if (!phrase) return;
  out += words.subject_capital + " " + phrase + ".  ";
}

void write_face_sentence(const appearance_infost &info, const appearance_groupst &group,
                         const appearance_pronounsst &words, std::string &out)
{
  int32_t bands[APPEARANCE_MODIFIER_TYPE_COUNT];
  appearance_group_bands(info, group, bands);
  // Cheekbones and chin are worded separately and joined at the end. Bands 1 and -1 match none of
  // the tests, so slight features go unmentioned.
  const int32_t cb = bands[APPEARANCE_MODIFIER_HIGH_CHEEKBONES], br = bands[APPEARANCE_MODIFIER_BROAD_CHIN];
  const int32_t j = bands[APPEARANCE_MODIFIER_JUTTING_CHIN], sq = bands[APPEARANCE_MODIFIER_SQUARE_CHIN];
  std::string cheek;
  if (cb == 3) cheek = "has very high cheekbones";
  else if (cb == 2) cheek = "has high cheekbones";
  else if (cb == -2) cheek = "has low cheekbones";
  else if (cb == -3) cheek = "has very low cheekbones";
  // The shape goes into the noun when breadth or jut already supplies the adjective: broad 2, jut
  // 2 and square 3 give "has a broad, prominent square chin".
  const char *noun = sq >= 2 ? "square chin" : sq <= -2 ? "round chin" : "chin";
  const char *chin = nullptr;
  // Breadth is tested first and is joined with jut only at equal strength, 3 with 3 or 2 with 2
  // regardless of sign. Broad 3 with jut 2 reads just "has a very broad", and jut speaks alone
  // only when breadth is slight or absent.
  if (br == 3) chin = j == 3 ? "has a massive" : j == -3 ? "has a deeply recessed, broad" : "has a very broad";
  else if (br == -3) chin = j == 3 ? "has a narrow, jutting" : j == -3 ? "has a deeply recessed, narrow" : "has a very narrow";
  else if (br == 2) chin = j == 2 ? "has a broad, prominent" : j == -2 ? "has a broad, recessed" : "has a broad";
  else if (br == -2) chin = j == 2 ? "has a narrow, prominent" : j == -2 ? "has a narrow, recessed" : "has a narrow";
  else if (j == 3) chin = "has a jutting";
  else if (j == 2) chin = "has a prominent";
  else if (j == -2) chin = "has a recessed";
  else if (j == -3) chin = "has a deeply recessed";
  std::string chin_phrase;
  if (chin) {
    // These chin openings end without a noun, so it has to be added here; the phrases that follow
    // for shape alone are already complete.
    chin_phrase = std::string(chin) + " " + noun;
  } else if (sq == 3) {
    chin_phrase = "has a square chin";
  } else if (sq == 2) {
    chin_phrase = "has an angular chin";
  } else if (sq == -2) {
    chin_phrase = "has a round chin";
  } else if (sq == -3) {
    chin_phrase = "has a very round chin";
  }
  // With both halves present the pronoun is repeated in lower case: "He has high cheekbones, and
  // he has a jutting chin." With one half it makes the whole sentence, and with neither nothing is
  // written.
  if (!cheek.empty() && !chin_phrase.empty())
    out += words.subject_capital + " " + cheek + ", and " + words.subject + " " + chin_phrase + ".  ";
  else if (!cheek.empty() || !chin_phrase.empty())
    out += words.subject_capital + " " + (cheek.empty() ? chin_phrase : cheek) + ".  ";
}
