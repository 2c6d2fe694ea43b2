// Spectral mixing of two colours and the search for the nearest named colour.
#include "defs/color_mixing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "defs/misc/descriptors.h"

namespace {

// Sizes the nine tables below and bounds the loops over bands. A table with too many values does
// not compile, but one with too few is silently padded with zeros, so a change to SPECTRUM_BANDS
// means resampling all nine at the same wavelengths.
constexpr int32_t BANDS = SPECTRUM_BANDS;

// Reflectance of the pure basis colours, band 380 nm first; white is 1.
const double BASIS_CYAN[BANDS] = {
    0.96853629, 0.96855103, 0.96859338, 0.96877345, 0.96942204, 0.97143709,
    0.97541862, 0.98074186, 0.98580992, 0.98971194, 0.99238027, 0.99409844,
    0.995172, 0.99576545, 0.99593552, 0.99564041, 0.99464769, 0.99229579,
    0.98638762, 0.96829712, 0.89228016, 0.53740239, 0.15360445, 0.05705719,
    0.03126539, 0.02205445, 0.01802271, 0.0161346, 0.01520947, 0.01475977,
    0.01454263, 0.01444459, 0.01439897, 0.0143762, 0.01436343, 0.01435687,
    0.0143537, 0.01435408,
};
const double BASIS_MAGENTA[BANDS] = {
    0.51567122, 0.5401552, 0.62645502, 0.75595012, 0.92826996, 0.97223624,
    0.98616174, 0.98955255, 0.98676237, 0.97312575, 0.91944277, 0.32564851,
    0.13820628, 0.05015143, 0.02912336, 0.02421691, 0.02660696, 0.03407586,
    0.04835936, 0.0001172, 0.00008554, 0.85267882, 0.93188793, 0.94810268,
    0.94200977, 0.91478045, 0.87065445, 0.78827548, 0.65738359, 0.59909403,
    0.56817268, 0.54031997, 0.52110241, 0.51041094, 0.50526577, 0.5025508,
    0.50126452, 0.50083021,
};
const double BASIS_YELLOW[BANDS] = {
    0.02055257, 0.02059936, 0.02062723, 0.02073387, 0.02114202, 0.02233154,
    0.02556857, 0.03330189, 0.05185294, 0.10087639, 0.24000413, 0.53589066,
    0.79874659, 0.91186529, 0.95399623, 0.97137099, 0.97939505, 0.98345207,
    0.98553736, 0.98648905, 0.98674535, 0.98657555, 0.98611877, 0.98559942,
    0.98507063, 0.98460039, 0.98425301, 0.98403909, 0.98388535, 0.98376116,
    0.98368246, 0.98365023, 0.98361309, 0.98357259, 0.98353856, 0.98351247,
    0.98350101, 0.98350852,
};
const double BASIS_RED[BANDS] = {
    0.03147571, 0.03146636, 0.03140624, 0.03119611, 0.03053888, 0.02856855,
    0.02459485, 0.0192952, 0.01423112, 0.01033111, 0.00765876, 0.00593693,
    0.00485616, 0.00426186, 0.00409039, 0.00438375, 0.00537525, 0.00772962,
    0.0136612, 0.03181352, 0.10791525, 0.46249516, 0.84604333, 0.94275572,
    0.96860996, 0.97783966, 0.98187757, 0.98377315, 0.98470202, 0.98515481,
    0.98537114, 0.98546685, 0.98550011, 0.98551031, 0.98550741, 0.98551323,
    0.98551563, 0.98551547,
};
const double BASIS_GREEN[BANDS] = {
    0.49108579, 0.46944057, 0.4016578, 0.2449042, 0.0682688, 0.02732883,
    0.013606, 0.01000187, 0.01284127, 0.02636635, 0.07058713, 0.70421692,
    0.85473994, 0.95081565, 0.9717037, 0.97651888, 0.97429245, 0.97012917,
    0.9425863, 0.99989207, 0.99989891, 0.13823139, 0.06968113, 0.05628787,
    0.06111561, 0.08987709, 0.13656016, 0.22169624, 0.32176956, 0.36157329,
    0.4836192, 0.46488579, 0.47440306, 0.4857699, 0.49267971, 0.49625685,
    0.49807754, 0.49889859,
};
const double BASIS_BLUE[BANDS] = {
    0.97901834, 0.97901649, 0.97901118, 0.97892146, 0.97858555, 0.97743705,
    0.97428075, 0.96663223, 0.94822893, 0.89937713, 0.76070164, 0.4642044,
    0.20123039, 0.08808402, 0.04592894, 0.02860373, 0.02060067, 0.01656701,
    0.01451549, 0.01357964, 0.01331243, 0.01347661, 0.01387181, 0.01435472,
    0.01479836, 0.0151525, 0.01540513, 0.01557233, 0.0156571, 0.01571025,
    0.01571916, 0.01572133, 0.01572502, 0.01571717, 0.01571905, 0.01571059,
    0.01569728, 0.0157002,
};
// The CIE 1931 observer weighted by D65, normalised so that Y sums to 1.
const double OBSERVER_X[BANDS] = {
    0.00006469, 0.00021941, 0.00112057, 0.00376661, 0.01188055, 0.02328644,
    0.03455942, 0.03722379, 0.03241838, 0.02123321, 0.01049099, 0.00329584,
    0.00050704, 0.00094867, 0.00627372, 0.01686462, 0.02868965, 0.04267481,
    0.05625475, 0.0694704, 0.08305315, 0.0861261, 0.09046614, 0.08500387,
    0.07090667, 0.05062889, 0.03547396, 0.02146821, 0.01251646, 0.00680458,
    0.00346457, 0.00149761, 0.0007697, 0.00040737, 0.00016901, 0.00009522,
    0.00004903, 0.00002,
};
// Has two uses: it gives the Y of the finished mixture, and through spectrum_y it gives the
// luminance by which mix_colours_spectral weighs its two inputs. Changing it therefore shifts the
// mixing ratio as well as the output.
const double OBSERVER_Y[BANDS] = {
    0.00000184, 0.00000621, 0.00003101, 0.00010475, 0.00035364, 0.00095147,
    0.00228226, 0.00420733, 0.0066888, 0.0098884, 0.01524945, 0.02141831,
    0.03342293, 0.05131001, 0.07040208, 0.08783871, 0.09424905, 0.09795667,
    0.09415219, 0.08678102, 0.07885653, 0.0635267, 0.05374142, 0.04264606,
    0.03161735, 0.02088521, 0.01386011, 0.00810264, 0.0046301, 0.00249138,
    0.0012593, 0.00054165, 0.00027795, 0.00014711, 0.00006103, 0.00003439,
    0.00001771, 0.00000722,
};
const double OBSERVER_Z[BANDS] = {
    0.00030502, 0.00103681, 0.00531314, 0.01795439, 0.05707758, 0.11365162,
    0.17335873, 0.19620658, 0.18608237, 0.13995048, 0.08917453, 0.04789621,
    0.02814563, 0.01613766, 0.0077591, 0.00429615, 0.00200551, 0.00086147,
    0.00036904, 0.00019143, 0.00014956, 0.00009231, 0.00006813, 0.00002883,
    0.00001577, 0.00000394, 0.00000158, 0, 0, 0,
    0, 0, 0, 0, 0, 0,
    0, 0,
};


// Undoes the sRGB transfer curve, giving linear light from 0 to 1. A channel of 10 is 0.0392 after
// scaling and takes the straight segment, while 11 is 0.0431 and takes the power segment.
double linearise(double c)
{
    c /= 255.0;
    return c < 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of linearise, for linear values that may lie outside 0 to 1. A negative v falls into
// the straight segment, so pow never sees a negative base, and the clamp then brings it to 0. The
// result is not rounded, so mixed channels keep their fractions.
double encode(double v)
{
    const double s = v < 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return std::clamp(s * 255.0, 0.0, 255.0);
}

// Builds the reflectance curve as a weighted sum of the basis curves. White needs no table because
// its reflectance is 1 in each band, so its weight is added as it stands.
spectrumst spectrum_of(const mix_colorst &c)
{
    const spectral_weightsst w = rgb_to_spectral_weights(c);
    spectrumst s{};
    for (int32_t i = 0; i < BANDS; ++i) {
        const double v = w.white + w.cyan * BASIS_CYAN[i] + w.magenta * BASIS_MAGENTA[i] +
                         w.yellow * BASIS_YELLOW[i] + w.red * BASIS_RED[i] +
                         w.green * BASIS_GREEN[i] + w.blue * BASIS_BLUE[i];
        // No band is ever zero, which keeps the Kubelka-Munk division finite.
        s[size_t(i)] = std::max(v, 1e-8);
    }
    return s;
}

// Sums the products of spectrum and table band by band. Taking the table as a reference to an
// array of BANDS values makes the compiler reject a table of another length.
double weighted(const spectrumst &s, const double (&table)[BANDS])
{
    double sum = 0;
    for (int32_t i = 0; i < BANDS; ++i)
        sum += s[size_t(i)] * table[i];
    return sum;
}

// Compares exactly, without a tolerance. A colour that fails this test has a highest channel above
// its lowest, which is what hue needs for its division.
bool is_grey(double r, double g, double b) { return std::max({r, g, b}) == std::min({r, g, b}); }

// In sixths of the circle; red-maximum hues may be negative.
double hue(double r, double g, double b)
{
    r /= 255.0;
    g /= 255.0;
    b /= 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (r == hi)
        return (g - b) / (hi - lo);
    if (g == hi)
        return (b - r) / (hi - lo) + 2;
    return (r - g) / (hi - lo) + 4;
}

mix_colorst of_definition(const descriptor_color_rawst &d)
{
    return {double(d.red_255), double(d.green_255), double(d.blue_255), 255};
}

} // namespace

// Splits the linear colour into white, one secondary and one primary. Taking out the white leaves
// at least one channel at 0, so at most one of cyan, magenta and yellow and at most one of red,
// green and blue stays above 0. Linear (0.8, 0.5, 0.2) gives white 0.2, yellow 0.3 and red 0.3.
// The weights add up to the largest channel, here 0.8.
spectral_weightsst rgb_to_spectral_weights(const mix_colorst &color)
{
    double r = linearise(color.r), g = linearise(color.g), b = linearise(color.b);
    spectral_weightsst w;
    w.white = std::min({r, g, b});
    r -= w.white;
    g -= w.white;
    b -= w.white;
    w.cyan = std::min(g, b);
    w.magenta = std::min(r, b);
    w.yellow = std::min(r, g);
    // The differences are negative when another channel is larger, so the outer max turns them
    // into a weight of 0.
    w.red = std::max(0.0, std::min(r - b, r - g));
    w.green = std::max(0.0, std::min(g - b, g - r));
    w.blue = std::max(0.0, std::min(b - g, b - r));
    return w;
}

double spectrum_x(const spectrumst &s) { return weighted(s, OBSERVER_X); }
double spectrum_y(const spectrumst &s) { return weighted(s, OBSERVER_Y); }
double spectrum_z(const spectrumst &s) { return weighted(s, OBSERVER_Z); }

// Works on reflectance, not on channels; the alpha of both inputs is ignored. The ends of the
// range for t give w = 0 and w = 1, which lead back to the first or second spectrum.
mix_colorst mix_colours_spectral(const mix_colorst &first, const mix_colorst &second, double t)
{
    const spectrumst s1 = spectrum_of(first), s2 = spectrum_of(second);
    const double y1 = spectrum_y(s1), y2 = spectrum_y(s2);
    // The share of the second colour grows with the square of t and with its luminance. For equal
    // luminance, t = 0.25 gives 0.0625 / (0.5625 + 0.0625) = 0.1. The floor in spectrum_of keeps
    // y1 and y2 above zero, so the divisor is not zero for t from 0 to 1.
    const double w = y2 * t * t / (y1 * (1 - t) * (1 - t) + y2 * t * t);
    spectrumst mixed{};
    for (int32_t i = 0; i < BANDS; ++i) {
        const double a = s1[size_t(i)], b = s2[size_t(i)];
        // Each reflectance becomes its ratio of absorption to scattering, and these ratios are
        // what mixes linearly. The next line solves back for reflectance: 0.5 gives k = 0.25, and
        // 1.25 - sqrt(0.5625) is 0.5 again.
        const double k = (1 - a) * (1 - a) / (2 * a) * (1 - w) + (1 - b) * (1 - b) / (2 * b) * w;
        mixed[size_t(i)] = 1 + k - std::sqrt(k * k + 2 * k);
    }
    const double x = spectrum_x(mixed), y = spectrum_y(mixed), z = spectrum_z(mixed);
    mix_colorst out;
    // Converts XYZ to linear sRGB. Strong mixtures can land outside the range of a channel, which
    // encode clamps.
    out.r = encode(3.24306333 * x - 1.53837619 * y - 0.49893282 * z);
    out.g = encode(-0.96896309 * x + 1.87542451 * y + 0.04154303 * z);
    out.b = encode(0.05568392 * x - 0.20417438 * y + 1.05799454 * z);
    out.a = 255;
    return out;
}

// Tries the whole list for each of the seven steps, so the cost grows with seven times its length.
// The two source colours are candidates too and may be chosen.
void find_mixed_colour_steps(const descriptor_listsst &colors, int32_t a, int32_t b,
                             int32_t out[7])
{
    const int32_t n = int32_t(colors.colors.size());
    // Checked before the list is indexed. A bad index on either side empties all seven slots, so
    // the caller needs no check of its own.
    if (a < 0 || b < 0 || a >= n || b >= n) {
        std::fill(out, out + 7, -1);
        return;
    }
    const mix_colorst ca = of_definition(*colors.colors[size_t(a)]);
    const mix_colorst cb = of_definition(*colors.colors[size_t(b)]);
    const bool both_grey = is_grey(ca.r, ca.g, ca.b) && is_grey(cb.r, cb.g, cb.b);
    for (int32_t i = 0; i < 7; ++i) {
        const mix_colorst m = mix_colours_spectral(ca, cb, (i + 1) * 0.125);
        const bool mix_grey = is_grey(m.r, m.g, m.b);
        int32_t best = -1;
        // A squared distance, so a match must lie within about 31.6 units. A candidate off by 18
        // in all three channels scores 972 and may pass; one off by 19 scores 1083 and cannot.
        double best_distance = 1000;
        for (int32_t k = 0; k < n; ++k) {
            const descriptor_color_rawst &d = *colors.colors[size_t(k)];
            const double dr = m.r - d.red_255, dg = m.g - d.green_255, db = m.b - d.blue_255;
            const double distance = dr * dr + dg * dg + db * db;
            // Strictly nearer, so among equally distant definitions the earliest in the list wins.
            // The filters below run only for candidates that would improve the match, and they
            // must come before best_distance is updated, or a rejected colour would shut out an
            // acceptable one farther away.
            if (!(distance < best_distance))
                continue;
            const bool d_grey = is_grey(d.red_255, d.green_255, d.blue_255);
            // Two grey sources may only give a grey name, even when a tinted definition is nearer.
            if (both_grey && !d_grey)
                continue;
            // Hue is undefined for grey, so the hue window applies only when both the mixture and
            // the candidate have a tint.
            if (!mix_grey && !d_grey) {
                double diff = std::fabs(hue(m.r, m.g, m.b) - hue(d.red_255, d.green_255, d.blue_255));
                while (diff > 6)
                    diff -= 6;
                // Takes the shorter way round the circle. Hues 4.8 and -0.9 differ by 5.7, which
                // becomes 0.3 and passes; the limit of 0.5 is 30 degrees.
                if (diff > 3)
                    diff = 6 - diff;
                if (diff > 0.5)
                    continue;
            }
            if (d.token == "CLEAR")
                continue;
            best = k;
            best_distance = distance;
        }
        out[i] = best;
    }
}

void clear_color_blend(color_blend_resultst &result) { std::fill(std::begin(result.colors), std::end(result.colors), -1); }

// Passing result.colors selects the overload that takes an array, so this is no recursion.
void find_mixed_colour_steps(const descriptor_listsst &colors, int32_t a, int32_t b, color_blend_resultst &result)
{
    clear_color_blend(result);
    find_mixed_colour_steps(colors, a, b, result.colors);
}
