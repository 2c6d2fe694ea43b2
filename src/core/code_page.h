#pragma once
// The game's text is code page 437, one byte a character; the platform hands
// typed text over as UTF-8. This turns the one into the other.

#include <string>
#include <string_view>

// Each well-formed UTF-8 character becomes the code-page byte with the same
// glyph. Characters the code page lacks and malformed bytes are dropped, so a
// multi-byte character never arrives as several stray bytes.
std::string utf8_to_cp437(std::string_view text);
