/*
 * Runs one residual layer block by block. The input goes through the dilated convolution and the
 * condition through its own mix-in, their sum is activated in _z, and from there it feeds the
 * optional projections to the next layer and to the head. The constructor settles which optional
 * parts exist, and the other methods test their pointers. SetMaxBufferSize must run before
 * Process, which fills the buffers sized there and leaves its results in them until the next
 * block.
 */
#include "neural/wavenet_layer.h"

#include <stdexcept>
#include <string>

namespace neural::wavenet::detail
{

namespace
{
// A failed lookup becomes an exception at construction, so Process can use the activation without
// a null test.
std::shared_ptr<activations::Activation> activation_for (const activations::ActivationConfig& config)
{
    auto activation = activations::Activation::get_activation (config);
    if (activation == nullptr)
        throw std::invalid_argument ("WaveNet layer: unsupported activation");
    return activation;
}
} // namespace

// With neither gating nor a head 1×1, _z has exactly _head_channels rows, so GetHeadOutput can
// return it directly. By the time Process is done, _z holds the activated signal.
Layer::Layer (const LayerParams& p)
    : _input_mixin (p.condition_size, (p.gating_mode == GatingMode::NONE ? 1 : 2) * p.bottleneck, false,
                    p.groups_input_mixin),
      _gating_mode (p.gating_mode), _bottleneck (p.bottleneck),
      _head_channels (p.head1x1_params.active ? p.head1x1_params.out_channels : p.bottleneck),
      _head_reads_pre_activation (p.gating_mode == GatingMode::NONE && ! p.head1x1_params.active)
{
    // Without the 1×1 nothing converts bottleneck rows into channel rows, so the two widths have
    // to agree.
    if (! p.layer1x1_params.active && p.bottleneck != p.channels)
        throw std::invalid_argument ("When layer1x1.active is false, bottleneck (" + std::to_string (p.bottleneck)
                                     + ") must equal channels (" + std::to_string (p.channels) + ")");
    // A modulation placed after a projection has no signal to work on when that projection is
    // absent; the head 1×1 follows the same rule.
    if (! p.layer1x1_params.active && p.layer1x1_post_film_params.active)
        throw std::invalid_argument ("layer1x1_post_film cannot be active when layer1x1 is not active");
    if (! p.head1x1_params.active && p.head1x1_post_film_params.active)
        throw std::invalid_argument ("Do not use post-head 1x1 FiLM if there is no head 1x1");

    // The gated and blended modes need a second set of channels: a bottleneck of 8 gives gb = 16,
    // the plain mode 8. The mix-in's width in the initialiser list repeats this formula and must
    // stay equal, because both outputs are added.
    const int g = p.gating_mode == GatingMode::NONE ? 1 : 2;
    const int gb = g * p.bottleneck;
    _activation = activation_for (p.activation_config);
    if (p.gating_mode == GatingMode::GATED)
        _gating_activation = std::make_unique<gating_activations::GatingActivation> (
            _activation, activation_for (p.secondary_activation_config), p.bottleneck);
    else if (p.gating_mode == GatingMode::BLENDED)
        _blending_activation = std::make_unique<gating_activations::BlendingActivation> (
            _activation, activation_for (p.secondary_activation_config), p.bottleneck);

    _conv.set_size_ (p.channels, gb, p.kernel_size, true, p.dilation, p.groups_input);
    if (p.layer1x1_params.active)
        _layer1x1 = std::make_unique<Conv1x1> (p.bottleneck, p.channels, true, p.layer1x1_params.groups);
    if (p.head1x1_params.active)
        _head1x1 =
            std::make_unique<Conv1x1> (p.bottleneck, p.head1x1_params.out_channels, true, p.head1x1_params.groups);

    // This table and the next are indexed by FiLMSite, so their order must follow the enum.
    const _FiLMParams* sites[kNumFiLMSites] = { &p.conv_pre_film_params,        &p.conv_post_film_params,
                                                &p.input_mixin_pre_film_params, &p.input_mixin_post_film_params,
                                                &p.activation_pre_film_params,  &p.activation_post_film_params,
                                                &p.layer1x1_post_film_params,   &p.head1x1_post_film_params };
    // Rows of the signal at each site: the sum has gb rows before the activation and bottleneck
    // rows after it. The last entry matters only with a head 1×1, as the check above refuses that
    // site without one.
    const int modulated[kNumFiLMSites] = { p.channels, gb,           p.condition_size, gb,
                                           gb,         p.bottleneck, p.channels,       p.head1x1_params.out_channels };
    for (int site = 0; site < kNumFiLMSites; ++site)
        if (sites[site]->active)
            _films[static_cast<size_t> (site)] =
                std::make_unique<FiLM> (p.condition_size, modulated[site], sites[site]->shift, sites[site]->groups);
}

// Sizes the buffers for the largest block; Process then works on their first columns. _z gets the
// convolution's full output width, gb rows, not just bottleneck.
void Layer::SetMaxBufferSize (const int max_buffer_size)
{
    _conv.SetMaxBufferSize (max_buffer_size);
    _input_mixin.SetMaxBufferSize (max_buffer_size);
    _z.setZero (_conv.get_out_channels(), max_buffer_size);
    if (_layer1x1 != nullptr)
        _layer1x1->SetMaxBufferSize (max_buffer_size);
    _output_next_layer.setZero (_conv.get_in_channels(), max_buffer_size);
    _output_head.setZero (_head_channels, max_buffer_size);
    if (_head1x1 != nullptr)
        _head1x1->SetMaxBufferSize (max_buffer_size);
    for (auto& film : _films)
        if (film != nullptr)
            film->SetMaxBufferSize (max_buffer_size);
}

// All parts read from the same iterator in turn, so this order is the layout of the weight list.
// Swapping two parts would keep the total count right and still load wrong values.
void Layer::set_weights_ (weights_it& weights)
{
    _conv.set_weights_ (weights);
    _input_mixin.set_weights_ (weights);
    if (_layer1x1 != nullptr)
        _layer1x1->set_weights_ (weights);
    if (_head1x1 != nullptr)
        _head1x1->set_weights_ (weights);
    for (auto& film : _films)
        if (film != nullptr)
            film->set_weights_ (weights);
}

// Has to count the same parts that set_weights_ fills.
long Layer::get_num_weights() const
{
    long count = _conv.get_num_weights() + _input_mixin.get_num_weights();
    if (_layer1x1 != nullptr)
        count += _layer1x1->get_num_weights();
    if (_head1x1 != nullptr)
        count += _head1x1->get_num_weights();
    for (const auto& film : _films)
        if (film != nullptr)
            count += film->get_num_weights();
    return count;
}

void Layer::Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, const int num_frames)
{
    const int n = num_frames;
    // Returns the address of the untouched signal or of the FiLM's own output, so an absent site
    // costs no copy. The pointer refers to a working buffer, whose contents the next block
    // overwrites.
    auto modulated = [&] (const int site, const Eigen::MatrixXf& signal, const Eigen::MatrixXf& by)
    {
        if (_films[static_cast<size_t> (site)] == nullptr)
            return &signal;
        _films[static_cast<size_t> (site)]->Process (signal, by, n);
        return &_films[static_cast<size_t> (site)]->GetOutput();
    };

    // The convolution keeps its own history, so with a pre-modulation it holds the modulated input.
    _conv.Process (*modulated (kConvPre, input, condition), n);
    const Eigen::MatrixXf& conv_out = *modulated (kConvPost, _conv.GetOutput(), condition);
    // At the site before the mix-in, the condition is both the signal and what modulates it.
    _input_mixin.process_ (*modulated (kInputMixinPre, condition, condition), n);
    const Eigen::MatrixXf& mixin_out = *modulated (kInputMixinPost, _input_mixin.GetOutput(), condition);

    _z.leftCols (n).noalias() = conv_out.leftCols (n) + mixin_out.leftCols (n);
    if (_films[kActivationPre] != nullptr)
        _films[kActivationPre]->Process_ (_z, condition, n);

    switch (_gating_mode)
    {
        case GatingMode::NONE:
            // In this mode _z has just _bottleneck rows, so its first n columns are one contiguous
            // run: 8 rows and 64 frames make 512 values.
            _activation->apply (_z.data(), static_cast<std::int64_t> (_bottleneck) * n);
            break;
        case GatingMode::GATED:
            // Takes all gb rows and writes over the top _bottleneck rows of the same buffer; the
            // rows beneath are not read again in this block.
            _gating_activation->apply (_z.leftCols (n), _z.topLeftCorner (_bottleneck, n));
            break;
        case GatingMode::BLENDED:
            _blending_activation->apply (_z.leftCols (n), _z.topLeftCorner (_bottleneck, n));
            break;
    }
    // Must come before the projections and the head copy, since they read these same rows.
    if (_films[kActivationPost] != nullptr)
        _films[kActivationPost]->Process_ (_z.topRows (_bottleneck), condition, n);
    // A view into _z rather than a copy, so _z must not change until both projections have run.
    const auto activated = _z.topLeftCorner (_bottleneck, n);

    // Stays null without the 1×1, and the last step uses that to choose between the sum and the
    // bare input.
    const Eigen::MatrixXf* projected = nullptr;
    if (_layer1x1 != nullptr)
    {
        _layer1x1->process_ (activated, n);
        projected = modulated (kLayer1x1Post, _layer1x1->GetOutput(), condition);
    }

    // With a plain activation and no head 1×1 neither branch runs, because GetHeadOutput then
    // hands out _z.
    if (_head1x1 != nullptr)
    {
        _head1x1->process_ (activated, n);
        _output_head.leftCols (n) = modulated (kHead1x1Post, _head1x1->GetOutput(), condition)->leftCols (n);
    }
    else if (_gating_mode != GatingMode::NONE)
        _output_head.leftCols (n) = activated;

    // The activation reaches the next layer only through the 1×1.
    if (projected != nullptr)
        _output_next_layer.leftCols (n).noalias() = input.leftCols (n) + projected->leftCols (n);
    else
        _output_next_layer.leftCols (n) = input.leftCols (n);
}

} // namespace neural::wavenet::detail
