/*
 * Invents a culture's musical scales and rhythms by random draws, and writes and reads them on the
 * save stream. A scale gets its notes first, then its named scales, which draw chords from pools
 * made on first use, and last its note names. A rhythm gets its patterns first, then composites
 * that refer to them by index, so the patterns must keep their order. Both generators take names
 * from the word list handed in. The readers must take values in exactly the order the writers put
 * them.
 */
#include "history/scale_rhythm.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/random.h"
#include "history/culture_word_list.h"

namespace {

// Duplicate degree sets are drawn again; a scale this small can run out of
// distinct sets, so after this many tries the last one stands.
constexpr int MAX_REDRAWS = 200;

// Names k = 0 .. count - 1 of a set, each with a spoken form that differs from
// the earlier ones where five words allow.
void make_unique_spoken_names(culture_word_listst &words, int32_t count, std::string *names, std::string *spoken)
{
  for (int32_t k = 0; k < count; ++k) {
    // A clash replaces the full name together with its syllable, so the two always match. The
    // fifth word is kept even if it clashes, so callers can't count on distinct spoken forms.
    for (int attempt = 0; attempt < 5; ++attempt) {
      names[k] = take_culture_word(words);
      spoken[k] = names[k];
      shorten_to_syllable(spoken[k]);
      if (k == 0 || std::find(spoken, spoken + k, spoken[k]) == spoken + k) break;
    }
  }
}

// The remainder of a span handed out over gaps that start at one each.
std::vector<int32_t> spread_gaps(int32_t gap_count, int32_t remainder)
{
  std::vector<int32_t> gaps(size_t(gap_count), 1);
  // Without this return, zero gaps would keep the loop below running for ever.
  if (gap_count <= 0) return gaps;
  // Whole rounds go to every gap, and the rest to random gaps, at most one each. Four gaps with a
  // remainder of 5 all become 2, then one becomes 3, a total of 9.
  while (remainder >= gap_count) {
    for (int32_t &g : gaps) ++g;
    remainder -= gap_count;
  }
  std::vector<int32_t> order(static_cast<size_t>(gap_count));
  for (int32_t i = 0; i < gap_count; ++i) order[size_t(i)] = i;
  shuffle_int_array(order);
  for (int32_t i = 0; i < remainder; ++i) ++gaps[size_t(order[size_t(i)])];
  return gaps;
}

// Picks 12 to 24 notes and places them on the quartertone grid, with 0 and 14 always present. f,
// the index of the note at 14, grows with the count: g = 5 gives 17 notes and f = 7 + 35 / 12 = 9.
// Positions rise strictly and the last is 23, so the octave at 24 is not stored.
void quartertone_positions(scalest &scale)
{
  int32_t g = int32_t(random_below(13));
  scale.note_count = 12 + g;
  const int32_t f = 7 + (7 * g) / 12;
  scale.note_positions[0] = 0;
  scale.note_positions[f] = 14;
  if (g == 12) {
    for (int32_t i = 1; i < f; ++i) scale.note_positions[i] = i;
  } else {
    // The f - 1 gaps of one and the 14 - f handed out add up to 13, so note f - 1 lands just under
    // the fixed 14. For f = 9 that is 8 gaps and 5 extra.
    std::vector<int32_t> gaps = spread_gaps(f - 1, 14 - f);
    for (int32_t i = 1, sum = 0; i < f; ++i) scale.note_positions[i] = sum += gaps[size_t(i - 1)];
  }
  const int32_t h = scale.note_count - f - 1;
  // h counts the notes above 14. Nine of them (g = 11 or 12) fill 15 to 23; fewer share a total of
  // 9, so the last is still 23.
  if (h >= 9) {
    for (int32_t j = 1; j <= h; ++j) scale.note_positions[f + j] = 14 + j;
  } else {
    std::vector<int32_t> gaps = spread_gaps(h, 9 - h);
    for (int32_t j = 1, sum = 0; j <= h; ++j) scale.note_positions[f + j] = 14 + (sum += gaps[size_t(j - 1)]);
  }
}

// Degrees from an even start moved by small steps: `inner_only` keeps the last
// degree for the chords, whose last degree is then set to the span's end.
void adjusted_degrees(int32_t *degrees, int32_t n, int32_t span, bool chord)
{
  // Chords need n of at least 3, because the draw below asks for a number under n - 2. Five
  // degrees over 12 notes start 11 / 4 = 2 apart: 0, 2, 4, 6, 8.
  const int32_t step = n > 1 ? (span - 1) / (n - 1) : 0;
  for (int32_t i = 0; i < n; ++i) degrees[i] = i * step;
  const int32_t steps = random_chance(1, 10) ? 20 : 5;
  for (int32_t s = 0; s < steps; ++s) {
    int32_t j = chord ? 1 + int32_t(random_below(uint32_t(n - 2))) : 1 + int32_t(random_below(uint32_t(n - 1)));
    if (random_chance(1, 2)) {
      // A degree moves only into a free step, so the degrees stay distinct and rising. Index 0 is
      // never drawn and stays at 0.
      if (degrees[j - 1] + 1 < degrees[j]) --degrees[j];
    } else if (chord) {
      // The last inner degree is held to span - 2, not to its neighbour, because the chord's end
      // moves to span - 1 afterwards. Three degrees over a span of 6 start as 0, 2, 4 and end as
      // 0, 2, 5 if nothing moves.
      int32_t limit = j == n - 2 ? span - 2 : degrees[j + 1] - 1;
      if (degrees[j] < limit) ++degrees[j];
    } else {
      int32_t limit = j + 1 < n ? degrees[j + 1] : span;
      if (degrees[j] < limit - 1) ++degrees[j];
    }
  }
  if (chord) {
    degrees[0] = 0;
    degrees[n - 1] = span - 1;
  }
}

// Chords are grouped by the stretch they cover. The values index pools and pool_made, so
// POOL_COUNT must stay last.
enum chord_pool { POOL_LOWER_FOURTH, POOL_UPPER_FOURTH, POOL_TRITONE, POOL_FIFTH, POOL_UPPER_MAJOR_THIRD, POOL_COUNT };

// Fills the named scales of one scale, adding chords to it as they are needed. It holds
// references, so the scale and the word list must outlive it.
struct scale_buildert {
  scalest &scale;
  culture_word_listst &words;
  std::vector<int32_t> pools[POOL_COUNT];  // positions in scale.chords
  // Set once a pool is filled, so later picks share its chords instead of making more.
  bool pool_made[POOL_COUNT] = {};

