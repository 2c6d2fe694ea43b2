/*
 * Writes a creature's values, dreams and facets as English sentences, appended to the caller's
 * string. Both public functions gather the noteworthy traits, order them by how extreme they are,
 * and take a phrase for each trait's band from the included tables. Pronouns are then filled into
 * the phrases. With markup on, paragraph and colour codes are woven in; without it the text is
 * plain.
 */
#include "units/personality_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "world/world.h"

namespace {

#include "units/personality_facet_phrases.inc"
#include "units/personality_value_phrases.inc"

struct pronounsst {
  // These point to string literals, so copies stay valid. cap ends with a space and the others do
  // not, so a verb can follow cap directly.
  const char *subj, *obj, *poss, *refl, *cap;
};

pronounsst pronouns_for(int32_t sex)
{
  if (sex == 1) return {"he", "him", "his", "himself", "He "};
  if (sex == 0) return {"she", "her", "her", "herself", "She "};
  return {"it", "it", "its", "itself", "It "};
}

// The phrase with the pronouns and the craftsmanship word joined in.
std::string fill(const char *phrase, const pronounsst &p, const std::string &craft)
{
  std::string out;
  for (const char *c = phrase; *c;) {
    // A name in braces that is not known is dropped from the text. A brace that is never closed is
    // copied as an ordinary character.
    if (*c == '{') {
      const char *end = std::strchr(c, '}');
      if (end) {
        const std::string name(c + 1, end);
        out += name == "subj" ? p.subj : name == "obj" ? p.obj : name == "poss" ? p.poss
               : name == "refl" ? p.refl : name == "craft" ? craft : "";
        c = end + 1;
        continue;
      }
    }
    out += *c++;
  }
  return out;
}

// Column 0 is the strongest approval and 6 the strongest rejection: 30 gives 1, 0 gives 3 and -45
// gives 6. The order must match the bands in VALUE_PHRASES.
int32_t value_band_column(int32_t s)
{
  return s >= 41 ? 0 : s >= 26 ? 1 : s >= 11 ? 2 : s >= -10 ? 3 : s >= -25 ? 4 : s >= -40 ? 5 : 6;
}

// Strengths from -10 to 10 are the neutral band and normally not worth a sentence.
bool strong(int32_t s) { return s < -10 || s > 10; }

const value_phrase_rowst *value_row(int32_t kind)
{
  for (const value_phrase_rowst &row : VALUE_PHRASES)
    if (value_type_table.get_value(row.token).value_or(-1) == kind) return &row;
  return nullptr;
}

struct listed_valuest {
  int32_t kind, strength, key;
};

// Highest key first; equal keys keep the order they came in.
void insert_by_key(std::vector<listed_valuest> &list, listed_valuest entry)
{
  // The strict comparison stops only at a smaller key, so an equal entry goes in after those
  // already there.
  auto at = std::find_if(list.begin(), list.end(), [&](const listed_valuest &e) { return e.key < entry.key; });
  list.insert(at, entry);
}

// Doubling leaves room for a tie-break: 30 gives 61 and -30 gives 60, so approval comes just
// before equal rejection, while -31 gives 62 and precedes both.
int32_t sort_key(int32_t strength) { return 2 * std::abs(strength) + (strength > 0 ? 1 : 0); }

// The strengths the creature's culture holds. No culture carries value
// strengths yet, so there are none to compare with.
bool cultural_strengths(const personalityst &, int32_t (&)[VALUE_TYPE_COUNT]) { return false; }

void write_items(std::string &out, const std::vector<listed_valuest> &list, const pronounsst &p,
                 const std::string &craft)
{
  for (size_t i = 0; i < list.size(); ++i) {
    const value_phrase_rowst *row = value_row(list[i].kind);
    if (row) out += fill(row->bands[value_band_column(list[i].strength)], p, craft);
    // Three items read "a, b and c." and the last one closes the sentence, so callers add no
    // punctuation.
    out += i + 1 == list.size() ? ".  " : i + 2 == list.size() ? " and " : ", ";
  }
}

int32_t facet_band_level(int32_t level)
{
  return level >= 91 ? 3 : level >= 76 ? 2 : level >= 61 ? 1 : level >= 40 ? 0 : level >= 25 ? -1 : level >= 10 ? -2 : -3;
}

// The column of the facet phrase table for a level outside 40 to 60.
int32_t facet_column(int32_t level)
{
  const int32_t band = facet_band_level(level);
  // The neutral band has no column, so bands 3, 2, 1 become 0, 1, 2 and bands -1, -2, -3 become 3,
  // 4, 5. A level of 30 gives column 3. Callers must rule out levels from 40 to 60 first.
  return band > 0 ? 3 - band : 2 - band;
}

int32_t effective_strength(const personalityst &personality, const char *token)
{
  const int32_t kind = value_type_table.get_value(token).value_or(-1);
  int32_t strength = 0;
  for (const value_entryst *v : personality.value)
    if (v && v->type == kind) strength = v->strength;  // a later entry wins
  return strength;
}

}  // namespace

