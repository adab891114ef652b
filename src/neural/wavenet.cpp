/*
 * Runs a WaveNet as a chain of layer arrays that share one condition signal, which is either the
 * input itself or the output of a nested condition DSP. The constructor checks that the parts fit
 * together, loads the weights and works out the prewarm length. SetMaxBufferSize then sizes the
 * matrices that processing writes into, so it must come before process. For each piece of a block,
 * process_block fills the condition, passes layer and head outputs from array to array, and scales
 * the last head output, through the optional post-stack head if there is one.
 */
#include "neural/wavenet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace neural::wavenet
{

namespace
{
// Runs while the DSP base is being initialised, before the constructor body, so the test for an
// empty list has to sit here to protect layers.back(). If with_head is set but head is missing, it
// falls back to the last head_size and leaves the error to the constructor.
int output_channels (const std::vector<LayerArrayParams>& layers, const bool with_head,
                     const std::optional<HeadParams>& head)
{
    if (layers.empty())
        throw std::runtime_error ("WaveNet requires at least one layer array");
    return with_head && head.has_value() ? head->out_channels : layers.back().head_size;
}

std::string text (const long value)
{
    return std::to_string (value);
}
} // namespace

WaveNet::WaveNet (const int in_channels, const std::vector<LayerArrayParams>& layers, const float head_scale,
                  const bool with_head, std::optional<HeadParams> head, std::vector<float> weights,
                  std::unique_ptr<DSP> condition_dsp, const double expected_sample_rate)
    : DSP (in_channels, output_channels (layers, with_head, head), expected_sample_rate),
      _condition_dsp (std::move (condition_dsp)), _head_scale (head_scale), _pieces (in_channels, NumOutputChannels())
{
    // The condition_dsp parameter has already been moved from, so the checks look at the member.
    if (_condition_dsp != nullptr && _condition_dsp->NumInputChannels() != in_channels)
        throw std::runtime_error ("input channels of WaveNet (" + text (in_channels)
                                  + ") don't match input channels of condition DSP ("
                                  + text (_condition_dsp->NumInputChannels()) + "!\n");

    // The flag and the head configuration must agree in both directions; either one without the
    // other is refused.
    if (with_head)
    {
        if (! head.has_value())
            throw std::runtime_error ("WaveNet: with_head is true but head configuration is missing");
        if (head->in_channels != layers.back().head_size)
            throw std::runtime_error ("WaveNet head in_channels (" + text (head->in_channels)
                                      + ") must match last layer array head_size (" + text (layers.back().head_size)
                                      + ")");
        _post_stack_head = std::make_unique<detail::Head> (*head);
    }
    else if (head.has_value())
        throw std::runtime_error ("WaveNet: head configuration provided but with_head is false");

    // Without a condition DSP the arrays are conditioned on the raw input, so its channel count is
    // what they must expect.
    const int condition_rows = _condition_dsp != nullptr ? _condition_dsp->NumOutputChannels() : in_channels;
    _layer_arrays.reserve (layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const auto& record = layers[i];
        const auto index = text (static_cast<long> (i));
        if (_condition_dsp != nullptr && record.condition_size != condition_rows)
            throw std::runtime_error ("condition_size of layer " + index + " (" + text (record.condition_size)
                                      + ") doesn't match output channels of condition DSP (" + text (condition_rows)
                                      + "!\n");
        // Built before the remaining checks because the last of them asks the array itself for its
        // head input channels.
        _layer_arrays.emplace_back (record);
        if (i > 0 && record.channels != layers[i - 1].head_size)
            throw std::runtime_error ("channels of layer " + index + " (" + text (record.channels)
                                      + ") doesn't match head_size of preceding layer ("
                                      + text (layers[i - 1].head_size) + "!\n");

        // The chaining the checks above leave open: every matrix an array reads must have the
        // rows it expects, or processing would read past them.
        const long expected_input = i == 0 ? in_channels : layers[i - 1].channels;
        if (record.input_size != expected_input)
            throw std::runtime_error ("WaveNet: input_size of layer array " + index + " (" + text (record.input_size)
                                      + ") must be " + text (expected_input));
        if (record.condition_size != condition_rows)
            throw std::runtime_error ("WaveNet: condition_size of layer array " + index + " ("
                                      + text (record.condition_size) + ") must equal the condition's channels ("
                                      + text (condition_rows) + ")");
        // process_block passes the head outputs of the preceding array straight into this one, so
        // their row counts have to match.
        if (i > 0 && _layer_arrays[i].get_head_input_channels() != layers[i - 1].head_size)
            throw std::runtime_error ("WaveNet: head input channels of layer array " + index + " ("
                                      + text (_layer_arrays[i].get_head_input_channels())
                                      + ") must equal head_size of the preceding array ("
                                      + text (layers[i - 1].head_size) + ")");
    }

    // Comes after the loop and the head, since the expected count is summed over the finished
    // parts.
    set_weights_ (weights);

    // The parts run in series, so their lengths add up. With no condition DSP, two arrays of
    // receptive field 1000 and a head of 5, this gives 1 + 2000 + 4 = 2005. A condition DSP puts
    // its own prewarm length in place of the 1.
    long prewarm = _condition_dsp != nullptr ? _condition_dsp->GetPrewarmSamples() : 1;
    for (const auto& array : _layer_arrays)
        prewarm += array.get_receptive_field();
    if (_post_stack_head != nullptr)
        prewarm += _post_stack_head->receptive_field() - 1;
    // Limited before the cast, so a huge sum becomes the largest int instead of wrapping.
    _prewarm_samples = static_cast<int> (std::min<long> (prewarm, INT32_MAX));
}

// The list must match exactly: arrays needing 100 and 50 weights and a head needing 20 make 171
// with the scale, and both 170 and 172 throw before any part has been changed.
void WaveNet::set_weights_ (std::vector<float>& weights)
{
    // Counted before anything is read, so no weight is ever read past the end of the list.
    long needed = 1; // the head scale
    for (const auto& array : _layer_arrays)
        needed += array.get_num_weights();
    if (_post_stack_head != nullptr)
        needed += _post_stack_head->get_num_weights();
    const auto provided = static_cast<long> (weights.size());
    if (provided < needed)
        throw std::runtime_error ("Weight mismatch: provided " + text (provided)
                                  + " weights, but the model expects more.");
    if (provided > needed)
        throw std::runtime_error ("Weight mismatch: assigned " + text (needed) + " weights, but " + text (provided)
                                  + " were provided.");

    // One iterator runs through the arrays in order, then the post-stack head, then the scale.
    // Each part has to consume as many weights as it reported, or those after it would start at
    // the wrong place.
    auto it = weights.begin();
    for (auto& array : _layer_arrays)
        array.set_weights_ (it);
    if (_post_stack_head != nullptr)
        _post_stack_head->set_weights_ (it);
    // The last weight replaces the head_scale given to the constructor.
    _head_scale = *(it++);
}

// Passed on so that the nested DSP follows the same setting as the network around it.
void WaveNet::SetPrewarmOnReset (const bool prewarm_on_reset)
{
    DSP::SetPrewarmOnReset (prewarm_on_reset);
    if (_condition_dsp != nullptr)
        _condition_dsp->SetPrewarmOnReset (prewarm_on_reset);
}

// Can be called again with another size: the matrices are resized and zeroed, and the pointer
// lists are rebuilt. It allocates, so it belongs outside of playback.
void WaveNet::SetMaxBufferSize (const int max_buffer_size)
{
    // A negative size would turn into a huge one in the size_t cast below.
    if (max_buffer_size < 0)
        throw std::runtime_error ("WaveNet: block size must not be negative");
    DSP::SetMaxBufferSize (max_buffer_size);
    const auto frames = static_cast<size_t> (max_buffer_size);
    _condition_input.setZero (NumInputChannels(), max_buffer_size);
    if (_condition_dsp != nullptr)
    {
        _condition_dsp->SetMaxBufferSize (max_buffer_size);
        _condition_output.setZero (_condition_dsp->NumOutputChannels(), max_buffer_size);
        _condition_input_channels.assign (static_cast<size_t> (NumInputChannels()), std::vector<float> (frames));
        _condition_output_channels.assign (static_cast<size_t> (_condition_dsp->NumOutputChannels()),
                                           std::vector<float> (frames));
        // The pointers are taken only after the channel vectors have their final size, because
        // assigning them may move their storage.
        _condition_input_pointers.clear();
        for (auto& channel : _condition_input_channels)
            _condition_input_pointers.push_back (channel.data());
        _condition_output_pointers.clear();
        for (auto& channel : _condition_output_channels)
            _condition_output_pointers.push_back (channel.data());
    }
    else
        _condition_output.setZero (NumInputChannels(), max_buffer_size);
    for (auto& array : _layer_arrays)
        array.SetMaxBufferSize (max_buffer_size);
    if (_post_stack_head != nullptr)
    {
        _post_stack_head->SetMaxBufferSize (max_buffer_size);
        _head_input.setZero (_post_stack_head->get_in_channels(), max_buffer_size);
    }
}

// Columns are frames and rows are channels. Only the first num_frames columns are written; later
// ones keep older values, so readers must stay within num_frames.
void WaveNet::_set_condition_array (float** input, const int num_frames)
{
    for (int k = 0; k < NumInputChannels(); ++k)
        _condition_input.row (k).head (num_frames) = Eigen::Map<const Eigen::RowVectorXf> (input[k], num_frames);
}

// The nested DSP wants one contiguous array per channel, but the matrices store the channels of a
// frame side by side. The signal is therefore copied out by rows before the call and back in after
// it.
void WaveNet::_process_condition (const int num_frames)
{
    const int n = num_frames;
    if (_condition_dsp == nullptr)
    {
        _condition_output.leftCols (n) = _condition_input.leftCols (n);
        return;
    }
    for (int k = 0; k < NumInputChannels(); ++k)
        Eigen::Map<Eigen::RowVectorXf> (_condition_input_pointers[static_cast<size_t> (k)], n) =
            _condition_input.row (k).head (n);
    _condition_dsp->process (_condition_input_pointers.data(), _condition_output_pointers.data(), n);
    for (size_t k = 0; k < _condition_output_pointers.size(); ++k)
        _condition_output.row (static_cast<Eigen::Index> (k)).head (n) =
            Eigen::Map<const Eigen::RowVectorXf> (_condition_output_pointers[k], n);
}

// The matrices hold a limited number of frames, so the work goes to process_block as an offset and
// a length for each piece. Since this is noexcept, an exception from any step would end the
// program.
void WaveNet::process (float** input, float** output, const int num_frames) noexcept
{
    process_in_pieces (output, NumOutputChannels(), num_frames, mMaxBufferSize,
                       [&] (int offset, int n) { process_block (input, output, offset, n); });
}

void WaveNet::process_block (float** input, float** output, const int offset, const int num_frames)
{
    const int n = num_frames;
    _pieces.point_at (input, output, offset);
    float** input_at = _pieces.inputs();
    float** output_at = _pieces.outputs();

    _set_condition_array (input_at, n);
    _process_condition (n);

    // The first array takes the raw input as its layer signal and has no head input. The others
    // read buffers owned by the array before them, so they must run in this order.
    _layer_arrays.front().Process (_condition_input, _condition_output, n);
    for (size_t i = 1; i < _layer_arrays.size(); ++i)
        _layer_arrays[i].Process (_layer_arrays[i - 1].GetLayerOutputs(), _condition_output,
                                  _layer_arrays[i - 1].GetHeadOutputs(), n);

    const auto& head_outputs = _layer_arrays.back().GetHeadOutputs();
    const Eigen::MatrixXf* result = &head_outputs;
    if (_post_stack_head != nullptr)
    {
        // With a post-stack head the scale is applied to what goes in, and the factor below
        // becomes 1 so that it isn't applied twice. At a scale of 0.02, a head output of 5 enters
        // the post-stack head as 0.1; without one, 0.1 is written directly.
        _head_input.leftCols (n) = _head_scale * head_outputs.topLeftCorner (_head_input.rows(), n);
        _post_stack_head->process (_head_input, n);
        result = &_post_stack_head->GetOutput();
    }
    const float scale = _post_stack_head != nullptr ? 1.0f : _head_scale;
    // NumOutputChannels was chosen by output_channels from the same part that result points to, so
    // the row exists for each k.
    for (int k = 0; k < NumOutputChannels(); ++k)
        Eigen::Map<Eigen::RowVectorXf> (output_at[k], n) = scale * result->row (k).head (n);
}

} // namespace neural::wavenet
