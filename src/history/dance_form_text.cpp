/*
 * Turns a generated dance form into the English prose shown to a reader, appending sentence after
 * sentence to one string. describe_dance_form drives the order: opening, rules, music and story,
 * movement, partners, moves and qualities, then each section, then the positions and named moves.
 * Sections reuse the whole dance's movement, partner and feature helpers, with a flag or opening
 * words to vary the phrasing. Stored values are mostly small codes that index the word tables
 * here, with -1 for unset, and a helper given nothing to say appends nothing. Sentences end in a
 * full stop and two spaces, so pieces can simply follow one another.
 */
#include "history/dance_form_text.h"

#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/art_form_words.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/scale_rhythm.h"
#include "world/world.h"

namespace {

// A form can point at a written work as its accompaniment. A work of another type is dropped by
// describe_dance_form, which then names no music at all.
constexpr int16_t WRITTEN_CONTENT_COMPOSITION = 12;

// The value is also the column in the KINDS table of describe_dance_form, so the order matters.
// Solo switches the text to "The dancer" in the singular, and partner makes the dancer counts read
// as pairs.
enum : int32_t { GROUP_SOLO = 0, GROUP_PARTNER = 1, GROUP_GROUP = 2 };
enum : int32_t {
  FEATURE_CONTINUES = 1,
  // Marks the element that opens a new step; describe_dance_move cuts a move's flat element list
  // at these.
  FEATURE_NEW_STEP = 2,
  // The four bits that group_words puts into words, 60 in all.
  FEATURE_GROUP_BITS = 4 | 8 | 16 | 32,
  FEATURE_LEAD = 64,
  FEATURE_FOLLOWER = 128,
};

// Indexed by the stored quality. The ranges in adjective_quality and move_quality and the
// VOWEL_QUALITIES list in describe_dance_move are written against these positions, so moving or
// inserting a word means changing all three.
const char *const QUALITIES[46] = {
    "graceful",   "serene",    "calm",      "grotesque", "crude",      "refined",           "understated",
    "delicate",   "elaborate", "expressive", "strong",   "large",      "weightless",        "fluid",
    "undulating", "soft",      "jerking",   "sharp-edged", "straight-lined", "high",        "low",
    "loudly percussive", "softly percussive", "aborted", "partially realized", "energetic", "passionate",
    "vivacious",  "joyous",    "proud",     "flamboyant", "lively",     "spirited",          "vigorous",
    "intense",    "aggressive", "powerful", "sluggish",  "relaxed",    "passive",           "subtle",
    "sensual",    "debauched", "twisting",  "sprightly", "sinuous"};

// Indexed by element kind, for describe_dance_move. Each entry carries its own leading space
// because the words before it end without one. The first five are plural since they follow "a
// series of" and a number.
const char *const SINGULAR_NOUNS[34] = {" steps in a square pattern",
                                        " steps in a circular pattern",
                                        " steps in a triangle pattern",
                                        " steps in a figure-eight pattern",
                                        " steps in an intricate pattern",
                                        " move",
                                        " turn",
                                        " facial expression",
                                        " hand gesture",
                                        " straight walk",
                                        " curved walk",
                                        " run",
                                        " leap",
                                        " kick",
                                        " left kick",
                                        " right kick",
                                        " leg lift",
                                        " left leg lift",
                                        " right leg lift",
                                        " body level",
                                        " body level change",
                                        " arm carriage",
                                        " raised left arm",
                                        " raised right arm",
                                        " raised arm",
                                        " spin",
                                        " independent body movement",
                                        " sway",
                                        " forward bend",
                                        " backward bend",
                                        " leftward bend",
                                        " rightward bend",
                                        " footwork",
                                        " movement along the line of dance"};
// The same kinds as SINGULAR_NOUNS, worded for element_phrase. There is no leading space here, as
// the words put in front of them end with one. Kind 5 has no noun because describe_features
// handles that kind itself and does not pass it to element_phrase.
const char *const PLURAL_NOUNS[34] = {"",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "turns",
                                      "facial expressions",
                                      "hand gestures",
                                      "straight walks",
                                      "curved walks",
                                      "runs",
                                      "leaps",
                                      "kicks",
                                      "left kicks",
                                      "right kicks",
                                      "leg lifts",
                                      "left leg lifts",
                                      "right leg lifts",
                                      "body level",
                                      "body level changes",
                                      "arm carriage",
                                      "raised left arms",
                                      "raised right arms",
                                      "raised arms",
                                      "spins",
                                      "independent body movement",
                                      "sway",
                                      "forward bends",
                                      "backward bends",
                                      "leftward bends",
                                      "rightward bends",
                                      "footwork",
                                      "movement along the line of dance"};

// A list joined by `separator` and a final `last`.
std::string join(const std::vector<std::string> &items, const char *separator, const char *last)
{
  // The count of remaining items includes the current one, so 2 means a single item is still to
  // come. With a, b, c the counts are 3, 2, 1, which gives a, separator, b, last, c. An empty list
  // gives an empty string.
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    out += items[i];
    size_t remaining = items.size() - i;
    if (remaining == 2) out += last;
    else if (remaining > 2) out += separator;
  }
  return out;
}

