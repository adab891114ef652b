/*
 * Writes audio files into a temporary folder made for each test and loads them through
 * UserImpulseResponse. Refused files must give their own status, a message and an empty buffer.
 * Accepted ones must come out as two channels at the file's own rate, cut to four seconds and
 * levelled by a limited gain. The gain rule and the loudness measure are also checked directly,
 * without a file.
 */
#include "core/cabinet/UserImpulseResponse.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace
{
using zorvamp::UserImpulseResponse;
using Status = zorvamp::UserIrLoadResult::Status;

class UserImpulseResponseTest : public testing::Test
{
protected:
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kav-user-ir-test-" + juce::Uuid().toString());

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, juce::AudioFormat& format, const juce::AudioBuffer<float>& audio,
                      double rate, int bits)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile(); // the stream would append
        {
            // The writer owns the stream, and its destructor completes the header and closes the
            // file. This scope must therefore end before the path is returned, or a load could
            // meet a half-written file.
            std::unique_ptr<juce::AudioFormatWriter> writer (
                format.createWriterFor (new juce::FileOutputStream (file), rate,
                                        static_cast<unsigned int> (audio.getNumChannels()), bits, {}, 0));
            EXPECT_NE (writer, nullptr) << name;
            // With no frames the header is still written, which is how the empty.wav case gets a
            // well-formed file without samples.
            if (writer != nullptr && audio.getNumSamples() > 0)
                writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }
        return file;
    }

    juce::File writeWav (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate = 48000.0,
                         int bits = 24)
    {
        juce::WavAudioFormat wav;
        return write (name, wav, audio, rate, bits);
    }

    // Frame 0 is written unconditionally, so frames must be at least 1; an empty file needs a
    // plain AudioBuffer instead.
    static juce::AudioBuffer<float> impulse (int channels, int frames, float amplitude)
    {
        juce::AudioBuffer<float> audio (channels, frames);
        audio.clear();
        for (int ch = 0; ch < channels; ++ch)
            audio.setSample (ch, 0, amplitude);
        return audio;
    }
};

TEST_F (UserImpulseResponseTest, BadFilesAreRefusedWithTheirReason)
{
    auto withNaN = impulse (2, 100, 0.5f);
    // The bad value sits in the second channel and away from the start, so a check of only the
    // first channel or the first few samples would miss it.
    withNaN.setSample (1, 40, std::numeric_limits<float>::quiet_NaN());
    auto withInfinity = impulse (1, 100, 0.5f);
    withInfinity.setSample (0, 7, std::numeric_limits<float>::infinity());
    const auto text = folder.getChildFile ("text.wav");
    text.replaceWithText ("RIFF but not really a wave file");
    // A state names the path; a pipe there would block the read until something writes to it.
    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        juce::File file;
        Status status;
    };
    // The NaN and infinity files use 32 bits because JUCE's WAV writer stores that depth as
    // floating point; integer samples could not carry either value.
    const Case cases[] {
        { folder.getChildFile ("missing.wav"), Status::missingFile },
        { text, Status::unreadable },
        { pipe, Status::unreadable },
        { writeWav ("empty.wav", juce::AudioBuffer<float> (2, 0)), Status::noSamples },
        { writeWav ("nan.wav", withNaN, 48000.0, 32), Status::invalidSamples },
        { writeWav ("inf.wav", withInfinity, 48000.0, 32), Status::invalidSamples },
        // An absurd rate would have the first four seconds take gigabytes.
        { writeWav ("long.wav", impulse (1, UserImpulseResponse::maxFrames + 10, 0.5f), 4.0e6, 8), Status::tooLong },
    };
    for (const auto& c : cases)
    {
        // A new object for each file keeps the empty-buffer check from depending on an earlier
        // case.
        UserImpulseResponse ir;
        const auto result = ir.load (c.file);
        EXPECT_EQ (result.status, c.status) << c.file.getFileName();
        EXPECT_FALSE (result);
        EXPECT_TRUE (result.message().isNotEmpty());
        EXPECT_EQ (ir.buffer.getNumSamples(), 0) << c.file.getFileName();
    }
}

