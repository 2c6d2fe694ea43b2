// Scales, rhythms, poetic and musical forms read back from the save stream
// field for field.
#include <gtest/gtest.h>

#include <functional>

#include "core/compressed_file.h"
#include "core/random.h"
#include "core/support/scratch_folder.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/musical_form.h"
#include "history/poetic_form.h"
#include "history/scale_rhythm.h"
#include "history/support/language_fixture.h"
#include "world/world.h"

namespace {

// Writes the record to a file in the folder and returns the file's raw bytes. The checks are
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
template <class T>
std::vector<uint8_t> stored(const T &record, const scratch_folder &dir, const char *file_name)
{
  {
    compressed_filest f;
    // Compression is turned off before opening, so the bytes returned are the record's own layout
    // and can be compared or cut directly.
    f.compressed = false;
    EXPECT_TRUE(f.open(dir.file(file_name), false));
    record.write_file(f);
    // The file is closed before it is read back, so that buffered output has reached it.
    EXPECT_TRUE(f.close());
  }
  return read_whole_file(dir.file(file_name));
}

// Writes the record, reads it into a fresh one and compares the two stored forms.
template <class T>
void expect_round_trip(const T &record, const char *what)
{
  scratch_folder dir;
  const std::vector<uint8_t> bytes = stored(record, dir, "a.dat");
  compressed_filest f;
  f.compressed = false;
  ASSERT_TRUE(f.open(dir.file("a.dat"), true));
  T back;
  ASSERT_TRUE(back.read_file(f)) << what;
  // Comparing bytes needs no equality operator, so this works for any record with write_file and
  // read_file.
  EXPECT_EQ(stored(back, dir, "b.dat"), bytes) << what;
  // A file cut short is refused, never read as a whole record.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
  {
    std::FILE *out = std::fopen(dir.file("c.dat").c_str(), "wb");
    std::fwrite(cut.data(), 1, cut.size(), out);
    std::fclose(out);
  }
  compressed_filest g;
  g.compressed = false;
  ASSERT_TRUE(g.open(dir.file("c.dat"), true));
  T broken;
  EXPECT_FALSE(broken.read_file(g)) << what;
}

// The word lists behind the scales and rhythms are built from the world's language, which is
// global and so is cleared again after each test.
class ArtFormRecords : public ::testing::Test {
protected:
  ArtFormRecords() { fill_rich_language(world.language); }
  ~ArtFormRecords() override { world.language.clear(); }
};

TEST_F(ArtFormRecords, EachKindReadsBackFieldForField)
{
  historical_entityst entity;
  entity.id = 2;
  // The generators draw their contents, so many seeds put differently shaped records through the
  // same round trip.
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    push_random_seed(seed);
    culture_word_listst words;
    init_culture_word_list(words, world.language, "DWARF");
    scalest scale;
    scale.id = 1;
    generate_scale(nullptr, scale, words);
    rhythmst rhythm;
    rhythm.id = 2;
    generate_rhythm(nullptr, rhythm, words);
    language_prosodyst prosody{"DWARF", PROSODY_STRESS_METRE, 2};
    poetic_formst poem;
    poem.id = 3;
    generate_poetic_form(entity, poem, nullptr, nullptr, &prosody);
    musical_formst music;
    music.id = 4;
    generate_musical_form(entity, music, nullptr, nullptr);
    // The seed covers generation only; the generator is popped before the files are written and
    // read.
    pop_random_generator();
    expect_round_trip(scale, "scale");
    expect_round_trip(rhythm, "rhythm");
    expect_round_trip(poem, "poetic form");
    expect_round_trip(music, "musical form");
  }
}

// Built by hand without the fixture, since it needs no language, and small enough for its whole
// stored form to be spelled out.
TEST(RhythmPatternRecord, AnEmptyBeatLineAndMissingLabelsAreMarkedAbsent)
{
  rhythm_patternst pattern;
  pattern.bars.push_back(std::make_unique<rhythm_barst>());
  pattern.bars.push_back(std::make_unique<rhythm_barst>());
  pattern.bars.back()->beats = {3};
  scratch_folder dir;
  // No name (a 2-byte length 0), two lines, an absent one, a present one of
  // one beat, and no label pairs.
  const std::vector<uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0};
  // In order: 0 0 is the name length, 2 0 0 0 the number of lines with the low byte first, 0 the
  // absent line, 1 the present one, 1 0 0 0 its beat count, 3 0 0 0 the beat, and the last 0 the
  // missing labels. That makes 17 bytes.
  EXPECT_EQ(stored(pattern, dir, "p.dat"), expected);
  compressed_filest f;
  f.compressed = false;
  ASSERT_TRUE(f.open(dir.file("p.dat"), true));
  rhythm_patternst back;
  ASSERT_TRUE(back.read_file(f));
  ASSERT_EQ(back.bars.size(), 2u);
  // An absent line comes back as a bar without beats, not as a null entry, so the number and
  // positions of the lines are kept.
  EXPECT_TRUE(back.bars[0]->beats.empty());
  EXPECT_EQ(back.bars[1]->beats, std::vector<int32_t>{3});
  EXPECT_TRUE(back.beat_names.empty());
}

}  // namespace
