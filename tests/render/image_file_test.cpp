// Image headers and the size limit checked before anything is decoded.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/paths.h"
#include "defs/support/errorlog_capture.h"
#include "render/image_file.h"
#include "render/support/render_fixture.h"
#include "render/textures.h"

namespace {

using bytes = std::vector<uint8_t>;

// Writes the low n bytes of v, least significant first: 57 in 4 bytes becomes 39 00 00 00 in hex.
// The vector must already reach at + n, since nothing here grows it.
void put_le(bytes &b, size_t at, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void put_be(bytes &b, size_t at, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * (n - 1 - i)));
}

// The 33 bytes are the 8-byte signature plus one whole IHDR chunk: length, type, 13 bytes of data
// and a checksum, which stays zero. PNG numbers are big-endian, hence put_be.
bytes png_header(uint32_t w, uint32_t h)
{
    bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.resize(33);
    put_be(b, 16, w, 4);
    put_be(b, 20, h, 4);
    b[24] = 8;
    b[25] = 6;
    return b;
}

// The 57-byte kind: a file header and an info header of 40 bytes, no pixels.
bytes bmp_header(int32_t w, int32_t h, uint32_t info_size = 40)
{
    bytes b(57);
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 2, 57, 4);
    put_le(b, 10, 54, 4);
    put_le(b, 14, info_size, 4);
    // The 12-byte info header stores its sides in 16 bits, so the plane and bit counts move up to
    // offsets 22 and 24. In the longer form a negative height goes in as two's complement: -9
    // becomes F7 FF FF FF.
    if (info_size == 12) {
        put_le(b, 18, uint32_t(w), 2);
        put_le(b, 20, uint32_t(h), 2);
        put_le(b, 22, 1, 2);
        put_le(b, 24, 24, 2);
    } else {
        put_le(b, 18, uint32_t(w), 4);
        put_le(b, 22, uint32_t(h), 4);
        put_le(b, 26, 1, 2);
        put_le(b, 28, 24, 2);
    }
    return b;
}

// A logical screen of 2 x 2 with a first frame of fw x fh.
bytes gif_header(uint16_t fw, uint16_t fh)
{
    bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0};
    b.resize(b.size() + 6);  // a global table of two colours
    for (uint8_t x : {0x21, 0xF9, 4, 0, 0, 0, 0, 0}) b.push_back(x);  // a graphic control block
    // The image descriptor starts at 13 + 6 + 8 = 27. Its frame size follows the marker byte and
    // two 16-bit offsets, hence at + 5 and at + 7.
    const size_t at = b.size();
    b.resize(at + 10);
    b[at] = 0x2C;
    put_le(b, at + 5, fw, 2);
    put_le(b, at + 7, fh, 2);
    return b;
}

bytes jpeg_header(uint16_t w, uint16_t h)
{
    // The first segment's length of 4 counts its own two bytes, so a reader that skips it
    // correctly lands on the doubled 0xFF, a fill byte before the 0xC2 frame marker.
    bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xFF, 0xC2, 0, 11, 8};
    b.resize(b.size() + 4);
    // A JPEG frame header gives the height before the width.
    put_be(b, 14, h, 2);
    put_be(b, 16, w, 2);
    for (uint8_t x : {1, 1, 0x11, 0}) b.push_back(x);
    return b;
}

TEST(ImageHeader, SizesOfEachFormat)
{
    struct caset {
        const char *what;
        bytes data;
        bool known;
        int64_t w, h;
    };
    bytes cut_png = png_header(5, 6);
    // 23 bytes end one short of the height field, which fills bytes 20 to 23.
    cut_png.resize(23);
    bytes wrong_chunk = png_header(5, 6);
    wrong_chunk[12] = 'i';
    // Sizes are 64-bit because the height INT32_MIN has no positive counterpart in 32 bits; turned
    // upright it is 2147483648.
    const caset cases[] = {
        {"png", png_header(20000, 1), true, 20000, 1},
        {"png cut short", cut_png, false, 0, 0},
        {"png without IHDR first", wrong_chunk, false, 0, 0},
        {"bmp", bmp_header(32, 268435456), true, 32, 268435456},
        {"bmp top-down", bmp_header(7, -9), true, 7, 9},
        {"bmp most negative height", bmp_header(1, INT32_MIN), true, 1, int64_t(1) << 31},
        {"bmp 16-bit header", bmp_header(65535, 3, 12), true, 65535, 3},
        {"gif: its decoder finds frames past bytes it skips", gif_header(40000, 3), false, 0, 0},
        {"jpeg after a segment and fill bytes", jpeg_header(300, 20000), true, 300, 20000},
        {"unknown", bytes{'q', 'o', 'i', 'f'}, false, 0, 0},
        {"empty", bytes{}, false, 0, 0},
    };
    for (const caset &c : cases) {
        int64_t w = -1, h = -1;
        EXPECT_EQ(read_image_header_size(c.data.data(), c.data.size(), w, h), c.known) << c.what;
        if (c.known) {
            EXPECT_EQ((std::pair{w, h}), (std::pair{c.w, c.h})) << c.what;
        }
    }
}