// The words come out in bit order whatever order the flags were set in: flags 36 (4 and 32) give
// "mirrored" then "shadowed". Other bits, such as the lead and step flags, are ignored, so callers
// can pass an element's flags unmasked.
std::vector<std::string> group_words(int32_t flags)
{
  std::vector<std::string> words;
  if (flags & 4) words.push_back("mirrored");
  if (flags & 8) words.push_back("performed in retrograde");
  if (flags & 16) words.push_back("performed in succession");
  if (flags & 32) words.push_back("shadowed");
  return words;
}

// " mirrored, performed in retrograde and shadowed by group members".
std::string element_group_words(int32_t flags)
{
  // The result starts with a space and can be appended straight after a noun. Returning early on
  // no words keeps a bare "by group members" out of the text.
  std::vector<std::string> words = group_words(flags);
  if (words.empty()) return std::string();
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    out += " " + words[i];
    size_t after = words.size() - i - 1;
    if (after >= 2) out += ",";
    else if (after == 1) out += " and";
  }
  return out + " by group members";
}

// One element gathered from four parallel arrays. The meaning of amount depends on kind: for kinds
// 0 to 4 it is a number of steps, for kind 6 a signed turn in degrees, and for the kicks 13 to 15
// the value 2 means repeated.
struct featurest {
  int32_t kind, quality, amount, flags;
};

// A template because the dance, its sections and its moves hold the same four array names without
// a shared type being needed here.
template <class T>
std::vector<featurest> features_of(const T &record)
{
  std::vector<featurest> out;
  // feature_kinds sets the number of elements. The other arrays may be shorter; the gaps become
  // quality -1, amount 0 and flags 0, which the phrase builders read as no quality, no size and no
  // special role.
  for (size_t i = 0; i < record.feature_kinds.size(); ++i)
    out.push_back({record.feature_kinds[i], i < record.feature_qualities.size() ? record.feature_qualities[i] : -1,
                   i < record.feature_amounts.size() ? record.feature_amounts[i] : 0,
                   i < record.feature_flags.size() ? record.feature_flags[i] : 0});
  return out;
}

// Words an element for the "punctuated by" list, in the plural. Kind 6 with quality 0, amount -90
// and the lead flag gives "the graceful counterclockwise quarter turns of the lead".
std::string element_phrase(const featurest &f)
{
  std::string out;
  if (f.flags & (FEATURE_LEAD | FEATURE_FOLLOWER)) out += "the ";
  if (f.quality >= 0 && f.quality < 46) out += std::string(QUALITIES[f.quality]) + " ";
  if (f.kind == 6) {
    out += f.amount < 0 ? "counterclockwise " : "clockwise ";
    // The sign has already chosen the direction, so only the size is compared. A size other than
    // 45, 90 or 180 gets no fraction word: 360 reads "clockwise turns".
    int32_t size = std::abs(f.amount);
    if (size == 45) out += "eighth ";
    else if (size == 90) out += "quarter ";
    else if (size == 180) out += "half ";
  }
  if (f.kind >= 13 && f.kind <= 15 && f.amount == 2) out += "repeated ";
  if (f.kind >= 0 && f.kind < 34) out += PLURAL_NOUNS[f.kind];
  out += element_group_words(f.flags);
  // The lead is tested first, so an element flagged for both roles is credited to the lead only.
  if (f.flags & FEATURE_LEAD) out += " of the lead";
  else if (f.flags & FEATURE_FOLLOWER) out += " of the follower";
  return out;
}

// Qualities that can describe the dance itself, as in "The dance is graceful". Together with
// move_quality this covers 0 to 45 with no overlap, so a kind 5 feature with a valid quality lands
// in exactly one of the two groups.
bool adjective_quality(int32_t q) { return (q >= 0 && q <= 10) || (q >= 12 && q <= 18) || (q >= 25 && q <= 45); }
// Qualities that describe_features attaches to moves rather than to the whole dance: "large" and
// the run from "high" to "partially realized".
bool move_quality(int32_t q) { return q == 11 || (q >= 19 && q <= 24); }

