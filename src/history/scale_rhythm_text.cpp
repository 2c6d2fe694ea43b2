/*
 * Builds the scale and rhythm part of a form's description by appending sentences to one output
 * string. Two passes run over the uses, scales first and then rhythms. When a pass meets an id for
 * the first time it describes that record, then goes through the whole list of uses again to
 * gather the parts used with the same id, so they stand under their owner even when other uses lie
 * between. Sets of ids and positions already handled prevent repeats; the describe helpers keep no
 * state and rely on the caller for that.
 */
#include "history/scale_rhythm_text.h"

#include <algorithm>
#include <set>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/art_form_words.h"
#include "history/scale_rhythm.h"

namespace {

// "3rd" and the like.
std::string numeral_ordinal(int32_t n)
{
  std::string out;
  number_to_ordinal(n, out, true);
  return out;
}

// A linear search that steps over null entries and does not depend on the list's order. An unknown
// id gives null, which the callers take as a reason to skip the use.
template <class T>
const T *by_id(const std::vector<T *> &list, int32_t id)
{
  for (const T *record : list)
    if (record && record->id == id) return record;
  return nullptr;
}

// Appends construction, tonic and note names in that order. Sentences end in two spaces so that
// the next one can follow directly, and later additions should do the same.
void describe_scale(std::string &out, const scalest &scale)
{
  out += "[B]";
  switch (scale.type) {
  case SCALE_TYPE_EVEN_OCTAVE:
    out += "Scales are constructed from " + number_words(scale.note_count) + " notes spaced evenly throughout the octave.  ";
    break;
  case SCALE_TYPE_QUARTERTONES: {
    // One character per quartertone from 0 to 24, both ends included, hence 25.
    std::string diagram(25, '-');
    diagram[0] = '1';
    diagram[24] = 'O';
    // Note 0 is the tonic and already drawn, so the loop starts at 1. Positions of 0 or 24 and
    // beyond are passed over, which keeps the end marks intact and the index inside the string.
    // Three notes at 0, 7 and 14 give 1------x------x---------O.
    for (int32_t n = 1; n < scale.note_count && n < 25; ++n)
      if (scale.note_positions[n] > 0 && scale.note_positions[n] < 24) diagram[size_t(scale.note_positions[n])] = 'x';
    out += "Scales are constructed from " + number_words(scale.note_count) + " notes dividing the octave.  ";
    out += "In quartertones, their spacing is roughly " + diagram +
           ", where 1 is the tonic, O marks the octave and x marks other notes.  ";
    break;
  }
  default:
    out += "Scales are conceived of as two chords built using a division of the perfect fourth interval into " +
           number_words(scale.note_count) + " notes.  ";
    break;
  }
  out += (scale.flags & SCALE_FLAG_TONIC_AT_PERFORMANCE)
             ? "The tonic note is fixed only at the time of performance.  "
             : "The tonic note is a fixed tone passed from teacher to student.  ";
  if (scale.note_naming != -1 && scale.note_name_count > 0) {
    switch (scale.note_naming) {
    case 0: out += "Every note is named.  "; break;
    case 1:
      out += scale.note_name_count == 1 ? "A single note in the fundamental scale is named.  "
                                        : "Preferred notes in the fundamental scale are named.  ";
      break;
    case 2: out += "After a scale is constructed, notes are named according to degree.  "; break;
    default: out += "After a scale is constructed, the root note of chords are named.  "; break;
    }
    out += scale.note_name_count == 1 ? "It is called " : "The names are ";
    std::vector<std::string> names;
    // The limit of 25 is the size of the name arrays. The word "spoken" goes with the first name
    // alone, and the later brackets follow its pattern.
    for (int32_t i = 0; i < scale.note_name_count && i < 25; ++i) {
      std::string item = scale.note_names[i] + " (" + (i == 0 ? "spoken " : "") + scale.note_names_spoken[i];
      if (scale.note_naming == 1) item += ", " + numeral_ordinal(scale.note_name_degrees[i]);
      names.push_back(item + ")");
    }
    out += join_with_and(names) + ".  ";
  }
}

// Gives null for a position outside the list, including the -1 of an unset chord1 or chord2, so
// callers can pass those fields unchecked.
const scale_chordst *chord_at(const scalest &scale, int32_t position)
{
  return position >= 0 && position < int32_t(scale.chords.size()) ? scale.chords[size_t(position)].get() : nullptr;
}

void describe_subscale(std::string &out, const scalest &scale, const scale_subscalest &sub)
{
  out += "[B]";
  out += scale.type == SCALE_TYPE_FOURTH ? "As always, the " : "The ";
  out += sub.name;
  const scale_chordst *first = chord_at(scale, sub.chord1), *second = chord_at(scale, sub.chord2);
  // Counts distinct notes to choose the adjective. Two joined chords share the note where they
  // meet, and the octave at the top repeats the tonic, so kind 1 takes off 2: 5 + 4 - 2 = 7,
  // heptatonic. Disjoint chords repeat just the tonic: 3 + 3 - 1 = 5, pentatonic. If a chord can't
  // be found, 7 is assumed. Counts outside five to seven get no adjective.
  int32_t count = 0;
  if (sub.kind == 0) count = sub.degree_count;
  else if (!first || !second) count = 7;
  else count = first->degree_count + second->degree_count - (sub.kind == 1 ? 2 : 1);
  out += " ";
  if (count == 5) out += "pentatonic";
  else if (count == 6) out += "hexatonic";
  else if (count == 7) out += "heptatonic";
  out += " scale is ";
  switch (sub.kind) {
  case 0: {
    out += "constructed by selection of degrees from the fundamental scale.  The degrees selected are ";
    std::vector<std::string> degrees;
    // Degrees are stored from 0 for the tonic, so 1 is added for the reader: 0 becomes the 1st and
    // 4 the 5th.
    for (int32_t i = 0; i < sub.degree_count && i < 7; ++i) degrees.push_back("the " + numeral_ordinal(sub.degrees[i] + 1));
    out += join_with_and(degrees);
    break;
  }
  case 1: out += "thought of as joined chords spanning a perfect fifth and a perfect fourth"; break;
  case 2: out += "thought of as two disjoint chords spanning a perfect fifth and a major third"; break;
  case 3: out += "thought of as two disjoint chords spanning a tritone and a perfect fourth"; break;
  default:
    out += scale.type == SCALE_TYPE_FOURTH ? "thought of as two disjoint chords drawn from the fundamental division of "
                                             "the perfect fourth"
                                           : "thought of as two disjoint chords spanning two perfect fourths";
    break;
  }
  out += ".  ";
  // Needs both chords. A scale selected by degrees normally leaves both positions at -1 and so
  // gets no such sentence.
  if (first && second) out += "These chords are named " + first->name + " and " + second->name + ".  ";
}

void describe_chord(std::string &out, const scalest &scale, const scale_chordst &chord)
{
  // Indexed by the number of degrees; the empty entries fill the places below 3, and the range
  // check on the next line keeps other counts from reaching the table.
  static const char *const KINDS[6] = {"", "", "", "trichord", "tetrachord", "pentachord"};
  out += "[B]The " + chord.name + " " + (chord.degree_count >= 3 && chord.degree_count <= 5 ? KINDS[chord.degree_count] : "") + " is ";
  std::vector<std::string> degrees;
  for (int32_t i = 0; i < chord.degree_count && i < 5; ++i) {
    std::string item = "the " + numeral_ordinal(chord.degrees[i] + 1);
    // A scale of 12 notes has degrees 0 to 11, so degree 12 is the tonic again an octave higher.
    // It is listed as the 13th with this remark.
    if (scale.type == SCALE_TYPE_EVEN_OCTAVE && scale.note_count == chord.degrees[i]) item += " (completing the octave)";
    degrees.push_back(item);
  }
  out += join_with_and(degrees) + " ";
  if (scale.type == SCALE_TYPE_EVEN_OCTAVE)
    out += scale.note_count == 12 ? "degrees of the semitone octave scale" : "degrees of the quartertone octave scale";
  else if (scale.type == SCALE_TYPE_QUARTERTONES)
    out += "degrees of the octave scale";
  else
    out += "degrees of the fundamental perfect fourth division";
  out += ".  ";
}

// Appends the beat count, the bar lengths when there are several bars, the beat names if there are
// some, and then the stress diagram with its legend.
void describe_pattern(std::string &out, const rhythm_patternst &pattern)
{
  out += "[B]The " + pattern.name + " rhythm is a single line with " + number_words(pattern.beat_count()) + " beats";
  if (pattern.bars.size() > 1) {
    out += " divided into " + number_words(int32_t(pattern.bars.size())) + " bars in a ";
    for (size_t i = 0; i < pattern.bars.size(); ++i) {
      if (i) out += "-";
      // Bars of 4, 4 and 3 beats read as 4-4-3.
      out += std::to_string(pattern.bars[i]->beats.size());
    }
    out += " pattern";
  }
  out += ".  ";
  if (!pattern.beat_names.empty()) {
    std::vector<std::string> names;
    for (size_t i = 0; i < pattern.beat_names.size(); ++i)
      names.push_back(pattern.beat_names[i] + " (" + (i == 0 ? "spoken " : "") +
                      (i < pattern.beat_names_spoken.size() ? pattern.beat_names_spoken[i] : std::string()) + ")");
    out += "The beats are named " + join_with_and(names) + ".  ";
  }
  out += "The beat is stressed as follows:[B]| ";
  // These record which marks the diagram really used, so that the legend explains those and no
  // others. The plain beat and the bar line are explained in every case.
  bool primary = false, accented = false, early = false, late = false, silent = false;
  for (const auto &bar : pattern.bars) {
    for (int32_t beat : bar->beats) {
      // The low two bits are one value from 0 to 3, not two separate flags: 3 is the primary
      // accent, not an accented beat that is also sounded. Testing the bits singly would mix these
      // up.
      switch (beat & 3) {
      case BEAT_PRIMARY_ACCENT: out += '!'; primary = true; break;
      case BEAT_ACCENTED: out += 'X'; accented = true; break;
      case BEAT_SOUNDED: out += 'x'; break;
      default: out += '-'; silent = true; break;
      }
      // A beat takes two characters, its stress and then its timing or a space, which keeps the
      // columns even. A bar of 3, 2, 0 and 9 (accented 1 plus late 8) prints as ! x - X' before
      // the closing bar line. Early wins if both timing bits are set.
      if (beat & BEAT_EARLY) {
        out += char(96);
        early = true;
      } else if (beat & BEAT_LATE) {
        out += '\'';
        late = true;
      } else {
        out += ' ';
      }
    }
    out += "| ";
  }
  out += "[B]where ";
  if (primary) out += "! marks the primary accent, ";
  if (accented) out += "X marks an accented beat, ";
  if (early) {
    out += char(96);
    out += " marks a beat as early, ";
  }
  if (late) out += "' marks a beat as late, ";
  out += "x is a beat";
  if (silent) out += ", - is silent";
  out += " and | indicates a bar.  ";
}

const char *const LINES_AS_ONE =
    "The rhythm lines are thought of as one, without a primary-subordinate relationship, though individual lines "
    "can be named.  ";

}  // namespace

