/*
 * Draws an instrument's character as one pole on each of five axes and turns it into timbres.
 * generate_registers_and_timbres splits the pitch range, keeps some axes common to the whole
 * instrument and frees the rest to differ by register. It then has choose_timbres express the
 * common part first and each register's part after it. What the global timbres already say is
 * excluded from the registers. The plan filled this way is read back when the definition lines are
 * written. Results depend on the order of the random draws.
 */
#include "defs/scripting/instrument_sound.h"

#include <cstdlib>
#include <utility>

#include "core/random.h"
#include "defs/converters/instrument_converters.h"
#include "defs/tool_instrument_vocab.h"

namespace {

// Per timbre, in value order: clear/noisy, full/thin, round/sharp,
// smooth/choppy, steady/evolving.
constexpr int8_t TIMBRE_AXES[TIMBRE_COUNT][5] = {
    {1, 0, 0, 0, 0},   {-1, 0, 0, 0, 0},  {0, 1, 0, 0, 0},   {0, -1, 0, 0, 0},   {0, 0, 1, 0, 0},
    {0, 0, -1, 0, 0},  {0, 0, 0, 1, 0},   {0, 0, 0, -1, 0},  {0, 0, 0, 0, 1},    {0, 0, 0, 0, -1},
    {1, 1, 0, 0, 0},   {1, -1, 0, 0, 0},  {1, 0, -1, 0, 0},  {1, 0, 0, 1, 0},    {-1, -1, 0, 0, 0},
    {-1, 0, 1, 0, 0},  {-1, 0, -1, 0, 0}, {0, 1, 1, 0, 0},   {0, -1, 0, 1, 0},   {0, 0, 1, 1, 0},
    {0, 0, 1, -1, 0},  {0, 0, -1, 0, 1},  {0, 0, 0, 1, 1},   {0, 0, 0, 1, -1},   {0, 0, 0, -1, 1},
    {0, 0, 0, -1, -1}, {1, -1, 0, 0, -1}, {1, -1, 1, 0, 0},  {1, -1, -1, 0, 0},  {1, 0, -1, 1, 0},
    {1, 0, -1, 0, 1},  {1, 0, -1, -1, 0}, {1, 0, 0, 1, -1},  {-1, 0, -1, -1, 0}, {-1, 1, 1, 0, 0},
    {-1, -1, 0, -1, 0}, {-1, -1, -1, 0, 0}, {-1, 0, 1, -1, 0}, {0, 1, 1, 1, 0},  {0, 1, 1, -1, 0},
    {0, 1, 1, 0, 1},   {0, 0, 1, 1, 1},   {0, 0, 1, 1, -1},  {0, 0, -1, 1, 1},   {1, 1, 1, 1, 0},
    {1, 1, 1, -1, 0},  {1, -1, 1, 1, 0},  {1, -1, -1, 1, 0}, {1, 0, 1, 1, -1},   {-1, 1, -1, -1, 0},
    {-1, -1, 1, 1, 0}, {-1, -1, 1, -1, 0}, {-1, -1, -1, 0, -1}, {-1, -1, -1, -1, 0}, {-1, 0, 1, -1, -1},
    {0, 1, 1, 1, -1},  {0, -1, 1, 1, 1},  {0, -1, 1, 1, -1}, {1, 1, -1, 1, 1},   {1, 1, 1, 1, 1},
    {1, -1, 1, 1, 1},  {1, -1, 1, -1, -1}, {1, -1, -1, -1, -1},
};

// Maps a draw to a pole: a quotient of 0 gives -1 and a quotient of 1 gives +1, which covers draws
// below 2^31.
int8_t draw_sign() { return int8_t(2 * int32_t(random_draw() / 1073741824u) - 1); }

// True when every pole of `timbre` also belongs to `by`, so naming both would repeat it. A timbre
// is implied by itself, hence the `t == pick` test in choose_timbres.
bool implied_by(int32_t timbre, int32_t by) { return timbre_fits(timbre, get_timbre_axes(by)); }

}  // namespace