// The qualities and elements paragraph of the dance ("The", " dance is") or of
// a section ("This", " section is").
void describe_features(std::string &out, const std::vector<featurest> &features, const char *opening,
                       const char *noun)
{
  // Features are first sorted into groups, since the shape of the sentence depends on which groups
  // are filled. Kind 5 is not a concrete element: it carries a quality of the whole dance, a
  // quality of its moves, or, with quality -1, only group flags. Order within a group follows the
  // input.
  std::vector<std::string> adjectives, elements, move_words;
  int32_t group_flags = 0;
  bool group = false;
  for (const featurest &f : features) {
    if (f.kind == 5 && adjective_quality(f.quality)) {
      adjectives.push_back(QUALITIES[f.quality]);
    } else if (f.kind == 5 && f.quality == -1) {
      // Several such features merge into one phrase, so their flags are combined. The separate
      // bool records that one was seen even if its flags are 0.
      group = true;
      group_flags |= f.flags;
    } else if (f.kind == 5 && move_quality(f.quality)) {
      if (f.quality == 11) move_words.push_back("large ");
      else if (f.quality == 23) move_words.push_back("aborted ");
      else if (f.quality == 24) move_words.push_back("partially realized ");
      else move_words.push_back("");
    } else if (f.kind != 5) {
      elements.push_back(element_phrase(f));
    }
  }
  // Chooses between two sentences. Adjectives alone give "The dance is graceful and serene." With
  // anything else the adjectives move in front of the noun: "The graceful serene dance is
  // punctuated by turns."
  const bool others = !elements.empty() || group || !move_words.empty();
  // Must come before the opening is written, or a dance without usable features would leave a
  // stray "The" in the text.
  if (adjectives.empty() && !others) return;
  out += opening;
  if (!others) out += std::string(" ") + noun + " is";
  for (size_t i = 0; i < adjectives.size(); ++i) {
    out += " " + adjectives[i];
    size_t after = adjectives.size() - i - 1;
    // Commas and "and" belong only to the "is" sentence. Before the noun the adjectives are simply
    // set side by side.
    if (!others) {
      if (after >= 2) out += ",";
      else if (after == 1) out += " and";
    }
  }
  if (others) {
    // join gives an empty string when there are no elements, so the moves or group movement then
    // follow "punctuated by" directly. When there are elements, ", with " links the two parts, as
    // in "punctuated by turns, with large moves".
    out += std::string(" ") + noun + " is punctuated by " + join(elements, ", ", " and ");
    if (!move_words.empty() || group) {
      if (!elements.empty()) out += ", with ";
      if (!move_words.empty()) {
        // All collected words share one noun: "large " and "aborted " give "large aborted moves".
        // Each non-empty word brings its own trailing space.
        for (const std::string &w : move_words) out += w;
        out += "moves";
      }
      if (group) {
        if (!move_words.empty()) out += " and ";
        out += "movement " + join(group_words(group_flags), ", ", " and ");
        if (group_flags & FEATURE_GROUP_BITS) out += " by group members";
      }
    }
  }
  out += ".  ";
}

// Indexed by the stored partner change code; describe_partner_changes skips codes outside 0 to 3.
const char *const PARTNER_CHANGES[4] = {"with the lead advancing along the main line of motion",
                                        "with the lead advancing against the main line of motion",
                                        "with the lead turning out clockwise",
                                        "with the lead turning out counterclockwise"};

// The opening must end with a space and is written only if at least one code was usable. The same
// phrases serve the dance and its sections, which differ only in that opening.
void describe_partner_changes(std::string &out, const std::vector<int32_t> &changes, const char *opening)
{
  std::vector<std::string> phrases;
  for (int32_t c : changes)
    if (c >= 0 && c < 4) phrases.push_back(PARTNER_CHANGES[c]);
  if (phrases.empty()) return;
  out += opening + join(phrases, ", ", " and ") + ".  ";
}

