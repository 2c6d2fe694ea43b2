#pragma once
// A culture's scale (how it divides the octave or the fourth into notes, its
// chords, its four to ten named scales and its note names) and its rhythm
// (five to ten named patterns of beats in bars, and as many composite
// rhythms that sound two or three patterns together), with their generators.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class compressed_filest;
struct culture_word_listst;
struct historical_entityst;

inline constexpr int32_t SCALE_FLAG_TONIC_AT_PERFORMANCE = 1;

enum scale_type : int32_t {
  SCALE_TYPE_EVEN_OCTAVE = 0,     // note_count notes spaced evenly through the octave
  SCALE_TYPE_QUARTERTONES = 1,    // uneven notes on a grid of 24 quartertones
  SCALE_TYPE_FOURTH = 2,          // the perfect fourth divided into note_count notes
};

struct scale_chordst {
  std::string name;
  int32_t degrees[5] = {0, 0, 0, 0, 0};  // ascending note numbers, 0 the tonic
  int32_t degree_count = 0;
  int32_t lower_fourth = 0;  // 1: made for the lower-fourth pool
};

// Kind 0 selects degrees of the fundamental scale; kinds 1 to 4 join two
// chords (fifth + upper fourth, fifth + upper major third, tritone + upper
// fourth, lower fourth + upper fourth).
struct scale_subscalest {
  int32_t kind = 0;
  std::string name;
  int32_t degrees[7] = {0, 0, 0, 0, 0, 0, 0};
  int32_t degree_count = 0;
  int32_t chord1 = -1, chord2 = -1;  // positions in the scale's chords
};

struct scalest {
  int32_t id = -1;
  int32_t flags = 0;
  int32_t type = 0;
  int32_t note_positions[25] = {};  // quartertone of each note, type 1 only
  int32_t note_count = 0;
  std::vector<std::unique_ptr<scale_chordst>> chords;
  std::vector<std::unique_ptr<scale_subscalest>> subscales;
  int32_t note_naming = -1;
  std::string note_names[25];
  std::string note_names_spoken[25];
  int32_t note_name_degrees[25] = {};
  int32_t note_name_count = 0;

  // The stored form of a save and a world file.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// Flag word of a beat: the low two bits are 0 silent, 2 a beat, 1 accented,
// 3 the primary accent; bit 2 early, bit 3 late.
enum : int32_t {
  BEAT_SILENT = 0,
  BEAT_ACCENTED = 1,
  BEAT_SOUNDED = 2,
  BEAT_PRIMARY_ACCENT = 3,
  BEAT_EARLY = 4,
  BEAT_LATE = 8,
};
inline constexpr int32_t RHYTHM_FLAG_POLYRHYTHMIC = 1;
inline constexpr int32_t RHYTHM_FLAG_POLYMETRIC = 2;
inline constexpr int32_t RHYTHM_COMPOSITE_SAME_BEAT = 1;

struct rhythm_barst {
  std::vector<int32_t> beats;  // one flag word per beat
};

struct rhythm_patternst {
  std::string name;
  std::vector<std::unique_ptr<rhythm_barst>> bars;
  std::vector<std::string> beat_names;
  std::vector<std::string> beat_names_spoken;

  int32_t beat_count() const;
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct rhythm_compositest {
  std::string name;
  std::vector<int32_t> pattern_ids;    // positions in the rhythm's patterns, 2 or 3
  std::vector<int32_t> pattern_marks;  // 0 none named primary, 1 the primary, 2 another is
  int32_t flags = 0;                   // RHYTHM_COMPOSITE_SAME_BEAT
};

struct rhythmst {
  int32_t id = -1;
  std::vector<std::unique_ptr<rhythm_patternst>> patterns;
  std::vector<std::unique_ptr<rhythm_compositest>> composites;
  int32_t flags = 0;  // at most one of RHYTHM_FLAG_POLYRHYTHMIC and RHYTHM_FLAG_POLYMETRIC

  // The stored form keeps the patterns and composites; the system flags are
  // not stored, so a rhythm read back has both clear.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A new record for play: its id from the world's counter, filed in the
// world's list at its sorted place.
scalest *new_scale();
rhythmst *new_rhythm();

// Fill a new record (id set, everything else as made) with names from the
// culture's word list; the entity is not consulted.
void generate_scale(const historical_entityst *entity, scalest &scale, culture_word_listst &words);
void generate_rhythm(const historical_entityst *entity, rhythmst &rhythm, culture_word_listst &words);
