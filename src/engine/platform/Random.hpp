#pragma once
#include <cstdint>
#include <random>

namespace cl {

// Seeded uniform random numbers, so a run can be replayed.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // [min, max] for floats.
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(gen_); }
    // [min, max) for ints; min when the range is empty.
    int Range(int min, int max) { return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(gen_); }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace cl
