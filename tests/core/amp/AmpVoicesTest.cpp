// The shipped amp models as the processor plays them: loudness across variants, gain steps and
// cabinets, how much a high note aliases, how distortion follows the gain and the picking.
#include "assets/AmpModelMeasures.h"
#include "support/AmpModelAssets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using namespace ampmeasures;

constexpr int hostBlock = 480;
const char* const variantNames[4] { "A", "B", "A+Boost", "B+Boost" };

// One processor with the shipped models, mono, at default settings but for the amp and cabinet.
class Rig
{
public:
    Rig (double sampleRate, int variant, int cabinet, float gain)
    {
        EXPECT_TRUE (kavtest::setLayout (processor, 1, 1));
        kavtest::setParameter (processor, "ampBank", static_cast<float> (variant % 2));
        kavtest::setParameter (processor, "ampBoost", static_cast<float> (variant / 2));
        kavtest::setParameter (processor, "irenable", cabinet > 0 ? 1.0f : 0.0f);
        kavtest::setParameter (processor, "irChoice", static_cast<float> (std::max (cabinet, 1)));
        kavtest::setParameter (processor, "ampProfile", gain);
        processor.ampModelAssets = kavtest::shippedAmpModels();
        processor.prepareToPlay (sampleRate, hostBlock);
        EXPECT_NE (processor.ampWindows.published(), nullptr);

        // The framework builds the cabinet's convolution engine in the background.
        if (cabinet > 0)
        {
            auto* convolver = processor.cabinetIrs.designedConvolver (cabinet - 1);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            std::vector<float> silence (hostBlock, 0.0f);
            while (convolver->getCurrentIRSize() == 0 && std::chrono::steady_clock::now() < deadline)
            {
                play (silence);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            EXPECT_GT (convolver->getCurrentIRSize(), 0);
        }
    }

    void setGain (float gain)
    {
        kavtest::setParameter (processor, "ampProfile", gain);
        processor.handleUpdateNowIfNeeded();
    }

    std::vector<float> play (const std::vector<float>& input)
    {
        std::vector<float> output (input.size());
        juce::AudioBuffer<float> span (1, hostBlock);
        juce::MidiBuffer midi;
        for (size_t start = 0; start < input.size(); start += hostBlock)
        {
            const int n = static_cast<int> (std::min<size_t> (hostBlock, input.size() - start));
            span.setSize (1, n, false, false, true);
            span.copyFrom (0, 0, input.data() + start, n);
            processor.processBlock (span, midi);
            std::copy (span.getReadPointer (0), span.getReadPointer (0) + n,
                       output.begin() + static_cast<long> (start));
        }
        return output;
    }

private:
    KAVAMPAudioProcessor processor;
};

// A phrase played over and over: each call continues where the last one ended.
struct Repeated
{
    std::vector<float> phrase;
    size_t at = 0;

    std::vector<float> next (int frames)
    {
        std::vector<float> x (static_cast<size_t> (frames));
        for (auto& v : x)
            v = phrase[at++ % phrase.size()];
        return x;
    }
};

// The output of a sine after the models and the cabinet have settled.
std::vector<float> settledSine (Rig& rig, double sampleRate, double hz, double levelDb, int frames)
{
    const int lead = static_cast<int> (settle * sampleRate / rate) + 4096;
    const auto y = rig.play (sine (hz, levelDb, lead + frames, sampleRate));
    return { y.begin() + lead, y.end() };
}
} // namespace

