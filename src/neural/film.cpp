/*
 * Computes a scale, and optionally a shift, from the condition and applies them to the signal
 * frame by frame. SetMaxBufferSize must come before Process, which takes its row count from
 * _output.
 */
#include "neural/film.h"

namespace neural
{

FiLM::FiLM (const int condition_channels, const int modulated_channels, const bool shift, const int groups)
    : _modulation (condition_channels, shift ? 2 * modulated_channels : modulated_channels, true, groups),
      _shift (shift)
{
}

void FiLM::SetMaxBufferSize (const int max_buffer_size)
{
    _modulation.SetMaxBufferSize (max_buffer_size);
    // With a shift the convolution yields two rows per signal channel: for 4 channels, rows 0 to 3
    // scale and rows 4 to 7 shift.
    const auto channels = _shift ? _modulation.get_out_channels() / 2 : _modulation.get_out_channels();
    _output.setZero (channels, max_buffer_size);
}

void FiLM::Process (const ConstSignalView& signal, const ConstSignalView& condition, const int num_frames)
{
    _modulation.process_ (condition, num_frames);
    const auto rows = _output.rows();
    const auto& modulation = _modulation.GetOutput();
    // The scale multiplies as it stands: an all-zero scale silences the signal.
    auto output = _output.leftCols (num_frames);
    output.array() = signal.leftCols (num_frames).array() * modulation.topLeftCorner (rows, num_frames).array();
    if (_shift)
        output.array() += modulation.block (rows, 0, rows, num_frames).array();
}

void FiLM::Process_ (SignalView signal, const ConstSignalView& condition, const int num_frames)
{
    // The result is complete in _output before the signal is overwritten.
    Process (signal, condition, num_frames);
    signal.leftCols (num_frames) = _output.leftCols (num_frames);
}

} // namespace neural
