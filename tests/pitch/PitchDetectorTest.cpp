#include "pitch/PitchDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The tuner's search at a 48 kHz host: analysis at 12 kHz, lags 12..315, a 720-sample window.
const dunmor::pitch::PitchSearch search48k { 12000.0, 12, 315 };
constexpr int windowLength48k = 720;

std::vector<float> sine (double hz, float amplitude, int n = windowLength48k, double rate = 12000.0)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] =
            amplitude * static_cast<float> (std::sin (2.0 * 3.141592653589793 * hz * i / rate + 0.3));
    return x;
}

float detect (const std::vector<float>& window, const dunmor::pitch::PitchSearch& search = search48k)
{
    std::vector<float> work (static_cast<size_t> (search.longestLag + 2), -7.0f);
    return dunmor::pitch::detectPitchMpm (window.data(), static_cast<int> (window.size()), search, work.data(),
                                          static_cast<int> (work.size()));
}

TEST (PitchDetector, FindsTheFundamentalOfCleanTones)
{
    struct Case
    {
        double hz;
        double tolerance;
    };
    // 440 Hz must not come out as 220 Hz, though the difference function also peaks at twice the period.
    const Case cases[] { { 82.41, 0.3 }, { 110.0, 0.3 }, { 196.0, 0.5 }, { 440.0, 1.0 }, { 880.0, 3.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (detect (sine (c.hz, 0.5f)), c.hz, c.tolerance) << c.hz << " Hz";
}

TEST (PitchDetector, FindsAToneRichInHarmonics)
{
    // Six harmonics falling as 1/h, closer to a string than a sine.
    std::vector<float> x (windowLength48k);
    for (size_t i = 0; i < x.size(); ++i)
        for (int h = 1; h <= 6; ++h)
            x[i] += 0.3f / h * static_cast<float> (std::sin (2.0 * 3.141592653589793 * 146.83 * h * i / 12000.0));
    EXPECT_NEAR (detect (x), 146.83, 0.5);
}

TEST (PitchDetector, ReturnsNothingForUnusableWindows)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> noise (windowLength48k);
    for (auto& v : noise)
        v = uniform (random);

    struct Case
    {
        const char* what;
        std::vector<float> window;
    };
    const Case cases[] {
        { "silence", std::vector<float> (windowLength48k, 0.0f) },
        { "RMS below 0.003", sine (220.0, 0.004f) },
        { "white noise", noise },
    };
    for (const auto& c : cases)
        EXPECT_EQ (detect (c.window), 0.0f) << c.what;

    // Its period lies below the shortest lag: a sub-harmonic or nothing, never the tone itself.
    EXPECT_GT (std::abs (detect (sine (1200.0, 0.5f)) - 1200.0f), 50.0f);
}

TEST (PitchDetector, LeavesTheWorkAreaAloneWhenTheWindowOrTheWorkAreaIsTooSmall)
{
    // Shortest lag 12: a window needs at least 15 samples.
    std::vector<float> work (317, -7.0f);
    const auto shortWindow = sine (440.0, 0.5f, 14);
    EXPECT_EQ (dunmor::pitch::detectPitchMpm (shortWindow.data(), 14, search48k, work.data(), 317), 0.0f);

    const auto window = sine (440.0, 0.5f);
    EXPECT_EQ (dunmor::pitch::detectPitchMpm (window.data(), windowLength48k, search48k, work.data(), 315), 0.0f);

    for (const float v : work)
        ASSERT_EQ (v, -7.0f);
}
} // namespace
