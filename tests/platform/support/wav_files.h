#pragma once
// Small WAV files written by the tests into their own working folder: 16-bit
// PCM at any rate and channel count, and files that only look like one.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wav_files {

inline void put_u32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xff);
}

inline void put_u16(std::string &out, uint16_t v)
{
    out += char(v & 0xff);
    out += char(v >> 8);
}

// Interleaved samples; an empty list gives a file whose data chunk is empty.
inline std::string pcm16(int32_t rate, int16_t channels, const std::vector<int16_t> &samples)
{
    std::string data;
    for (int16_t s : samples)
        put_u16(data, uint16_t(s));
    std::string out = "RIFF";
    put_u32(out, uint32_t(36 + data.size()));
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, uint16_t(channels));
    put_u32(out, uint32_t(rate));
    put_u32(out, uint32_t(rate * channels * 2));
    put_u16(out, uint16_t(channels * 2));
    put_u16(out, 16);
    out += "data";
    put_u32(out, uint32_t(data.size()));
    return out + data;
}

// A mono tone of constant level, `ms` long.
inline std::string constant_tone(int32_t rate, int32_t ms, int16_t level)
{
    return pcm16(rate, 1, std::vector<int16_t>(size_t(rate) * size_t(ms) / 1000, level));
}

inline void write(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace wav_files