// The header is read first: the decoder never sees an image above the limit,
// and the error line names the file.
TEST(ImageHeader, ImagesAboveTheLimitAreRefusedByName)
{
    errorlog_capture log;
    // Each side is tested on its own at one pixel over the limit, so a check of only the width or
    // only the area would fail here.
    const bytes refused[] = {bmp_header(32, 268435456), png_header(IMAGE_MAX_SIDE + 1, 1),
                             png_header(1, IMAGE_MAX_SIDE + 1), jpeg_header(IMAGE_MAX_SIDE + 1, 8)};
    for (const bytes &b : refused) {
        // Starts at a value the call must overwrite, so a result left unset is caught.
        image_read_result result = image_read_result::decoded;
        EXPECT_EQ(decode_image(b.data(), b.size(), "art/huge.bmp", "bmp", &result), nullptr);
        EXPECT_EQ(result, image_read_result::too_large);
    }
    const std::vector<std::string> lines = log.take();
    // Stops the test here on a wrong count, as lines[0] would otherwise read past the end.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Image too large: art/huge.bmp is 32 x 268435456 pixels, more than 16384 a side");

    // A real image within the limit decodes at the size its header gives.
    SDL_Surface *s = make_rgba_surface(3, 2, 9, 9, 9, 255);
    SDL_RWops *rw = SDL_RWFromFile("small.png", "wb");
    // The final 1 makes the call close rw, so the file is complete before it is read back.
    ASSERT_EQ(IMG_SavePNG_RW(s, rw, 1), 0);
    SDL_FreeSurface(s);
    std::ifstream in("small.png", std::ios::binary);
    const bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    image_read_result result = image_read_result::too_large;
    SDL_Surface *decoded = decode_image(png.data(), png.size(), "small.png", "png", &result);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(result, image_read_result::decoded);
    EXPECT_EQ((std::pair{decoded->w, decoded->h}), (std::pair{3, 2}));
    SDL_FreeSurface(decoded);
    // Cut short, the decoder would read stale bytes as chunks without end.
    for (size_t keep : {png.size() - 4, png.size() / 2, size_t(40)}) {
        const bytes cut(png.begin(), png.begin() + std::ptrdiff_t(keep));
        EXPECT_EQ(decode_image(cut.data(), cut.size(), "cut.png", "png", &result), nullptr) << keep;
        EXPECT_EQ(result, image_read_result::unreadable);
        EXPECT_EQ(log.take(), std::vector<std::string>{
                                  "Image damaged: cut.png is cut short or its chunks run past its end"});
    }
    int64_t w = 0, h = 0;
    EXPECT_TRUE(read_image_file_size("small.png", w, h));
    EXPECT_EQ((std::pair{w, h}), (std::pair{int64_t(3), int64_t(2)}));
    EXPECT_TRUE(log.take().empty());
}

// The game's own loader: an image too large is not a missing one, so the
// program goes on without it.
TEST(ImageHeader, TheTextureLoaderRefusesWithoutTheMissingReport)
{
    errorlog_capture log;
    const bytes b = bmp_header(32, 268435456);
    // The temporary stream closes at the end of this statement, so the loader finds the whole
    // file.
    std::ofstream("huge.bmp", std::ios::binary).write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    const std::filesystem::path here = std::filesystem::current_path();
    set_path_roots(here, here);
    std::vector<std::string> missing;
    // The handler holds a reference to the local vector, so it must be taken out before the test
    // returns. The checks before that are EXPECT, which lets the cleanup run even when one fails.
    set_missing_image_handler([&](const std::string &path) { missing.push_back(path); });
    EXPECT_EQ(load_image_resolved("huge.bmp"), nullptr);
    EXPECT_EQ(load_image_resolved("absent.png"), nullptr);
    set_missing_image_handler({});
    set_path_roots({}, {});
    EXPECT_EQ(missing, std::vector<std::string>{"absent.png"});
    // Exactly one line: with a handler installed, the absent file reaches the handler and adds
    // nothing to the log.
    EXPECT_EQ(log.take(), std::vector<std::string>{
                              "Image too large: huge.bmp is 32 x 268435456 pixels, more than 16384 a side"});
}

} // namespace
