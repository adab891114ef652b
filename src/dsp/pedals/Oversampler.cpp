/*
 * Each 2x stage splits its half-band filter into two allpass chains that run at the lower of its
 * two rates. Going up, the chains deliver the even and the odd output samples; going down, they
 * take the even and the odd input samples and are averaged. up passes a block through the stages
 * and returns a view of the last stage's buffer, which the caller may edit in place; down then
 * reads that same buffer back through the stages. prepare has to come first, and each down belongs
 * to the up before it, with the same number of samples.
 */
#include "dsp/pedals/Oversampler.h"

namespace grisal::dsp
{
namespace
{
// The allpass chain of one path on one sample, its states updated.
inline float allpassPath (const float* alpha, float* state, int count, float input) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        // A first-order allpass, (a + z^-1) / (1 + a z^-1), with one state per coefficient. With a
        // = 0.5 an impulse gives 0.5 and leaves 0.75 in the state, which is the next output.
        const float output = alpha[n] * input + state[n];
        state[n] = input - alpha[n] * output;
        input = output;
    }
    return input;
}

void snapStatesToZero (std::vector<float>& states) noexcept
{
    // A decaying tail would otherwise leave tiny values circulating in the feedback, which can be
    // slow to compute.
    for (auto& state : states)
        juce::dsp::util::snapToZero (state);
}
} // namespace

void Oversampler::Stage::clear() noexcept
{
    for (auto* states : { &upState, &downState })
        for (auto& channel : *states)
            std::fill (channel.begin(), channel.end(), 0.0f);
    downDelay.fill (0.0f);
    buffer.clear();
}

void Oversampler::Stage::processUp (const float* const* input, int numChannels, int n) noexcept
{
    const int count = static_cast<int> (up.size());
    const float* alpha = up.data();
    // Coefficients and states share one layout: the direct chain's come first, the delayed chain's
    // after them.
    const int delayed = count - upDirect;
    std::array<float*, maxChannels> out {}, state {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        out[static_cast<size_t> (ch)] = buffer.getWritePointer (ch);
        state[static_cast<size_t> (ch)] = upState[static_cast<size_t> (ch)].data();
    }
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            const float x = input[ch][i];
            // Both chains see the same input sample and fill one output slot each. An allpass
            // section has a gain of 1 at DC, so a constant input keeps its level without a make-up
            // gain.
            out[c][2 * i] = allpassPath (alpha, state[c], upDirect, x);
            out[c][2 * i + 1] = allpassPath (alpha + upDirect, state[c] + upDirect, delayed, x);
        }
    for (int ch = 0; ch < numChannels; ++ch)
        snapStatesToZero (upState[static_cast<size_t> (ch)]);
}

void Oversampler::Stage::processDown (float* const* output, int numChannels, int n) noexcept
{
    const int count = static_cast<int> (down.size());
    const float* alpha = down.data();
    const int delayed = count - downDirect;
    std::array<const float*, maxChannels> in {};
    std::array<float*, maxChannels> state {};
    // The delayed chain's last output carries over to the next block; losing it would put a step
    // at every block start.
    std::array<float, maxChannels> delay = downDelay;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        in[static_cast<size_t> (ch)] = buffer.getReadPointer (ch);
        state[static_cast<size_t> (ch)] = downState[static_cast<size_t> (ch)].data();
    }
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            const float direct = allpassPath (alpha, state[c], downDirect, in[c][2 * i]);
            const float late = allpassPath (alpha + downDirect, state[c] + downDirect, delayed, in[c][2 * i + 1]);
            // The odd sample's chain counts one output later, so its previous result is averaged
            // with the current direct one. For a settled constant of 1 this gives (1 + 1) * 0.5 =
            // 1.
            output[ch][i] = (delay[c] + direct) * 0.5f;
            delay[c] = late;
        }
    for (int ch = 0; ch < numChannels; ++ch)
    {
        downDelay[static_cast<size_t> (ch)] = delay[static_cast<size_t> (ch)];
        snapStatesToZero (downState[static_cast<size_t> (ch)]);
    }
}

