#include "core/state/StateMigrations.h"

#include "core/state/StateTree.h"
#include "dsp/board/PedalBoard.h"

#include <cmath>
#include <utility>

using namespace kavamp::state;
using grisal::dsp::PedalBoard;

namespace
{
// Halves away from zero, for codes read from a state of unknown origin; the converters clamp.
int roundedCode (double value) noexcept
{
    return static_cast<int> (std::round (juce::jlimit (-1.0e6, 1.0e6, value)));
}

bool switchedOn (const juce::ValueTree& state, const char* id)
{
    return readValue (state, id) > 0.5;
}

// Parameters added after the stereo and shimmer switches, with the values older states played with.
constexpr std::pair<const char*, double> laterParameters[] {
    { "fx1Sync", 0.0 },       { "fx1PingPong", 1.0 },   { "p9On", 0.0 },          { "p9Sub", 0.5 },
    { "p9Up", 0.5 },          { "p9Dry", 0.70710677 },  { "p9Tone", 0.5 },        { "p10On", 0.0 },
    { "p10Level", 1.0 },      { "p10Intensity", 0.4 },  { "p10Depth", 0.5 },      { "p10Rate", 0.3 },
    { "p10Vibrato", 0.0 },    { "p10High", 0.0 },       { "fx1Width", 1.0 },      { "zivIrodOn", 0.0 },
    { "zivIrodGain", 0.5 },   { "zivIrodTreble", 0.5 }, { "zivIrodOutput", 0.5 }, { "eqHighPass", 20.0 },
    { "eqLowPass", 20000.0 },
};

constexpr std::pair<const char*, double> latestParameters[] {
    { "fx1Mod", 0.0 },          { "fx1Lofi", 0.0 },        { "dechugOn", 0.0 },       { "dechugBand", 315.0 },
    { "dechugAmount", 0.0 },    { "deharshOn", 0.0 },      { "deharshBand", 4000.0 }, { "deharshAmount", 0.0 },
    { "fx2Dark", 0.0 },         { "fx2Reverse", 0.0 },     { "cabMic1Type", 0.0 },    { "cabMic1Distance", 0.0 },
    { "cabMic1Position", 0.9 }, { "cabMic1OffAxis", 0.0 }, { "cabMic2Type", 2.0 },    { "cabMic2Distance", 0.0 },
    { "cabMic2Position", 0.5 }, { "cabMic2OffAxis", 0.0 }, { "cabMic2Enabled", 0.0 }, { "cabMicStereo", 0.0 },
    { "cabMic1Level", 0.0 },    { "cabMic2Level", 0.0 },   { "cabMic1Phase", 0.0 },   { "cabMic2Phase", 0.0 },
    { "cabMic1Enabled", 1.0 },
};
} // namespace

void kavamp::state::ensurePedalSlotsInState (juce::ValueTree& state)
{
    if (hasValue (state, "pedalChain"))
        return;

    int chain = 0;
    if (hasValue (state, "pedalBoard"))
    {
        chain = PedalBoard::chainCodeFromBoardCode (roundedCode (readValue (state, "pedalBoard")));
    }
    else if (hasValue (state, "pedalSlots"))
    {
        chain = PedalBoard::chainCodeFromSlotsCode (roundedCode (readValue (state, "pedalSlots")));
    }
    else
    {
        // The oldest boards: four pedals in one of 24 orders, each switched on or off.
        const bool on[] { switchedOn (state, "p1On"), switchedOn (state, "p2On"), switchedOn (state, "p3On"),
                          switchedOn (state, "p4On") };
        const auto order = juce::jlimit (0, 23, roundedCode (readValue (state, "pedalOrder")));
        PedalBoard::Slots slots { PedalBoard::emptySlot, PedalBoard::emptySlot, PedalBoard::emptySlot,
                                  PedalBoard::emptySlot };
        size_t used = 0;
        for (const auto pedal : PedalBoard::kPedalOrders[static_cast<size_t> (order)])
            if (on[pedal])
                slots[used++] = pedal;
        chain = used == 0 ? PedalBoard::kDefaultChainCode : PedalBoard::encodeChainCode (slots);
    }

    setValue (state, "pedalChain", chain);
    const auto slots = PedalBoard::decodeChainCode (chain);
    setValue (state, "pedalBoard", PedalBoard::encodeBoardCode (slots));
    setValue (state, "pedalSlots", PedalBoard::encodeSlotsCode (slots));
}

void kavamp::state::ensureFxModeInState (juce::ValueTree& state)
{
    // Before the echo and chamber had their own stereo switches, one switch served both.
    ensureValue (state, "fxStereo", 0.0);
    const double stereo = switchedOn (state, "fxStereo") ? 1.0 : 0.0;
    ensureValue (state, "fxEchoStereo", stereo);
    ensureValue (state, "fxChamberStereo", stereo);

    // A fifth chamber type of older states plays as the hall with shimmer.
    const bool shimmerType = hasValue (state, "fx2Type") && readValue (state, "fx2Type") > 3.5;
    if (shimmerType)
        setValue (state, "fx2Type", 2.0);
    ensureValue (state, "fx2Shimmer", shimmerType ? 1.0 : 0.0);

    for (const auto& [id, value] : laterParameters)
        ensureValue (state, id, value);

    // Older states bypassed the post dynamics with the effects while the contour was on.
    ensureValue (state, "postBypass", switchedOn (state, "fxbypass") && switchedOn (state, "fx3On") ? 1.0 : 0.0);

    for (const auto& [id, value] : latestParameters)
        ensureValue (state, id, value);
}
