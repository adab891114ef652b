// The cabinet designer's embedded data: layout and the values it is known by, and responses
// that sound like guitar cabinets taken with different kinds of microphone.
#include "assets/ZorvCabDistance.h"
#include "assets/ZorvCabMicIrs.h"
#include "assets/ZorvCabResponses.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

namespace
{
// At 2^14 = 16384 points and 48 kHz, a bin is about 2.93 Hz wide. That still leaves three bins (12
// to 14) in the third of an octave round 40 Hz, the lowest reading taken below.
constexpr int fftOrder = 14;
constexpr int fftSize = 1 << fftOrder;

// The stream reads the entry's bytes in place, so they must outlive the reader. The reader owns
// the stream, and the last argument has the stream deleted if no reader can be made. The result is
// null for data that is not WAV.
std::unique_ptr<juce::AudioFormatReader> readerFor (const ZorvCabMicIrs::Entry& e)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (new juce::MemoryInputStream (e.data, static_cast<size_t> (e.size), false), true));
}

// Magnitude (dB) of an entry's first channel, smoothed over a third of an octave.
struct Spectrum
{
    explicit Spectrum (const ZorvCabMicIrs::Entry& e)
    {
        auto reader = readerFor (e);
        juce::AudioBuffer<float> buffer (2, static_cast<int> (reader->lengthInSamples));
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        // The transform works in place and needs twice fftSize floats. The response fills the
        // start and the zeros after it pad the input to fftSize.
        std::vector<float> data (2 * fftSize, 0.0f);
        std::copy_n (buffer.getReadPointer (0), buffer.getNumSamples(), data.begin());
        juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());
        // Bins 0 to 8192 run from DC to Nyquist; for real input the others only mirror them.
        magnitude.assign (data.begin(), data.begin() + fftSize / 2 + 1);
    }

    // Averages power over the bins from a sixth of an octave below hz to a sixth above. At 1000 Hz
    // that is bins 304 to 382. Taking the mean keeps wide high bands comparable with narrow low
    // ones. Levels have no absolute reference, so only differences between them mean anything. The
    // upper edge must stay within the 8193 stored bins, which limits hz to about 21 kHz.
    double db (double hz) const
    {
        const double binHz = 48000.0 / fftSize;
        // Starting at bin 1 keeps DC out, and hi is at least lo + 1 so the mean never divides by
        // zero.
        const int lo = juce::jmax (1, static_cast<int> (hz / std::pow (2.0, 1.0 / 6.0) / binHz));
        const int hi = juce::jmax (lo + 1, static_cast<int> (hz * std::pow (2.0, 1.0 / 6.0) / binHz));
        double power = 0.0;
        for (int k = lo; k < hi; ++k)
            power += static_cast<double> (magnitude[static_cast<size_t> (k)]) * magnitude[static_cast<size_t> (k)];
        // The tiny offset gives silence a finite -300 dB instead of minus infinity.
        return 10.0 * std::log10 (power / (hi - lo) + 1e-30);
    }

    // Steps of 2 % are far finer than the smoothing width, so no peak slips between them; 2000 to
    // 4000 Hz takes 36 readings.
    double peakDb (double fromHz, double toHz) const
    {
        double best = -1e9;
        for (double hz = fromHz; hz <= toHz; hz *= 1.02)
            best = juce::jmax (best, db (hz));
        return best;
    }

    std::vector<float> magnitude;
};

// The order is that of the entries within a cabinet, because the values index the spectra
// directly: r121 of cabinet 1 is irs[6 * 1 + 2].
enum Type
{
    sm57,
    md421,
    r121,
    m160,
    u87,
    km84
};
} // namespace

TEST (CabinetData, MicrophoneResponsesHaveTheDesignerFormat)
{
    // One level per entry in irs order, six for each cabinet, so -4.6001 at index 8 is cabinet 1,
    // type 2.
    const float levels[] = { 0.0456f,  0.2707f,  -1.8792f, -1.8465f, -1.843f, -0.5903f, -2.3755f, -2.7347f, -4.6001f,
                             -2.8585f, -3.2803f, -2.5699f, 1.3163f,  0.7324f, -0.3037f, 0.7325f,  -0.0851f, 1.1307f };
    for (size_t i = 0; i < ZorvCabMicIrs::irs.size(); ++i)
    {
        const auto& e = ZorvCabMicIrs::irs[i];
        EXPECT_FLOAT_EQ (e.levelDb, levels[i]);
        auto reader = readerFor (e);
        ASSERT_NE (reader, nullptr) << i;
        EXPECT_EQ (reader->bitsPerSample, 24u);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, 48000.0);
        // The first two cabinets hold about 70 ms each entry, the third 32 ms.
        EXPECT_EQ (reader->lengthInSamples, i < 12 ? 3361 : 1536) << i;
    }
}