void Oversampler::prepare (int numChannels, int maxBlock, int order)
{
    // The stages index fixed arrays of maxChannels, so the channel count is clamped to them.
    channels = juce::jlimit (1, maxChannels, numChannels);
    maxSamples = juce::jmax (1, maxBlock);

    // The framework's own oversampler tells the latency of these designs.
    juce::dsp::Oversampling<float> reference (static_cast<size_t> (channels), static_cast<size_t> (order),
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    // The reference object serves only this query and is gone when prepare returns; its filters do
    // not process any audio.
    latency = reference.getLatencyInSamples();

    stages.clear();
    // An order of zero or less leaves no stages, which up and down take as the sign to use
    // passThrough.
    stages.resize (static_cast<size_t> (juce::jmax (0, order)));
    int length = maxSamples;
    for (int n = 0; n < order; ++n)
    {
        // The maximum-quality transition widths and stopband gains of the framework's stages.
        const float first = n == 0 ? 0.5f : 1.0f;
        auto& stage = stages[static_cast<size_t> (n)];
        const auto design = [] (std::vector<float>& alpha, int& direct, float width, float gainDb)
        {
            const auto structure =
                juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (width, gainDb);
            alpha.clear();
            // The direct chain has to be stored first, because the processing cuts the array at
            // the direct count: seven coefficients split into four and three.
            for (int i = 0; i < structure.directPath.size(); ++i)
                alpha.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
            // Element 0 of the delayed path is its plain one-sample delay, not an allpass. The odd
            // output slot on the way up and downDelay on the way down stand in for it.
            for (int i = 1; i < structure.delayedPath.size(); ++i)
                alpha.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);
            // The framework splits the chain at the count's upper half.
            direct = static_cast<int> (alpha.size()) - static_cast<int> (alpha.size()) / 2;
        };
        // The first stage gets half the transition width, 0.05 up and 0.06 down, as its cutoff
        // lies closest to the audio band. Each later stage relaxes the stopband by 10 dB: -90,
        // -80, -70 on the way up.
        design (stage.up, stage.upDirect, 0.10f * first, -90.0f + 10.0f * static_cast<float> (n));
        design (stage.down, stage.downDirect, 0.12f * first, -75.0f + 10.0f * static_cast<float> (n));
        for (int ch = 0; ch < maxChannels; ++ch)
        {
            stage.upState[static_cast<size_t> (ch)].assign (stage.up.size(), 0.0f);
            stage.downState[static_cast<size_t> (ch)].assign (stage.down.size(), 0.0f);
        }
        // Doubled before sizing, since a buffer holds its stage's output: blocks of 512 with two
        // stages need 1024 and 2048 samples.
        length *= 2;
        stage.buffer.setSize (channels, length);
    }
    passThrough.setSize (channels, maxSamples);
    prepared = true;
    reset();
}

void Oversampler::reset() noexcept
{
    // Designs and sizes stay, so nothing is allocated here.
    for (auto& stage : stages)
        stage.clear();
    passThrough.clear();
}

juce::dsp::AudioBlock<float> Oversampler::up (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const int numChannels = juce::jmin (channels, static_cast<int> (block.getNumChannels()));
    // The length is not checked against the buffers; the caller must keep to maxBlock().
    const int n = static_cast<int> (block.getNumSamples());
    if (stages.empty())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            passThrough.copyFrom (ch, 0, block.getChannelPointer (static_cast<size_t> (ch)), n);
        return juce::dsp::AudioBlock<float> (passThrough).getSubBlock (0, static_cast<size_t> (n));
    }

    std::array<const float*, maxChannels> input {};
    for (int ch = 0; ch < numChannels; ++ch)
        input[static_cast<size_t> (ch)] = block.getChannelPointer (static_cast<size_t> (ch));
    int length = n;
    for (auto& stage : stages)
    {
        stage.processUp (input.data(), numChannels, length);
        // The next stage reads what this one has just written.
        for (int ch = 0; ch < numChannels; ++ch)
            input[static_cast<size_t> (ch)] = stage.buffer.getReadPointer (ch);
        length *= 2;
    }
    return juce::dsp::AudioBlock<float> (stages.back().buffer).getSubBlock (0, static_cast<size_t> (length));
}

void Oversampler::down (juce::dsp::AudioBlock<float>& block) noexcept
{
    // down takes its input from the stage buffers; the block passed in gives the channel count and
    // length and receives the result.
    const int numChannels = juce::jmin (channels, static_cast<int> (block.getNumChannels()));
    const int n = static_cast<int> (block.getNumSamples());
    if (stages.empty())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (block.getChannelPointer (static_cast<size_t> (ch)),
                                               passThrough.getReadPointer (ch), n);
        return;
    }

    // Each stage writes into the buffer of the stage before it, the first into the block.
    int length = n << (stages.size() - 1);
    // Here length counts output samples: for 128 samples and three stages, the last stage turns
    // 1024 into 512, the middle one makes 256, and the first writes 128 into the block.
    for (size_t k = stages.size() - 1; k > 0; --k)
    {
        stages[k].processDown (stages[k - 1].buffer.getArrayOfWritePointers(), numChannels, length);
        length /= 2;
    }
    std::array<float*, maxChannels> output {};
    for (int ch = 0; ch < numChannels; ++ch)
        output[static_cast<size_t> (ch)] = block.getChannelPointer (static_cast<size_t> (ch));
    stages.front().processDown (output.data(), numChannels, n);
}
} // namespace grisal::dsp
