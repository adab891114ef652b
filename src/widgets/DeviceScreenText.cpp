/*
 * Turns raw echo and chamber parameter values into the strings and flags of the character screen.
 * Non-finite inputs are replaced before use, and times are computed in seconds and printed as
 * whole milliseconds. An unsynced echo time runs linearly from 40 to 1200 MS, so 0.35 reads 446
 * MS.
 */
#include "widgets/DeviceScreenText.h"

#include "dsp/fx/FxChamber.h"
#include "dsp/fx/FxEcho.h"

#include <cmath>

namespace deviceScreen
{
namespace
{
juce::String milliseconds (double seconds)
{
    return juce::String ((long long) std::llround (juce::jmin (seconds, 6.0) * 1000.0)) + " MS";
}

float limited (float v) noexcept
{
    // The finite test comes first because clamping alone would not deal with NaN.
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

juce::String tempoText (float bpm)
{
    // So 120.04 prints as 120 and 120.06 as 120.1.
    if (std::abs (bpm - std::round (bpm)) >= 0.05f)
        return juce::String (bpm, 1);
    return juce::String ((long long) std::llround (bpm));
}

Texts echo (const EchoValues& v)
{
    Texts t;
    const float time = limited (v.time);
    const float tempo = std::isfinite (v.tempo) ? v.tempo : 120.0f;
    if (v.sync)
    {
        // Maps 0 to 1 onto 21 divisions; 0.5 picks index 10.
        const int index = juce::jlimit (0, 20, (int) std::lround (20.0f * time));
        // One beat at 120 BPM gives 500 MS. The clamp keeps the divisor above zero and affects
        // only the time; the second text prints the tempo unclamped.
        t.main = milliseconds (grisal::dsp::FxEcho::divisionBeats[(size_t) index] * 60.0
                               / juce::jlimit (20.0, 400.0, (double) tempo));
        t.second = tempoText (tempo) + " BPM  " + grisal::dsp::FxEcho::divisionName (index);
    }
    else
        t.main = milliseconds ((double) (1.16f * time + 0.04f));
    t.flags = { v.sync, v.pingPong, v.modulation, v.lofi, v.stereo };
    return t;
}

Texts chamber (const ChamberValues& v)
{
    static constexpr float typeScale[] { 0.45f, 0.85f, 1.0f, 0.6f };
    const int type = std::isfinite (v.type) ? juce::jlimit (0, 3, (int) std::nearbyint (v.type)) : 0;
    // Decay spans 0.25 to 10 seconds before the type's factor. Type 2 at decay 0 gives 0.25 s, a
    // tail of 250.6 ms and, without shimmer, 251 MS; full shimmer adds 45 percent.
    const float seconds = std::pow (40.0f, limited (v.decay)) * 0.25f * typeScale[type];
    const float tail = (1.0f + 0.01f * seconds) * seconds * 1000.0f;
    const float shimmer = std::isfinite (v.shimmer) ? v.shimmer : 0.0f;
    const auto ms = (float) ((1.0 + 0.45 * (double) shimmer) * (double) tail);
    Texts t;
    t.main = juce::String (grisal::dsp::FxChamber::typeName (type)) + "   "
             + juce::String ((long long) std::llround (ms)) + " MS";
    // The order must match the labels in Device::paintScreen.
    t.flags = { v.dark, v.reverse, v.stereo, false, false };
    return t;
}
} // namespace deviceScreen
