/*
 * Reads a user's impulse-response file into a stereo buffer of at most four seconds and levels it,
 * so that files of different loudness play about equally loud. load runs its checks from cheap to
 * costly and returns a status for the first that fails, which message turns into text. The level
 * comes from loudnessDb, and normalisingGainDb turns it into a limited gain applied before the
 * result is stored.
 */
#include "core/cabinet/UserImpulseResponse.h"

#include "core/chain/DecibelGainCache.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <complex>
#include <filesystem>

namespace zorvamp
{
juce::String UserIrLoadResult::message() const
{
    switch (status)
    {
        case Status::loaded:
            return "Impulse response loaded";
        case Status::missingFile:
            return "The impulse-response file does not exist";
        case Status::unreadable:
            return "The file is not a readable WAV, AIFF or FLAC file";
        case Status::noSamples:
            return "The impulse-response file holds no samples";
        case Status::invalidSamples:
            return "The impulse-response file holds invalid (NaN or infinite) samples";
        case Status::tooLong:
            return "The impulse-response file is too long";
        case Status::readFailed:
            return "The impulse-response file could not be read";
    }
    // Reached only by a value outside the enumeration; the switch returns for each status it
    // lists.
    return {};
}

UserIrLoadResult UserImpulseResponse::load (const juce::File& file)
{
    using Status = UserIrLoadResult::Status;
    // Emptied first, so every failure below leaves no samples behind. The sample rate is written
    // only on success.
    buffer.setSize (0, 0);

    if (! file.existsAsFile())
        return { Status::missingFile };
    // The path may come from a saved state; a pipe or device there would block the read or never end it.
    std::error_code error;
    // The overload with an error code reports a failed query as false instead of throwing.
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return { Status::unreadable };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return { Status::unreadable };
    if (reader->numChannels < 1 || reader->lengthInSamples < 1)
        return { Status::noSamples };

    const double rate = reader->sampleRate > 1.0 && std::isfinite (reader->sampleRate) ? reader->sampleRate : 48000.0;
    // At most 4 seconds are used; a header claiming an absurd rate would otherwise ask for
    // gigabytes here (the bound keeps the rounding in range too).
    const auto wanted = std::llround (std::min (4.0 * rate, static_cast<double> (maxFrames + 1)));
    // A longer file is cut, not refused: at 44100 Hz the first 176400 samples are used. The extra
    // frame in the bound above lets a rate too high for four seconds exceed maxFrames and be
    // refused, yet a short file at that rate still loads.
    const auto used = std::min<juce::int64> (wanted, reader->lengthInSamples);
    if (used > maxFrames)
        return { Status::tooLong };
    const auto n = static_cast<int> (used);

    juce::AudioBuffer<float> ir (2, n);
    ir.clear();
    const bool twoChannels = reader->numChannels >= 2;
    if (! reader->read (ir.getArrayOfWritePointers(), twoChannels ? 2 : 1, 0, n))
        return { Status::readFailed };
    if (! twoChannels)
        ir.copyFrom (1, 0, ir, 0, 0, n);

    // Checked before levelling: one NaN would fail the test on the loudness sum, give -120 dB and
    // so the full 40 dB of gain.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (ir.getSample (ch, i)))
                return { Status::invalidSamples };

    ir.applyGain (DecibelGainCache::toGain (normalisingGainDb (loudnessDb (ir, rate))));
    buffer = std::move (ir);
    sampleRate = rate;
    return { Status::loaded };
}

// Averages the response's power at 24 frequencies from 100 to 5000 Hz, evenly spaced by ratio,
// over both channels and at most the first second. A single sample of 1 at the start of each
// channel has power 1 at every frequency, which gives 0 dB.
double UserImpulseResponse::loudnessDb (const juce::AudioBuffer<float>& ir, double sampleRate)
{
    const int a = static_cast<int> (std::min<long> (std::lround (sampleRate), ir.getNumSamples()));
    double sum = 0.0;
    int count = 0;

    for (int ch = 0; ch < std::min (2, ir.getNumChannels()); ++ch)
    {
        const auto* x = ir.getReadPointer (ch);
        for (int k = 0; k < 24; ++k)
        {
            const double f = 100.0 * std::pow (50.0, k / 23.0);
            // Frequencies from half the sample rate up cannot be represented and are left out of
            // the count as well: at 8000 Hz that is everything from 4000 Hz.
            if (f >= sampleRate / 2.0)
                continue;

            // The tone's phasor e^(-i m w) by rotation rather than a sine and cosine per sample.
            const double w = juce::MathConstants<double>::twoPi * f / sampleRate;
            const std::complex<double> step = std::polar (1.0, -w);
            std::complex<double> phasor (1.0, 0.0), X;
            for (int m = 0; m < a; ++m)
            {
                X += static_cast<double> (x[m]) * phasor;
                phasor *= step;
            }
            sum += std::norm (X);
            ++count;
        }
    }
    // Silence, or no usable frequency, gives -120 dB instead of the logarithm of zero or a
    // division by zero.
    return count > 0 && sum > 1e-20 ? 10.0 * std::log10 (sum / count) : -120.0;
}

float UserImpulseResponse::normalisingGainDb (double loudness) noexcept
{
    // Aims at -0.8 dB: a loudness of -30 gets +29.2 dB, while -60 would need 59.2 and is held to
    // 40.
    return static_cast<float> (juce::jlimit (-24.0, 40.0, -0.8 - loudness));
}
} // namespace zorvamp