// Every variant, every eighth of a gain position and every cabinet (and none) plays a busy
// plucked phrase at one loudness, within 1.5 dB, and no eighth of a step moves it by more than
// half a decibel. The phrase repeats, so one period shows the loudness exactly; after a step
// the gains ramp over one span, and where a model starts to play it first fills its receptive
// field.
TEST (AmpVoices, OneLoudnessAcrossVariantsGainStepsAndCabinets)
{
    constexpr int period = 10 * hostBlock;
    Repeated playing { pluckedPhrase (-18.0, period) };

    struct Level
    {
        double dB;
        int variant, cabinet, step;
    };
    std::vector<Level> levels;
    for (int variant = 0; variant < 4; ++variant)
        for (int cabinet = 0; cabinet <= 3; ++cabinet)
        {
            Rig rig (rate, variant, cabinet, 1.0f);
            rig.play (playing.next (3 * period));
            for (int step = 0; step <= 64; ++step)
            {
                rig.setGain (1.0f + static_cast<float> (step) / 8.0f);
                const bool modelStarts = step % 8 == 1;
                const int settling = modelStarts ? 14 * hostBlock : hostBlock;
                const auto y = rig.play (playing.next (settling + period));
                levels.push_back ({ rmsDb ({ y.end() - period, y.end() }, 0), variant, cabinet, step });
            }
        }

    double mean = 0.0;
    for (const auto& l : levels)
        mean += l.dB / static_cast<double> (levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto& l = levels[i];
        const auto where = std::string (variantNames[l.variant]) + ", cabinet " + std::to_string (l.cabinet) + ", gain "
                           + std::to_string (1.0 + l.step / 8.0);
        EXPECT_NEAR (l.dB, mean, 1.5) << where;
        if (l.step > 0)
        {
            EXPECT_NEAR (l.dB, levels[i - 1].dB, 0.5) << where;
        }
    }
}

// At gain 9 a high note's harmonics beyond half the model rate must not fold back loudly into
// the audible band: the products that are no harmonic of a -12 dBFS note stay 35 dB (E5) and
// 45 dB (E4) below the whole output, with and without the cabinet, at 48 kHz and at 44.1 kHz
// (where the models run in their rate island).
TEST (AmpVoices, HighNotesAliasLittleAtFullGain)
{
    const struct
    {
        double hz, belowDb;
    } notes[] { { 1318.5, 35.0 }, { 329.63, 45.0 } };
    for (const double sampleRate : { 48000.0, 44100.0 })
        for (int variant = 0; variant < 4; ++variant)
            for (const int cabinet : { 0, 1 })
            {
                Rig rig (sampleRate, variant, cabinet, 9.0f);
                for (const auto& note : notes)
                {
                    const auto y = settledSine (rig, sampleRate, note.hz, -12.0, 1 << 14);
                    EXPECT_LT (inharmonicDb (y, 0, sampleRate, note.hz), -note.belowDb)
                        << variantNames[variant] << ", cabinet " << cabinet << ", " << note.hz << " Hz at "
                        << sampleRate;
                }
            }
}

// Distortion of a -20 dBFS note (cabinet off) rises with every whole gain position, from clean
// below 3 % at position 1 to saturated above 30 % at position 9.
TEST (AmpVoices, DistortionRisesFromCleanToSaturated)
{
    constexpr int frames = 4800; // 22 periods of 220 Hz
    for (int variant = 0; variant < 4; ++variant)
    {
        Rig rig (rate, variant, 0, 1.0f);
        std::vector<double> thd;
        for (int position = 1; position <= 9; ++position)
        {
            rig.setGain (static_cast<float> (position));
            thd.push_back (thdOf (settledSine (rig, rate, 220.0, -20.0, frames), 0, frames, 220.0));
        }
        for (size_t p = 1; p < thd.size(); ++p)
            EXPECT_GT (thd[p], thd[p - 1]) << variantNames[variant] << " at " << p + 1;
        EXPECT_LT (thd.front(), 0.03) << variantNames[variant];
        EXPECT_GT (thd.back(), 0.30) << variantNames[variant];
    }
}

// At mid gain the amp follows the picking: a note played 12 dB softer comes out with less than
// half the distortion, not just quieter.
TEST (AmpVoices, SofterPickingPlaysCleaner)
{
    constexpr int frames = 4800;
    for (int variant = 0; variant < 4; ++variant)
    {
        Rig rig (rate, variant, 0, 5.0f);
        const double hard = thdOf (settledSine (rig, rate, 220.0, -12.0, frames), 0, frames, 220.0);
        const double soft = thdOf (settledSine (rig, rate, 220.0, -24.0, frames), 0, frames, 220.0);
        EXPECT_GT (hard, 0.05) << variantNames[variant];
        EXPECT_LT (soft, 0.5 * hard) << variantNames[variant];
    }
}
