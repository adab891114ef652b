#pragma once

#include <atomic>

// A parameter's raw value in the parameter tree, read on the audio thread without locking.
using RawValue = std::atomic<float>;

namespace rawValue
{
// A null pointer reads as 0.
inline float valueOf (const RawValue* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

// A switch is on above 0.5.
inline bool isOn (const RawValue* value) noexcept
{
    return valueOf (value) > 0.5f;
}
} // namespace rawValue
