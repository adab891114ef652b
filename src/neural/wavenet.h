#pragma once

#include "neural/block_pieces.h"
#include "neural/dsp.h"
#include "neural/wavenet_config.h"
#include "neural/wavenet_head.h"
#include "neural/wavenet_layer_array.h"

#include <Eigen/Dense>

#include <memory>
#include <optional>
#include <vector>

namespace neural::wavenet
{

// The general WaveNet: layer arrays chained one after another, an optional condition model that
// feeds every layer, an output scale and an optional post-stack head.
class WaveNet : public DSP
{
public:
    // Throws runtime_error when the arrays do not chain, the head does not fit or the weight
    // count differs from what the structure needs.
    WaveNet (int in_channels, const std::vector<LayerArrayParams>& layers, float head_scale, bool with_head,
             std::optional<HeadParams> head, std::vector<float> weights, std::unique_ptr<DSP> condition_dsp,
             double expected_sample_rate);

    void process (float** input, float** output, int num_frames) noexcept override;
    int GetPrewarmSamples() override { return _prewarm_samples; }
    void SetPrewarmOnReset (bool prewarm_on_reset) override;
    void SetMaxBufferSize (int max_buffer_size) override;

    void set_weights_ (std::vector<float>& weights);

protected:
    virtual void _process_condition (int num_frames);
    virtual void _set_condition_array (float** input, int num_frames);
    virtual int _get_condition_dim() const { return NumInputChannels(); }

private:
    void process_block (float** input, float** output, int offset, int num_frames);

    Eigen::MatrixXf _condition_input;
    Eigen::MatrixXf _condition_output;
    std::unique_ptr<DSP> _condition_dsp;
    std::vector<std::vector<float>> _condition_input_channels;
    std::vector<std::vector<float>> _condition_output_channels;
    std::vector<float*> _condition_input_pointers;
    std::vector<float*> _condition_output_pointers;
    std::vector<detail::LayerArray> _layer_arrays;
    float _head_scale;
    std::unique_ptr<detail::Head> _post_stack_head;
    Eigen::MatrixXf _head_input;
    int _prewarm_samples = 0;
    // The caller's channel pointers moved to the piece of a block being run.
    BlockPieces _pieces;
};

} // namespace neural::wavenet
