/*
 * Turns one set of raw parameter values into fields and setter calls on the pedal board and the
 * effects board. The chain code is settled first, because it helps decide which pedals play, and
 * the VOR and chorus blocks are skipped for a pedal that does not. The Merciless and VOR
 * conversions are remembered between pushes together with the pedal's reset count, so a reset
 * pedal is set up again even if no knob moved. The effects follow, and there the echo's sync and
 * tempo must be written before its delay is worked out from them.
 */
#include "core/chain/BoardParameterPush.h"

#include "core/chain/PedalCalibration.h"

#include <cmath>

namespace
{
using Push = BoardParameterPush;
using rawValue::isOn;
using rawValue::valueOf;
using Expansion = zorvamp::ExpansionParameters;

float unit (const Push::RawValue* value) noexcept
{
    return juce::jlimit (0.0f, 1.0f, valueOf (value));
}

// Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundedHalfAway (float value) noexcept
{
    return static_cast<int> (std::lround (value));
}

// Pedal numbers 1..10 in the four 4-bit slot fields; other field values are empty slots.
std::array<bool, grisal::dsp::PedalBoard::numPedals> pedalsInChain (int chainCode) noexcept
{
    std::array<bool, grisal::dsp::PedalBoard::numPedals> inChain {};
    // The limit keeps the code within 16 bits and non-negative, so the shifts below see just the
    // four slot fields.
    const int code = juce::jlimit (0, 65535, chainCode);
    for (int slot = 0; slot < grisal::dsp::PedalBoard::numSlots; ++slot)
    {
        // Slot 0 is the lowest field: code 33 (0x21) holds 1 in slot 0 and 2 in slot 1, which
        // marks indices 0 and 1. A pedal number that appears twice sets the same flag again.
        const int field = (code >> (4 * slot)) & 0xF;
        if (field >= 1 && field <= grisal::dsp::PedalBoard::numPedals)
            inChain[static_cast<size_t> (field - 1)] = true;
    }
    return inChain;
}

} // namespace

