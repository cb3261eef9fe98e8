/*
 * Builds a square of tileable noise bytes. Make samples At once per texel, and At sums octaves of
 * ValueNoise, which blends four hashed lattice values. Nothing is stored, so equal arguments give
 * equal texels.
 */
#include "desktop/CloudNoise.hpp"

#include <cmath>

#include "desktop/BitHash.hpp"

namespace coachline {

namespace {

constexpr int kOctaves = 3;

// A repeatable value in [0, 1) for lattice point (x, y) of an octave.
float Lattice(int x, int y, int octave) {
    return BitHash::Unit(static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                         static_cast<std::uint32_t>(octave) * 0xCB1AB31Fu);
}

// C++ `%` keeps the sign of a negative operand, hence the second step: with period 8, -1 becomes
// 7.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise with a smooth step between lattice points, its lattice wrapping every `period`.
float ValueNoise(float x, float y, int period, int octave) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float ux = x - fx, uy = y - fy;
    // The smooth step has zero slope at 0 and 1, so cell borders show no crease.
    const float sx = ux * ux * (3.0f - 2.0f * ux), sy = uy * uy * (3.0f - 2.0f * uy);
    const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    const float a = Lattice(x0, y0, octave) + (Lattice(x1, y0, octave) - Lattice(x0, y0, octave)) * sx;
    const float b = Lattice(x0, y1, octave) + (Lattice(x1, y1, octave) - Lattice(x0, y1, octave)) * sx;
    return a + (b - a) * sy;
}

}  // namespace

// The weights are 0.5, 0.25 and 0.125, so the sum stays below 0.875. The period doubles along with
// the coordinates: with 8 cells, x = 8 is 16 in the second octave, whose period is 16, so every
// octave wraps at the same place.
float CloudNoise::At(float x, float y, int cells) {
    float sum = 0.0f, amp = 0.5f;
    int period = cells;
    for (int octave = 0; octave < kOctaves; ++octave) {
        sum += amp * ValueNoise(x, y, period, octave);
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        amp *= 0.5f;
    }
    return sum;
}

std::vector<std::uint8_t> CloudNoise::Make(int size, int cells) {
    std::vector<std::uint8_t> texels;
    // Unusable sizes give an empty vector, which callers must check for.
    if (size <= 0 || cells <= 0 || size % cells != 0) return texels;
    texels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // Lattice cells per texel: 8 cells over 256 texels is 1/32.
    const float step = static_cast<float>(cells) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Texel centres, as the sampler reads them.
            const float v = At((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step, cells);
            texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
        }
    return texels;
}

}  // namespace coachline
