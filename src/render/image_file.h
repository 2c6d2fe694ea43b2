#pragma once
// Reading images (tile pages, fonts, art, palettes) with a size limit that is
// checked on the header, before the decoder is asked for any pixels: a file of
// a few bytes can otherwise declare billions of them. Every image the game
// reads passes through here.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

// The largest width or height of an image the game reads, in pixels.
inline constexpr int64_t IMAGE_MAX_SIDE = 16384;

// The size an image's header declares, for PNG, BMP and JPEG (a BMP stored
// top-down declares a negative height; its size here is positive). False for
// any other format, whose size is checked once decoded, and for a header cut
// short. (A GIF's decoder skips bytes it does not know until it finds a frame,
// so no header read here can tell the size it will make.)
bool read_image_header_size(const uint8_t *bytes, size_t size, int64_t &width, int64_t &height);

// The same from the start of a file; false when it cannot be read or its
// format is none of the three.
bool read_image_file_size(const std::filesystem::path &file, int64_t &width, int64_t &height);

enum class image_read_result {
    decoded,
    unreadable,  // missing, or not an image the decoder understands
    too_large,   // larger than IMAGE_MAX_SIDE a side; an error line names it
};

// Decodes an image held in memory. `name` is the file named in the error line
// of an image that is too large; `type` the file's extension ("png", "tga",
// ...) for formats that carry no signature. The surface is the caller's.
SDL_Surface *decode_image(const uint8_t *bytes, size_t size, const std::string &name, const std::string &type,
                          image_read_result *result = nullptr);

// Reads and decodes a file. `name` is the path as the game names it (relative
// to the two roots), for the error line.
SDL_Surface *read_image_file(const std::filesystem::path &file, const std::string &name,
                             image_read_result *result = nullptr);