void describe_partners(std::string &out, int32_t distance, int32_t cue, int32_t detail)
{
  // The distance decides whether there is a sentence at all: without a valid one, the cue and its
  // detail are not mentioned.
  if (distance < 0 || distance > 2) return;
  static const char *const DISTANCES[3] = {"dance closely", "maintain open contact", "rarely make contact"};
  out += std::string("The partners ") + DISTANCES[distance] + ", communicating intent ";
  // The adverb's place depends on the cue. Cues 0 and 1 take it afterwards, "by pulling away
  // briefly", while cues 2 to 5 take it in front, "briefly through touch". A detail other than 0
  // or 1 adds no adverb.
  if (cue == 0 || cue == 1) {
    out += cue == 0 ? "by pushing together" : "by pulling away";
    if (detail == 0) out += " constantly";
    else if (detail == 1) out += " briefly";
  } else if (cue >= 2 && cue <= 5) {
    if (detail == 0) out += "constantly ";
    else if (detail == 1) out += "briefly ";
    static const char *const CUES[4] = {"through touch", "through a light touch", "through visual cues",
                                        "through spoken cues"};
    out += CUES[cue - 2];
  }
  out += ".  ";
}

// A plain scan that skips empty slots. A missing rhythm gives nullptr, which rhythm_phrase turns
// into the general "with the music".
const rhythmst *rhythm_by_id(int32_t id)
{
  for (const rhythmst *r : world.rhythms)
    if (r && r->id == id) return r;
  return nullptr;
}

// "to the music's Tosid rhythm", "with the music" and the like.
std::string rhythm_phrase(int32_t rhythm_id, int32_t composite, int32_t pattern, const char *prefix)
{
  // A valid composite index wins over a pattern index. An unset id, an unknown rhythm or two
  // indexes out of range all fall through to the general phrase, so the result is never empty and
  // the caller can end its sentence on it.
  const rhythmst *rhythm = rhythm_id == -1 ? nullptr : rhythm_by_id(rhythm_id);
  if (rhythm && composite >= 0 && composite < int32_t(rhythm->composites.size()))
    return std::string(prefix) + rhythm->composites[size_t(composite)]->name + " rhythm";
  if (rhythm && pattern >= 0 && pattern < int32_t(rhythm->patterns.size()))
    return std::string(prefix) + rhythm->patterns[size_t(pattern)]->name + " rhythm";
  return "with the music";
}

// Each word keeps a trailing space because rhythm_phrase always follows it. Codes 9 to 12 give a
// word only for a section: tempo 10 is "slowly " there and an empty string for the dance as a
// whole.
std::string tempo_word(int32_t tempo, bool section)
{
  switch (tempo) {
  case 1: return "very slowly ";
  case 2:
  case 3: return "slowly ";
  case 10:
  case 12: return section ? "slowly " : "";
  case 5:
  case 6:
  case 18: return "quickly ";
  case 9:
  case 11: return section ? "quickly " : "";
  case 7:
  case 8: return "very quickly ";
  case 15:
  case 33: return "faster and faster ";
  case 16:
  case 17:
  case 19:
  case 31:
  case 32: return "slower and slower ";
  default: return "";
  }
}

// Tells whether a tempo is reason enough for a movement sentence when there is no formation or
// path. It can be true where tempo_word gives nothing, for example tempo 9 on the whole dance.
bool tempo_moves(int32_t tempo) { return tempo != -1 && tempo != 0 && tempo != 4; }

// Serves both the dance and a section. Formation 2, path 0 and tempo 5 with no rhythm, for a
// group, give "The dancers perform in a circle turning clockwise, moving quickly with the music."
void describe_movement(std::string &out, const dance_formst &form, int32_t formation, int32_t path, bool music,
                       int32_t tempo, int32_t rhythm_id, int32_t composite, int32_t pattern, bool section)
{
  // Without a formation or path the music must justify the sentence. A telling tempo is enough for
  // either caller, but a rhythm alone is enough only for a section.
  if (formation == -1 && path == -1 && !(music && (tempo_moves(tempo) || (section && rhythm_id != -1)))) return;
  out += form.group_kind == GROUP_SOLO ? "The dancer performs " : "The dancers perform ";
  static const char *const FORMATIONS[5] = {"in a single line", "in several lines", "in a circle",
                                            "in a double circle", "loosely mingled"};
  // Records whether anything already follows "perform", which decides if the path needs a space
  // and the music needs ", moving " in front.
  bool written = false;
  if (formation >= 0 && formation < 5) {
    out += FORMATIONS[formation];
    written = true;
  }
  if (path >= 0 && path < 4) {
    if (written) out += " ";
    const bool solo = form.group_kind == GROUP_SOLO;
    static const char *const PATHS[4] = {"turning clockwise", "turning counterclockwise", "along an improvised path",
                                         "along an intricate path"};
    // One dancer cannot form a turning figure with others, so for a solo paths 0 and 1 are worded
    // as circles the dancer travels along. Paths 2 and 3 read the same for all groups.
    if (path == 0 && solo) out += "along a clockwise circle";
    else if (path == 1 && solo) out += "along a counterclockwise circle";
    else out += PATHS[path];
    written = true;
  }
  // Looser than the test at the top: once a formation or path has opened the sentence, any set
  // tempo or rhythm adds the music.
  if (music && (rhythm_id != -1 || tempo != -1)) {
    if (written) out += ", moving ";
    out += tempo_word(tempo, section);
    out += rhythm_phrase(rhythm_id, composite, pattern, section ? "to the " : "to the music's ");
  }
  out += ".  ";
}

