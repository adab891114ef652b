/*
 * Runs a block of frames through layers between an input rechannel and a head rechannel, with the
 * implementation chosen at construction. If the parameters fit, process_fast drives the fast loops
 * on their own row buffers; otherwise ProcessInner hands matrices from layer to layer. The
 * ordinary layers are built and given weights either way, because the weight count and receptive
 * field come from them. Load the weights and call SetMaxBufferSize before Process, with num_frames
 * no larger than the size given there.
 */
#include "neural/wavenet_layer_array.h"

namespace neural::wavenet::detail
{

namespace
{
// The fast loops' layer: one condition channel, no grouping, bottleneck or head 1×1, an active
// 1×1, no modulation, and LeakyReLU with a slope they compute exactly.
std::unique_ptr<a2_fast::A2LayerStack> fast_layers_for (const LayerArrayParams& p)
{
    // A null result selects the ordinary path, so whatever the fast loops can't handle must be
    // refused here. Passing also means head1x1 is inactive and the bottleneck equals channels, so
    // _head_input_channels equals channels.
    if (! a2_fast::A2LayerStack::serves (p.channels) || p.bottleneck != p.channels || p.condition_size != 1
        || p.groups_input != 1 || p.groups_input_mixin != 1 || ! p.layer1x1_params.active
        || p.layer1x1_params.groups != 1 || p.head1x1_params.active)
        return nullptr;
    for (const auto* film :
         { &p.conv_pre_film_params, &p.conv_post_film_params, &p.input_mixin_pre_film_params,
           &p.input_mixin_post_film_params, &p.activation_pre_film_params, &p.activation_post_film_params,
           &p.layer1x1_post_film_params, &p.head1x1_post_film_params })
        if (film->active)
            return nullptr;
    std::vector<a2_fast::A2LayerStack::LayerShape> shapes;
    for (size_t i = 0; i < p.dilations.size(); ++i)
    {
        const auto& activation = p.activation_configs[i];
        const float slope = activation.negative_slope.value_or (0.01f);
        // The negated range test also refuses a NaN slope, which "slope < 0 || slope > 1" would
        // let through.
        if (p.gating_modes[i] != GatingMode::NONE || activation.type != activations::ActivationType::LeakyReLU
            || ! (slope >= 0.0f && slope <= 1.0f))
            return nullptr;
        shapes.push_back ({ p.kernel_sizes[i], p.dilations[i], slope });
    }
    return std::make_unique<a2_fast::A2LayerStack> (p.channels, shapes);
}

// Channel rows `stride` floats apart, as the fast loops keep signals.
using Rows = Eigen::Map<Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>, 0, Eigen::OuterStride<>>;
} // namespace

LayerArray::LayerArray (const LayerArrayParams& p)
    : _rechannel (p.input_size, p.channels, false),
      _head_input_channels (p.head1x1_params.active ? p.head1x1_params.out_channels : p.bottleneck)
{
    _layers.reserve (p.dilations.size());
    for (size_t i = 0; i < p.dilations.size(); ++i)
        _layers.emplace_back (LayerParams (
            p.condition_size, p.channels, p.bottleneck, p.kernel_sizes[i], p.dilations[i], p.activation_configs[i],
            p.gating_modes[i], p.groups_input, p.groups_input_mixin, p.layer1x1_params, p.head1x1_params,
            p.secondary_activation_configs[i], p.conv_pre_film_params, p.conv_post_film_params,
            p.input_mixin_pre_film_params, p.input_mixin_post_film_params, p.activation_pre_film_params,
            p.activation_post_film_params, p.layer1x1_post_film_params, p.head1x1_post_film_params));
    _head_rechannel.set_size_ (_head_input_channels, p.head_size, p.head_kernel_size, p.head_bias, p.head_dilation);
    _fast_layers = fast_layers_for (p);
    // Fast layers can run without the fast head; process_fast then copies their head rows into
    // _head_inputs for _head_rechannel.
    if (_fast_layers != nullptr && p.head_size == 1 && p.head_dilation == 1)
        _fast_head = std::make_unique<a2_fast::A2OutputHead> (_head_input_channels, p.head_kernel_size);
}

void LayerArray::Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, const int num_frames)
{
    if (_fast_layers != nullptr)
        return process_fast (input, condition, nullptr, num_frames);
    // ProcessInner adds into _head_inputs, so the previous block's sum has to be cleared first.
    _head_inputs.setZero();
    ProcessInner (input, condition, num_frames);
}

void LayerArray::Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition,
                          const Eigen::MatrixXf& head_inputs, const int num_frames)
{
    if (_fast_layers != nullptr)
        return process_fast (input, condition, &head_inputs, num_frames);
    // Seeds the sum that ProcessInner adds to; head_inputs needs at least _head_input_channels
    // rows and num_frames columns.
    _head_inputs.leftCols (num_frames) = head_inputs.topLeftCorner (_head_input_channels, num_frames);
    ProcessInner (input, condition, num_frames);
}