  // Adds one pool's chords to the scale. span counts the steps covered, both ends included, and
  // offset lifts them. On 12 notes the lower fourth runs from 0 to 5, the upper fourth from 7 to
  // 12 and the upper third from 8 to 12; on 24 notes these ends double.
  void make_pool(int32_t pool)
  {
    pool_made[pool] = true;
    const bool twelve = scale.note_count == 12;
    int32_t count = 0, span = 0, offset = 0;
    switch (pool) {
    case POOL_LOWER_FOURTH: count = 4 + int32_t(random_below(3)); span = twelve ? 6 : 11; break;
    case POOL_UPPER_FOURTH: count = 4 + int32_t(random_below(3)); span = twelve ? 6 : 11; offset = twelve ? 7 : 14; break;
    case POOL_TRITONE: count = 4 + int32_t(random_below(3)); span = twelve ? 7 : 13; break;
    case POOL_FIFTH: count = 6 + int32_t(random_below(5)); span = twelve ? 8 : 15; break;
    default: count = 3; span = twelve ? 5 : 9; offset = twelve ? 8 : 16; break;
    }
    // In this type of scale both pools cover all the notes, 0 to note_count - 1, rather than two
    // parts of an octave.
    if (scale.type == SCALE_TYPE_FOURTH && (pool == POOL_LOWER_FOURTH || pool == POOL_UPPER_FOURTH)) {
      span = scale.note_count;
      offset = 0;
    }
    for (int32_t c = 0; c < count; ++c) {
      auto chord = std::make_unique<scale_chordst>();
      chord->name = take_culture_word(words);
      chord->lower_fourth = pool == POOL_LOWER_FOURTH ? 1 : 0;
      if (pool == POOL_FIFTH) chord->degree_count = 3 + int32_t(random_below(3));
      else if (pool == POOL_UPPER_MAJOR_THIRD) chord->degree_count = 3;
      else chord->degree_count = random_chance(1, 2) ? 3 : 4;
      // Compares only within the pool, so chords of different pools may coincide. The upper third
      // on 12 notes has just three sets, 8 and 12 with 9, 10 or 11 between them, for its three
      // chords, so redraws are common there.
      for (int tries = 0; tries < MAX_REDRAWS; ++tries) {
        adjusted_degrees(chord->degrees, chord->degree_count, span, true);
        for (int32_t i = 0; i < chord->degree_count; ++i) chord->degrees[i] += offset;
        bool repeated = false;
        for (int32_t other : pools[pool]) {
          const scale_chordst &o = *scale.chords[size_t(other)];
          repeated = repeated || (o.degree_count == chord->degree_count &&
                                  std::equal(o.degrees, o.degrees + o.degree_count, chord->degrees));
        }
        if (!repeated) break;
      }
      // Taken before the push, the size is the index the chord is about to get. Named scales store
      // these indexes, so chords must not be reordered.
      pools[pool].push_back(int32_t(scale.chords.size()));
      scale.chords.push_back(std::move(chord));
    }
  }

