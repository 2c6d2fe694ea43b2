// Two-pass Lanczos filter over 32-bit surfaces.
#include "render/resample.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Resizes 32-bit surfaces with a Lanczos filter, split into a pass along the rows and one along
// the columns. resample_surface brings the input to a common four-byte layout and lanczos_resample
// runs the two passes through a temporary buffer. For each pass make_weights prepares the source
// range and weights of every target position, and finish_channel turns the weighted sums back into
// bytes.
constexpr double PI = 3.141592653589793;

// The source pixels that feed one target pixel: count pixels from first on, with their weights
// starting at weight_offset in the shared list.
struct tap_rangest {
    int32_t first = 0;
    int32_t count = 0;
    size_t weight_offset = 0;
};

// Weights for every target position of one pass; they depend only on the
// position, so the table is made once and reused for every line.
struct pass_weightst {
    std::vector<tap_rangest> ranges;
    std::vector<double> weights;
};

// When shrinking, f is below 1 and stretches the kernel over more source pixels; when enlarging it
// stays 1. For 8 pixels to 4, f is 0.5, the window 1 and the support 2. Target 1 is centred at 3
// and reads pixels 1 to 4 at kernel positions -0.75, -0.25, 0.25 and 0.75.
pass_weightst make_weights(int32_t n, int32_t m)
{
    pass_weightst pw;
    double scale = static_cast<double>(m) / n;
    double f = std::min(1.0, scale);
    int a = lanczos_window(n, m);
    double support = a / f;
    pw.ranges.resize(m);
    pw.weights.reserve(static_cast<size_t>(m) *
                       std::min<size_t>(n, static_cast<size_t>(2 * support + 5)));
    for (int32_t i = 0; i < m; ++i) {
        // The centre of the target pixel in source coordinates; the halves are there because a
        // pixel's centre lies half a pixel past its edge.
        double c = (i + 0.5) / scale;
        // Ranges are cut off at the line's ends, so weights there can add up to less than
        // elsewhere; finish_channel divides by their sum to even this out.
        int32_t s = static_cast<int32_t>(std::max(0.0, c - support + 0.5));
        int32_t e = static_cast<int32_t>(std::min(static_cast<double>(n), c + support + 0.5));
        tap_rangest &r = pw.ranges[i];
        r.first = s;
        r.count = std::max(0, e - s);
        r.weight_offset = pw.weights.size();
        for (int32_t x = s; x < e; ++x)
            pw.weights.push_back(lanczos_kernel((x - c + 0.5) * f, a));
    }
    return pw;
}

// Normalises, clamps and rounds half up, so 127.5 becomes 128. The clamp is needed because
// negative kernel weights can push a sum below 0 or above 255. A zero weight sum skips the
// division.
uint8_t finish_channel(double sum, double weight_sum)
{
    if (weight_sum != 0.0 && weight_sum != 1.0)
        sum /= weight_sum;
    sum = std::clamp(sum, 0.0, 255.0);
    double whole = std::trunc(sum);
    if (sum - whole >= 0.5)
        whole += 1.0;
    return static_cast<uint8_t>(std::min(whole, 255.0));
}

// One pass along one axis: `lines` lines of `n` pixels become lines of `m`.
// Pixels of a line are `step` bytes apart, lines `line_stride` bytes apart.
void run_pass(const uint8_t *src, int32_t src_step, int32_t src_line, uint8_t *dst,
              int32_t dst_step, int32_t dst_line, int32_t lines, int32_t n, int32_t m)
{
    pass_weightst pw = make_weights(n, m);
    for (int32_t line = 0; line < lines; ++line) {
        const uint8_t *in = src + static_cast<ptrdiff_t>(line) * src_line;
        uint8_t *out = dst + static_cast<ptrdiff_t>(line) * dst_line;
        for (int32_t i = 0; i < m; ++i) {
            const tap_rangest &r = pw.ranges[i];
            const double *w = pw.weights.data() + r.weight_offset;
            double sum[4] = {0, 0, 0, 0};
            double weight_sum = 0;
            for (int32_t t = 0; t < r.count; ++t) {
                const uint8_t *p = in + static_cast<ptrdiff_t>(r.first + t) * src_step;
                // The four bytes are filtered alike, so the channel order does not matter here.
                for (int ch = 0; ch < 4; ++ch)
                    sum[ch] += w[t] * p[ch];
                weight_sum += w[t];
            }
            uint8_t *q = out + static_cast<ptrdiff_t>(i) * dst_step;
            for (int ch = 0; ch < 4; ++ch)
                q[ch] = finish_channel(sum[ch], weight_sum);
        }
    }
}

} // namespace

// The product of sinc(x) and sinc(x / a). Zero is handled apart because the formula would divide 0
// by 0 there.
double lanczos_kernel(double x, int a)
{
    if (x == 0.0)
        return 1.0;
    if (x <= -a || x >= a)
        return 0.0;
    double px = PI * x;
    return a * std::sin(px) * std::sin(px / a) / (px * px);
}

// Stronger shrinking gets a smaller window, as make_weights already widens the support by 1 / f:
// 32 to 16 gives 1, 32 to 20 (0.625) gives 2, 32 to 24 (0.75) gives 3. Enlarging also gives 3.
int lanczos_window(int32_t source_length, int32_t target_length)
{
    double f = std::min(1.0, static_cast<double>(target_length) / source_length);
    if (f <= 0.5)
        return 1;
    if (f < 0.67)
        return 2;
    return 3;
}

// Both surfaces must have four bytes per pixel in the same channel order; this is not checked. An
// empty size leaves dst unchanged.
void lanczos_resample(SDL_Surface *src, SDL_Surface *dst)
{
    int32_t W = src->w, H = src->h, w = dst->w, h = dst->h;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> temp(static_cast<size_t>(w) * H * 4);
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    run_pass(static_cast<const uint8_t *>(src->pixels), 4, src->pitch, temp.data(), 4, w * 4, H,
             W, w);
    // The same pass works on columns by swapping the strides: neighbours in a line are now a whole
    // row apart, and lines are 4 bytes apart.
    run_pass(temp.data(), w * 4, 4, static_cast<uint8_t *>(dst->pixels), dst->pitch, 4, w, H, h);
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

// Takes over the surface passed in: it is either returned as it is, when the size already fits, or
// freed, even on failure, where the result is null. Callers must go on with the returned pointer
// only.
SDL_Surface *resample_surface(SDL_Surface *surface, int32_t new_w, int32_t new_h)
{
    if (!surface || (surface->w == new_w && surface->h == new_h))
        return surface;
    SDL_Surface *dst = SDL_CreateRGBSurface(0, new_w, new_h, 32, 0x000000ff, 0x0000ff00,
                                            0x00ff0000, 0xff000000);
    // Gives source and target the same four-byte layout, which the filter relies on.
    SDL_Surface *copy = dst ? SDL_ConvertSurface(surface, dst->format, 0) : nullptr;
    SDL_FreeSurface(surface);
    if (!copy) {
        if (dst)
            SDL_FreeSurface(dst);
        return nullptr;
    }
    lanczos_resample(copy, dst);
    SDL_FreeSurface(copy);
    SDL_Surface *result = SDL_ConvertSurfaceFormat(dst, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(dst);
    return result;
}
