#pragma once

namespace grisal::dsp
{
// Where a circular line holds the sample written `back` samples before the one about to be
// written at `writePosition`.
inline int positionBehind (int writePosition, int back, int capacity) noexcept
{
    const int k = writePosition - back;
    return k < 0 ? k + capacity : k;
}

// A read `delay` samples behind the write position (at least 1, at most the capacity - 2),
// interpolated linearly between the whole samples on either side.
struct DelayTap
{
    int near = 0, far = 0;
    float fraction = 0.0f;

    DelayTap (int writePosition, float delay, int capacity) noexcept
    {
        const int whole = static_cast<int> (delay);
        fraction = delay - static_cast<float> (whole);
        near = positionBehind (writePosition, whole, capacity);
        far = (near == 0 ? capacity : near) - 1;
    }

    float read (const float* line) const noexcept { return line[near] + (line[far] - line[near]) * fraction; }
};
} // namespace grisal::dsp
