/*
 * Builds a stack of dilated convolution blocks from a flat weight list and runs channel buffers
 * through it. parse_config_json turns JSON into a ConvNetConfig, whose create builds the ConvNet;
 * the constructor checks the list's length first, then the blocks and the head take their values
 * in turn through one shared iterator. SetMaxBufferSize must run before process, because it sizes
 * the matrices the blocks write into. In process_block the samples go from the input buffers
 * through the blocks in order, into _block_vals, through the head and out to the channel pointers.
 */
#include "neural/convnet.h"

#include "neural/json_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace neural::convnet
{

namespace
{
// Checks the sizes and the weight count before the history is sized by the largest dilation.
int checked_receptive_field (const int in_channels, const int out_channels, const int channels,
                             const std::vector<int>& dilations, const bool batchnorm, const int groups,
                             const size_t provided)
{
    if (dilations.empty())
        throw std::runtime_error ("ConvNet: dilations must not be empty");
    if (channels < 1 || in_channels < 1 || out_channels < 1 || groups < 1)
        throw std::runtime_error ("ConvNet: channels, in_channels, out_channels and groups must be >= 1");
    // Starts with the head's matrix and bias, then adds the blocks. For 1 input, 1 output, 2
    // channels, dilations {1, 2}, one group and no batch normalisation: head 1 * 2 + 1 = 3, first
    // block 4 + 2 = 6, second block 8 + 2 = 10, so 19 weights.
    long long needed = static_cast<long long> (out_channels) * channels + out_channels;
    for (size_t i = 0; i < dilations.size(); ++i)
    {
        if (dilations[i] < 1)
            throw std::runtime_error ("ConvNet: dilation " + std::to_string (dilations[i]) + " must be >= 1");
        needed += ConvNetBlock::get_num_weights (i == 0 ? in_channels : channels, channels, batchnorm, groups);
    }
    // The length must match exactly because BatchNorm and _Head advance the iterator without a
    // bounds check.
    if (static_cast<long long> (provided) > needed)
        throw std::runtime_error ("Didn't touch all the weights when initializing ConvNet");
    if (static_cast<long long> (provided) < needed)
        throw std::runtime_error ("ConvNet: the weight list holds " + std::to_string (provided)
                                  + " values, but the model needs " + std::to_string (needed));
    return *std::max_element (dilations.begin(), dilations.end());
}
} // namespace

// Folds weight * (x - mean) / sqrt(variance + epsilon) + bias into _scale * x + _loc. With mean 2,
// variance 4, epsilon 0, weight 6 and bias 1, _scale is 3 and _loc is 1 - 3 * 2 = -5, so x = 4
// gives 7 either way.
BatchNorm::BatchNorm (const int channels, weights_it& weights)
{
    Eigen::VectorXf mean (channels), variance (channels), weight (channels), bias (channels);
    for (auto* v : { &mean, &variance, &weight, &bias })
        for (int c = 0; c < channels; ++c)
            (*v) (c) = *(weights++);
    const float epsilon = *(weights++);
    _scale.resize (channels);
    _loc.resize (channels);
    for (int c = 0; c < channels; ++c)
    {
        // A negative spread would turn every output into NaN; such statistics are corrupt.
        if (! (variance (c) + epsilon > 0.0f))
            throw std::runtime_error ("ConvNet: batch normalisation needs running variance + epsilon above 0");
        _scale (c) = weight (c) / std::sqrt (variance (c) + epsilon);
        _loc (c) = bias (c) - _scale (c) * mean (c);
    }
}

void BatchNorm::process_ (Eigen::MatrixXf& x, const long first_column, const long end_column) const
{
    // Scaling must come before the addition, since _loc already contains the scaled mean. The view
    // writes straight into x.
    auto columns = x.middleCols (first_column, end_column - first_column);
    columns.array().colwise() *= _scale.array();
    columns.colwise() += _loc;
}

long ConvNetBlock::get_num_weights (const int in_channels, const int out_channels, const bool batchnorm,
                                    const int groups)
{
    // Kernel size 2; a depthwise block (in = out = groups) comes to the same count.
    const long taps = 2L * out_channels * in_channels / groups;
    // With batch normalisation the convolution carries no bias, so 4 * out_channels + 1 statistics
    // replace out_channels biases: 33 values instead of 8 for 8 channels.
    return taps + (batchnorm ? BatchNorm::get_num_weights (out_channels) : out_channels);
}

void ConvNetBlock::set_weights_ (const int in_channels, const int out_channels, const int dilation,
                                 const bool batchnorm, const activations::ActivationConfig& activation,
                                 const int groups, weights_it& weights)
{
    _do_batchnorm = batchnorm;
    // The convolution must take its weights before the batch normalisation does, as both advance
    // the same iterator.
    _conv.set_size_and_weights_ (in_channels, out_channels, 2, dilation, ! batchnorm, groups, weights);
    if (batchnorm)
        _batchnorm = BatchNorm (out_channels, weights);
    _activation = activations::Activation::get_activation (activation);
    if (_activation == nullptr)
        throw std::runtime_error ("ConvNet: unsupported activation");
}

void ConvNetBlock::SetMaxBufferSize (const int max_buffer_size)
{
    _conv.SetMaxBufferSize (max_buffer_size);
    _output.setZero (_conv.get_out_channels(), max_buffer_size);
}

void ConvNetBlock::Process (const Eigen::MatrixXf& input, const int num_frames)
{
    _conv.Process (input, num_frames);
    _output.leftCols (num_frames) = _conv.GetOutput().leftCols (num_frames);
    if (_do_batchnorm)
        _batchnorm.process_ (_output, 0, num_frames);
    // Eigen stores columns contiguously by default, so the first rows * num_frames values are
    // exactly the frames just written.
    _activation->apply (_output.data(), _output.rows() * num_frames);
}

_Head::_Head (const int channels, const int out_channels, weights_it& weights)
{
    // The list holds this matrix row by row while Eigen stores it by columns, so it is filled
    // element by element.
    _weight.resize (out_channels, channels);
    for (int i = 0; i < out_channels; ++i)
        for (int j = 0; j < channels; ++j)
            _weight (i, j) = *(weights++);
    _bias.resize (out_channels);
    for (int i = 0; i < out_channels; ++i)
        _bias (i) = *(weights++);
}

ConvNet::ConvNet (const int in_channels, const int out_channels, const int channels, const std::vector<int>& dilations,
                  const bool batchnorm, const activations::ActivationConfig& activation, std::vector<float>& weights,
                  const double expected_sample_rate, const int groups)
    : Buffer (
        in_channels, out_channels,
        checked_receptive_field (in_channels, out_channels, channels, dilations, batchnorm, groups, weights.size()),
        expected_sample_rate),
      _pieces (in_channels, out_channels)
{
    auto it = weights.begin();
    _blocks.resize (dilations.size());
    for (size_t i = 0; i < dilations.size(); ++i)
        _blocks[i].set_weights_ (i == 0 ? in_channels : channels, channels, dilations[i], batchnorm, activation, groups,
                                 it);
    _block_vals.resize (1);
    _block_vals.front().setZero (channels, static_cast<Eigen::Index> (_input_buffers.front().size()));
    _head = _Head (channels, out_channels, it);

    // A kernel of size 2 reaches back one dilation, so an output depends on the current sample
    // plus the sum of all dilations: {1, 2, 4, 8} gives 16. The result is capped to fit an int.
    long prewarm = 1;
    for (const int d : dilations)
        prewarm += d;
    _prewarm_samples = static_cast<int> (std::min<long> (prewarm, INT32_MAX));
}

void ConvNet::SetMaxBufferSize (const int max_buffer_size)
{
    if (max_buffer_size < 0)
        throw std::runtime_error ("ConvNet: block size must not be negative");
    Buffer::SetMaxBufferSize (max_buffer_size);
    for (auto& block : _blocks)
        block.SetMaxBufferSize (max_buffer_size);
    // Everything a block of this size needs exists from here on, so processing never allocates.
    _prepare_buffers_ (max_buffer_size);
    // Has one column per input buffer sample, so it is sized only after the base class and
    // _prepare_buffers_ have dealt with those buffers.
    _block_vals.front().setZero (_blocks.back().get_out_channels(),
                                 static_cast<Eigen::Index> (_input_buffers.front().size()));
    _block_input.setZero (NumInputChannels(), max_buffer_size);
    _head_output.setZero (NumOutputChannels(), max_buffer_size);
}

void ConvNet::_update_buffers_ (float** input, const int num_frames)
{
    Buffer::_update_buffers_ (input, num_frames);
    auto& values = _block_vals.front();
    const auto rows = _blocks.back().get_out_channels();
    const auto cols = static_cast<Eigen::Index> (_input_buffers.front().size());
    if (values.rows() != rows || values.cols() != cols)
        values.setZero (rows, cols);
}

// Each piece must stay within mMaxBufferSize frames, the column count of _block_input,
// _head_output and the block outputs. An exception escaping from here would end the program.
void ConvNet::process (float** input, float** output, const int num_frames) noexcept
{
    process_in_pieces (output, NumOutputChannels(), num_frames, mMaxBufferSize,
                       [&] (int offset, int n) { process_block (input, output, offset, n); });
}

void ConvNet::process_block (float** input, float** output, const int offset, const int num_frames)
{
    const int n = num_frames;
    _pieces.point_at (input, output, offset);

    _update_buffers_ (_pieces.inputs(), n);
    // Taken between the update and the advance, so the samples read here and the columns written
    // to _block_vals share one position.
    const auto start = _input_buffer_offset;
    for (int c = 0; c < NumInputChannels(); ++c)
        _block_input.row (c).head (n) =
            Eigen::Map<const Eigen::RowVectorXf> (_input_buffers[static_cast<size_t> (c)].data() + start, n);

    // Each block reads the whole output matrix of the one before it, of which only the first n
    // columns belong to this piece.
    for (size_t i = 0; i < _blocks.size(); ++i)
        _blocks[i].Process (i == 0 ? _block_input : _blocks[i - 1].get_output_matrix(), n);
    auto& values = _block_vals.front();
    values.middleCols (start, n) = _blocks.back().GetOutput (n);
    _head.process_ (values.middleCols (start, n), _head_output, n);
    for (int k = 0; k < NumOutputChannels(); ++k)
        Eigen::Map<Eigen::RowVectorXf> (_pieces.outputs()[k], n) = _head_output.row (k).head (n);
    _advance_input_buffer_ (n);
}

ConvNetConfig parse_config_json (const nlohmann::json& config)
{
    // A missing channels, dilations, batchnorm or activation throws, whereas groups and the two
    // outer channel counts default to 1. Zero or negative sizes pass here and are rejected by the
    // ConvNet constructor.
    ConvNetConfig result;
    result.channels = json_read::as_int (config.at ("channels"), "'channels'");
    for (const auto& d : config.at ("dilations").get_ref<const nlohmann::json::array_t&>())
        result.dilations.push_back (json_read::as_int (d, "'dilations' entry"));
    result.batchnorm = json_read::as_bool (config.at ("batchnorm"));
    result.activation = activations::ActivationConfig::from_json (config.at ("activation"));
    result.groups = json_read::int_or (config, "groups", 1);
    result.in_channels = json_read::int_or (config, "in_channels", 1);
    result.out_channels = json_read::int_or (config, "out_channels", 1);
    return result;
}

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double)
{
    return std::make_unique<ConvNetConfig> (parse_config_json (config));
}

std::unique_ptr<DSP> ConvNetConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    return std::make_unique<ConvNet> (in_channels, out_channels, channels, dilations, batchnorm, activation, weights,
                                      expected_sample_rate, groups);
}

} // namespace neural::convnet
