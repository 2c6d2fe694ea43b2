// Image files (tile pages, fonts, art, palettes) from any bytes.
//
// Properties: an image whose header declares more than the limit a side is
// refused before it is decoded; an image the header reader knows decodes, if
// at all, to the size its header declares, so the limit cannot be passed by
// a header that says less than the pixels hold; a decoded image keyed for
// the texture table keeps its size.
#include <SDL.h>

#include "fuzz_support.h"
#include "render/image_file.h"
#include "render/textures.h"

namespace {

// Images larger than this are not decoded here: only their refusal or
// acceptance by header is checked, so that a run stays fast.
constexpr int64_t DECODE_BUDGET = 1 << 20;  // pixels

const char *const TYPES[] = {"png", "bmp", "gif", "jpg", "tga", ""};

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    int64_t w = 0, h = 0;
    const bool known = read_image_header_size(data, size, w, h);
    if (!known)
        return;  // other formats go to the decoder unchecked until decoded
    fuzz_require(w >= 0 && h >= 0, "a header size is never negative");
    const char *type = TYPES[size % std::size(TYPES)];
    image_read_result result = image_read_result::decoded;
    if (w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) {
        fuzz_require(decode_image(data, size, "fuzz.img", type, &result) == nullptr &&
                         result == image_read_result::too_large,
                     "an image above the limit is refused");
        return;
    }
    if (w * h > DECODE_BUDGET)
        return;
    SDL_Surface *s = decode_image(data, size, "fuzz.img", type, &result);
    fuzz_require((s != nullptr) == (result == image_read_result::decoded), "the result says what became of it");
    if (!s)
        return;
    fuzz_require(s->w == w && s->h == h, "an image decodes to the size its header declares");
    SDL_Surface *keyed = key_magenta_to_alpha(s, true);
    fuzz_require(keyed && keyed->w == w && keyed->h == h, "keying keeps the size");
    SDL_FreeSurface(keyed);
}
