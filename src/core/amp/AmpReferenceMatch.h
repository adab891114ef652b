#pragma once

// The level in dB that makes the amp models of a variant (bank + 2 x boost) play at a matched
// loudness at a gain value, interpolated between eighths of a gain position.
float ampReferenceMatchDb (int variant, float gainValue) noexcept;
