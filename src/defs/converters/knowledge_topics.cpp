/*
 * Finds the skill and difficulty of a research topic from its category and a flag with one bit
 * set. The flag is turned into a bit position, and a table of runs is searched for the one that
 * covers it. Neighbouring topics of one skill share a run, which keeps the table short.
 */
#include "defs/converters/knowledge_topics.h"

#include <cstring>
#include <iterator>

#include "defs/skills.h"

namespace {

// The topics of a category are its bits from 0 up, in runs of one skill: the
// run's first bit, its skill and the difficulty of each of its bits.
struct topic_runst {
  uint32_t category;
  uint32_t first_bit;
  int16_t skill;
  // One digit for each bit from first_bit on; the string's length is also the length of the run,
  // so adding a digit extends it.
  const char *difficulties;
};

// Within a category a run should start where the one before ends: in category 2, "13324" covers
// bits 0 to 4 and the next run starts at 5.
constexpr topic_runst TOPIC_RUNS[] = {
    {0, 0, SKILL_LOGIC, "3212432"},
    {0, 7, SKILL_CRITICAL_THINKING, "3332222222222223333333333"},
    {1, 0, SKILL_LOGIC, "21"},
    {1, 2, SKILL_CRITICAL_THINKING, "333"},
    {2, 0, SKILL_LOGIC, "13324"},
    {2, 5, SKILL_MATHEMATICS, "1"},
    {2, 6, SKILL_LOGIC, "2"},
    {2, 7, SKILL_MATHEMATICS, "122222332"},
    {2, 16, SKILL_LOGIC, "3"},
    {2, 17, SKILL_MATHEMATICS, "332232222243322"},
    {3, 0, SKILL_MATHEMATICS, "322322333"},
    {3, 9, SKILL_LOGIC, "4"},
    {3, 10, SKILL_MATHEMATICS, "2334"},
    {3, 14, SKILL_LOGIC, "4"},
    {3, 15, SKILL_MATHEMATICS, "32"},
    {4, 0, SKILL_CRITICAL_THINKING, "24413344132212234413"},
    {5, 0, SKILL_ASTRONOMY, "11234132233123233434"},
    {6, 0, SKILL_CRITICAL_THINKING, "2232"},
    {6, 4, SKILL_SITUATIONAL_AWARENESS, "322"},
    {6, 7, SKILL_CRITICAL_THINKING, "3"},
    {6, 8, SKILL_SITUATIONAL_AWARENESS, "33"},
    {6, 10, SKILL_CRITICAL_THINKING, "4"},
    {6, 11, SKILL_SITUATIONAL_AWARENESS, "3"},
    {6, 12, SKILL_CRITICAL_THINKING, "4"},
    {7, 0, SKILL_CHEMISTRY, "112222344323422323444333"},
    {8, 0, SKILL_GEOGRAPHY, "1223222223223223334334"},
    {9, 0, SKILL_CRITICAL_THINKING, "3"},
    {9, 1, SKILL_DIAGNOSE, "122222"},
    {9, 7, SKILL_DRESS_WOUNDS, "3"},
    {9, 8, SKILL_DIAGNOSE, "223333333"},
    {9, 17, SKILL_SURGERY, "1"},
    {9, 18, SKILL_SET_BONE, "23434"},
    {9, 23, SKILL_SURGERY, "12334122"},
    {9, 31, SKILL_SUTURE, "2"},
    {10, 0, SKILL_SUTURE, "3"},
    {10, 1, SKILL_SURGERY, "32222333342"},
    {10, 12, SKILL_DIAGNOSE, "22"},
    {10, 14, SKILL_SURGERY, "22333"},
    {10, 19, SKILL_DIAGNOSE, "4"},
    {10, 20, SKILL_SURGERY, "34333"},
    {10, 25, SKILL_DIAGNOSE, "44"},
    {10, 27, SKILL_CRITICAL_THINKING, "33333"},
    {11, 0, SKILL_CRITICAL_THINKING, "4"},
    {12, 0, SKILL_MECHANICS, "1"},
    {12, 1, SKILL_FLUID_ENGINEER, "233"},
    {12, 4, SKILL_MECHANICS, "334212121221232223333344344"},
    {12, 31, SKILL_FLUID_ENGINEER, "1"},
    {13, 0, SKILL_FLUID_ENGINEER, "23"},
    {13, 2, SKILL_OPTICS_ENGINEER, "1234444"},
    {13, 9, SKILL_MECHANICS, "43323344443"},
    {13, 20, SKILL_FLUID_ENGINEER, "4"},
    {13, 21, SKILL_OPTICS_ENGINEER, "444"},
    {13, 24, SKILL_MECHANICS, "222423"},
};

}  // namespace

// A result of 0 means either bit 0 or an unusable flag, so a caller that needs the difference must
// test the flag itself.
int32_t flag_bit_index(uint32_t flag)
{
  // Subtracting 1 and masking clears the lowest set bit: 8 & 7 is 0, so 8 has one bit, while 12 &
  // 11 is 8, so 12 has several. Refusing zero here also lets the loop below end.
  if (flag == 0 || (flag & (flag - 1)) != 0) return 0;
  int32_t bit = 0;
  while (!(flag & 1u)) {
    flag >>= 1;
    ++bit;
  }
  return bit;
}

// For category 0 and flag 128 the bit is 7. The first run has seven digits, for bits 0 to 6, and
// is passed over; the second starts at 7, and its first digit gives critical thinking with
// difficulty 3.
void get_knowledge_topic_skill(uint32_t category, uint32_t flag, int16_t &out_skill, int32_t &out_difficulty)
{
  // Set before any test, so that every way out without a match leaves -1 and 0.
  out_skill = -1;
  out_difficulty = 0;
  if (flag == 0 || (flag & (flag - 1)) != 0) return;
  const uint32_t bit = uint32_t(flag_bit_index(flag));
  for (const topic_runst &run : TOPIC_RUNS) {
    // Bits below the run must be skipped first, because the unsigned subtraction that follows
    // would wrap around.
    if (run.category != category || bit < run.first_bit) continue;
    if (bit - run.first_bit >= std::strlen(run.difficulties)) continue;
    out_skill = run.skill;
    out_difficulty = run.difficulties[bit - run.first_bit] - '0';
    return;
  }
}