  // Makes the pool on first use, so a scale holds chords only for the kinds of named scale it
  // drew.
  int32_t pick(int32_t pool)
  {
    if (!pool_made[pool]) make_pool(pool);
    return pools[pool][random_below(uint32_t(pools[pool].size()))];
  }

  void fill_subscale(scale_subscalest &sub)
  {
    if (sub.kind == 0) {
      sub.degree_count = 5 + int32_t(random_below(3));
      for (int tries = 0; tries < MAX_REDRAWS; ++tries) {
        adjusted_degrees(sub.degrees, sub.degree_count, scale.note_count, false);
        bool repeated = false;
        // The caller has already put sub in this list; without the skip it would match itself on
        // every try.
        for (const auto &other : scale.subscales)
          repeated = repeated || (other.get() != &sub && other->kind == 0 && other->degree_count == sub.degree_count &&
                                  std::equal(other->degrees, other->degrees + other->degree_count, sub.degrees));
        if (!repeated) break;
      }
      return;
    }
    // Row k holds the lower and the upper pool of kind k. Row 0 is a filler, since kind 0 has
    // returned above.
    static const int32_t POOLS[5][2] = {{0, 0},
                                        {POOL_FIFTH, POOL_UPPER_FOURTH},
                                        {POOL_FIFTH, POOL_UPPER_MAJOR_THIRD},
                                        {POOL_TRITONE, POOL_UPPER_FOURTH},
                                        {POOL_LOWER_FOURTH, POOL_UPPER_FOURTH}};
    for (int tries = 0; tries < MAX_REDRAWS; ++tries) {
      sub.chord1 = pick(POOLS[sub.kind][0]);
      sub.chord2 = pick(POOLS[sub.kind][1]);
      // Only the pair has to be new; two named scales may share one chord.
      bool repeated = false;
      for (const auto &other : scale.subscales)
        repeated = repeated || (other.get() != &sub && other->kind == sub.kind && other->chord1 == sub.chord1 &&
                                other->chord2 == sub.chord2);
      if (!repeated) break;
    }
  }

