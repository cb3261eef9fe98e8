#pragma once
#include <cstdint>
#include <vector>

namespace coachline {

// The sky's clouds as a square of noise made once on the processor, so the sky's shader reads
// one bilinear texel instead of hashing three octaves of noise for every pixel. Three octaves of
// value noise, each twice as fine as the one before, on lattices that wrap at the square's edge:
// laid side by side, copies of the square join without a seam.
class CloudNoise {
public:
    // size x size texels, one byte each (the octaves' sum, 0 to 0.875, times 255), over `cells`
    // lattice cells of the coarsest octave a side; size must be a multiple of cells.
    static std::vector<std::uint8_t> Make(int size, int cells);
    // The octaves' sum at (x, y) in coarse lattice cells, wrapping every `cells`.
    static float At(float x, float y, int cells);
};

}  // namespace coachline