void BoardParameterPush::push (const Sources& sources, grisal::dsp::PedalBoard& board, grisal::dsp::FxBoard& fxBoard,
                               double hostTempo) noexcept
{
    const auto& controls = sources.pedals;
    // The pedal index here counts from 0, one below the pedal number, while slot 0 of a row is the
    // on switch and the knobs start at slot 1.
    const auto knob = [&] (int pedal, int slot)
    { return valueOf (controls[static_cast<size_t> (pedal)][static_cast<size_t> (slot)]); };
    const auto switchOn = [&] (int pedal, int slot)
    { return isOn (controls[static_cast<size_t> (pedal)][static_cast<size_t> (slot)]); };

    // Without a chain parameter the board keeps the code it has, and the playing flags below are
    // derived from that stored code.
    if (sources.pedalChain != nullptr)
        board.chainCode = juce::jlimit (0, 65535, roundedHalfAway (valueOf (sources.pedalChain)));

    const auto inChain = pedalsInChain (board.chainCode);
    // A pedal plays only when it is switched on and also sits in a slot. The flags must be set
    // before the VOR and chorus blocks, which test them.
    for (int k = 0; k < grisal::dsp::PedalBoard::numPedals; ++k)
        board.pedal (k).playing = switchOn (k, 0) && inChain[static_cast<size_t> (k)];

    // These setters run whether or not the pedal plays, so a pedal that is switched on later
    // already has its current knob values.
    board.scream.setParams (knob (0, 1), knob (0, 2), knob (0, 3), knob (0, 5), switchOn (0, 6));
    board.snarl.setParams (knob (1, 1), knob (1, 2), knob (1, 3), knob (1, 5), switchOn (1, 6));
    board.hyper.setParams (knob (2, 1), knob (2, 2), knob (2, 3), knob (2, 5), switchOn (2, 6));
    board.chaos.setParams (knob (3, 1), knob (3, 2), knob (3, 3), knob (3, 4), knob (3, 5), switchOn (3, 6));

    {
        const float drive = knob (4, 1), tone = knob (4, 2), level = knob (4, 3);
        auto& pedal = board.merciless;
        // An unset cache, a moved knob or a new reset count each force the conversion; otherwise
        // the pedal keeps its parameters and its raised level target.
        if (! merciless.valid || drive != merciless.drive || tone != merciless.tone || level != merciless.level
            || pedal.resetCount != merciless.resetCount)
        {
            merciless = { drive, tone, level, pedal.resetCount, true };
            // The Scream's circuit, fully wet, without Focus and 10 dB louder. The trim is taken
            // from the Scream's own level, not multiplied into the target, so that it cannot
            // compound when the pedal skips a recompute.
            pedal.setParams (drive, tone, level, 1.0f, false);
            // The factor is 10^(10 / 20), so a level gain of 0.5 becomes a target of about 1.58.
            pedal.levelTarget = pedal.levelGain() * 3.1622777f;
        }
    }

    board.odx.setParams (knob (5, 1), knob (5, 2), knob (5, 3), knob (5, 4), switchOn (5, 6));
    // Swole's knobs sit in its control row as sustain, filter, loudness.
    board.swole.setParams (knob (6, 3), knob (6, 2), knob (6, 1), knob (6, 5), switchOn (6, 6), switchOn (6, 7));
    board.zivIrod.setParams (knob (7, 1), knob (7, 2), knob (7, 3));

    // While the pedal is not playing its cache is left alone, so knob moves made meanwhile show up
    // as differences on the first push after it returns.
    if (auto& pedal = board.pog; pedal.playing)
    {
        const float sub = knob (8, 1), up = knob (8, 2), dry = knob (8, 3), tone = knob (8, 4);
        if (! vor.valid || sub != vor.sub || up != vor.up || dry != vor.dry || tone != vor.tone
            || pedal.resetCount != vor.resetCount)
        {
            vor = { sub, up, dry, tone, pedal.resetCount, true };
            const auto voiceGain = [] (float v)
            {
                // The square law gives 0 at 0, 0.5 at half travel, unity near 0.707 and 2 (about
                // +6 dB) at full travel.
                const float x = juce::jlimit (0.0f, 1.0f, v);
                return 2.0f * x * x;
            };
            pedal.subGain = voiceGain (sub);
            pedal.upGain = voiceGain (up);
            pedal.dryGain = voiceGain (dry);
            pedal.tone = juce::jlimit (0.0f, 1.0f, tone);
            pedal.designFilters();
            pedal.mixTarget = 1.0f;
            pedal.levelTarget = 1.0f;
        }
    }

    if (auto& pedal = board.zorvChorus; pedal.playing)
    {
        namespace cal = zorvamp::pedalCalibration;
        // Both switches become 0 or 1 so that they can index the calibration tables; the dry level
        // depends on the sensitivity switch alone, the wet level and the correlation on both.
        const auto vibrato = static_cast<size_t> (switchOn (9, 6) ? 1 : 0);
        const auto high = static_cast<size_t> (switchOn (9, 7) ? 1 : 0);
        const float level = unit (controls[9][1]);

        auto& target = pedal.target;
        // Squaring gives finer control at the low end: a knob at 0.5 yields a level of 0.25.
        target.level = level * level;
        target.intensity = unit (controls[9][2]);
        target.depth = unit (controls[9][3]);
        target.rate = unit (controls[9][4]);
        target.vibrato = static_cast<float> (vibrato);
        target.highSensitivity = high != 0 ? 10.0f : 1.0f;
        target.dryGain = chorusDryGain.gainFor (cal::chorusDryDb[high]);
        target.wetGain = chorusWetGain.gainFor (cal::chorusWetDb[vibrato][high]);
        target.correlation = cal::chorusCorrelation[vibrato][high];
        pedal.mixTarget = 1.0f;
        pedal.levelTarget = 1.0f;

        // A requested snap makes the smoothed values jump to the targets instead of gliding from
        // old ones. It has to come after all targets are written, and a request made while the
        // pedal is not playing stays pending until it plays.
        if (pedal.snap)
        {
            pedal.smoothed = target;
            pedal.snap = false;
        }
    }

    // Post dynamics; "postBypass" also silences the contour equaliser.
    const auto& expansion = sources.expansion;
    const bool postBypassed = expansion.value (Expansion::postBypass) >= 0.5f;
    auto& post = fxBoard.postDynamics;
    // An amount of 0 counts as switched off, so the stage is not active when it would have no
    // depth.
    post.dechugActive =
        ! postBypassed && expansion.isOn (Expansion::dechugOn) && expansion.value (Expansion::dechugAmount) > 0.0f;
    post.deharshActive =
        ! postBypassed && expansion.isOn (Expansion::deharshOn) && expansion.value (Expansion::deharshAmount) > 0.0f;
    post.dechugBandHz = expansion.value (Expansion::dechugBand);
    post.deharshBandHz = expansion.value (Expansion::deharshBand);
    // The amount scales linearly in dB: 0.5 asks for -24 dB and 1 for -48 dB.
    post.dechugDepthDb = -48.0f * expansion.value (Expansion::dechugAmount);
    post.deharshAmount = expansion.value (Expansion::deharshAmount);

    auto& echo = fxBoard.echo;
    const auto& fx = sources.effects;
    echo.modulation = expansion.isOn (Expansion::fx1Mod);
    echo.lofi = expansion.isOn (Expansion::fx1Lofi);
    echo.enabled = isOn (fx.fx1On);

    echo.sync = isOn (fx.fx1Sync);
    // A tempo of 1 or less, an infinite one or one that is not a number leaves the echo's last
    // tempo in place. Others are limited, so 10 bpm is taken as 20.
    if (hostTempo > 1.0 && std::isfinite (hostTempo))
        echo.tempo = juce::jlimit (20.0, 400.0, hostTempo);

    // The chain sets the ping-pong target once it knows the span's channels.
    echo.pingPong = isOn (fx.fx1PingPong);

    echo.width = unit (fx.fx1Width);

    const double seconds = grisal::dsp::FxEcho::delaySeconds (unit (fx.fx1Time), echo.sync, echo.tempo);
    // The delay in samples, for example 0.5 s at 48 kHz = 24000, stays 4 short of the line's
    // length. The lower bound of 2 is applied last and therefore wins.
    const double delay = juce::jmin (seconds * echo.sampleRate(), static_cast<double> (echo.lineLength() - 4));
    echo.delay = static_cast<float> (juce::jmax (2.0, delay));

    // A full knob gives 0.99, which keeps the feedback factor below unity.
    echo.feedback = unit (fx.fx1Feedback) * 0.99f;
    // The mix is fully wet from a raw value of 0.8 upwards; 0.4 gives one half.
    echo.mix = juce::jlimit (0.0f, 1.0f, valueOf (fx.fx1Mix) / 0.8f);
    echo.updateTone (unit (fx.fx1Tone));

    auto& chamber = fxBoard.chamber;
    chamber.enabled = isOn (fx.fx2On);
    // The gains are recomputed only when the shimmer moved, and after the new value is stored.
    if (const float shimmer = unit (fx.fx2Shimmer); shimmer != chamber.shimmer)
    {
        chamber.shimmer = shimmer;
        chamber.updateGains();
    }
    chamber.dark = expansion.isOn (Expansion::fx2Dark);
    chamber.reverse = expansion.isOn (Expansion::fx2Reverse);
    chamber.setParams (valueOf (fx.fx2Decay), valueOf (fx.fx2Tone), valueOf (fx.fx2Blend),
                       roundedHalfAway (valueOf (fx.fx2Type)));

    auto& contour = fxBoard.contour;
    contour.enabled = ! postBypassed && isOn (fx.fx3On);
    // The two ranges meet at 1000 Hz, so the high-pass corner can never lie above the low-pass
    // corner.
    contour.highPassHz = juce::jlimit (20.0f, 1000.0f, valueOf (fx.eqHighPass));
    contour.lowPassHz = juce::jlimit (1000.0f, 20000.0f, valueOf (fx.eqLowPass));
    // The make-up gain weighs the bands differently with and without a cabinet.
    contour.setCabinet (sources.irenable == nullptr || isOn (sources.irenable));
    for (size_t band = 0; band < fx.fx3Bands.size(); ++band)
        contour.setBandGain (static_cast<int> (band), valueOf (fx.fx3Bands[band]));
}
