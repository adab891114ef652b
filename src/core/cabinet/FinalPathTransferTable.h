#pragma once

#include <array>

// Level matches in dB after the cabinet, indexed by cabinet r = 0 (none) to 3, amp variant
// (bank + 2 x boost) and gain step k = 0..64, entry k standing for gain position 1 + k / 8; the
// rows of r = 0 are 0. Measured on the shipped models and the designed cabinets when they are
// built (tools/assets/MakeAmpLevelTables.cpp).
using FinalPathTable = std::array<std::array<std::array<float, 65>, 4>, 4>;
extern const FinalPathTable kFinalPathTransferMatchDb;