std::string creature_name(int32_t race)
{
  std::string out;
  append_creature_name(out, race, false, -1, false);
  return out;
}

// The bare type numbers tested in describe_section are positions in this table: 0 passage, 5
// verse, 6 chorus, 9 bridge-passage and 10 theme. An unknown type gives an empty word.
const char *passage_word(int32_t type)
{
  static const char *const WORDS[12] = {"passage", "introduction", "exposition", "recapitulation",
                                        "synthesis", "verse",      "chorus",     "finale",
                                        "coda",      "bridge-passage", "theme",  "variations"};
  return type >= 0 && type < 12 ? WORDS[type] : "";
}

// Which of the music's themes a passage names: " of the theme", " of the
// first theme" ...
std::string theme_words(int32_t theme, int32_t first, int32_t second, int32_t themes, const char *word)
{
  // The theme values are passage indexes, and first and second are -1 when the music lacks them.
  // Testing for -1 first stops an unset theme from matching a missing one. A theme beyond the
  // second gets no words.
  if (theme == -1) return std::string();
  if (theme == first) return std::string(word) + (themes == 1 ? " the theme" : " the first theme");
  if (theme == second) return std::string(word) + " the second theme";
  return std::string();
}

void describe_section(std::string &out, const dance_formst &form, size_t index, const musical_formst *music,
                      std::vector<int32_t> &types_seen)
{
  // The section and the music must outlive the call only; nothing is kept except the passage type
  // added to types_seen. A section with none of the tested fields set returns before writing
  // anything or touching that list.
  const dance_form_sectionst &section = *form.sections[index];
  if (section.imitated_creature_id == -1 && section.basic_move == -1 && section.partner_distance == -1 &&
      section.motion_path == -1 && section.feature_kinds.empty() && section.partner_changes.empty())
    return;
  out += "[B]";
  const musical_form_passagest *passage =
      music && section.musical_passage >= 0 && section.musical_passage < int32_t(music->passages.size())
          ? music->passages[size_t(section.musical_passage)]
          : nullptr;
  if (passage) {
    // Finds the indexes of the first two themes and counts them all. Themes at passages 1, 4 and 7
    // give first 1, second 4 and themes 3.
    int32_t first = -1, second = -1, themes = 0;
    for (size_t i = 0; i < music->passages.size(); ++i)
      if (music->passages[i]->type == MUSICAL_PASSAGE_THEME) {
        if (themes == 0) first = int32_t(i);
        else if (themes == 1) second = int32_t(i);
        ++themes;
      }
    out += index == 0 ? "The dance begins with the " : "The dance enters a new section with the ";
    const int32_t type = passage->type;
    // Only passage, verse, chorus and bridge-passage can be called "next", and only when an
    // earlier section used the same type. The type is recorded after this test, otherwise the
    // first verse would already read "the next verse".
    if ((type == 0 || type == 5 || type == 6 || type == 9) &&
        std::find(types_seen.begin(), types_seen.end(), type) != types_seen.end())
      out += "next ";
    types_seen.push_back(type);
    // A lone theme is just "the theme"; "first" and "second" are used once the music has at least
    // two.
    if (type == MUSICAL_PASSAGE_THEME && second != -1 &&
        (section.musical_passage == first || section.musical_passage == second))
      out += section.musical_passage == first ? "first " : "second ";
    out += passage_word(type);
    // These types turn plural when the passage may be repeated; the chorus is left out and stays
    // singular.
    if ((type == 0 || type == 5 || type == 9 || type == 10) && passage->max_count > 1) out += "s";
    // Exposition and recapitulation are "of" a theme and variations are "on" one. The synthesis
    // wording also requires a second theme, since otherwise two unset values of -1 would match and
    // claim two themes.
    if (type == MUSICAL_PASSAGE_EXPOSITION || type == MUSICAL_PASSAGE_RECAPITULATION)
      out += theme_words(passage->theme, first, second, themes, " of");
    else if (type == MUSICAL_PASSAGE_VARIATIONS)
      out += theme_words(passage->theme, first, second, themes, " on");
    else if (type == MUSICAL_PASSAGE_SYNTHESIS && passage->theme == first && passage->second_theme == second &&
             second != -1)
      out += " of the two themes";
    out += " of the music.  ";
  } else {
    // Without a usable passage the section is introduced by its place, counted from one: index 0
    // is the first section.
    out += "The " + ordinal_words(int32_t(index) + 1) + " section is distinct.  ";
  }
  // Uses the passage's own tempo and rhythm rather than those of the music as a whole. With no
  // passage the music argument is false, so only the formation and path can be described.
  describe_movement(out, form, section.formation, section.motion_path, passage != nullptr,
                    passage ? passage->tempo : -1, passage ? passage->rhythm_id : -1,
                    passage ? passage->rhythm_composite : -1, passage ? passage->rhythm_pattern : -1, true);
  describe_partners(out, section.partner_distance, section.partner_cue, section.partner_cue_detail);
  if (section.imitated_creature_id != -1) {
    std::string name = creature_name(section.imitated_creature_id);
    out += "The dancers imitate the movement of the " + name + ".  ";
  }
  describe_partner_changes(out, section.partner_changes, "There are partner changes ");
  if (section.basic_move >= 0 && section.basic_move < int32_t(form.moves.size())) {
    // Counted over all the form's moves, not just this section's, because describe_dance_move uses
    // the totals to choose between "one of the" and "the".
    int32_t positions = 0, fundamentals = 0;
    for (const dance_form_movest *m : form.moves) {
      positions += (m->flags & DANCE_MOVE_POSITION) != 0;
      fundamentals += (m->flags & DANCE_MOVE_FUNDAMENTAL) != 0;
    }
    // Left unfinished on purpose: describe_dance_move continues it with "called the" and the name.
    // That wording comes only from its DANCE_MOVE_BASIC branch, so a move used as a basic move
    // needs that flag.
    out += "There is a basic movement ";
    describe_dance_move(out, *form.moves[size_t(section.basic_move)], positions, fundamentals);
  }
  describe_features(out, features_of(section), "This", "section");
}

}  // namespace