void write_values_description(const personalityst &personality, int32_t race, int32_t sex, std::string &out,
                              bool markup, int32_t parts)
{
  const pronounsst p = pronouns_for(sex);
  std::string craft = "craftsman";
  // A creature's own name for the profession replaces the default when it has one, and "ship" is
  // then added to either.
  if (const creature_rawst *creature = world.raws.creatures.get_creature(race))
    if (!creature->singular[PROFESSION_CRAFTSMAN].empty()) craft = creature->singular[PROFESSION_CRAFTSMAN];
  craft += "ship";

  int32_t culture[VALUE_TYPE_COUNT] = {};
  const bool has_culture = cultural_strengths(personality, culture);
  std::vector<listed_valuest> shared, own;
  if (has_culture)
    for (int32_t v = 0; v < VALUE_TYPE_COUNT; ++v) {
      if (!strong(culture[v])) continue;
      const value_entryst *mine = nullptr;
      for (const value_entryst *e : personality.value)
        if (e && e->type == v) {
          mine = e;
          break;
        }
      // A value counts as shared when the creature has no entry for it or stands in the same band
      // as its culture. One in a different band is left for the personal list.
      if (!mine || value_band_column(mine->strength) == value_band_column(culture[v]))
        insert_by_key(shared, {v, culture[v], sort_key(culture[v])});
    }
  for (const value_entryst *e : personality.value) {
    if (!e || e->type < 0 || e->type >= VALUE_TYPE_COUNT) continue;
    // A neutral strength is listed only where the culture feels strongly, because there being
    // indifferent is itself a difference.
    if (!strong(e->strength) && (!has_culture || !strong(culture[e->type]))) continue;
    if (std::any_of(shared.begin(), shared.end(), [&](const listed_valuest &s) { return s.kind == e->type; }))
      continue;
    insert_by_key(own, {e->type, e->strength, sort_key(e->strength)});
  }

  bool paragraph = false;
  // The paragraph code is written once, by whichever part comes first, while each part sets its
  // own colour.
  auto open = [&](const char *colour) {
    if (!markup) return;
    if (!paragraph) out += "[P]";
    paragraph = true;
    out += colour;
  };
  if ((parts & VALUES_PART_CULTURE) && !shared.empty()) {
    open("[C:7:0:0]");
    out += std::string("Like others in ") + p.poss + " culture, " + p.subj + " ";
    write_items(out, shared, p, craft);
  }
  if ((parts & VALUES_PART_PERSONAL) && !own.empty()) {
    open("[C:3:0:1]");
    out += std::string(p.cap) + "personally ";
    write_items(out, own, p, craft);
  }
  // Dreams belong to the personal part, so asking for culture alone ends here.
  if (!(parts & VALUES_PART_PERSONAL)) return;
  bool first = true;
  for (const personality_goalst *dream : personality.goal) {
    if (!dream) continue;
    const char *phrase = nullptr;
    for (const dream_phrasest &d : DREAM_PHRASES)
      if (goal_table.get_value(d.goal).value_or(-2) == dream->type) phrase = d.phrase;
    if (!phrase || !*phrase) continue;
    if (first && markup) out += "[C:6:0:1]";
    first = false;
    out += std::string(p.cap) + phrase;
    if (dream->flags & PERSONALITY_GOAL_REALIZED) out += ", and this dream was realized";
    out += ".  ";
  }
}