TEST (CabinetData, ResponsesSoundLikeGuitarCabinets)
{
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 6; ++t)
        {
            const Spectrum s (ZorvCabMicIrs::irs[static_cast<size_t> (6 * c + t)]);
            const double mids = s.db (1000.0);
            const double presence = s.peakDb (2000.0, 4000.0);
            SCOPED_TRACE (testing::Message() << "cabinet " << c << ", type " << t);
            EXPECT_LT (s.db (40.0), mids - 6.0);                   // low-frequency roll-off
            EXPECT_GT (s.peakDb (70.0, 160.0), s.db (40.0) + 6.0); // the speaker's resonance stands out
            EXPECT_GT (presence, mids);                            // presence peak
            EXPECT_LT (s.db (10000.0), presence - 18.0);           // steep top roll-off
        }

    // Microphone character on every cabinet: the ribbons are darker than the dynamics and the
    // condensers, the condensers the most open at the top.
    for (int c = 0; c < 3; ++c)
    {
        std::vector<Spectrum> s;
        for (int t = 0; t < 6; ++t)
            s.emplace_back (ZorvCabMicIrs::irs[static_cast<size_t> (6 * c + t)]);
        // Subtracting the level at 1 kHz cancels loudness differences between entries, leaving
        // only the tilt to compare.
        const auto top = [&s] (Type t) { return s[t].db (6000.0) - s[t].db (1000.0); };
        SCOPED_TRACE (testing::Message() << "cabinet " << c);
        EXPECT_LT (top (r121), top (sm57) - 3.0);
        EXPECT_LT (top (r121), top (u87) - 3.0);
        EXPECT_LT (top (m160), top (md421) - 1.0);
        EXPECT_GT (top (km84), top (m160));
        EXPECT_GT (s[u87].db (9000.0) - s[u87].db (1000.0), s[sm57].db (9000.0) - s[sm57].db (1000.0));
    }
}

TEST (CabinetData, BandTablesCarryTheirKnownValues)
{
    using ZorvCabResponses::curves;
    using ZorvCabResponses::levels;
    struct Case
    {
        float actual, expected;
    };
    const Case cases[] = {
        { levels[6], -0.7749f },
        { levels[7], 0.388f },
        { levels[44], 0.6555f },
        { levels[45], 0.6555f },
        { levels[46], 0.5085f },
        { levels[47], 0.5756f },
        { levels[48], 0.6035f },
        { levels[49], 0.5761f },
        { curves[6][0], 0.997f },
        { curves[6][180], 2.4219f },
        { curves[6][239], 2.6484f },
        { curves[7][0], 0.9513f },
        { curves[7][200], -6.4442f },
        { curves[7][239], -5.0929f },
        { curves[44][0], -1.4052f },
        { curves[44][239], -5.8537f },
        { ZorvCabDistance::curves[6][0], -2.293304f },
        { ZorvCabDistance::curves[6][180], 1.276827f },
        { ZorvCabDistance::curves[6][239], -0.534171f },
        { ZorvCabMicIrs::correctionDb[1][149], 0.0029f },
        { ZorvCabMicIrs::correctionDb[1][209], 0.0908f },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_NEAR (cases[i].actual, cases[i].expected, 1e-4f) << "case " << i;

    const std::array<float, 7> distances { 0.0f, 5.0f, 12.5f, 25.0f, 50.0f, 75.0f, 100.0f };
    EXPECT_EQ (ZorvCabDistance::distances, distances);
    // The first distance is 0, whose curve must be exactly flat, not merely close to it.
    for (const float v : ZorvCabDistance::curves[0])
        EXPECT_EQ (v, 0.0f);

    // The second cabinet's correction: zero outside bands 149 to 209, one smooth bump peaking at
    // 5.9168 dB inside; the other cabinets need none.
    const auto& bump = ZorvCabMicIrs::correctionDb[1];
    EXPECT_NEAR (*std::max_element (bump.begin(), bump.end()), 5.9168f, 1e-4f);
    // The first maximum is taken, so equal values after it still count as falling.
    const auto peak = std::max_element (bump.begin(), bump.end()) - bump.begin();
    for (int b = 0; b < 240; ++b)
    {
        EXPECT_EQ (ZorvCabMicIrs::correctionDb[0][static_cast<size_t> (b)], 0.0f);
        EXPECT_EQ (ZorvCabMicIrs::correctionDb[2][static_cast<size_t> (b)], 0.0f);
        const float v = bump[static_cast<size_t> (b)];
        const float previous = b > 0 ? bump[static_cast<size_t> (b - 1)] : 0.0f;
        if (b < 149 || b > 209)
        {
            EXPECT_EQ (v, 0.0f) << b;
        }
        else if (b > 149)
        {
            // Rising up to the peak and falling after it rules out a second bump. Equal neighbours
            // are accepted on both sides.
            EXPECT_TRUE (b <= peak ? v >= previous : v <= previous) << b;
        }
    }
}
