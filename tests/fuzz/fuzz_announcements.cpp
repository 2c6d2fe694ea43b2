// The announcement settings file (announcements.txt) from any text.
//
// Properties: only the known display bits are set; the flags left are the
// same read whole, in two parts, or twice.
#include <algorithm>
#include <sstream>

#include "defs/d_init.h"
#include "fuzz_support.h"
#include "keepstead/announcement_settings.h"

namespace {

constexpr uint32_t KNOWN_BITS = ANNOUNCEMENT_FLAG_BOX | ANNOUNCEMENT_FLAG_PAUSE | ANNOUNCEMENT_FLAG_RECENTER |
                                ANNOUNCEMENT_FLAG_A_DISPLAY | ANNOUNCEMENT_FLAG_D_DISPLAY |
                                ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT |
                                ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT_ALL_ACTIVE | ANNOUNCEMENT_FLAG_ALERT;

std::string read_texts(const std::vector<std::string> &texts)
{
    // Marks every type as never set, so a tag that clears one is seen.
    std::fill(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), 0xFFFFFFFFu);
    for (const std::string &text : texts) {
        std::istringstream in(text);
        read_announcement_stream(in);
    }
    for (uint32_t flags : d_init.announcement_flags)
        fuzz_require(flags == 0xFFFFFFFFu || (flags & ~KNOWN_BITS) == 0, "only known display bits are set");
    return std::string(reinterpret_cast<const char *>(d_init.announcement_flags), sizeof d_init.announcement_flags);
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    fuzz_require_line_by_line(std::string(reinterpret_cast<const char *>(data), size), read_texts);
}
