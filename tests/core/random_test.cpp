#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/random_words.h"

#include "support/scratch_folder.h"

namespace {

// Saves the whole generator stack and restores it afterwards, and runs each
// test in a scratch working folder so that errorlog.txt can be read.
class RandomStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(saved_buffer.data(), mt_buffer, sizeof(mt_buffer));
        std::memcpy(saved_index.data(), mt_index, sizeof(mt_index));
        std::memcpy(saved_types.data(), mt_virtual_seed_type, sizeof(mt_virtual_seed_type));
        saved_cur = mt_cur_buffer;
        saved_virtual = mt_virtual_buffer;
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        seed_random_from_tick(1);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_cwd);
        std::memcpy(mt_buffer, saved_buffer.data(), sizeof(mt_buffer));
        std::memcpy(mt_index, saved_index.data(), sizeof(mt_index));
        std::memcpy(mt_virtual_seed_type, saved_types.data(), sizeof(mt_virtual_seed_type));
        mt_cur_buffer = saved_cur;
        mt_virtual_buffer = saved_virtual;
    }
    std::vector<std::string> errorlog_lines()
    {
        std::ifstream in("errorlog.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    scratch_folder dir;
    std::filesystem::path old_cwd;
    std::array<uint32_t, MT_GENERATOR_COUNT * MT_STATE_WORDS> saved_buffer;
    std::array<int32_t, MT_GENERATOR_COUNT> saved_index;
    std::array<int32_t, MT_SEED_TYPE_DEPTHS> saved_types;
    int16_t saved_cur, saved_virtual;
};

uint32_t untemper(uint32_t y)
{
    y ^= y >> 18;
    y ^= (y << 15) & 0xefc60000u;
    uint32_t x = y;
    for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9d2c5680u);
    y = x;
    return y ^ (y >> 11) ^ (y >> 22);
}

// The standard library's MT19937 as an independent reference: loaded with the
// given state words it twists before its first output, as our first draw after
// a push does a second twist. Untempering its outputs gives the raw words.
std::vector<uint32_t> reference_draws(const std::array<uint32_t, 624> &words, int count)
{
    std::stringstream state;
    for (uint32_t w : words) state << w << ' ';
    state << 624;
    std::mt19937 engine;
    state >> engine;
    engine.discard(624);
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(untemper(engine()));
    return out;
}

// The words after one twist, from the reference.
std::array<uint32_t, 624> twisted(const std::array<uint32_t, 624> &words)
{
    std::stringstream state;
    for (uint32_t w : words) state << w << ' ';
    state << 624;
    std::mt19937 engine;
    state >> engine;
    std::array<uint32_t, 624> out;
    for (auto &x : out) x = untemper(engine());
    return out;
}

std::array<uint32_t, 624> seeded_words(uint32_t seed)
{
    std::array<uint32_t, 624> w;
    w[0] = seed;
    for (uint32_t i = 1; i < 624; ++i) w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
    return w;
}

// The state words of a text seed whose first five words are given.
std::array<uint32_t, 624> text_seed_words(const std::array<uint32_t, 5> &head)
{
    std::array<uint32_t, 624> w{};
    std::copy(head.begin(), head.end(), w.begin());
    for (uint32_t i = 5; i < 624; ++i) w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
    return w;
}

std::vector<uint32_t> draws(int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(mt_genrand());
    return out;
}

TEST_F(RandomStack, PushedSeedDrawsAreTheUntemperedMersenneTwisterWords)
{
    for (uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        push_random_seed(seed);
        EXPECT_EQ(draws(1300), reference_draws(seeded_words(seed), 1300));
        pop_random_generator();
    }
}

// Pinned values: any change to the seeding, the twist or the draw breaks every
// stored seed, so these must never change on any machine.
TEST_F(RandomStack, PinnedValues)
{
    push_random_seed(12345);
    EXPECT_EQ(draws(3), (std::vector<uint32_t>{1334281375u, 2504753072u, 1293037192u}));
    pop_random_generator();
    push_random_seed_text("Delvenhall");
    EXPECT_EQ(mt_genrand(), 2471386837u);
    pop_random_generator();
    seed_random_from_tick(1000);
    EXPECT_EQ(mt_genrand(), 4163013866u);
    EXPECT_EQ(random_below(100), 75u);
}

