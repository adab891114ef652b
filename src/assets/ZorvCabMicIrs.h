#pragma once

#include <array>

// The measured-style microphone responses the cabinet designer starts from: for each of three
// cabinets the six microphone types, as WAV files (24-bit PCM, two channels, 48000 Hz; 3361
// frames for cabinets 0 and 1, 1536 for cabinet 2) compiled into the module.
namespace ZorvCabMicIrs
{
constexpr int numCabinets = 3;
constexpr int numTypes = 6;
constexpr int numBands = 240;

struct Entry
{
    const char* data; // the WAV file's bytes
    int size;         // bytes
    float levelDb;    // gain the designer applies to this response
};

// Cabinet-major: entry 6c + t is cabinet c with microphone type t.
extern const std::array<Entry, numCabinets * numTypes> irs;

// Per cabinet, a correction in dB on the designer's 240-band grid.
extern const std::array<std::array<float, numBands>, numCabinets> correctionDb;
} // namespace ZorvCabMicIrs