// Uses with an id of -1 or one not found in the lists are skipped silently, so the output may gain
// nothing at all.
void append_scale_rhythm_paragraphs(std::string &out, const std::vector<scale_rhythm_usest> &uses,
                                    const std::vector<scalest *> &scales, const std::vector<rhythmst *> &rhythms)
{
  std::set<int32_t> scales_done;
  for (const scale_rhythm_usest &use : uses) {
    if (use.scale_id == -1 || scales_done.count(use.scale_id)) continue;
    const scalest *scale = by_id(scales, use.scale_id);
    if (!scale) continue;
    scales_done.insert(use.scale_id);
    describe_scale(out, *scale);
    // Made anew for each scale because they hold positions within that scale's own lists; position
    // 0 of another scale is a different chord.
    std::set<int32_t> subscales_done, chords_done;
    for (const scale_rhythm_usest &other : uses) {
      if (other.scale_id != use.scale_id || other.subscale < 0 ||
          other.subscale >= int32_t(scale->subscales.size()) || subscales_done.count(other.subscale))
        continue;
      subscales_done.insert(other.subscale);
      const scale_subscalest &sub = *scale->subscales[size_t(other.subscale)];
      describe_subscale(out, *scale, sub);
      // Chords follow the first named scale that uses them. A chord shared by two named scales, or
      // standing in both places of one, is described once.
      for (int32_t position : {sub.chord1, sub.chord2})
        if (const scale_chordst *chord = chord_at(*scale, position))
          if (chords_done.insert(position).second) describe_chord(out, *scale, *chord);
    }
  }
  std::set<int32_t> rhythms_done;
  for (const scale_rhythm_usest &use : uses) {
    if (use.rhythm_id == -1 || rhythms_done.count(use.rhythm_id)) continue;
    const rhythmst *rhythm = by_id(rhythms, use.rhythm_id);
    if (!rhythm) continue;
    rhythms_done.insert(use.rhythm_id);
    // The system flag is tested again further down, where it takes precedence over the composite's
    // own timing flag. A rhythm with neither flag gets no system paragraph.
    if (rhythm->flags & RHYTHM_FLAG_POLYRHYTHMIC) {
      out += "[B]The rhythm system is fundamentally polyrhythmic.  There are always multiple rhythm lines, "
             "and each of their bars is played over the same period of time, regardless of the number of "
             "beats.  ";
      out += LINES_AS_ONE;
    } else if (rhythm->flags & RHYTHM_FLAG_POLYMETRIC) {
      out += "[B]The rhythm system is fundamentally polymetric.  There are always multiple rhythm lines, "
             "and the beats are always played together, even if one rhythm line completes (and then "
             "repeats) before the other is finished.  ";
      out += LINES_AS_ONE;
    }
    std::set<int32_t> composites_done, patterns_done;
    // Gives null for positions outside this rhythm's patterns, so bad positions in a use or a
    // composite are dropped.
    auto pattern_at = [rhythm](int32_t p) -> const rhythm_patternst * {
      return p >= 0 && p < int32_t(rhythm->patterns.size()) ? rhythm->patterns[size_t(p)].get() : nullptr;
    };
    for (const scale_rhythm_usest &other : uses) {
      if (other.rhythm_id != use.rhythm_id) continue;
      const rhythm_compositest *composite =
          other.rhythm_composite >= 0 && other.rhythm_composite < int32_t(rhythm->composites.size())
              ? rhythm->composites[size_t(other.rhythm_composite)].get()
              : nullptr;
      if (composite && composites_done.insert(other.rhythm_composite).second) {
        std::vector<std::string> items;
        std::vector<int32_t> totals;
        for (size_t i = 0; i < composite->pattern_ids.size(); ++i) {
          const rhythm_patternst *p = pattern_at(composite->pattern_ids[i]);
          if (!p) continue;
          // A missing mark counts as 0. Of the marks, 1 alone changes the text.
          const int32_t mark = i < composite->pattern_marks.size() ? composite->pattern_marks[i] : 0;
          items.push_back("the " + p->name + (mark == 1 ? " (considered the primary)" : ""));
          totals.push_back(p->beat_count());
        }
        out += "[B]The " + composite->name + " rhythm is made from " +
               number_words(int32_t(composite->pattern_ids.size())) + " patterns: " + join_with_and(items) + ".  ";
        // How the lines fit together matters only if their lengths differ: 8 beats against 8 end
        // together either way, while 8 against 6 need the explanation. With no totals the test
        // holds at once and front() is not called on the empty vector.
        if (!std::all_of(totals.begin(), totals.end(), [&](int32_t t) { return t == totals.front(); })) {
          if (rhythm->flags & RHYTHM_FLAG_POLYRHYTHMIC)
            out += "As stated above, they are to be played in polyrhythm.  ";
          else if (rhythm->flags & RHYTHM_FLAG_POLYMETRIC)
            out += "As stated above, they are to be played in polymeter.  ";
          else if (composite->flags & RHYTHM_COMPOSITE_SAME_BEAT)
            out += "The patterns are to be played in the same beat, allowing one to repeat before the other is "
                   "concluded.  ";
          else
            out += "The patterns are to be played over the same period of time, concluding together regardless of "
                   "beat number.  ";
        }
      }
      // The use's own pattern comes before those of its composite. The composite's patterns are
      // gathered even when its paragraph was written for an earlier use, and patterns_done then
      // filters out the ones already described.
      std::vector<int32_t> patterns;
      if (other.rhythm_pattern != -1) patterns.push_back(other.rhythm_pattern);
      if (composite) patterns.insert(patterns.end(), composite->pattern_ids.begin(), composite->pattern_ids.end());
      for (int32_t p : patterns)
        if (const rhythm_patternst *pattern = pattern_at(p))
          if (patterns_done.insert(p).second) describe_pattern(out, *pattern);
    }
  }
}
