// Spectral mixing of dye colours and the nearest named colour of each step.
#include <gtest/gtest.h>

#include <cmath>

#include "defs/color_mixing.h"
#include "defs/misc/descriptors.h"

namespace {

void expect_near(const mix_colorst &a, const mix_colorst &b, double tolerance, const char *what)
{
    EXPECT_NEAR(a.r, b.r, tolerance) << what;
    EXPECT_NEAR(a.g, b.g, tolerance) << what;
    EXPECT_NEAR(a.b, b.b, tolerance) << what;
}

struct colour_list {
    descriptor_listsst list;
    int32_t add(const char *token, int r, int g, int b)
    {
        auto *c = new descriptor_color_rawst();
        c->token = token;
        c->red_255 = r;
        c->green_255 = g;
        c->blue_255 = b;
        list.colors.push_back(c);
        return int32_t(list.colors.size()) - 1;
    }
};

TEST(ColourMixing, MixturesOfAColourWithItselfAndTheEnds)
{
    const mix_colorst red{200, 30, 40}, blue{20, 40, 180};
    const mix_colorst self = mix_colours_spectral(red, red, 0.0);
    for (double t : {0.125, 0.5, 0.875, 1.0})
        expect_near(mix_colours_spectral(red, red, t), self, 1e-9, "same colour");
    expect_near(mix_colours_spectral(red, blue, 0.0), mix_colours_spectral(red, red, 0.5), 1e-9, "t 0");
    expect_near(mix_colours_spectral(red, blue, 1.0), mix_colours_spectral(blue, blue, 0.5), 1e-9, "t 1");
    // A colour survives its trip through the spectrum roughly unchanged.
    expect_near(self, red, 6.0, "round trip");
    expect_near(mix_colours_spectral({255, 255, 255}, {255, 255, 255}, 0.5), {255, 255, 255}, 1.0, "white");
    const mix_colorst half = mix_colours_spectral(red, blue, 0.5);
    EXPECT_EQ(half.a, 255);
    EXPECT_GT(half.b, 40);  // some blue comes in
    EXPECT_LT(half.r, 200);
}

TEST(ColourMixing, SpectralWeightsSplitWhiteAndPrimaries)
{
    const spectral_weightsst w = rgb_to_spectral_weights({255, 255, 0});
    EXPECT_DOUBLE_EQ(w.white, 0);
    EXPECT_DOUBLE_EQ(w.yellow, 1);
    EXPECT_DOUBLE_EQ(w.red, 0);
    const spectral_weightsst grey = rgb_to_spectral_weights({128, 128, 128});
    EXPECT_GT(grey.white, 0.2);
    EXPECT_DOUBLE_EQ(grey.cyan + grey.magenta + grey.yellow, 0);
}

TEST(ColourMixing, NearestNamedColourOfEachStep)
{
    colour_list c;
    const int32_t black = c.add("BLACK", 0, 0, 0);
    const int32_t white = c.add("WHITE", 255, 255, 255);
    const int32_t grey = c.add("GRAY", 128, 128, 128);
    c.add("PINKISH", 140, 128, 128);  // nearer to some greys, but not grey
    int32_t out[7];
    find_mixed_colour_steps(c.list, black, white, out);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_TRUE(out[i] == -1 || out[i] == black || out[i] == white || out[i] == grey) << i;

    // "CLEAR" is never chosen, even as the nearest.
    colour_list d;
    const int32_t red = d.add("RED", 200, 0, 0);
    d.add("CLEAR", 200, 0, 0);
    find_mixed_colour_steps(d.list, red, red, out);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], red) << i;

    // A definition whose hue lies more than half a sixth away is passed over.
    colour_list e;
    const int32_t green = e.add("GREEN", 0, 200, 0);
    e.add("YELLOWISH", 90, 200, 0);  // a nearer colour of another hue is never
    const int32_t near_green = e.add("LEAF", 20, 190, 20);
    find_mixed_colour_steps(e.list, green, green, out);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_TRUE(out[i] == green || out[i] == near_green) << i;

    // Nothing within reach gives -1; bad indices give -1 everywhere.
    colour_list f;
    const int32_t lone = f.add("BLUE", 0, 0, 255);
    f.add("FAR", 255, 255, 0);
    find_mixed_colour_steps(f.list, lone, 1, out);
    EXPECT_EQ(out[3], -1);
    find_mixed_colour_steps(f.list, lone, 7, out);
    EXPECT_EQ(out[0], -1);
}

} // namespace