  // Counts notes without the closing one. Kind 1 drops two because its chords also share the note
  // where they meet: 0 3 7 with 7 9 12 gives 3 + 3 - 2 = 4 notes, 0 3 7 9.
  int32_t subscale_notes(const scale_subscalest &sub) const
  {
    if (sub.kind == 0) return sub.degree_count;
    int32_t sum = scale.chords[size_t(sub.chord1)]->degree_count + scale.chords[size_t(sub.chord2)]->degree_count;
    return sub.kind == 1 ? sum - 2 : sum - 1;
  }
};

const int32_t EVEN_FAMILY[5] = {2, 4, 8, 16, 32};
const int32_t ODD_FAMILY[5] = {3, 5, 7, 9, 11};

}  // namespace

// The type and note count come first because degrees and chord spans depend on them. Note names
// come last because one way of naming counts the notes of the finished named scales.
void generate_scale(const historical_entityst *, scalest &scale, culture_word_listst &words)
{
  scale.type = int32_t(random_below(3));
  if (scale.type == SCALE_TYPE_EVEN_OCTAVE) scale.note_count = random_below(2) == 0 ? 12 : 24;
  else if (scale.type == SCALE_TYPE_QUARTERTONES) quartertone_positions(scale);
  else scale.note_count = random_below(2) == 0 ? 11 : 8;
  if (random_chance(1, 2)) scale.flags |= SCALE_FLAG_TONIC_AT_PERFORMANCE;

  std::vector<int32_t> kinds;
  // The chord spans fit 12 or 24 even notes, so a quartertone scale, with any count from 12 to 24,
  // takes only free degree sets.
  if (scale.type == SCALE_TYPE_QUARTERTONES) {
    kinds = {0};
  } else if (scale.type == SCALE_TYPE_FOURTH) {
    kinds = {4};
  } else {
    // Each kind gets in one time in five, so about a third of the passes (0.8 to the fifth power)
    // add nothing. The list must not stay empty, since a kind is drawn from it below.
    while (kinds.empty())
      for (int32_t k = 0; k < 5; ++k)
        if (random_chance(1, 5)) kinds.push_back(k);
  }

  scale_buildert builder{scale, words, {}, {}};
  const int32_t count = 4 + int32_t(random_below(7));
  for (int32_t s = 0; s < count; ++s) {
    auto sub = std::make_unique<scale_subscalest>();
    sub->kind = kinds[random_below(uint32_t(kinds.size()))];
    sub->name = take_culture_word(words);
    scale.subscales.push_back(std::move(sub));
    builder.fill_subscale(*scale.subscales.back());
  }

  if (words.count <= 0 || !random_chance(1, 2)) return;
  scale.note_naming = int32_t(random_below(4));
  int32_t names = 0;
  switch (scale.note_naming) {
  case 1: {
    // Names between one note and half of them. Shuffling and cutting keeps the numbers distinct: 8
    // notes give 1 to 4 names, sorted afterwards, such as 2, 5, 7.
    names = 1 + int32_t(random_below(uint32_t(scale.note_count / 2)));
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= scale.note_count; ++i) numbers.push_back(i);
    shuffle_int_array(numbers);
    numbers.resize(size_t(names));
    std::sort(numbers.begin(), numbers.end());
    std::copy(numbers.begin(), numbers.end(), scale.note_name_degrees);
    break;
  }
  case 2:
    // Names go by place within a named scale, so the longest one sets how many are needed. That is
    // at most 7, as with two chords of four: 4 + 4 - 1.
    for (const auto &sub : scale.subscales) names = std::max(names, builder.subscale_notes(*sub));
    names = std::min(names, 25);
    for (int32_t i = 0; i < names; ++i) scale.note_name_degrees[i] = i + 1;
    break;
  case 3:
    names = 2;
    scale.note_name_degrees[0] = 1;
    scale.note_name_degrees[1] = 2;
    break;
  default:
    // Every note gets a name. Degrees count from 0 here, while the other cases count from 1.
    names = std::min(scale.note_count, 25);
    for (int32_t i = 0; i < names; ++i) scale.note_name_degrees[i] = i;
    break;
  }
  make_unique_spoken_names(words, names, scale.note_names, scale.note_names_spoken);
  scale.note_name_count = names;
}