TEST_F (UserImpulseResponseTest, FormatsChannelsRatesAndLengths)
{
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    auto stereo = impulse (2, 4800, 0.5f);
    // The first samples now differ, 0.5 against 0.25, which lets the channel comparison tell kept
    // stereo from one channel used twice.
    stereo.setSample (1, 0, 0.25f);

    struct Case
    {
        juce::File file;
        double rate;
        int samples;
        bool channelsEqual;
    };
    // Expected lengths are the file's frames or four seconds, whichever is less: ten seconds at
    // 44100 Hz is 441000 frames, of which 4 * 44100 = 176400 remain. The 96 kHz file keeps all
    // 9600 frames, so nothing is resampled on loading.
    const Case cases[] {
        { writeWav ("mono.wav", impulse (1, 2400, 0.5f)), 48000.0, 2400, true },
        { writeWav ("stereo.wav", stereo), 48000.0, 4800, false },
        { writeWav ("ten-seconds.wav", impulse (1, 441000, 0.5f), 44100.0, 16), 44100.0, 176400, true },
        { writeWav ("hi-rate.wav", impulse (2, 9600, 0.5f), 96000.0), 96000.0, 9600, true },
        { write ("a.aiff", aiff, impulse (2, 1000, 0.5f), 48000.0, 24), 48000.0, 1000, true },
        { write ("a.flac", flac, impulse (1, 1000, 0.5f), 48000.0, 24), 48000.0, 1000, true },
    };
    for (const auto& c : cases)
    {
        UserImpulseResponse ir;
        // The streamed message is evaluated only when the assertion fails, so the second load does
        // not run for a good file.
        ASSERT_TRUE (ir.load (c.file)) << c.file.getFileName() << ": " << ir.load (c.file).message();
        EXPECT_EQ (ir.sampleRate, c.rate) << c.file.getFileName();
        EXPECT_EQ (ir.buffer.getNumChannels(), 2);
        EXPECT_EQ (ir.buffer.getNumSamples(), c.samples) << c.file.getFileName();
        // Levelling each channel by itself would bring 0.5 and 0.25 to the same value, so the
        // stereo case also shows that one gain serves both channels.
        EXPECT_EQ (ir.buffer.getSample (0, 0) == ir.buffer.getSample (1, 0), c.channelsEqual) << c.file.getFileName();
    }
}

TEST_F (UserImpulseResponseTest, LoudnessIsLevelledToMinusPointEightDecibels)
{
    // An impulse of amplitude a measures 20 log10 a at every tone.
    struct Case
    {
        float amplitude;
        float expectedPeak;
    };
    // Amplitude 0.5 measures -6.02 dB and gets +5.22 dB, giving a peak of about 0.912. At 1e-4, or
    // -80 dB, the needed 79.2 dB is capped at 40 dB, a factor of 100, so the peak reaches only
    // 0.01.
    for (const auto& c : { Case { 0.5f, std::pow (10.0f, -0.8f / 20.0f) }, Case { 1.0e-4f, 1.0e-4f * 100.0f },
                           Case { 1.0f, std::pow (10.0f, -0.8f / 20.0f) } })
    {
        UserImpulseResponse ir;
        ASSERT_TRUE (ir.load (writeWav ("impulse.wav", impulse (1, 4800, c.amplitude), 48000.0, 32)));
        EXPECT_NEAR (ir.buffer.getSample (0, 0), c.expectedPeak, 1e-4f * c.expectedPeak) << c.amplitude;
    }

    struct Gain
    {
        double loudness;
        float gainDb;
    };
    // The gain is -0.8 minus the loudness, held within -24 to 40 dB: -20.8 gives 20, while 30
    // would give -30.8 and stops at -24.
    for (const auto& g : { Gain { -20.8, 20.0f }, Gain { 0.0, -0.8f }, Gain { -120.0, 40.0f }, Gain { 30.0, -24.0f } })
        EXPECT_NEAR (UserImpulseResponse::normalisingGainDb (g.loudness), g.gainDb, 1e-5f) << g.loudness;

    // Silence has no finite level in decibels, so the measure must return its floor of exactly
    // -120.
    juce::AudioBuffer<float> silence (2, 100);
    silence.clear();
    EXPECT_EQ (UserImpulseResponse::loudnessDb (silence, 48000.0), -120.0);
    // At 8 kHz the tones at and above 4 kHz are left out.
    EXPECT_NEAR (UserImpulseResponse::loudnessDb (impulse (2, 100, 0.5f), 8000.0), 20.0 * std::log10 (0.5), 1e-6);
}
} // namespace