void describe_dance_move(std::string &out, const dance_form_movest &move, int32_t positions, int32_t moves)
{
  // Basic is tested first because its text completes a sentence the caller has begun, while the
  // other two branches start their own. The two counts are totals for the form and affect only the
  // wording here.
  if (move.flags & DANCE_MOVE_BASIC) {
    out += "called the " + move.name + ".  ";
  } else if (move.flags & DANCE_MOVE_FUNDAMENTAL) {
    out += "The " + move.name +
           (moves > 1 ? " is one of the fundamental dance moves.  " : " the fundamental dance move.  ");
  } else if (move.flags & DANCE_MOVE_POSITION) {
    out += "The " + move.name +
           (positions > 1 ? " is one of the fundamental dance positions.  " : " the fundamental dance position.  ");
  }
  const std::vector<featurest> elements = features_of(move);
  if (elements.empty()) return;
  std::vector<std::vector<featurest>> steps;
  // The first element always opens a step, flagged or not, so steps.back() is valid from the
  // start. Elements with flags 0, 0, 2 become one step of two elements and one step of one.
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i == 0 || (elements[i].flags & FEATURE_NEW_STEP)) steps.emplace_back();
    steps.back().push_back(elements[i]);
  }
  // A pure position is worded as a posture to hold, "There should be", while anything that is also
  // a basic or fundamental move uses "There is".
  const bool position = (move.flags & DANCE_MOVE_POSITION) && !(move.flags & (DANCE_MOVE_BASIC | DANCE_MOVE_FUNDAMENTAL));
  for (size_t s = 0; s < steps.size(); ++s) {
    if (steps.size() > 1) {
      // Two steps read "First, ... Then ..."; three read "First, ... Then ... Finally, ...". A
      // single step gets no lead-in, which is why "There" is capitalised only in that case.
      if (s == 0) out += "First, ";
      else if (steps.size() == 2 || s + 1 < steps.size()) out += "Then ";
      else out += "Finally, ";
    }
    out += steps.size() == 1 ? "There" : "there";
    out += position ? " should be" : " is";
    const std::vector<featurest> &step = steps[s];
    for (size_t e = 0; e < step.size(); ++e) {
      const featurest &f = step[e];
      bool article = false;
      if (f.kind >= 0 && f.kind <= 4) {
        // Kinds 26, 32 and 33, such as footwork, are not countable and so take neither an article
        // nor a number.
        out += " a series of " + number_words(f.amount);
      } else if (f.kind != 26 && f.kind != 32 && f.kind != 33) {
        out += " a";
        article = true;
      }
      if (f.quality >= 0 && f.quality < 46) {
        // The indexes in QUALITIES whose words start with a vowel sound, such as 6 "understated"
        // and 35 "aggressive". The "n" can be added late because " a" was written without a
        // trailing space.
        static const int32_t VOWEL_QUALITIES[8] = {6, 8, 9, 14, 23, 25, 34, 35};
        if (article && std::find(std::begin(VOWEL_QUALITIES), std::end(VOWEL_QUALITIES), f.quality) !=
                           std::end(VOWEL_QUALITIES))
          out += "n";
        out += std::string(" ") + QUALITIES[f.quality];
        article = false;
      }
      if (f.kind == 6) {
        out += f.amount < 0 ? " counterclockwise" : " clockwise";
        int32_t size = std::abs(f.amount);
        if (size == 45) out += " eighth";
        else if (size == 90) out += " quarter";
        else if (size == 180) out += " half";
      }
      if (f.kind >= 13 && f.kind <= 15 && f.amount == 2) out += " repeated";
      if (f.kind >= 0 && f.kind < 34) out += SINGULAR_NOUNS[f.kind];
      out += element_group_words(f.flags);
      if (f.flags & FEATURE_LEAD) out += " from the lead";
      else if (f.flags & FEATURE_FOLLOWER) out += " from the follower";
      // The first element is the main one and the rest accompany it. Four elements read "a leap
      // with a spin, a kick and a sway": "with" after the first, then ordinary list punctuation
      // for the others.
      const size_t after = step.size() - e - 1;
      if (e == 0 && after > 0) out += " with";
      else if (e > 0 && after >= 2) out += ",";
      else if (e > 0 && after == 1) out += " and";
    }
    out += ".  ";
  }
}