int32_t rhythm_patternst::beat_count() const
{
  int32_t total = 0;
  for (const auto &bar : bars) total += int32_t(bar->beats.size());
  return total;
}

namespace {

// Chooses the beats that sound. Adding two draws favours the middle: for 4 beats each draw gives 0
// to 2, so a sum of 2 is likeliest. An odd length gets one more, so 5 beats give 1 to 5. The bar
// must already have its full length, because candidates keeps pointers into its vector.
void fill_bar(rhythm_barst &bar, bool accents, bool early_late, std::vector<int32_t *> &candidates)
{
  const int32_t length = int32_t(bar.beats.size());
  const uint32_t half = uint32_t(length / 2 + 1);
  int32_t sounded = int32_t(random_below(half) + random_below(half));
  if (length % 2 == 1 || sounded == 0) ++sounded;
  sounded = std::min(sounded, length);
  std::vector<int32_t> order(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) order[size_t(i)] = i;
  shuffle_int_array(order);
  for (int32_t i = 0; i < sounded; ++i) {
    int32_t &beat = bar.beats[size_t(order[size_t(i)])];
    // The order is shuffled, so its first entry is a random beat. Bars with fewer than three
    // sounded beats get no accent.
    if (i == 0 && accents && sounded >= 3) {
      beat = BEAT_ACCENTED;
      candidates.push_back(&beat);
    } else {
      beat = BEAT_SOUNDED;
    }
  }
  if (early_late)
    for (int32_t i = 0; i < sounded; ++i) {
      // Each mark has one chance in sixteen and a beat never gets both. The bit is added, so the
      // value set above survives.
      uint32_t draw = random_below(16);
      if (draw == 0) bar.beats[size_t(order[size_t(i)])] |= BEAT_EARLY;
      else if (draw == 1) bar.beats[size_t(order[size_t(i)])] |= BEAT_LATE;
    }
}

// Splits a pattern into bars, all silent until fill_bar runs. per_bar receives the common length
// after an even split and is 0 otherwise; the caller sizes the beat names by it.
void make_bars(rhythm_patternst &pattern, int32_t n, bool several, int32_t &per_bar)
{
  per_bar = 0;
  std::vector<int32_t> lengths;
  bool one_bar = (several && n < 8) || n < 4;
  if (!one_bar && n < 9) one_bar = random_chance(1, 3);
  if (one_bar) {
    lengths = {n};
  } else {
    if (random_chance(2, 3)) {
      std::vector<int32_t> candidates = {2, 3, 4, 5, 6, 7, 8};
      shuffle_int_array(candidates);
      // Takes the first shuffled length that cuts n into 2 to 8 bars. 32 beats allow bars of 4 or
      // 8; a prime such as 7 allows none and falls through to the uneven split.
      for (int32_t v : candidates)
        if (v < n && n % v == 0 && n / v <= 8) {
          per_bar = v;
          lengths.assign(size_t(n / v), v);
          break;
        }
    }
    if (lengths.empty()) {
      int32_t bars = 1;
      if (n < 5) bars = 1;
      else if (n <= 8) bars = random_chance(1, 2) ? 2 : 3;
      else if (n <= 16) bars = 2 + int32_t(random_below(3));
      else bars = n / 8 + int32_t(random_below(3));
      // Every bar starts with two beats and the rest go one by one to random bars: 13 beats in 3
      // bars place 6 and deal out 7.
      lengths.assign(size_t(bars), 2);
      for (int32_t left = n - 2 * bars; left > 0; --left) ++lengths[random_below(uint32_t(bars))];
    }
  }
  for (int32_t length : lengths) {
    auto bar = std::make_unique<rhythm_barst>();
    bar->beats.assign(size_t(length), BEAT_SILENT);
    pattern.bars.push_back(std::move(bar));
  }
}

// A pattern number of slot i, drawn again while it breaks the parity rule of
// a rhythm with several lines or repeats an earlier slot.
int32_t composite_slot(int32_t patterns, int32_t slot, bool several, int32_t parity_start,
                       const std::vector<int32_t> &chosen)
{
  int32_t v = 0;
  for (int tries = 0; tries < MAX_REDRAWS; ++tries) {
    v = int32_t(random_below(uint32_t(patterns)));
    // Patterns of a rhythm with several lines alternate between the two beat families by index, so
    // opposite parity in the first two slots pairs one from each.
    if (several && slot < 2 && v % 2 != (parity_start + slot) % 2) continue;
    if (slot >= 1 && v == chosen[size_t(slot - 1)]) continue;
    // The test above covers only the slot just before, so a third slot is checked against the
    // first here.
    if (slot == 2 && v == chosen[0]) continue;
    break;
  }
  return v;
}

}  // namespace

