#pragma once
// The random number stack `mt_stackst`: ten MT19937 generators of which the
// current one serves every draw of the game. Reproducible work pushes a
// generator seeded from its own inputs and pops it afterwards, so it neither
// consumes nor disturbs the enclosing sequence. Draws return the raw state word
// (no output tempering): stored seeds and generated worlds depend on it.
// Also the weighted index pick and the pointer shuffles drawn from the stack.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr int MT_GENERATOR_COUNT = 10;
inline constexpr int MT_STATE_WORDS = 624;
inline constexpr int32_t MT_EXHAUSTED = 2496;  // byte offset past the last word
inline constexpr int MT_SEED_TYPE_DEPTHS = 20;

// The stack's process-wide state; these names, widths and encodings are read by
// outside tools and must not change.
extern uint32_t mt_buffer[MT_GENERATOR_COUNT * MT_STATE_WORDS];
extern int32_t mt_index[MT_GENERATOR_COUNT];
extern int16_t mt_cur_buffer;
extern int16_t mt_virtual_buffer;
extern int32_t mt_virtual_seed_type[MT_SEED_TYPE_DEPTHS];

void seed_random_from_clock();
// Resets the stack to the base generator and seeds it as the clock seeding does,
// from a given tick value.
void seed_random_from_tick(uint32_t tick);
void mt_regenerate();
// The draws stay inline: world generation makes millions of them, most of
// which only read the next word.
inline uint32_t mt_genrand()
{
    const int k = mt_cur_buffer;
    if (mt_index[k] >= MT_EXHAUSTED) {
        mt_regenerate();
        mt_index[k] = 0;
    }
    const uint32_t value = mt_buffer[k * MT_STATE_WORDS + mt_index[k] / 4];
    mt_index[k] += 4;
    return value;
}

void push_random_seed(uint32_t seed);
void push_random_seed_triple(uint32_t a, uint32_t b, uint32_t c);
void push_random_seed_text(const std::string &text);
void push_typed_random_seed(uint32_t seed, int32_t type);
void push_typed_random_seed_text(const std::string &text, int32_t type);
void push_typed_random_seed_triple(uint32_t a, uint32_t b, uint32_t c, int32_t type);
// Returns the new current generator.
int16_t pop_random_generator();

// The number every roll divides.
inline constexpr uint32_t MT_RANDOM_MODULUS = 2147483647u;
// One draw reduced below MT_RANDOM_MODULUS.
inline uint32_t random_draw() { return mt_genrand() % MT_RANDOM_MODULUS; }
// Uniform in 0 .. n - 1; n of 0 or 1 gives 0 without a draw.
inline uint32_t random_below(uint32_t n) { return n <= 1 ? 0 : random_draw() / (MT_RANDOM_MODULUS / n + 1); }
// The small draws the generators share: true once in n draws; true a times
// in b; a number from 0 to n - 1.
inline bool random_one_in(uint32_t n) { return random_below(n) == 0; }
inline bool random_chance(uint32_t a, uint32_t b) { return random_below(b) < a; }
inline int32_t random_below_int(int32_t n) { return int32_t(random_below(uint32_t(n))); }

// The second, fast generator of the units' per-tick steps: a SplitMix64 state
// that each draw moves on. It stands apart from the stack so that these many
// small draws never shift a seeded sequence. The shared state is seeded from
// the clock with the stack (seed_random_from_clock); tests set it directly.
extern uint64_t fast_random_state;
// A draw in 0 .. n - 1 from the state; 0 for n of 1 or less.
uint32_t fast_random_below(uint64_t &state, int32_t n);
inline int32_t fast_random_below(int32_t n) { return int32_t(fast_random_below(fast_random_state, n)); }

// Index picked with probability proportional to its weight; -1 for an empty
// vector. The number of draws (none when the weights sum to 0 or 1) is part of
// reproducibility.
int32_t weighted_random_index(const std::vector<int32_t> &weights);

// Swaps each position with a uniformly drawn position of the whole list (not
// Fisher-Yates); draws exactly n numbers for n of 2 or more.
void shuffle_pointer_array(void **array, int32_t count);
template <class T>
void shuffle_pointer_vector(std::vector<T *> &vector)
{
    int32_t n = (int32_t)vector.size();
    if (n <= 1) return;
    for (int32_t j = 0; j < n; ++j) {
        int32_t k = (int32_t)random_below((uint32_t)n);
        if (k != j) std::swap(vector[j], vector[k]);
    }
}
