// The scale and rhythm paragraphs of a musical form's description.
#include <gtest/gtest.h>

#include "history/scale_rhythm.h"
#include "history/scale_rhythm_text.h"

namespace {

// Degrees count from 0 here, while the text prints them from 1. They are copied into the chord's
// own array without a bounds check, so pass no more than it holds.
std::unique_ptr<scale_chordst> chord(const char *name, std::vector<int32_t> degrees)
{
  auto c = std::make_unique<scale_chordst>();
  c->name = name;
  c->degree_count = int32_t(degrees.size());
  std::copy(degrees.begin(), degrees.end(), c->degrees);
  return c;
}

// Each inner vector is one bar, and its values are stress codes combined with timing flags.
std::unique_ptr<rhythm_patternst> pattern(const char *name, std::vector<std::vector<int32_t>> bars)
{
  auto p = std::make_unique<rhythm_patternst>();
  p->name = name;
  for (auto &beats : bars) {
    auto bar = std::make_unique<rhythm_barst>();
    bar->beats = beats;
    p->bars.push_back(std::move(bar));
  }
  return p;
}

TEST(ScaleRhythmParagraphs, AnEvenScaleWithItsNamedScaleAndChordsOnce)
{
  scalest scale;
  scale.id = 1;
  scale.type = SCALE_TYPE_EVEN_OCTAVE;
  scale.note_count = 12;
  // Degrees 0, 2 and 5 come out as the 1st, 3rd and 6th. In the next chord, 12 equals the note
  // count, so it is printed as the 13th with the remark that it completes the octave.
  scale.chords.push_back(chord("ab", {0, 2, 5}));
  scale.chords.push_back(chord("cd", {7, 9, 12}));
  auto sub = std::make_unique<scale_subscalest>();
  // The kind selects the wording about two disjoint chords spanning two perfect fourths; chord1
  // and chord2 are indices into scale.chords.
  sub->kind = 4;
  sub->name = "sor";
  sub->chord1 = 0;
  sub->chord2 = 1;
  scale.subscales.push_back(std::move(sub));
  std::string out;
  // Each use pairs a scale id with an index into its subscales, or -1 for the scale alone. The
  // repeated use and the bare one add nothing, as the first has already brought out the scale, the
  // subscale and both chords.
  append_scale_rhythm_paragraphs(out, {{1, 0}, {1, 0}, {1, -1}}, {&scale}, {});
  EXPECT_EQ(out,
            "[B]Scales are constructed from twelve notes spaced evenly throughout the octave.  "
            "The tonic note is a fixed tone passed from teacher to student.  "
            "[B]The sor pentatonic scale is thought of as two disjoint chords spanning two perfect fourths.  "
            "These chords are named ab and cd.  "
            "[B]The ab trichord is the 1st, the 3rd and the 6th degrees of the semitone octave scale.  "
            "[B]The cd trichord is the 8th, the 10th and the 13th (completing the octave) degrees of the semitone "
            "octave scale.  ");
}

TEST(ScaleRhythmParagraphs, AQuartertoneScaleWithNamedNotes)
{
  scalest scale;
  scale.id = 2;
  scale.type = SCALE_TYPE_QUARTERTONES;
  // This flag replaces the sentence about a tone passed from teacher to student, which the test
  // above gets with no flag set.
  scale.flags = SCALE_FLAG_TONIC_AT_PERFORMANCE;
  scale.note_count = 3;
  // Positions are quartertones above the tonic, which stays at 0. The diagram therefore has 12
  // dashes for 1 to 12, an x at 13, nine dashes for 14 to 22, an x at 23 and the O at 24.
  scale.note_positions[1] = 13;
  scale.note_positions[2] = 23;
  scale.note_naming = 1;
  scale.note_name_count = 2;
  scale.note_names[0] = "ukal";
  scale.note_names_spoken[0] = "uk";
  // Unlike chord degrees, these are printed as they stand, so 3 becomes 3rd. Only the first name
  // in the list carries the word "spoken".
  scale.note_name_degrees[0] = 3;
  scale.note_names[1] = "tosid";
  scale.note_names_spoken[1] = "to";
  scale.note_name_degrees[1] = 5;
  std::string out;
  append_scale_rhythm_paragraphs(out, {{2, -1}}, {&scale}, {});
  EXPECT_EQ(out,
            "[B]Scales are constructed from three notes dividing the octave.  In quartertones, their spacing is "
            "roughly 1------------x---------xO, where 1 is the tonic, O marks the octave and x marks other notes.  "
            "The tonic note is fixed only at the time of performance.  "
            "Preferred notes in the fundamental scale are named.  The names are ukal (spoken uk, 3rd) and tosid (to, "
            "5th).  ");
}

TEST(ScaleRhythmParagraphs, RhythmsCompositesAndStressDiagrams)
{
  rhythmst rhythm;
  rhythm.id = 4;
  // Each beat prints as a symbol followed by a timing mark or a space. The last beat is both early
  // and late, and only its early mark is shown. Bars of three and two beats give the "3-2
  // pattern".
  rhythm.patterns.push_back(pattern("dum", {{BEAT_ACCENTED, BEAT_SILENT, BEAT_SOUNDED | BEAT_EARLY},
                                            {BEAT_SOUNDED | BEAT_LATE, BEAT_PRIMARY_ACCENT | BEAT_EARLY | BEAT_LATE}}));
  rhythm.patterns.push_back(pattern("ta", {{BEAT_SOUNDED, BEAT_SOUNDED}}));
  rhythm.patterns.push_back(pattern("ko", {{BEAT_SOUNDED, BEAT_SOUNDED, BEAT_SOUNDED, BEAT_SOUNDED, BEAT_SOUNDED}}));
  auto same = std::make_unique<rhythm_compositest>();
  same->name = "pair";
  // Pattern ids are indices into rhythm.patterns, so this pairs dum with ko. Mark 1 adds
  // "considered the primary"; mark 2 adds no words.
  same->pattern_ids = {0, 2};
  same->pattern_marks = {1, 2};
  rhythm.composites.push_back(std::move(same));
  auto mixed = std::make_unique<rhythm_compositest>();
  mixed->name = "mix";
  mixed->pattern_ids = {1, 2};
  mixed->pattern_marks = {0, 0};
  mixed->flags = RHYTHM_COMPOSITE_SAME_BEAT;
  rhythm.composites.push_back(std::move(mixed));

  scale_rhythm_usest form_use, passage_use;
  form_use.rhythm_id = 4;
  form_use.rhythm_composite = 0;
  passage_use.rhythm_id = 4;
  passage_use.rhythm_composite = 1;
  std::string out;
  append_scale_rhythm_paragraphs(out, {form_use, passage_use}, {}, {&rhythm});
  // Each composite is followed by those of its patterns not yet described, so ko, which belongs to
  // both, gets its paragraph only under the first. Each legend explains just the symbols its own
  // diagram uses.
  EXPECT_EQ(out,
            "[B]The pair rhythm is made from two patterns: the dum (considered the primary) and the ko.  "
            "[B]The dum rhythm is a single line with five beats divided into two bars in a 3-2 pattern.  "
            "The beat is stressed as follows:[B]| X - x`| x'!`| [B]where ! marks the primary accent, X marks an "
            "accented beat, ` marks a beat as early, ' marks a beat as late, x is a beat, - is silent and | "
            "indicates a bar.  "
            "[B]The ko rhythm is a single line with five beats.  "
            "The beat is stressed as follows:[B]| x x x x x | [B]where x is a beat and | indicates a bar.  "
            "[B]The mix rhythm is made from two patterns: the ta and the ko.  "
            "The patterns are to be played in the same beat, allowing one to repeat before the other is concluded.  "
            "[B]The ta rhythm is a single line with two beats.  "
            "The beat is stressed as follows:[B]| x x | [B]where x is a beat and | indicates a bar.  ");
}

}  // namespace