void generate_rhythm(const historical_entityst *, rhythmst &rhythm, culture_word_listst &words)
{
  const bool early_late = random_chance(1, 3);
  const bool accents = random_chance(2, 3);
  const bool several = random_chance(1, 8);
  if (several) rhythm.flags = random_chance(1, 6) ? RHYTHM_FLAG_POLYMETRIC : RHYTHM_FLAG_POLYRHYTHMIC;
  // Decides which indexes get the odd family when there are several lines: with a = 0 it is
  // patterns 1, 3, 5 and so on.
  const int32_t a = int32_t(random_below(2));
  const int32_t count = 5 + int32_t(random_below(6));

  for (int32_t k = 0; k < count; ++k) {
    auto pattern = std::make_unique<rhythm_patternst>();
    pattern->name = take_culture_word(words);
    int32_t n = 0;
    if (!several)
      n = random_chance(1, 3) ? 3 + int32_t(random_below(29)) : EVEN_FAMILY[random_below(5)];
    else
      n = (a + k) % 2 == 1 ? ODD_FAMILY[random_below(5)] : EVEN_FAMILY[random_below(5)];
    int32_t per_bar = 0;
    make_bars(*pattern, n, several, per_bar);
    std::vector<int32_t *> candidates;
    for (auto &bar : pattern->bars) fill_bar(*bar, accents, early_late, candidates);
    if (accents && candidates.size() > 1 && random_chance(1, 2)) {
      int32_t &beat = *candidates[random_below(uint32_t(candidates.size()))];
      // Turns one bar's accent into the pattern's primary one. Only the low two bits are replaced,
      // so marks in higher bits stay.
      beat = (beat & ~3) | BEAT_PRIMARY_ACCENT;
    }
    if (words.count > 0 && random_chance(1, 2)) {
      // After an even split the names cover one bar; otherwise there are n of them, or none from
      // 16 beats up. Zero names leave the list empty, which is saved as unnamed.
      int32_t names = per_bar > 0 ? per_bar : (n < 16 ? n : 0);
      pattern->beat_names.resize(size_t(names));
      pattern->beat_names_spoken.resize(size_t(names));
      make_unique_spoken_names(words, names, pattern->beat_names.data(), pattern->beat_names_spoken.data());
    }
    rhythm.patterns.push_back(std::move(pattern));
  }

  for (int32_t c = 0; c < count; ++c) {
    auto composite = std::make_unique<rhythm_compositest>();
    composite->name = take_culture_word(words);
    const bool marks = !several && random_chance(2, 3);
    const int32_t size = random_chance(1, 8) ? 3 : 2;
    const int32_t b = int32_t(random_below(2));
    for (int32_t slot = 0; slot < size; ++slot) {
      composite->pattern_ids.push_back(composite_slot(count, slot, several, b, composite->pattern_ids));
      composite->pattern_marks.push_back(marks ? (slot == 0 ? 1 : 2) : 0);
    }
    std::vector<int32_t> totals;
    for (int32_t id : composite->pattern_ids) totals.push_back(rhythm.patterns[size_t(id)]->beat_count());
    bool equal = std::all_of(totals.begin(), totals.end(), [&](int32_t t) { return t == totals[0]; });
    // Patterns of unequal length need a choice. With several lines the rhythm's flag settles it.
    // Otherwise 8 and 12 beats share the divisor 2 and get the flag one time in ten, while 8 and 9
    // share none and get it half the time.
    if (!equal) {
      bool same_beat = false;
      if (several) {
        same_beat = rhythm.flags == RHYTHM_FLAG_POLYMETRIC;
      } else {
        bool common = false;
        for (int32_t d = 2; d <= 16 && !common; ++d)
          common = std::all_of(totals.begin(), totals.end(), [d](int32_t t) { return t % d == 0; });
        same_beat = common ? random_chance(1, 10) : random_chance(1, 2);
      }
      if (same_beat) composite->flags |= RHYTHM_COMPOSITE_SAME_BEAT;
    }
    rhythm.composites.push_back(std::move(composite));
  }
}