timbre_axes get_timbre_axes(int32_t timbre)
{
  timbre_axes axes{};
  if (timbre < 0 || timbre >= TIMBRE_COUNT) return axes;
  for (int a = 0; a < 5; ++a) axes[size_t(a)] = TIMBRE_AXES[timbre][a];
  return axes;
}

// The test runs one way: `axes` may name poles the timbre is silent on, but not the reverse. A
// value outside the table reads as five zeros and so fits everything.
bool timbre_fits(int32_t timbre, const timbre_axes &axes)
{
  const timbre_axes own = get_timbre_axes(timbre);
  for (size_t a = 0; a < 5; ++a)
    if (own[a] != 0 && own[a] != axes[a]) return false;
  return true;
}

// Picks at random among the timbres that fit the target until their poles cover it. Each round
// moves one candidate into the chosen set, and a dropped one is blocked for good, so the loop must
// end. If candidates run out first, the result is what was chosen so far.
std::vector<int32_t> choose_timbres(const timbre_axes &target, bool air, int32_t low_pitch, const timbre_set &excluded)
{
  timbre_set blocked = excluded;
  if (!air) blocked[TIMBRE_BREATHY] = blocked[TIMBRE_BREEZY] = true;
  if (low_pitch < 600) blocked[TIMBRE_SHRILL] = true;
  for (int32_t t = 0; t < TIMBRE_COUNT; ++t)
    if (!timbre_fits(t, target)) blocked[size_t(t)] = true;
  // Candidates already fit the target, so they can only cover axes it names. Comparing the two
  // counts is therefore enough to detect full coverage.
  int32_t need = 0;
  for (int8_t v : target) need += v != 0 ? 1 : 0;
  std::vector<int32_t> chosen_list;
  if (need == 0) return chosen_list;

  timbre_set chosen{};
  std::array<bool, 5> covered{};
  for (;;) {
    std::vector<int32_t> candidates;
    for (int32_t t = 0; t < TIMBRE_COUNT; ++t)
      if (!blocked[size_t(t)] && !chosen[size_t(t)]) candidates.push_back(t);
    if (candidates.empty()) break;
    const int32_t pick = candidates[random_below(uint32_t(candidates.size()))];
    chosen[size_t(pick)] = true;
    const timbre_axes axes = get_timbre_axes(pick);
    for (size_t a = 0; a < 5; ++a)
      if (axes[a] != 0) covered[a] = true;
    // An earlier choice the new one contains says nothing more: it goes.
    for (int32_t t = 0; t < TIMBRE_COUNT; ++t) {
      // Dropping a contained timbre loses no coverage, because the new pick has the same poles.
      // Blocking it also stops a later round from drawing it again.
      if (t == pick || blocked[size_t(t)] || !implied_by(t, pick)) continue;
      blocked[size_t(t)] = true;
      chosen[size_t(t)] = false;
    }
    int32_t done = 0;
    for (bool c : covered) done += c ? 1 : 0;
    if (done == need) break;
  }
  for (int32_t t = 0; t < TIMBRE_COUNT; ++t)
    if (chosen[size_t(t)]) chosen_list.push_back(t);
  return chosen_list;
}