void LayerArray::process_fast (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition,
                               const Eigen::MatrixXf* head_inputs, const int num_frames)
{
    const int n = num_frames;
    auto& layers = *_fast_layers;
    const Eigen::OuterStride<> stride (layers.stride());
    const auto& w = _rechannel.weight();
    // Both maps alias the stack's own buffers: they are filled before layers.process and read
    // after it, when the same rows hold the last layer's output and the head sum.
    Rows stream (layers.stream(), w.rows(), n, stride);
    Rows head (layers.head(), _head_input_channels, n, stride);
    // The rechannel writes straight into the stream rows.
    for (Eigen::Index c = 0; c < w.rows(); ++c)
    {
        float* row = layers.stream() + c * layers.stride();
        // Column 0 assigns and the later columns add, so the previous block is overwritten without
        // a separate clear. Weights 0.5 and 0.25 with inputs 1 and 2 give 0.5, then 1.0.
        for (int f = 0; f < n; ++f)
            row[f] = w (c, 0) * input (0, f);
        for (Eigen::Index i = 1; i < w.cols(); ++i)
            for (int f = 0; f < n; ++f)
                row[f] += w (c, i) * input (i, f);
    }
    if (head_inputs != nullptr)
        head = head_inputs->topLeftCorner (_head_input_channels, n);
    else
        head.setZero();

    // A single condition channel: its row is contiguous.
    layers.process (condition.data(), n);
    _layer_outputs.leftCols (n) = stream;
    if (_fast_head != nullptr)
        _fast_head->process (layers.kernels(), layers.head(), layers.stride(), _head_outputs.data(), n);
    else
    {
        _head_inputs.leftCols (n) = head;
        _head_rechannel.Process (_head_inputs, n);
    }
}

void LayerArray::ProcessInner (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, const int num_frames)
{
    const int n = num_frames;
    _rechannel.process_ (input, n);
    // A pointer follows the signal from one output buffer to the next, so nothing is copied
    // between layers. With no layers it stays on the rechannel's output.
    const Eigen::MatrixXf* stream = &_rechannel.GetOutput();
    for (auto& layer : _layers)
    {
        layer.Process (*stream, condition, n);
        _head_inputs.leftCols (n) += layer.GetHeadOutput().leftCols (n);
        stream = &layer.GetOutputNextLayer();
    }
    _layer_outputs.leftCols (n) = stream->leftCols (n);
    _head_rechannel.Process (_head_inputs, n);
}

void LayerArray::SetMaxBufferSize (const int max_buffer_size)
{
    // The rechannel needs no buffer on the fast path, where process_fast applies its weight matrix
    // directly.
    if (_fast_layers != nullptr)
        _fast_layers->reset (max_buffer_size);
    else
    {
        _rechannel.SetMaxBufferSize (max_buffer_size);
        for (auto& layer : _layers)
            layer.SetMaxBufferSize (max_buffer_size);
    }
    if (_fast_head != nullptr)
    {
        _fast_head->reset (max_buffer_size);
        // A single row is contiguous in column-major storage, so the fast head can write through
        // data().
        _head_outputs.setZero (1, max_buffer_size);
    }
    else
        _head_rechannel.SetMaxBufferSize (max_buffer_size);
    _layer_outputs.setZero (_rechannel.get_out_channels(), max_buffer_size);
    _head_inputs.setZero (_head_input_channels, max_buffer_size);
}

void LayerArray::set_weights_ (weights_it& weights)
{
    _rechannel.set_weights_ (weights);
    if (_fast_layers != nullptr)
    {
        // The fast stack reads through a copy of the position. The ordinary layers then read the
        // same floats again, and that moves the shared position on to the head.
        auto layer_weights = weights;
        _fast_layers->read_weights ([&layer_weights] { return *(layer_weights++); });
    }
    for (auto& layer : _layers)
        layer.set_weights_ (weights);
    if (_fast_head != nullptr)
    {
        auto head_weights = weights;
        _fast_head->read_weights ([&head_weights] { return *(head_weights++); });
        // Once the kernel is read, head_weights stands on the bias. Without a bias it may be at
        // the end of the list, so it must not be dereferenced.
        if (_head_rechannel.has_bias())
            _fast_head->set_bias (*head_weights);
    }
    _head_rechannel.set_weights_ (weights);
}

long LayerArray::get_num_weights() const
{
    long count = _rechannel.get_num_weights() + _head_rechannel.get_num_weights();
    for (const auto& layer : _layers)
        count += layer.get_num_weights();
    return count;
}

long LayerArray::get_receptive_field() const
{
    // A kernel of k taps at dilation d reaches d * (k - 1) frames back: 16 taps at dilation 1 add
    // 15, a single tap adds 0.
    long field = _head_rechannel.get_dilation() * (_head_rechannel.get_kernel_size() - 1);
    for (const auto& layer : _layers)
        field += layer.get_receptive_field();
    return field;
}

} // namespace neural::wavenet::detail
