#pragma once

namespace neural
{

// Base of every model the engine builds: block processing over channel pointers, reset with the
// host's rate and largest block, prewarm, and the metadata a model file may carry.
class DSP
{
public:
    DSP (int input_channels, int output_channels, double expected_sample_rate);
    virtual ~DSP() = default;

    DSP (const DSP&) = delete;
    DSP& operator= (const DSP&) = delete;

    // Runs GetPrewarmSamples() samples of silence so the model's history settles.
    virtual void prewarm();
    // One pointer per channel, each to num_frames contiguous samples; input and output may alias.
    virtual void process (float** input, float** output, int num_frames) noexcept;
    virtual int GetPrewarmSamples() { return 0; }
    virtual void Reset (double sample_rate, int max_buffer_size);
    virtual void SetPrewarmOnReset (bool prewarm_on_reset) { _prewarm_on_reset = prewarm_on_reset; }
    virtual void SetMaxBufferSize (int max_buffer_size) { mMaxBufferSize = max_buffer_size; }

    double GetLoudness() const;
    void SetLoudness (double loudness);
    bool GetPrewarmOnReset() const { return _prewarm_on_reset; }
    void ResetAndPrewarm (double sample_rate, int max_buffer_size);

    bool HasInputLevel() const { return _has_input_level; }
    bool HasOutputLevel() const { return _has_output_level; }
    double GetInputLevel() const { return _input_level; }
    double GetOutputLevel() const { return _output_level; }
    void SetInputLevel (double level);
    void SetOutputLevel (double level);

    int NumInputChannels() const { return _num_input_channels; }
    int NumOutputChannels() const { return _num_output_channels; }
    bool HasExternalSampleRate() const { return _have_external_sample_rate; }
    double GetExternalSampleRate() const { return _external_sample_rate; }

protected:
    bool _has_loudness = false;
    double _loudness = 0.0;

public:
    // Read by the container to compare its submodels and by users of a model; -1 when unknown.
    const double mExpectedSampleRate;

protected:
    bool _have_external_sample_rate = false;
    double _external_sample_rate = -1.0;

public:
    // Largest frame count process() must accept in one call; 0 until set.
    int mMaxBufferSize = 0;

private:
    bool _prewarm_on_reset;
    const int _num_input_channels;
    const int _num_output_channels;
    bool _has_input_level = false;
    float _input_level = 0.0f;
    bool _has_output_level = false;
    float _output_level = 0.0f;
};

// Sets the calling thread's prewarm-on-reset default for models constructed while it lives.
class ScopedPrewarmOnResetDefault
{
public:
    explicit ScopedPrewarmOnResetDefault (bool prewarm_on_reset);
    ~ScopedPrewarmOnResetDefault();

    ScopedPrewarmOnResetDefault (const ScopedPrewarmOnResetDefault&) = delete;
    ScopedPrewarmOnResetDefault& operator= (const ScopedPrewarmOnResetDefault&) = delete;

private:
    const bool _previous;
};

} // namespace neural