void generate_registers_and_timbres(instrument_sound_planst &plan, int32_t low_pitch, int32_t high_pitch, bool air)
{
  const int32_t range = high_pitch - low_pitch;
  // A range under 2400 cents stays whole and uses no draw here. From 2400 it gives one or two
  // parts, from 3600 one to three, from 4800 one to four.
  int32_t n = 1;
  if (range >= 4800) n = 1 + int32_t(random_draw() / 536870912u);
  else if (range >= 3600) n = 1 + int32_t(random_draw() / 715827883u);
  else if (range >= 2400) n = 1 + int32_t(random_draw() / 1073741824u);

  std::vector<int32_t> bounds{low_pitch};
  if (n >= 2) {
    // The step is cut to a multiple of 100 cents. For low 0, high 5000 and three parts it is 1600,
    // so the first inner bound is tried between 1100 and 2100 and taken only from 1200 up.
    const int32_t step = range / n / 100 * 100;
    for (int32_t i = 1; i < n; ++i) {
      const int32_t previous = bounds.back();
      int32_t bound = previous + 1200;
      for (int32_t attempt = 1; attempt <= 100; ++attempt) {
        const int32_t candidate = low_pitch + i * step + (int32_t(random_draw() / 195225787u) - 5) * 100;
        // The hundredth candidate is drawn but not used; the bound then stays one octave above the
        // previous one, which keeps the search finite.
        if (attempt < 100 && std::abs(candidate - previous) >= 1200) {
          bound = candidate;
          break;
        }
      }
      bounds.push_back(bound);
    }
  }

  timbre_axes base{};
  for (int8_t &v : base) v = draw_sign();
  std::vector<timbre_axes> vectors;
  if (n >= 2) {
    int32_t order[5] = {0, 1, 2, 3, 4};
    for (int32_t p = 0; p < 5; ++p) std::swap(order[p], order[random_draw() / 429496730u]);
    // Frees at least n - 1 axes, giving 2^(n-1) or more sign patterns. That is never fewer than n,
    // so the retry loop below can always find an unused vector.
    const int32_t free_axes = n - 1 + int32_t(random_draw() / 715827883u);
    for (int32_t k = 0; k < free_axes && k < 5; ++k) base[size_t(order[k])] = 0;
    for (int32_t i = 0; i < n; ++i) {
      timbre_axes v;
      bool repeated;
      do {
        for (size_t a = 0; a < 5; ++a) v[a] = base[a] != 0 ? base[a] : draw_sign();
        repeated = false;
        for (const timbre_axes &earlier : vectors) repeated = repeated || earlier == v;
      } while (repeated);
      vectors.push_back(v);
    }
  }

  int32_t fixed = 0;
  for (int8_t v : base) fixed += v != 0 ? 1 : 0;
  bool global = fixed >= 2;
  // One common axis becomes a global timbre about one time in five. The draw stands before the
  // `fixed == 1` test, so it is also spent when no axis is common.
  if (!global) global = random_draw() < 429496730u && fixed == 1;
  if (global) plan.timbres = choose_timbres(base, air, low_pitch, timbre_set{});

  timbre_set excluded{};
  for (int32_t g : plan.timbres) {
    excluded[size_t(g)] = true;
    for (int32_t t = 0; t < TIMBRE_COUNT; ++t)
      if (implied_by(t, g)) excluded[size_t(t)] = true;
  }
  for (size_t i = 0; i < vectors.size(); ++i) {
    register_planst reg;
    reg.low_pitch = bounds[i];
    reg.high_pitch = i + 1 < bounds.size() ? bounds[i + 1] : high_pitch;
    reg.timbres = choose_timbres(vectors[i], air, bounds[i], excluded);
    plan.registers.push_back(std::move(reg));
  }
}

void append_timbre_and_register_lines(std::vector<std::string> &text, const instrument_sound_planst &plan)
{
  auto append_tokens = [](std::string &line, const std::vector<int32_t> &timbres) {
    for (int32_t t : timbres) {
      line += ':';
      get_timbre_token(t, line);
    }
  };
  if (!plan.timbres.empty()) {
    std::string line = "[TIMBRE";
    append_tokens(line, plan.timbres);
    text.push_back(line + "]");
  }
  for (const register_planst &reg : plan.registers) {
    std::string line = "[REGISTER:" + std::to_string(reg.low_pitch) + ":" + std::to_string(reg.high_pitch);
    append_tokens(line, reg.timbres);
    text.push_back(line + "]");
  }
}
