#pragma once
// Dye and pigment colours mixed as paints mix: each colour becomes a
// reflectance spectrum, the spectra are combined by Kubelka-Munk and turned
// back into sRGB, and the result is named by the nearest colour descriptor
// of the loaded world within a hue window.

#include <array>
#include <cstdint>

struct descriptor_listsst;

// Red, green and blue on the scale 0 to 255 (sRGB encoded); alpha only in results.
struct mix_colorst {
    double r = 0, g = 0, b = 0, a = 255;
};

// White, cyan, magenta, yellow, red, green and blue weights of a colour.
struct spectral_weightsst {
    double white = 0, cyan = 0, magenta = 0, yellow = 0, red = 0, green = 0, blue = 0;
};

inline constexpr int32_t SPECTRUM_BANDS = 38;  // 380 to 750 nm in 10 nm steps
using spectrumst = std::array<double, SPECTRUM_BANDS>;

spectral_weightsst rgb_to_spectral_weights(const mix_colorst &color);
double spectrum_x(const spectrumst &s);
double spectrum_y(const spectrumst &s);
double spectrum_z(const spectrumst &s);
// The mixture with share t (0 to 1) of the second colour; alpha is 255.
mix_colorst mix_colours_spectral(const mix_colorst &first, const mix_colorst &second, double t);
// For the colour definitions a and b of the list, the nearest definition to
// the mixture at t = 1/8 .. 7/8, or -1 where none is near enough. "CLEAR" is
// never chosen.
void find_mixed_colour_steps(const descriptor_listsst &colors, int32_t a, int32_t b,
                             int32_t out[7]);

// The seven named colours between two colours, at 1/8 to 7/8 of the way from
// the first to the second; -1 in a slot no colour fills.
struct color_blend_resultst {
    int32_t colors[7] = {-1, -1, -1, -1, -1, -1, -1};
};
// Empties every slot, so that a lookup that fills only some leaves no
// colour of an earlier one behind.
void clear_color_blend(color_blend_resultst &result);
// The blend of a and b into the result, cleared first.
void find_mixed_colour_steps(const descriptor_listsst &colors, int32_t a, int32_t b, color_blend_resultst &result);
