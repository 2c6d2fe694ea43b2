// Sound files (WAV) from any bytes.
//
// Properties: the decoder asks for no block of memory out of proportion to
// the file (a header that claims more than the file holds is refused before
// anything is allocated for it); a sound decoded has whole stereo frames.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "platform/sound_system.h"

namespace {

// The largest block SDL was asked for since the last reset. The decoder's
// own buffers (converted to float stereo and resampled) stay within a fixed
// multiple of the file.
size_t largest_request = 0;
SDL_malloc_func sdl_malloc = nullptr;
SDL_calloc_func sdl_calloc = nullptr;
SDL_realloc_func sdl_realloc = nullptr;
SDL_free_func sdl_free = nullptr;

void *counting_malloc(size_t size)
{
    largest_request = std::max(largest_request, size);
    return sdl_malloc(size);
}

void *counting_calloc(size_t count, size_t size)
{
    largest_request = std::max(largest_request, count * size);
    return sdl_calloc(count, size);
}

void *counting_realloc(void *p, size_t size)
{
    largest_request = std::max(largest_request, size);
    return sdl_realloc(p, size);
}

void count_sdl_allocations()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SDL_GetMemoryFunctions(&sdl_malloc, &sdl_calloc, &sdl_realloc, &sdl_free);
    SDL_SetMemoryFunctions(counting_malloc, counting_calloc, counting_realloc, sdl_free);
}

constexpr size_t ALLOWANCE_PER_BYTE = 64;
constexpr size_t ALLOWANCE = 1 << 20;

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    count_sdl_allocations();
    const std::string path = fuzz_file("sound.wav");
    fuzz_write_file(path, data, size);
    largest_request = 0;
    std::vector<float> samples;
    const sound_result result = decode_wav_file(path, 48000, samples);
    fuzz_require(largest_request <= size * ALLOWANCE_PER_BYTE + ALLOWANCE,
                 "no block asked for is out of proportion to the file");
    fuzz_require((result == sound_result::ok) == !samples.empty(), "a sound is decoded exactly when it has samples");
    fuzz_require(samples.size() % 2 == 0, "a decoded sound has whole stereo frames");
}
