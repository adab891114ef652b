/*
 * Chains stages in which an activation and then a convolution work on the previous convolution's
 * output buffer; the last convolution's buffer is the result. SetMaxBufferSize comes before
 * process, and set_weights_ reads the weights in stage order.
 */
#include "neural/wavenet_head.h"

#include <stdexcept>

namespace neural::wavenet::detail
{

Head::Head (const HeadParams& p) : _in_channels (p.in_channels), _out_channels (p.out_channels)
{
    if (p.kernel_sizes.empty())
        throw std::runtime_error ("WaveNet Head: kernel_sizes must be non-empty");
    const auto stages = p.kernel_sizes.size();
    for (size_t i = 0; i < stages; ++i)
    {
        if (p.kernel_sizes[i] < 1)
            throw std::runtime_error ("WaveNet Head: kernel_sizes entries must be >= 1");
        auto activation = activations::Activation::get_activation (p.activation_config);
        if (activation == nullptr)
            throw std::runtime_error ("WaveNet Head: unsupported activation for post-stack head");
        // Three stages run in_channels to channels, channels to channels, channels to
        // out_channels; a single stage goes straight from in to out.
        const int in = i == 0 ? p.in_channels : p.channels;
        const int out = i + 1 == stages ? p.out_channels : p.channels;
        _convs.emplace_back (in, out, p.kernel_sizes[i], 1, 1);
        _activations.push_back (std::move (activation));
    }
}

void Head::process (Eigen::MatrixXf& input, const int num_frames)
{
    // The activation comes before every convolution, the first included.
    Eigen::MatrixXf* stage_input = &input;
    for (size_t i = 0; i < _convs.size(); ++i)
    {
        // Works in place, overwriting the caller's input and later each preceding convolution's
        // output. Eigen stores columns contiguously by default, so rows * num_frames values cover
        // exactly the valid frames.
        _activations[i]->apply (stage_input->data(), stage_input->rows() * num_frames);
        _convs[i].Process (*stage_input, num_frames);
        stage_input = &_convs[i].GetOutput();
    }
}

void Head::set_weights_ (weights_it& weights)
{
    for (auto& conv : _convs)
        conv.set_weights_ (weights);
}

void Head::SetMaxBufferSize (const int max_buffer_size)
{
    for (auto& conv : _convs)
        conv.SetMaxBufferSize (max_buffer_size);
}

long Head::get_num_weights() const
{
    long count = 0;
    for (const auto& conv : _convs)
        count += conv.get_num_weights();
    return count;
}

long Head::receptive_field() const
{
    // Kernel sizes {3, 5} give 1 + 2 + 4 = 7 frames.
    long field = 1;
    for (const auto& conv : _convs)
        field += conv.get_kernel_size() - 1;
    return field;
}

} // namespace neural::wavenet::detail
