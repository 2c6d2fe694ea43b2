#include "core/random.h"

#include "core/errorlog.h"
#include "platform/tick.h"

uint32_t mt_buffer[MT_GENERATOR_COUNT * MT_STATE_WORDS];
int32_t mt_index[MT_GENERATOR_COUNT];
int16_t mt_cur_buffer = 0;
int16_t mt_virtual_buffer = 0;
int32_t mt_virtual_seed_type[MT_SEED_TYPE_DEPTHS];

namespace {

constexpr uint32_t MT_MATRIX = 2567483615u;

uint32_t *generator(int k) { return mt_buffer + k * MT_STATE_WORDS; }

// Fills words from `first` on from the word before it by the seeding recurrence.
void seed_recurrence(uint32_t *w, int first)
{
    for (int i = first; i < MT_STATE_WORDS; ++i) w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + (uint32_t)i;
}

void seed_words(uint32_t *w, uint32_t seed)
{
    w[0] = seed;
    seed_recurrence(w, 1);
}

// Raises the depth for a push; the current generator is the new depth, capped at 9.
void raise_depth()
{
    mt_virtual_buffer = (int16_t)(mt_virtual_buffer + 1);
    mt_cur_buffer = mt_virtual_buffer;
    if (mt_virtual_buffer > MT_GENERATOR_COUNT - 1) {
        mt_cur_buffer = MT_GENERATOR_COUNT - 1;
        errorlog_write("Random Buffer Overload");
    }
}

void finish_push()
{
    mt_index[mt_cur_buffer] = MT_EXHAUSTED;
    mt_regenerate();
}

void record_seed_type(int32_t type)
{
    if (mt_virtual_buffer < MT_SEED_TYPE_DEPTHS - 1) mt_virtual_seed_type[mt_virtual_buffer + 1] = type;
}

}  // namespace

void mt_regenerate()
{
    uint32_t *w = generator(mt_cur_buffer);
    // The in-place twist, split where i + 397 wraps so that no index needs a
    // modulus; the words past the wrap read words already renewed in this pass.
    auto twist = [w](int i, int next, int far) {
        uint32_t y = (w[i] & 0x80000000u) | (w[next] & 0x7fffffffu);
        w[i] = w[far] ^ (y >> 1) ^ ((y & 1) ? MT_MATRIX : 0u);
    };
    int i = 0;
    for (; i < MT_STATE_WORDS - 397; ++i) twist(i, i + 1, i + 397);
    for (; i < MT_STATE_WORDS - 1; ++i) twist(i, i + 1, i + 397 - MT_STATE_WORDS);
    twist(MT_STATE_WORDS - 1, 0, 396);
}

void seed_random_from_tick(uint32_t tick)
{
    mt_cur_buffer = 0;
    mt_virtual_buffer = 0;
    seed_words(generator(0), tick);
    mt_index[0] = MT_EXHAUSTED;
    for (int i = 0; i < 20; ++i) mt_regenerate();
}

void seed_random_from_clock()
{
    const uint32_t tick = get_tick_count();
    seed_random_from_tick(tick);
    fast_random_state = tick;
}

uint64_t fast_random_state = 0;

uint32_t fast_random_below(uint64_t &state, int32_t n)
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    const uint32_t high = uint32_t(z >> 32) ^ 0x80000000u;
    return n <= 1 ? 0 : high % uint32_t(n);
}

void push_random_seed(uint32_t seed)
{
    raise_depth();
    seed_words(generator(mt_cur_buffer), seed);
    finish_push();
}

void push_random_seed_triple(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t e = (a + b) * (a + b + 1) + c + 2 * b;
    push_random_seed(e * (e + 1) + 2 * c);
}

void push_random_seed_text(const std::string &text)
{
    raise_depth();
    uint32_t *w = generator(mt_cur_buffer);
    for (int i = 0; i < 5; ++i) w[i] = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each byte is sign-extended before the shift: bytes of 0x80 and above
        // also set every bit above their slot, which stored seeds depend on.
        uint32_t byte = (uint32_t)(int32_t)(int8_t)text[i];
        int shift = 24 - 8 * (int)((i / 5) % 4);
        w[i % 5] ^= byte << shift;
    }
    seed_recurrence(w, 5);
    finish_push();
}

void push_typed_random_seed(uint32_t seed, int32_t type)
{
    record_seed_type(type);
    push_random_seed(seed);
}

void push_typed_random_seed_text(const std::string &text, int32_t type)
{
    record_seed_type(type);
    push_random_seed_text(text);
}

void push_typed_random_seed_triple(uint32_t a, uint32_t b, uint32_t c, int32_t type)
{
    record_seed_type(type);
    push_random_seed_triple(a, b, c);
}

int16_t pop_random_generator()
{
    if (mt_virtual_buffer > 0) mt_virtual_buffer = (int16_t)(mt_virtual_buffer - 1);
    mt_cur_buffer = mt_virtual_buffer > MT_GENERATOR_COUNT - 1 ? (int16_t)(MT_GENERATOR_COUNT - 1) : mt_virtual_buffer;
    return mt_cur_buffer;
}


int32_t weighted_random_index(const std::vector<int32_t> &weights)
{
    if (weights.empty()) {
        errorlog_write("Empty biased index vector");
        return -1;
    }
    uint32_t sum = 0;
    for (int32_t w : weights) sum += (uint32_t)w;
    // Wide so that negative weights cannot overflow the running remainder.
    int64_t r = random_below(sum);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return (int32_t)i;
        r -= weights[i];
    }
    errorlog_write("Biased index vector computation error");
    return 0;
}

void shuffle_pointer_array(void **array, int32_t count)
{
    if (count <= 1) return;
    for (int32_t j = 0; j < count; ++j) {
        int32_t k = (int32_t)random_below((uint32_t)count);
        if (k != j) std::swap(array[j], array[k]);
    }
}