void describe_dance_form(const dance_formst &form, std::string &out)
{
  std::string name;
  form.name.get_translated_name(name, true, false);
  // 1. Opening.
  static const char *const KINDS[6][3] = {{"sacred solo", "sacred", "sacred group"},
                                          {"solo celebration", "celebration", "group celebration"},
                                          {"participation", "participation", "participation"},
                                          {"social", "social partner", "social group"},
                                          {"solo performance", "performance partner", "group performance"},
                                          {"war", "war", "war"}};
  // The table is read by context, then group kind. Both are checked first, so an unset context
  // leaves the plain " is a  dance" without reading outside the table.
  out += name + " is a ";
  if (form.context >= 0 && form.context < 6 && form.group_kind >= 0 && form.group_kind < 3)
    out += KINDS[form.context][form.group_kind];
  out += " dance";
  // A partner dance counts its dancers in pairs, so a maximum of 1 means two people. For other
  // dances a maximum of 1 adds no number, the kind of dance already being enough.
  if (form.group_kind == GROUP_PARTNER && form.max_dancers == 1)
    out += " for a single pair";
  else if (form.max_dancers > 1)
    out += " for " + number_words(form.min_dancers) + " to " + number_words(form.max_dancers) +
           (form.group_kind == GROUP_PARTNER ? " pairs" : " dancers");
  append_art_form_origin(out, form.originating_entity_id, form.author_hfid, " originating in ");
  history_text_contextst context;
  // Must be initialised before append_figure_name receives it for the story figure further down.
  init_history_text_context(context);
  out += ".  ";
  // 2. Rules.
  out += (form.flags & 1) ? "The rules of the form are applied by choreographers to produce individual dances which "
                            "can be performed.  "
                          : "The form guides dancers during improvised performances.  ";
  // 3. Music and story.
  const written_contentst *composition = nullptr;
  const musical_formst *music = nullptr;
  // A specific composition takes precedence over a general musical form. Its own form_id then
  // supplies the music, so that tempo, rhythm and passages are still available to the movement and
  // section text. A failed lookup leaves the pointers null, and the accompaniment is left out.
  if (form.musical_composition_id == -1) {
    music = form.musical_form_id == -1 ? nullptr : find_in_id_vector_or_null(world.musical_forms, form.musical_form_id);
  } else {
    composition = find_in_id_vector_or_null(world.written_contents, form.musical_composition_id);
    if (composition && composition->type != WRITTEN_CONTENT_COMPOSITION) composition = nullptr;
    if (composition) music = find_in_id_vector_or_null(world.musical_forms, composition->form_id);
  }
  const char *act_out = form.group_kind == GROUP_SOLO ? " as the dancer acts out " : " as the dancers act out ";
  bool sentence = false;
  if (composition || music) {
    out += "The dance is accompanied by ";
    if (composition) {
      out += composition->title;
    } else {
      // music cannot be null here: the outer test passed and there is no composition.
      if (music->flags & MUSICAL_FORM_COMPOSED) out += "a composition of ";
      std::string music_name;
      music->name.get_translated_name(music_name, true, false);
      out += music_name;
    }
    sentence = true;
    // This flag makes the dance act out the words of its music. A particular written work is
    // preferred over the poetic form, in the same way that a composition is preferred over a
    // musical form above.
    if ((form.story_flags & 1) && music) {
      const written_contentst *words =
          music->written_content_id == -1 ? nullptr
                                          : find_in_id_vector_or_null(world.written_contents, music->written_content_id);
      const poetic_formst *poetic =
          music->poetic_form_id == -1 ? nullptr : find_in_id_vector_or_null(world.poetic_forms, music->poetic_form_id);
      out += act_out;
      if (words) {
        out += words->title;
      } else if (poetic) {
        if (poetic->flags & POETIC_FORM_PRODUCES_POEMS) out += "a composition of ";
        std::string poetic_name;
        poetic->name.get_translated_name(poetic_name, true, false);
        out += poetic_name;
      }
    }
  }
  // A story event is told by the event's own phrase, which history text
  // does not offer yet; a story figure is named.
  if (form.story_event_id == -1 && form.story_hfid != -1) {
    out += act_out;
    out += "the story of ";
    append_figure_name(out, form.story_hfid, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
    sentence = true;
  }
  // The accompaniment and story share one sentence, so its full stop waits until both have had
  // their turn.
  if (sentence) out += ".  ";
  // 4. Movement.
  describe_movement(out, form, form.formation, form.motion_path, music != nullptr, music ? music->tempo : -1,
                    music ? music->rhythm_id : -1, music ? music->rhythm_composite : -1,
                    music ? music->rhythm_pattern : -1, false);
  // 5, 6. Partners.
  describe_partners(out, form.partner_distance, form.partner_cue, form.partner_cue_detail);
  describe_partner_changes(out, form.partner_changes, "There are partner changes throughout the dance ");
  // 7. Moves and features.
  int32_t positions = 0, fundamentals = 0;
  // These totals also go into each describe_dance_move call below, so they are taken before any
  // move is described.
  for (const dance_form_movest *m : form.moves) {
    positions += (m->flags & DANCE_MOVE_POSITION) != 0;
    fundamentals += (m->flags & DANCE_MOVE_FUNDAMENTAL) != 0;
  }
  if (form.imitated_creature_id != -1)
    out += "The dancers imitate the movement of the " + creature_name(form.imitated_creature_id) + ".  ";
  if (positions > 0 || fundamentals > 0) {
    out += "This dance is a refined artform, with ";
    if (positions > 0) {
      out += number_words(positions) + " special position" + (positions > 1 ? "s" : "");
      if (fundamentals > 0) out += " and ";
    }
    if (fundamentals > 0) out += number_words(fundamentals) + " specific move" + (fundamentals > 1 ? "s" : "");
    out += " to be mastered.  ";
  }
  // basic_move is an index into moves, not an id, and -1 means none. The text written here is
  // completed by the "called the" wording in describe_dance_move.
  if (form.basic_move >= 0 && form.basic_move < int32_t(form.moves.size())) {
    out += "The entire dance has a basic movement ";
    describe_dance_move(out, *form.moves[size_t(form.basic_move)], positions, fundamentals);
  }
  describe_features(out, features_of(form), "The", "dance");
  // 8. Sections.
  std::vector<int32_t> types_seen;
  // One types_seen list runs through all the sections in order, which is what lets a later one
  // speak of the "next" verse.
  for (size_t i = 0; i < form.sections.size(); ++i) describe_section(out, form, i, music, types_seen);
  // 9. Positions, then moves.
  for (const dance_form_movest *m : form.moves)
    if ((m->flags & DANCE_MOVE_POSITION) && !(m->flags & DANCE_MOVE_BASIC)) {
      out += "[B]";
      describe_dance_move(out, *m, positions, fundamentals);
    }
  // Positions are listed before moves, each loop keeping the stored order. Basic moves are skipped
  // in both loops because they are described where the dance or a section names them as its basic
  // movement.
  for (const dance_form_movest *m : form.moves)
    if ((m->flags & DANCE_MOVE_FUNDAMENTAL) && !(m->flags & DANCE_MOVE_BASIC)) {
      out += "[B]";
      describe_dance_move(out, *m, positions, fundamentals);
    }
}