void write_facets_description(const personalityst &personality, int32_t sex, std::string &out, bool markup)
{
  const pronounsst p = pronouns_for(sex);
  const facet_change_arrayst *change = personality.uwss_pers_change.get();
  struct listed_facetst {
    int32_t facet, key;
  };
  std::vector<listed_facetst> list;
  for (int32_t f = 0; f < PERSONALITY_FACET_COUNT; ++f) {
    const int32_t level = personality.facets[f];
    // -1 means leave the facet out. Key 0 is for a neutral facet whose current change moves it
    // into another band; it sorts after the others, whose keys are at least 11. A level of 55 with
    // a change of 10 is listed, with a change of 3 it is not.
    int32_t key = -1;
    if (level < 40 || level > 60) key = std::abs(level - 50);
    else if (change && (*change)[size_t(f)] != 0 &&
             facet_band_level(level + (*change)[size_t(f)]) != facet_band_level(level))
      key = 0;
    if (key < 0) continue;
    auto at = std::find_if(list.begin(), list.end(), [&](const listed_facetst &e) { return e.key < key; });
    list.insert(at, {f, key});
  }
  if (markup) out += "[P][C:7:0:1]";
  for (const listed_facetst &entry : list) {
    const int32_t f = entry.facet, level = personality.facets[f];
    const std::string name = facet_table.get_token(f).value_or("");
    if (level < 40 || level > 60) {
      for (const facet_phrase_rowst &row : FACET_PHRASES)
        if (name == row.token) out += std::string(p.cap) + fill(row.bands[facet_column(level)], p, "");
      // The facet against the values the creature holds.
      std::vector<const facet_conflictst *> held;
      for (const facet_conflictst &c : FACET_CONFLICTS) {
        if (name != c.facet) continue;
        // A conflict needs both sides to be outside their neutral bands. For a row with both sides
        // high, level 80 and strength 30 conflict, but strength 10 does not.
        const int32_t s = effective_strength(personality, c.value);
        const bool value_ok = c.value_high ? s > 10 : s < -10;
        const bool facet_ok = c.facet_high ? level >= 61 : level <= 39;
        if (value_ok && facet_ok) held.push_back(&c);
      }
      // Several conflicts are summed up in one clause, so the sentence does not grow with each
      // one.
      if (held.size() >= 2) out += std::string(", though ") + p.subj + " is conflicted by this for more than one reason";
      else if (held.size() == 1) out += fill(held[0]->clause, p, "");
      out += ".  ";
    }
    if (change && (*change)[size_t(f)] != 0) {
      const int32_t moved = level + (*change)[size_t(f)];
      // A change within the band is not mentioned: 78 plus 5 stays in band 2. A change from 92 to
      // 72 goes from band 3 to 1 and uses the lower wording.
      if (facet_band_level(moved) != facet_band_level(level)) {
        for (const facet_change_wordsst &words : FACET_CHANGE_WORDS) {
          if (name != words.token) continue;
          if (markup) out += "[C:6:0:1]";
          out += std::string(p.cap) + "is currently " +
                 (facet_band_level(moved) > facet_band_level(level) ? words.higher : words.lower) + ".  ";
          // Restores the facet colour, so the next facet's sentence is not shown in the colour of
          // the change.
          if (markup) out += "[C:7:0:1]";
        }
      }
    }
  }
}
