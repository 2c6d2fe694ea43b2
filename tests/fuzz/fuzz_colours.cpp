// The palette file (colors.txt) from any text.
//
// Properties: only the 16 colours' three components are set; the palette
// left is the same read whole, in two parts, or twice.
#include <cstring>
#include <sstream>

#include "core/init.h"
#include "fuzz_support.h"

namespace {

int32_t palette[16][3];

void set_component(int32_t colour, int32_t component, uint8_t value)
{
    fuzz_require(colour >= 0 && colour < 16 && component >= 0 && component < 3, "a colour and component that exist");
    palette[colour][component] = value;
}

std::string read_texts(const std::vector<std::string> &texts)
{
    std::memset(palette, 0xff, sizeof palette);  // -1: not set
    for (const std::string &text : texts) {
        std::istringstream in(text);
        initst::read_palette_stream(in);
    }
    return std::string(reinterpret_cast<const char *>(palette), sizeof palette);
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    init_callbacks.set_palette_component = set_component;
    fuzz_require_line_by_line(std::string(reinterpret_cast<const char *>(data), size), read_texts);
}