TEST_F(RandomStack, ClockSeedingReturnsWordZeroAfterTwentyOneTwists)
{
    seed_random_from_tick(777);
    std::array<uint32_t, 624> w = seeded_words(777);
    for (int twist = 0; twist < 20; ++twist) w = twisted(w);
    std::array<uint32_t, 624> expected = twisted(w);  // the 21st, at the first draw
    EXPECT_EQ(draws(624), std::vector<uint32_t>(expected.begin(), expected.end()));
    EXPECT_EQ(mt_cur_buffer, 0);
    EXPECT_EQ(mt_virtual_buffer, 0);
}

TEST_F(RandomStack, TextSeedsFillFiveWordsWithSignExtendedBytes)
{
    struct text_case {
        std::string text;
        std::array<uint32_t, 5> head;
    };
    const text_case cases[] = {
        {"abc", {0x61u << 24, 0x62u << 24, 0x63u << 24, 0, 0}},
        // The sixth byte goes into word 0 shifted by 16.
        {"abcdef", {(0x61u << 24) ^ (0x66u << 16), 0x62u << 24, 0x63u << 24, 0x64u << 24, 0x65u << 24}},
        // 0xFF in the 16-bit slot inverts all sixteen upper bits.
        {std::string("a\0\0\0\0\xFF", 6), {0x9EFF0000u, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
    };
    for (const text_case &c : cases) {
        SCOPED_TRACE(c.text);
        push_random_seed_text(c.text);
        EXPECT_EQ(draws(700), reference_draws(text_seed_words(c.head), 700));
        pop_random_generator();
    }
}

TEST_F(RandomStack, TripleSeedCombinesItsValues)
{
    push_random_seed_triple(1, 2, 3);  // e = 3 * 4 + 3 + 4 = 19; seed = 19 * 20 + 6
    std::vector<uint32_t> triple = draws(5);
    pop_random_generator();
    push_random_seed(386);
    EXPECT_EQ(draws(5), triple);
    pop_random_generator();
}

TEST_F(RandomStack, NestedWorkNeitherConsumesNorDisturbsTheOuterSequence)
{
    push_random_seed(99);
    std::vector<uint32_t> first = draws(10);
    pop_random_generator();

    std::vector<uint32_t> outer_alone = draws(5);
    seed_random_from_tick(1);
    draws(3);
    push_random_seed(99);
    draws(2);  // some other inner work
    pop_random_generator();
    push_random_seed(99);
    EXPECT_EQ(draws(10), first);
    pop_random_generator();
    EXPECT_EQ(draws(2), std::vector<uint32_t>(outer_alone.begin() + 3, outer_alone.end()));
}

TEST_F(RandomStack, ElevenPushesOverloadTheStack)
{
    for (int i = 0; i < 11; ++i) push_random_seed((uint32_t)i);
    EXPECT_EQ(mt_virtual_buffer, 11);
    EXPECT_EQ(mt_cur_buffer, 9);
    EXPECT_EQ(errorlog_lines(), (std::vector<std::string>{"Random Buffer Overload", "Random Buffer Overload"}));
    pop_random_generator();
    pop_random_generator();
    EXPECT_EQ(pop_random_generator(), 8);
    for (int i = 0; i < 8; ++i) pop_random_generator();
    EXPECT_EQ(pop_random_generator(), 0) << "a pop at depth 0 stays at 0";
    EXPECT_EQ(mt_virtual_buffer, 0);
}

TEST_F(RandomStack, TypedPushesRecordTheirTypeBelowDepthNineteen)
{
    push_typed_random_seed(1, 7);
    EXPECT_EQ(mt_virtual_seed_type[1], 7);
    push_typed_random_seed_text("x", 8);
    EXPECT_EQ(mt_virtual_seed_type[2], 8);
    push_typed_random_seed_triple(1, 2, 3, 9);
    EXPECT_EQ(mt_virtual_seed_type[3], 9);
    while (mt_virtual_buffer < 19) push_random_seed(0);
    int32_t before = mt_virtual_seed_type[19];
    push_typed_random_seed(1, 55);
    EXPECT_EQ(mt_virtual_buffer, 20);
    EXPECT_EQ(mt_virtual_seed_type[19], before);
    while (mt_virtual_buffer > 0) pop_random_generator();
}

// Compares the next draw with a copy of the generator taken before the call,
// to count the draws an operation made.
class draw_counter {
public:
    draw_counter()
    {
        std::memcpy(words, mt_buffer + mt_cur_buffer * MT_STATE_WORDS, sizeof(words));
        index = mt_index[mt_cur_buffer];
    }
    int draws_since()
    {
        uint32_t next = mt_genrand();
        uint32_t *w = mt_buffer + mt_cur_buffer * MT_STATE_WORDS;
        std::vector<uint32_t> now(w, w + MT_STATE_WORDS);
        int32_t now_index = mt_index[mt_cur_buffer];
        std::memcpy(w, words, sizeof(words));
        mt_index[mt_cur_buffer] = index;
        for (int n = 0; n < 10000; ++n) {
            if (mt_genrand() == next) {
                std::memcpy(w, now.data(), sizeof(words));
                mt_index[mt_cur_buffer] = now_index;
                return n;
            }
        }
        return -1;
    }

private:
    uint32_t words[MT_STATE_WORDS];
    int32_t index;
};

TEST_F(RandomStack, RandomBelowOfZeroOrOneDrawsNothing)
{
    push_random_seed(4);
    for (uint32_t n : {0u, 1u}) {
        draw_counter counter;
        EXPECT_EQ(random_below(n), 0u);
        EXPECT_EQ(counter.draws_since(), 0);
    }
    for (int i = 0; i < 1000; ++i) ASSERT_LT(random_below(7), 7u);
    pop_random_generator();
}

// The reduction near and above 2^31, where the divisor is 1 or 2: the largest
// raw remainders must still land below n. The raw words are planted in the
// current generator so that the extremes are drawn for certain.
TEST_F(RandomStack, RandomBelowStaysBelowLargeBounds)
{
    const uint32_t raw[] = {2147483646u, 4294967293u, 0xFFFFFFFFu, 2147483647u, 0u};
    struct bound_case {
        uint32_t n;
        std::vector<uint32_t> results;
    };
    const bound_case cases[] = {
        {3u, {2, 2, 0, 0, 0}},
        {2147483646u, {1073741823u, 1073741823u, 0, 0, 0}},
        {2147483647u, {1073741823u, 1073741823u, 0, 0, 0}},
        {2147483648u, {2147483646u, 2147483646u, 1, 0, 0}},
        {2147483649u, {2147483646u, 2147483646u, 1, 0, 0}},
        {4294967295u, {2147483646u, 2147483646u, 1, 0, 0}},
    };
    push_random_seed(7);
    uint32_t *words = mt_buffer + mt_cur_buffer * MT_STATE_WORDS;
    for (const bound_case &c : cases) {
        SCOPED_TRACE(c.n);
        std::copy(std::begin(raw), std::end(raw), words);
        mt_index[mt_cur_buffer] = 0;
        std::vector<uint32_t> got;
        for (size_t i = 0; i < std::size(raw); ++i) got.push_back(random_below(c.n));
        EXPECT_EQ(got, c.results);
        for (uint32_t v : got) EXPECT_LT(v, c.n);
    }
    pop_random_generator();
}

// A typed world seed longer than fifteen characters reaches the last shift of
// the byte slots, and past twenty the slots start over at the top byte; the
// sequence it gives is pinned, as every saved world seed depends on it.
TEST_F(RandomStack, LongTypedTextSeedsGivePinnedSequences)
{
    struct seed_case {
        std::string text;
        std::array<uint32_t, 5> head;
        std::vector<uint32_t> first_draws;
    };
    const seed_case cases[] = {
        {"Sixteen letters!", {0x53657421u, 0x696E7400u, 0x78206500u, 0x746C7200u, 0x65657300u},
         {3365134631u, 3120007327u, 3946874438u}},
        {"Delvenhall, ann\xC3\xA9" "e 250 of the world",
         {0x8EB1A4C3u, 0xAAE3B0A9u, 0x4C091365u, 0x19090220u, 0x034C0A32u},
         {4181484162u, 3263446789u, 2107832141u}},
    };
    for (const seed_case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_GE(c.text.size(), 16u);
        push_typed_random_seed_text(c.text, 3);
        EXPECT_EQ(mt_virtual_seed_type[mt_virtual_buffer], 3);
        std::vector<uint32_t> got = draws(700);
        EXPECT_EQ(got, reference_draws(text_seed_words(c.head), 700));
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + 3), c.first_draws);
        pop_random_generator();
    }
}

