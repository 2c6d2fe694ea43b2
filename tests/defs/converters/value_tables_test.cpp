// Small fixed tables of the converters: kinship words with article and
// plural, appraised values, random item quality, invitation replies, kept
// emotion strengths and the site item set, knowledge topics, skill
// attributes and demonstrations, and the token converters of unit statuses,
// alerts and instruments with their error lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/converters/appraised_value.h"
#include "defs/converters/emotion_memory.h"
#include "defs/converters/instrument_converters.h"
#include "defs/converters/invitation_replies.h"
#include "defs/converters/item_quality.h"
#include "defs/converters/kinship_words.h"
#include "defs/converters/knowledge_topics.h"
#include "defs/converters/skill_attributes.h"
#include "defs/converters/status_alert_tokens.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "defs/support/errorlog_capture.h"

namespace {

// Compares converter results with literal expected values, mostly through output parameters.
// Several checks load the output with a marker first, which shows whether a call replaces, extends
// or leaves what was there. The random quality test works on a generator stack: it pushes a seed,
// draws, and pops again, so every push needs its pop. The token test collects error lines in an
// errorlog_capture and relies on take() to empty the log between groups of calls. Full scans with
// a fixed total back up the hand-picked rows, so an entry added or lost elsewhere in a table also
// shows.
TEST(ValueTables, KinshipArticlesAndPlurals)
{
  // One string passes through all the calls without a reset, so each result also shows that the
  // previous text is replaced and not extended.
  std::string out = "old";
  get_kinship_word(0, out, true, true);
  EXPECT_EQ(out, "a mothers");
  get_kinship_word(4, out, true, true);
  EXPECT_EQ(out, "a wives");
  // The third argument asks for the article and the fourth for the plural. The article follows the
  // first letter of the word, "an eldest son" against "a wives", and is still written before a
  // plural.
  get_kinship_word(6, out, true, false);
  EXPECT_EQ(out, "an eldest son");
  get_kinship_word(72, out, false, true);
  EXPECT_EQ(out, "no relationships");
  // Numbers outside the table, here 72 and -1, share one fallback phrase, which still takes the
  // plural ending when asked.
  get_kinship_word(-1, out, false, false);
  EXPECT_EQ(out, "no relationship");
  get_reputation_word(-1, out);
  EXPECT_EQ(out, "NONE");
}

TEST(ValueTables, AppraisedValues)
{
  // A string of one character with code 15. The expected texts place it straight after the digits,
  // before a closing question mark, or after the lone question mark of level -1.
  const std::string mark(1, char(15));
  // The level sets how coarse the estimate is: at level 0 a value of 150 reads as 200 and 151
  // already as 1000, while level 4 turns 149 into 150. A tilde does not mean that the number
  // differs from the value: 120 at level 4 shows "~120" with an estimate of 120. Negative values
  // mirror positive ones, -7 giving -10 as 7 gives 10.
  struct casest {
    int32_t value, level, estimate;
    std::string text;
  } cases[] = {
      {0, 0, 0, "0" + mark},          {7, 0, 10, "~10" + mark},       {150, 0, 200, "~200" + mark},
      {151, 0, 1000, "~1000" + mark}, {1501, 0, 2000, "2000" + mark + "?"},
      {100, 4, 100, "100" + mark},    {120, 4, 120, "~120" + mark},   {149, 4, 150, "~150" + mark},
      {451, 4, 1000, "~1000" + mark}, {4501, 4, 5000, "5000" + mark + "?"},
      {-7, 0, -10, "~-10" + mark},    {-80, 4, -80, "-80" + mark},    {-1501, 0, -2000, "-2000" + mark + "?"},
      {12345, -1, 0, "?" + mark},     {12345, 15, 12345, "12345" + mark}, {12, 14, 12, "12" + mark},
  };
  for (const casest &c : cases) {
    std::string out = "old";
    format_appraised_value(out, c.value, c.level);
    EXPECT_EQ(out, c.text) << c.value << " at " << c.level;
    // The plain estimate is checked apart from the text because the two can part ways: level -1
    // prints only a question mark, yet returns 0.
    EXPECT_EQ(appraised_value(c.value, c.level), c.estimate) << c.value << " at " << c.level;
  }
}

TEST(ValueTables, RandomItemQuality)
{
  // Draws 2000 qualities from a generator of its own and pops it afterwards, so one series cannot
  // shift the next. The result depends only on profile and seed, which the repeat of profile 13
  // below relies on.
  auto qualities = [](int32_t profile, uint32_t seed) {
    push_random_seed(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < 2000; ++i) out.push_back(roll_item_quality(profile));
    pop_random_generator();
    return out;
  };
  auto range = [](const std::vector<int32_t> &q) { return std::minmax_element(q.begin(), q.end()); };
  // The vectors outlive the iterators into them.
  const std::vector<int32_t> q9 = qualities(9, 1), q11 = qualities(11, 1);
  auto [low9, high9] = range(q9);
  EXPECT_EQ(*low9, 0);
  EXPECT_EQ(*high9, 1);
  auto [low11, high11] = range(q11);
  EXPECT_EQ(*low11, 1);
  EXPECT_EQ(*high11, 4);
  // Profile 13: a top result (4 or 5) in 11 of 100 first draws.
  const std::vector<int32_t> q13 = qualities(13, 2);
  const auto tops = std::count_if(q13.begin(), q13.end(), [](int32_t q) { return q >= 4; });
  // The expected count is 2000 * 11 / 100 = 220. The bounds leave room on both sides for the
  // spread of one seed.
  EXPECT_GT(tops, 150);
  EXPECT_LT(tops, 300);
  EXPECT_EQ(q13, qualities(13, 2));
  // Replayed: a first draw below 100, a second only for a top result.
  push_random_seed(3);
  std::vector<int32_t> rolled;
  for (int i = 0; i < 50; ++i) rolled.push_back(roll_item_quality(13));
  pop_random_generator();
  // The same seed again, so the draws made by hand below start from the same point as the rolls
  // above.
  push_random_seed(3);
  for (int i = 0; i < 50; ++i) {
    const uint32_t r = random_below(100);
    // Draws 0 to 10 are the eleven top results, and a second draw of 0 or 1 out of ten makes a 5,
    // otherwise a 4. Draws 11 to 50 give 3 and 51 to 99 give 2. The second draw has to stay inside
    // the top branch: taken every time, it would put all later rolls out of step.
    const int32_t expected = r <= 10 ? (random_below(10) < 2 ? 5 : 4) : r <= 50 ? 3 : 2;
    EXPECT_EQ(rolled[size_t(i)], expected) << i;
  }
  pop_random_generator();
  // Unknown profiles draw nothing.
  push_random_seed(4);
  EXPECT_EQ(roll_item_quality(17), 0);
  EXPECT_EQ(roll_item_quality(-1), 0);
  // Two unknown profiles were rolled before this raw number. It must equal the first number of a
  // fresh generator with the same seed, which holds only if neither roll advanced the state.
  const uint32_t next = mt_genrand();
  pop_random_generator();
  push_random_seed(4);
  EXPECT_EQ(mt_genrand(), next);
  pop_random_generator();
}

TEST(ValueTables, InvitationReplies)
{
  std::vector<uint32_t> yes;
  // The scan runs well past 25, the last accepted reply, so the comparison also proves the
  // refusals in the gaps, such as 5 to 8, and from 26 to 39.
  for (uint32_t reply = 0; reply < 40; ++reply)
    if (invitation_reply_accepts(reply)) yes.push_back(reply);
  EXPECT_EQ(yes, (std::vector<uint32_t>{0, 1, 2, 3, 4, 9, 10, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25}));
  // The largest unsigned value, which is what -1 becomes when converted, counts as a refusal.
  EXPECT_FALSE(invitation_reply_accepts(0xffffffffu));
}

TEST(ValueTables, KeptEmotionStrengthAndSiteItems)
{
  // The lookup result is dereferenced unchecked, so only tokens present in the table may be
  // passed.
  auto emotion = [](const char *token) { return *emotion_type_tokens.get_value(token); };
  // From a strength of 800 the kept share is the whole, a half, a quarter or an eighth, depending
  // on the emotion. The sign survives: -800 at an eighth gives -100.
  EXPECT_EQ(memory_strength_of_emotion(emotion("FEAR"), 800), 800);
  EXPECT_EQ(memory_strength_of_emotion(emotion("ANGER"), 800), 400);
  EXPECT_EQ(memory_strength_of_emotion(emotion("GUILT"), 800), 200);
  EXPECT_EQ(memory_strength_of_emotion(emotion("WORRY"), 800), 100);
  EXPECT_EQ(memory_strength_of_emotion(emotion("ADMIRATION"), -800), -100);
  for (int32_t none : {15, 169, -1}) EXPECT_EQ(memory_strength_of_emotion(none, 800), 0) << none;
  // Every emotion with a token keeps some part.
  emotion_type_tokens.for_each([](const std::string &token, int32_t value) {
    EXPECT_GT(memory_strength_of_emotion(value, 800), 0) << token;
  });
  EXPECT_FALSE(item_type_in_site_set(*item_type_tokens.get_value("BOOK")));
  for (const char *token : {"SLAB", "BOULDER", "WOOD", "BED", "CAGE", "BIN", "PET", "SIEGEAMMO", "DRINK",
                            "PIPE_SECTION", "TRACTION_BENCH"})
    EXPECT_TRUE(item_type_in_site_set(*item_type_tokens.get_value(token))) << token;
  int32_t count = 0;
  // Starts below zero and runs to 99 so that the total covers numbers outside the set too. A type
  // added to the set without a change here breaks the count of 31.
  for (int32_t t = -1; t < 100; ++t) count += item_type_in_site_set(t);
  EXPECT_EQ(count, 31);
}

TEST(ValueTables, KnowledgeTopics)
{
  struct casest {
    uint32_t category, bit;
    int16_t skill;
    int32_t difficulty;
  } cases[] = {
      {0, 0, SKILL_LOGIC, 3},           {0, 7, SKILL_CRITICAL_THINKING, 3}, {2, 5, SKILL_MATHEMATICS, 1},
      {2, 16, SKILL_LOGIC, 3},          {5, 9, SKILL_ASTRONOMY, 3},         {6, 4, SKILL_SITUATIONAL_AWARENESS, 3},
      {9, 7, SKILL_DRESS_WOUNDS, 3},    {9, 31, SKILL_SUTURE, 2},           {11, 0, SKILL_CRITICAL_THINKING, 4},
      {13, 29, SKILL_MECHANICS, 3},     {12, 31, SKILL_FLUID_ENGINEER, 1},  {1, 5, -1, 0},
      {11, 1, -1, 0},                   {13, 30, -1, 0},                    {14, 0, -1, 0},
  };
  for (const casest &c : cases) {
    // Starts at 7, a value no row expects for the skill or the difficulty, so the rows with -1 and
    // 0 prove that both outputs are written even when there is no topic.
    int16_t skill = 7;
    int32_t difficulty = 7;
    // The topic goes in as a flag with one bit set, not as an index: bit 5 is passed as 32.
    get_knowledge_topic_skill(c.category, 1u << c.bit, skill, difficulty);
    EXPECT_EQ(skill, c.skill) << c.category << ":" << c.bit;
    EXPECT_EQ(difficulty, c.difficulty) << c.category << ":" << c.bit;
  }
  int32_t topics = 0;
  for (uint32_t category = 0; category < 16; ++category)
    for (uint32_t bit = 0; bit < 32; ++bit) {
      // Left unset because the call must write the skill for every combination, including those
      // without a topic.
      int16_t skill;
      int32_t difficulty;
      get_knowledge_topic_skill(category, 1u << bit, skill, difficulty);
      if (skill == -1) continue;
      ++topics;
      EXPECT_GE(difficulty, 1);
      EXPECT_LE(difficulty, 4);
    }
  EXPECT_EQ(topics, 312);
  int16_t skill;
  int32_t difficulty;
  // No bit and two bits both fail to name a single topic, so they give the same answer as an
  // unused bit.
  for (uint32_t flag : {0u, 3u}) {
    get_knowledge_topic_skill(0, flag, skill, difficulty);
    EXPECT_EQ(skill, -1);
    EXPECT_EQ(difficulty, 0);
  }
  EXPECT_EQ(flag_bit_index(0x80000000u), 31);
  EXPECT_EQ(flag_bit_index(1), 0);
  // Zero and flags with several bits give 0, the same as a flag for bit 0, so the index alone
  // cannot tell them apart. That is why flag 0 must be rejected separately above, although bit 0
  // of category 0 is a real topic.
  EXPECT_EQ(flag_bit_index(0), 0);
  EXPECT_EQ(flag_bit_index(3), 0);
  EXPECT_EQ(flag_bit_index(16), 4);
}

TEST(ValueTables, SkillAttributesAndDemonstrations)
{
  auto attributes = [](int32_t skill) {
    // Begins as six zeros, and 0 is itself a valid attribute, so the -1 of an empty slot has to
    // come from the call.
    std::vector<int32_t> a(6);
    get_skill_attributes(skill, a[0], a[1], a[2], a[3], a[4], a[5]);
    return a;
  };
  EXPECT_EQ(attributes(0), (std::vector<int32_t>{0, 2, 3, 10, 8, 2}));  // Mining
  EXPECT_EQ(attributes(58), (std::vector<int32_t>{-1, -1, -1, 0, 6, 4}));  // Diagnostics
  EXPECT_EQ(attributes(123), (std::vector<int32_t>{-1, -1, -1, 0, -1, -1}));
  EXPECT_EQ(attributes(124), (std::vector<int32_t>{-1, -1, -1, 0, -1, -1}));
  EXPECT_EQ(attributes(136), (std::vector<int32_t>{1, 0, -1, 10, 8, 3}));  // Stone Carving
  for (int32_t outside : {137, 146, -1}) EXPECT_EQ(attributes(outside), std::vector<int32_t>(6, -1)) << outside;
  std::vector<int32_t> physical;
  for (int32_t skill = 70; skill <= 82; ++skill)
    if (attributes(skill)[0] != -1) physical.push_back(skill);
  EXPECT_EQ(physical, (std::vector<int32_t>{77, 79}));
  // Minor slots fill in order, and only under a main attribute.
  for (int32_t skill = 0; skill <= 136; ++skill) {
    const std::vector<int32_t> a = attributes(skill);
    // The six slots form two triples starting at 0 and 3, each a main attribute followed by two
    // minor ones. Skill 136 has 1, 0, -1 and 10, 8, 3: a gap at the end of a triple is allowed,
    // one before a filled slot is not.
    for (int side : {0, 3}) {
      if (a[side] == -1) {
        EXPECT_EQ(a[side + 1], -1) << skill;
      }
      if (a[side + 1] == -1) {
        EXPECT_EQ(a[side + 2], -1) << skill;
      }
    }
  }
  for (int32_t kind : {0, 22, 44, 45}) EXPECT_EQ(get_demonstration_skill(kind), SKILL_MELEE_COMBAT) << kind;
  EXPECT_EQ(get_demonstration_skill(46), SKILL_RANGED_COMBAT);
  EXPECT_EQ(get_demonstration_skill(21), SKILL_THROW);
  EXPECT_EQ(get_demonstration_skill(43), SKILL_THROW);
  EXPECT_EQ(get_demonstration_skill(8), SKILL_PIKE);
  // Kind 46 is the last with a skill; 47 and -1 lie outside and give -1.
  EXPECT_EQ(get_demonstration_skill(47), -1);
  EXPECT_EQ(get_demonstration_skill(-1), -1);
}

TEST(ValueTables, TokenConvertersAndTheirLines)
{
  errorlog_capture log;
  EXPECT_EQ(unit_status_from_token("CLIMBING", true), 40);
  EXPECT_EQ(announcement_alert_from_token("HUNTING", true), 36);
  // With false as second argument a failed lookup returns -1 silently, and the empty log below
  // confirms it. Matching is case sensitive, so "sleeping" fails as well.
  EXPECT_EQ(unit_status_from_token("ERA_CHANGE", false), -1);
  EXPECT_EQ(unit_status_from_token("sleeping", false), -1);
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(unit_status_from_token("ERA_CHANGE", true), -1);
  EXPECT_EQ(announcement_alert_from_token("SLEEPING", true), -1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Unrecognized Unit Status Token: ERA_CHANGE",
                                                  "Unrecognized Announcement Alert Token: SLEEPING"}));

  EXPECT_EQ(tuning_from_token("LEVERS"), 4);
  EXPECT_EQ(tuning_from_token("CROOKS"), 2);
  EXPECT_EQ(timbre_from_token("ROUGH"), 37);
  EXPECT_EQ(pitch_choice_from_token("FOOT_PEDALS"), 11);
  EXPECT_EQ(sound_production_from_token("AIR_AGAINST_FIPPLE"), 20);
  EXPECT_TRUE(log.take().empty());
  // These converters take no switch and report each failure. "NONE" is no token of its own: it
  // gives -1 like an unknown word, with an error line.
  EXPECT_EQ(sound_production_from_token("NONE"), -1);
  EXPECT_EQ(timbre_from_token("rough"), -1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"Unrecognized Sound Production Token: NONE",
                                                  "Unrecognized Timbre Token: rough"}));
  // Word and token getters append, so the text grows from call to call. Numbers without an entry,
  // 63 and -1, add nothing.
  std::string out = "a ";
  get_timbre_word(37, out);
  EXPECT_EQ(out, "a rough");
  get_timbre_token(37, out);
  EXPECT_EQ(out, "a roughROUGH");
  get_timbre_token(63, out);
  get_timbre_word(-1, out);
  EXPECT_EQ(out, "a roughROUGH");
}

}  // namespace
