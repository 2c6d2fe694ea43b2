// Glyphs on a rotated map view: which turn with it and which stay.
#include <gtest/gtest.h>

#include <cstdint>

#include "adventure/view_glyph_rotation.h"

TEST(view_glyph_rotation, ArrowsSlashesAndBoxPiecesTurnWithTheView)
{
    struct casest {
        uint8_t glyph;
        int32_t rotation;
        uint8_t drawn;
    };
    const casest cases[] = {
        {16, 1, 16},   {16, 2, 30},   {16, 0, 31},   {16, 3, 17},    // the arrow head
        {224, 0, 224}, {224, 2, 224}, {224, 3, 224},                 // past the tables
        {15, 0, 15},   {197, 0, 197}, {206, 2, 206}, {176, 3, 176},  // crossings and shades
        {47, 0, 92},   {92, 2, 47},   {47, 3, 47},                   // slashes
        {179, 0, 196}, {196, 2, 179}, {179, 3, 179},                 // single lines
        {201, 0, 187}, {201, 2, 200}, {201, 3, 188},                 // a double corner
        {220, 0, 221}, {220, 2, 222}, {220, 3, 223},                 // half blocks
        {16, 7, 16},   {47, -1, 47},
    };
    for (const casest &c : cases)
        EXPECT_EQ(rotate_glyph_for_view(c.glyph, c.rotation), c.drawn) << int(c.glyph) << " at " << c.rotation;
}

TEST(view_glyph_rotation, TwoHalfTurnsGiveEveryGlyphBack)
{
    for (int32_t g = 0; g < 256; ++g)
        EXPECT_EQ(rotate_glyph_for_view(rotate_glyph_for_view(uint8_t(g), 3), 3), g) << g;
}