// ---- Stored forms ----

void scalest::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_int32(flags);
  file.write_int32(type);
  file.write_int32(note_count);
  // The reader tests the type and note count it has just read to know whether positions follow, so
  // both must be written before them.
  if (type == SCALE_TYPE_QUARTERTONES)
    for (int32_t n = 0; n < note_count && n < 25; ++n) file.write_int32(note_positions[n]);
  file.write_int32(int32_t(chords.size()));
  for (const auto &chord : chords) {
    file.write_string(chord->name);
    file.write_int32(chord->lower_fourth);
    file.write_int32(chord->degree_count);
    for (int32_t i = 0; i < chord->degree_count && i < 5; ++i) file.write_int32(chord->degrees[i]);
  }
  file.write_int32(int32_t(subscales.size()));
  for (const auto &sub : subscales) {
    file.write_int32(sub->kind);
    file.write_string(sub->name);
    file.write_int32(sub->chord1);
    file.write_int32(sub->chord2);
    file.write_int32(sub->degree_count);
    for (int32_t i = 0; i < sub->degree_count && i < 7; ++i) file.write_int32(sub->degrees[i]);
  }
  file.write_int32(note_naming);
  file.write_int32(note_name_count);
  for (int32_t i = 0; i < note_name_count && i < 25; ++i) {
    file.write_string(note_names[i]);
    file.write_string(note_names_spoken[i]);
    file.write_int32(note_name_degrees[i]);
  }
}

namespace {

// A count that must fit a fixed array of the record.
bool read_bounded(compressed_filest &file, int32_t &count, int32_t limit, const char *what)
{
  if (!file.read_int32(count)) return false;
  // Refusing the count here keeps the caller's loop from writing past the end of its array.
  if (count < 0 || count > limit) return file.fail_damaged(std::string(what) + " count " + std::to_string(count));
  return true;
}

}  // namespace

bool scalest::read_file(compressed_filest &file)
{
  chords.clear();
  subscales.clear();
  file.read_int32(id);
  file.read_int32(flags);
  file.read_int32(type);
  if (!read_bounded(file, note_count, 25, "scale note")) return false;
  if (type == SCALE_TYPE_QUARTERTONES)
    for (int32_t n = 0; n < note_count; ++n) file.read_int32(note_positions[n]);
  int32_t count = 0;
  if (!file.read_record_count(count, "scale chord")) return false;
  for (int32_t c = 0; c < count; ++c) {
    auto chord = std::make_unique<scale_chordst>();
    file.read_string(chord->name);
    file.read_int32(chord->lower_fourth);
    // A failure drops this chord but leaves the earlier ones in the list, so a false result can
    // mean a partly filled scale.
    if (!read_bounded(file, chord->degree_count, 5, "chord degree")) return false;
    for (int32_t i = 0; i < chord->degree_count; ++i) file.read_int32(chord->degrees[i]);
    chords.push_back(std::move(chord));
  }
  if (!file.read_record_count(count, "named scale")) return false;
  for (int32_t c = 0; c < count; ++c) {
    auto sub = std::make_unique<scale_subscalest>();
    file.read_int32(sub->kind);
    file.read_string(sub->name);
    file.read_int32(sub->chord1);
    file.read_int32(sub->chord2);
    if (!read_bounded(file, sub->degree_count, 7, "named scale degree")) return false;
    for (int32_t i = 0; i < sub->degree_count; ++i) file.read_int32(sub->degrees[i]);
    subscales.push_back(std::move(sub));
  }
  file.read_int32(note_naming);
  if (!read_bounded(file, note_name_count, 25, "note name")) return false;
  for (int32_t i = 0; i < note_name_count; ++i) {
    file.read_string(note_names[i]);
    file.read_string(note_names_spoken[i]);
    file.read_int32(note_name_degrees[i]);
  }
  return !file.failed();
}

