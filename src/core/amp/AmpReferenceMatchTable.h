#pragma once

// Loudness match of the amp models in dB, by variant (bank + 2 x boost) and gain step k = 0..64,
// entry k standing for gain position 1 + k / 8. Measured on the shipped models when they are
// built (tools/assets/MakeAmpLevelTables.cpp).
extern const float kAmpReferenceMatchGainDb[4][65];