TEST_F(RandomStack, WeightedIndexPicksAndDraws)
{
    struct weighted_case {
        std::vector<int32_t> weights;
        int32_t result;
        int draws;
        const char *error;
    };
    const weighted_case cases[] = {
        {{0, 0, 5}, 2, 1, nullptr},
        {{1}, 0, 0, nullptr},
        {{0, 1}, 1, 0, nullptr},
        {{0, 0}, 0, 0, "Biased index vector computation error"},
        {{}, -1, 0, "Empty biased index vector"},
    };
    push_random_seed(8);
    for (const weighted_case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        std::filesystem::remove("errorlog.txt");
        draw_counter counter;
        EXPECT_EQ(weighted_random_index(c.weights), c.result);
        EXPECT_EQ(counter.draws_since(), c.draws);
        EXPECT_EQ(errorlog_lines(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    }
    // Over many picks the weights are honoured and never a zero weight chosen.
    std::vector<int> hits(3);
    for (int i = 0; i < 3000; ++i) hits[weighted_random_index({1, 0, 2})]++;
    EXPECT_EQ(hits[1], 0);
    EXPECT_GT(hits[2], hits[0] * 3 / 2);
    pop_random_generator();
}

TEST_F(RandomStack, ShuffleDrawsOncePerElementAndIsReproducible)
{
    int items[6] = {0, 1, 2, 3, 4, 5};
    std::vector<int *> list;
    for (int &i : items) list.push_back(&i);
    std::vector<int *> copy = list;

    push_random_seed(21);
    shuffle_pointer_vector(list);
    pop_random_generator();
    push_random_seed(21);
    shuffle_pointer_array(reinterpret_cast<void **>(copy.data()), (int32_t)copy.size());
    pop_random_generator();
    EXPECT_EQ(list, copy) << "the vector and array forms draw and swap alike";
    std::vector<int *> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sorted[i], &items[i]) << "a permutation of the same pointers";

    push_random_seed(21);
    std::vector<int *> one{&items[0]};
    for (auto [vector, expected] : {std::pair{&one, 0}, std::pair{&list, 6}}) {
        draw_counter counter;
        shuffle_pointer_vector(*vector);
        EXPECT_EQ(counter.draws_since(), expected);
    }
    pop_random_generator();
}

}  // namespace

