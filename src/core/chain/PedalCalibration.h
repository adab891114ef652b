#pragma once

#include <array>

// Level calibration of the ZORV Chorus's dry and wet paths, by its switches.
namespace zorvamp::pedalCalibration
{
// [high sensitivity]
constexpr std::array<float, 2> chorusDryDb { 0.036768466f, -14.371806f };
// [vibrato][high sensitivity]
constexpr std::array<std::array<float, 2>, 2> chorusWetDb { { { -0.041321617f, -10.294359f },
                                                              { -0.057655588f, -10.298361f } } };
// [vibrato][high sensitivity]: correlation of the dry and wet signals, for the blend's level.
constexpr std::array<std::array<float, 2>, 2> chorusCorrelation { { { -0.21124068f, -0.21827467f },
                                                                    { -0.19099176f, -0.18192545f } } };
} // namespace zorvamp::pedalCalibration