void rhythm_patternst::write_file(compressed_filest &file) const
{
  file.write_string(name);
  file.write_int32(int32_t(bars.size()));
  for (const auto &bar : bars) {
    // A line without beats is marked absent and carries nothing more.
    file.write_byte(bar->beats.empty() ? 0 : 1);
    if (!bar->beats.empty()) file.write_int_vector(bar->beats);
  }
  file.write_byte(beat_names.empty() ? 0 : 1);
  if (beat_names.empty()) return;
  file.write_int32(int32_t(beat_names.size()));
  for (size_t i = 0; i < beat_names.size(); ++i) {
    file.write_string(beat_names[i]);
    // A missing spoken name goes out as an empty string, since the reader takes two strings for
    // each name.
    file.write_string(i < beat_names_spoken.size() ? beat_names_spoken[i] : std::string());
  }
}

bool rhythm_patternst::read_file(compressed_filest &file)
{
  bars.clear();
  beat_names.clear();
  beat_names_spoken.clear();
  file.read_string(name);
  int32_t count = 0;
  if (!file.read_record_count(count, "rhythm bar")) return false;
  for (int32_t b = 0; b < count; ++b) {
    uint8_t present = 0;
    if (!file.read_byte(present)) return false;
    auto bar = std::make_unique<rhythm_barst>();
    // An absent line still becomes an empty bar, so the number and order of bars survive.
    if (present && !file.read_int_vector(bar->beats)) return false;
    bars.push_back(std::move(bar));
  }
  uint8_t named = 0;
  if (!file.read_byte(named)) return false;
  if (named) {
    if (!file.read_record_count(count, "beat name")) return false;
    beat_names.resize(size_t(count));
    beat_names_spoken.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      file.read_string(beat_names[size_t(i)]);
      file.read_string(beat_names_spoken[size_t(i)]);
    }
  }
  return !file.failed();
}

void rhythmst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_int32(int32_t(patterns.size()));
  // Composites store places in this list, so the patterns are written in their own order.
  for (const auto &pattern : patterns) pattern->write_file(file);
  file.write_int32(int32_t(composites.size()));
  for (const auto &composite : composites) {
    file.write_string(composite->name);
    file.write_int_vector(composite->pattern_ids);
    file.write_int_vector(composite->pattern_marks);
    file.write_int32(composite->flags);
  }
}

bool rhythmst::read_file(compressed_filest &file)
{
  patterns.clear();
  composites.clear();
  flags = 0;
  file.read_int32(id);
  int32_t count = 0;
  if (!file.read_record_count(count, "rhythm pattern")) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto pattern = std::make_unique<rhythm_patternst>();
    // A failed pattern leaves the stream in the middle of a record, so nothing after it can be
    // read.
    if (!pattern->read_file(file)) return false;
    patterns.push_back(std::move(pattern));
  }
  if (!file.read_record_count(count, "composite rhythm")) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto composite = std::make_unique<rhythm_compositest>();
    file.read_string(composite->name);
    file.read_int_vector(composite->pattern_ids);
    file.read_int_vector(composite->pattern_marks);
    file.read_int32(composite->flags);
    composites.push_back(std::move(composite));
  }
  return !file.failed();
}