TEST_F(RandomStack, FastDrawsStayBelowTheBoundAndLeaveTheStackAlone)
{
    const uint32_t next = mt_genrand();
    seed_random_from_tick(1);
    uint64_t a = 42, b = 42;
    bool spread = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = fast_random_below(a, 30);
        EXPECT_LT(x, 30u);
        EXPECT_EQ(x, fast_random_below(b, 30));  // the same state, the same draws
        spread |= x > 20;
    }
    EXPECT_TRUE(spread);
    EXPECT_EQ(fast_random_below(a, 1), 0u);
    EXPECT_EQ(fast_random_below(a, 0), 0u);
    EXPECT_EQ(mt_genrand(), next);
}

// Words taken several at a time are the words of as many single draws, in
// order, across the generator's regenerations, and leave it where they do.
TEST_F(RandomStack, WordsTakenTogetherAreTheSingleDraws)
{
    push_random_seed(4242);
    std::vector<uint32_t> together;
    uint32_t spare[16];
    for (int32_t round = 0; round < 700; ++round) {
        const int32_t count = round % 10;
        const uint32_t *words = mt_take_words(count, spare);
        together.insert(together.end(), words, words + count);
    }
    const uint32_t after_together = mt_genrand();
    pop_random_generator();
    push_random_seed(4242);
    std::vector<uint32_t> single;
    for (size_t i = 0; i < together.size(); ++i) single.push_back(mt_genrand());
    EXPECT_EQ(mt_genrand(), after_together);
    pop_random_generator();
    ASSERT_GT(together.size(), size_t(3 * MT_STATE_WORDS));
    EXPECT_EQ(together, single);
}
