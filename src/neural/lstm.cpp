/*
 * Runs stacked LSTM cells over audio in short blocks and mixes the top cell's hidden states down
 * to the outputs through a linear head. Constructors read one flat weight list through a shared
 * iterator, so the order of reads is the file format: each cell's weights, biases and initial
 * states, then the head's weights and biases. In a block, input is gathered with one column per
 * sample, each layer above the first reads the states the layer below has just written, and the
 * results are copied out. Hidden and cell states carry over between blocks.
 */
#include "neural/lstm.h"

#include "neural/activations.h"
#include "neural/json_read.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace neural::lstm
{

namespace
{
// Far beyond any real model; keeps every size product within range before anything is built.
constexpr int kMaxSize = 1 << 16;

// Called from the base class initialiser, so bad sizes throw before a layer is built or a weight
// is read. Surplus weights are accepted; too few are not.
int checked_channels (const int in_channels, const int out_channels, const int num_layers, const int input_size,
                      const int hidden_size, const size_t provided)
{
    if (input_size < 0 || hidden_size < 0 || num_layers > kMaxSize || input_size > kMaxSize || hidden_size > kMaxSize
        || in_channels > kMaxSize || out_channels > kMaxSize)
        throw std::runtime_error ("LSTM: sizes must lie between 0 and " + std::to_string (kMaxSize) + " (input_size "
                                  + std::to_string (input_size) + ", hidden_size " + std::to_string (hidden_size)
                                  + ")");
    if (num_layers > 0 && (input_size < 1 || hidden_size < 1))
        throw std::runtime_error ("LSTM: input_size and hidden_size must be >= 1");
    // The first cell reads input_size values per sample; more channels would land beyond them.
    if (num_layers > 0 && in_channels > input_size)
        throw std::runtime_error ("LSTM: in_channels (" + std::to_string (in_channels)
                                  + ") must not exceed input_size (" + std::to_string (input_size) + ")");
    const auto needed = LSTM::weight_count (out_channels, num_layers, input_size, hidden_size);
    if (needed > static_cast<long long> (provided))
        throw std::runtime_error ("LSTM: the weight list holds " + std::to_string (provided)
                                  + " values, but the model needs " + std::to_string (needed));
    return in_channels;
}

int padded (const int hidden_size)
{
    // Rounds up to whole unit groups; a size that is already a multiple stays the same.
    return (hidden_size + kUnitGroup - 1) / kUnitGroup * kUnitGroup;
}
} // namespace

// Each cell takes 4h rows of inputs plus h weights, 4h biases and 2h initial states; later layers
// have h inputs, hence 8h². One layer with 1 input, 3 units and 1 output needs 48 + 18 + 4 = 70.
long long LSTM::weight_count (const int out_channels, const int num_layers, const int input_size, const int hidden_size)
{
    const long long h = hidden_size;
    long long count = static_cast<long long> (out_channels) * (h + 1);
    if (num_layers > 0)
        count += 4 * h * (input_size + h) + 6 * h + static_cast<long long> (num_layers - 1) * (8 * h * h + 6 * h);
    return count;
}

// Advances the caller's iterator past this cell's values, leaving it at the next layer or the
// head. Nothing is bounds-checked here; the count was verified before.
LSTMCell::LSTMCell (const int input_size, const int hidden_size, std::vector<float>::const_iterator& position)
    : _inputs (input_size), _recurrent (hidden_size), _padded (padded (hidden_size))
{
    const int h = hidden_size;
    const auto rows = static_cast<size_t> (4 * _padded);
    // File row i is gate i / h of unit i % h; the padding rows keep zero weights and bias.
    const auto row = [&] (const int i)
    {
        const int gate = i / h, unit = i % h;
        // The four gates of a unit group lie next to each other. With 3 units, file row 4 is gate
        // 1 of unit 1 and lands at kUnitGroup + 1 when a group holds more than one unit.
        return static_cast<size_t> ((unit / kUnitGroup * 4 + gate) * kUnitGroup + unit % kUnitGroup);
    };
    _weights.assign (rows * static_cast<size_t> (input_size + h), 0.0f);
    // The file runs along rows, the storage along columns, so the weights that one input value
    // meets are contiguous.
    for (int i = 0; i < 4 * h; ++i)
        for (int j = 0; j < input_size + h; ++j)
            _weights[static_cast<size_t> (j) * rows + row (i)] = *(position++);
    _bias.assign (rows, 0.0f);
    for (int i = 0; i < 4 * h; ++i)
        _bias[row (i)] = *(position++);
    const auto padded_hidden = static_cast<size_t> (_padded);
    // Column 0 is the state before the block; columns 1 to kBlock take the new ones.
    _hidden.assign (padded_hidden * (kBlock + 1), 0.0f);
    for (int k = 0; k < h; ++k)
        _hidden[static_cast<size_t> (k)] = *(position++);
    _cell_state.assign (padded_hidden, 0.0f);
    for (int k = 0; k < h; ++k)
        _cell_state[static_cast<size_t> (k)] = *(position++);
    _gates.assign (rows, 0.0f);
}

// n must not exceed kBlock, the columns the state buffer holds. After 10 samples the last state
// sits in column 10 and moves to column 0 on the next call.
void LSTMCell::process (const LstmKernels& kernels, const float* input, const int input_stride, const int n,
                        const bool fast_gates) noexcept
{
    // The last state of the previous block starts this one.
    if (_last_step > 0)
        std::copy_n (_hidden.data() + _last_step * _padded, _padded, _hidden.data());
    const LstmCellView view { _weights.data(), _bias.data(), _inputs, _recurrent, _padded };
    kernels.steps (view, input, input_stride, _hidden.data(), _cell_state.data(), _gates.data(), n, fast_gates);
    _last_step = n;
}

LSTM::LSTM (const int in_channels, const int out_channels, const int num_layers, const int input_size,
            const int hidden_size, const std::vector<float>& weights, const double expected_sample_rate)
    : DSP (checked_channels (in_channels, out_channels, num_layers, input_size, hidden_size, weights.size()),
           out_channels, expected_sample_rate),
      _kernels (&kernels_for (best_kernel_isa()))
{
    auto position = weights.cbegin();
    // A negative count would turn into a huge size_t, so it is treated as zero.
    _layers.reserve (static_cast<size_t> (std::max (num_layers, 0)));
    for (int layer = 0; layer < num_layers; ++layer)
        _layers.emplace_back (layer == 0 ? input_size : hidden_size, hidden_size, position);
    _head_weights.resize (out_channels, hidden_size);
    for (int i = 0; i < out_channels; ++i)
        for (int j = 0; j < hidden_size; ++j)
            _head_weights (i, j) = *(position++);
    _head_biases.resize (out_channels);
    for (int i = 0; i < out_channels; ++i)
        _head_biases (i) = *(position++);
    // Without cells the input passes straight through, channel by channel.
    _input.setZero (std::max (input_size, in_channels), LSTMCell::kBlock);
    _output.setZero (out_channels, LSTMCell::kBlock);
}

void LSTM::SetKernelIsa (const KernelIsa isa)
{
    _kernels = &kernels_for (isa);
}

int LSTM::GetPrewarmSamples()
{
    const double half_second = std::trunc (0.5 * mExpectedSampleRate);
    // Written as a negation so that NaN takes this branch too. At 48000 the result is 24000; rates
    // below 4 give 1.
    if (! (half_second >= 2.0))
        return 1;
    // Clamped before the cast, since converting a double beyond int range is undefined.
    return static_cast<int> (std::min (half_second, static_cast<double> (std::numeric_limits<int>::max())));
}

void LSTM::process (float** input, float** output, const int num_frames) noexcept
{
    // Runs in pieces the cells' buffers hold; no size needs to be set beforehand.
    for (int done = 0; done < num_frames; done += LSTMCell::kBlock)
        process_block (input, output, done, std::min (num_frames - done, LSTMCell::kBlock));
}

void LSTM::process_block (float** input, float** output, const int offset, const int n) noexcept
{
    // Input channels are copied before any output is written, so a caller may pass the same
    // buffers for both. Rows beyond the input channels keep the zeros from construction.
    for (int c = 0; c < NumInputChannels(); ++c)
        _input.row (c).head (n) = Eigen::Map<const Eigen::RowVectorXf> (input[c] + offset, n);
    if (_layers.empty())
    {
        const auto shared = std::min<Eigen::Index> (NumInputChannels(), _output.rows());
        _output.topLeftCorner (shared, n) = _input.topLeftCorner (shared, n);
        _output.bottomLeftCorner (_output.rows() - shared, n).setZero();
    }
    else
    {
        // The switch is read once per block.
        const bool fast = activations::Activation::using_fast_tanh.load (std::memory_order_relaxed);
        _layers.front().process (_kernels->lstm, _input.data(), static_cast<int> (_input.rows()), n, fast);
        for (size_t i = 1; i < _layers.size(); ++i)
        {
            const auto& below = _layers[i - 1];
            // Skips column 0, the state from before the block, so sample t reads what the lower
            // layer made from sample t.
            _layers[i].process (_kernels->lstm, below.hidden_states() + below.padded_hidden(), below.padded_hidden(), n,
                                fast);
        }
        const auto& top = _layers.back();
        // The stride steps over the padding units, which have no head weights.
        const Eigen::Map<const Eigen::MatrixXf, 0, Eigen::OuterStride<>> hidden (
            top.hidden_states() + top.padded_hidden(), _head_weights.cols(), n,
            Eigen::OuterStride<> (top.padded_hidden()));
        _output.leftCols (n).noalias() = _head_weights * hidden;
        _output.leftCols (n).colwise() += _head_biases;
    }
    for (int c = 0; c < NumOutputChannels(); ++c)
        Eigen::Map<Eigen::RowVectorXf> (output[c] + offset, n) = _output.row (c).head (n);
}

// Layer count and sizes are required, as at() throws on a missing key; channel counts default to
// 1.
LSTMConfig parse_config_json (const nlohmann::json& config)
{
    LSTMConfig result;
    result.num_layers = json_read::as_int (config.at ("num_layers"), "'num_layers'");
    result.input_size = json_read::as_int (config.at ("input_size"), "'input_size'");
    result.hidden_size = json_read::as_int (config.at ("hidden_size"), "'hidden_size'");
    result.in_channels = json_read::int_or (config, "in_channels", 1);
    result.out_channels = json_read::int_or (config, "out_channels", 1);
    return result;
}

// The sample rate is unused here; it reaches the model through create.
std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double)
{
    return std::make_unique<LSTMConfig> (parse_config_json (config));
}

std::unique_ptr<DSP> LSTMConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    return std::make_unique<LSTM> (in_channels, out_channels, num_layers, input_size, hidden_size, weights,
                                   expected_sample_rate);
}

} // namespace neural::lstm
