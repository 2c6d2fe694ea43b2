/*
 * Estimates a value from an appraisal level, as a number or as text. Both public functions go
 * through appraise, so the number and the text agree.
 */
#include "defs/converters/appraised_value.h"

#include <cstdlib>

namespace {

constexpr int64_t ERROR_MARGIN[15] = {0, 10, 25, 50, 100, 200, 500, 1000, 1500, 2000, 2500, 3000, 4000, 5000, 10000};
constexpr char VALUE_MARK = char(15);

enum class estimatest { none, exact, coarse, beyond };

struct appraisalst {
  estimatest kind;
  int64_t magnitude;  // of the shown number
};

// Rounds halves up, but never below one unit, so a nonzero value is not shown as 0.
int64_t round_to(int64_t a, int64_t unit)
{
  const int64_t rounded = (a + unit / 2) / unit * unit;
  return rounded < unit ? unit : rounded;
}

// Works on the magnitude in 64 bits, because the lowest 32-bit value has no positive counterpart.
// At level 3 the margin is 50: exact to 50, tens to 100, hundreds to 300, thousands to 3000, and
// 3500 beyond.
appraisalst appraise(int32_t value, int32_t level)
{
  const int64_t a = std::llabs(int64_t(value));
  if (level < 0) return {estimatest::none, 0};
  if (level >= 15) return {estimatest::exact, a};
  const int64_t m = ERROR_MARGIN[level];
  if (a <= m) return {estimatest::exact, a};
  if (a <= m + 50) return {estimatest::coarse, round_to(a, 10)};
  if (a <= 3 * m + 150) return {estimatest::coarse, round_to(a, 100)};
  if (a <= 30 * m + 1500) return {estimatest::coarse, round_to(a, 1000)};
  return {estimatest::beyond, 30 * m + 2000};
}

}  // namespace

int32_t appraised_value(int32_t value, int32_t level)
{
  const appraisalst a = appraise(value, level);
  return int32_t(value < 0 ? -a.magnitude : a.magnitude);
}

void format_appraised_value(std::string &out, int32_t value, int32_t level)
{
  const appraisalst a = appraise(value, level);
  out.clear();
  if (a.kind == estimatest::none) {
    out += '?';
    out += VALUE_MARK;
    return;
  }
  if (a.kind == estimatest::coarse) out += '~';
  if (value < 0) out += '-';
  out += std::to_string(a.magnitude);
  out += VALUE_MARK;
  if (a.kind == estimatest::beyond) out += '?';
}
