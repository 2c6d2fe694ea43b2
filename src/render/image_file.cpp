// Image headers, the size limit, and the one place images are decoded.
#include "render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/errorlog.h"

namespace {

uint32_t be16(const uint8_t *p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t le16(const uint8_t *p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t be32(const uint8_t *p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le32(const uint8_t *p) { return le16(p + 2) << 16 | le16(p); }

bool starts_with(const uint8_t *bytes, size_t size, const char *magic, size_t length)
{
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// The first chunk of a PNG is IHDR; the decoder refuses any other order.
bool png_size(const uint8_t *b, size_t size, int64_t &w, int64_t &h)
{
    if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    w = be32(b + 16);
    h = be32(b + 20);
    return true;
}

// Whether every chunk lies whole inside the bytes, up to and with IEND. The
// decoder's reader takes a short read for a full one, and libpng then reads
// chunk after chunk of stale bytes, without end, past a file cut short.
bool png_chunks_whole(const uint8_t *b, size_t size)
{
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = be32(b + at);
        if (length > 0x7FFFFFFFu || length > size - at - 12)
            return false;
        if (std::memcmp(b + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + size_t(length);
    }
    return false;
}

// The info header's own length tells the old 16-bit form from the later ones.
bool bmp_size(const uint8_t *b, size_t size, int64_t &w, int64_t &h)
{
    if (size < 18) return false;
    const uint32_t info_size = le32(b + 14);
    if (info_size == 12) {
        if (size < 22) return false;
        w = le16(b + 18);
        h = le16(b + 20);
        return true;
    }
    if (size < 26) return false;
    // Signed: a negative height stores the rows top-down.
    const int64_t sw = int32_t(le32(b + 18));
    const int64_t sh = int32_t(le32(b + 22));
    w = sw < 0 ? -sw : sw;
    h = sh < 0 ? -sh : sh;
    return true;
}

bool is_jpeg_frame_marker(uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The frame header (any SOF marker) holds the size; it precedes the scan.
bool jpeg_size(const uint8_t *b, size_t size, int64_t &w, int64_t &h)
{
    size_t at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;
        const size_t length = be16(b + at + 2);
        if (is_jpeg_frame_marker(marker)) {
            if (length < 7 || at + 9 > size) return false;
            h = be16(b + at + 5);
            w = be16(b + at + 7);
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

std::string lower_extension(const std::filesystem::path &file)
{
    std::string ext = file.extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (char &c : ext) c = char(std::tolower((unsigned char)c));
    return ext;
}

void set_result(image_read_result *result, image_read_result value)
{
    if (result) *result = value;
}

bool within_limit(int64_t w, int64_t h) { return w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE; }

void report_too_large(const std::string &name, int64_t w, int64_t h)
{
    errorlog_write_string("Image too large: " + name + " is " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels, more than " + std::to_string(IMAGE_MAX_SIDE) + " a side");
}

// Enough for any header of the three formats; a JPEG's frame header follows
// its metadata segments, which rarely run longer.
constexpr size_t HEADER_BYTES = 1 << 16;

}  // namespace

namespace {

enum class image_format { unknown, png, bmp, jpeg };

image_format header_size(const uint8_t *bytes, size_t size, int64_t &w, int64_t &h)
{
    if (!bytes)
        return image_format::unknown;
    if (starts_with(bytes, size, "\x89PNG\r\n\x1a\n", 8))
        return png_size(bytes, size, w, h) ? image_format::png : image_format::unknown;
    if (starts_with(bytes, size, "BM", 2))
        return bmp_size(bytes, size, w, h) ? image_format::bmp : image_format::unknown;
    if (starts_with(bytes, size, "\xFF\xD8", 2))
        return jpeg_size(bytes, size, w, h) ? image_format::jpeg : image_format::unknown;
    return image_format::unknown;
}

} // namespace

bool read_image_header_size(const uint8_t *bytes, size_t size, int64_t &width, int64_t &height)
{
    int64_t w = 0, h = 0;
    if (header_size(bytes, size, w, h) == image_format::unknown)
        return false;
    width = w;
    height = h;
    return true;
}

bool read_image_file_size(const std::filesystem::path &file, int64_t &width, int64_t &height)
{
    // A device or a pipe named in a definition file could block the read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> head(HEADER_BYTES);
    in.read(reinterpret_cast<char *>(head.data()), std::streamsize(head.size()));
    return read_image_header_size(head.data(), size_t(in.gcount()), width, height);
}

SDL_Surface *decode_image(const uint8_t *bytes, size_t size, const std::string &name, const std::string &type,
                          image_read_result *result)
{
    set_result(result, image_read_result::unreadable);
    int64_t w = 0, h = 0;
    const image_format format = header_size(bytes, size, w, h);
    if (format != image_format::unknown && !within_limit(w, h)) {
        report_too_large(name, w, h);
        set_result(result, image_read_result::too_large);
        return nullptr;
    }
    if (!bytes || size == 0 || size > size_t(INT32_MAX))
        return nullptr;
    if (format == image_format::png && !png_chunks_whole(bytes, size)) {
        errorlog_write_string("Image damaged: " + name + " is cut short or its chunks run past its end");
        return nullptr;
    }
    SDL_RWops *rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw)
        return nullptr;
    // A format whose size was read goes to its own decoder: left to guess, the
    // library may take the bytes for another format (an SVG text inside a
    // JPEG's header) whose size was never checked.
    SDL_Surface *s = nullptr;
    switch (format) {
    case image_format::png: s = IMG_LoadPNG_RW(rw); break;
    case image_format::bmp: s = IMG_LoadBMP_RW(rw); break;
    case image_format::jpeg: s = IMG_LoadJPG_RW(rw); break;
    case image_format::unknown: s = IMG_LoadTyped_RW(rw, 0, type.c_str()); break;
    }
    SDL_RWclose(rw);
    if (!s)
        return nullptr;
    // Formats whose header is not read here are held to the same limit once
    // decoded.
    if (!within_limit(s->w, s->h)) {
        report_too_large(name, s->w, s->h);
        SDL_FreeSurface(s);
        set_result(result, image_read_result::too_large);
        return nullptr;
    }
    set_result(result, image_read_result::decoded);
    return s;
}

SDL_Surface *read_image_file(const std::filesystem::path &file, const std::string &name, image_read_result *result)
{
    set_result(result, image_read_result::unreadable);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode_image(bytes.data(), bytes.size(), name, lower_extension(file), result);
}
