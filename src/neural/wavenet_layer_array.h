#pragma once

#include "neural/a2_fast_layer_stack.h"
#include "neural/a2_fast_output_head.h"
#include "neural/conv1d.h"
#include "neural/conv1x1.h"
#include "neural/wavenet_config.h"
#include "neural/wavenet_layer.h"

#include <Eigen/Dense>

#include <memory>
#include <vector>

namespace neural::wavenet::detail
{

// Layers stacked between an input rechannel and a head rechannel; the layers' head contributions
// are summed into the head rechannel's input. An array whose layers all are the fast loops' kind
// runs them there instead.
class LayerArray
{
public:
    explicit LayerArray (const LayerArrayParams& params);

    // With the head sum starting from zero, or from the given head inputs (H rows).
    void Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, int num_frames);
    void Process (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, const Eigen::MatrixXf& head_inputs,
                  int num_frames);

    const Eigen::MatrixXf& GetHeadOutputs() const
    {
        return _fast_head != nullptr ? _head_outputs : _head_rechannel.GetOutput();
    }
    const Eigen::MatrixXf& GetLayerOutputs() const { return _layer_outputs; }

    void SetMaxBufferSize (int max_buffer_size);
    void set_weights_ (weights_it& weights);
    long get_num_weights() const;

    long _get_channels() const { return _layers.empty() ? 0 : _layers.front().get_channels(); }
    long get_input_size() const { return _rechannel.get_in_channels(); }
    int get_head_input_channels() const { return _head_input_channels; }
    long get_head_size() const { return _head_rechannel.get_out_channels(); }
    long get_receptive_field() const;

private:
    void ProcessInner (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition, int num_frames);
    // Every layer on the fast loops; head_inputs null for a head sum starting from zero.
    void process_fast (const Eigen::MatrixXf& input, const Eigen::MatrixXf& condition,
                       const Eigen::MatrixXf* head_inputs, int num_frames);

    Conv1x1 _rechannel;
    std::vector<Layer> _layers;
    std::unique_ptr<a2_fast::A2LayerStack> _fast_layers; // null unless every layer fits the fast loops
    std::unique_ptr<a2_fast::A2OutputHead> _fast_head;   // with them, a one-channel head of unit dilation
    Eigen::MatrixXf _head_outputs;                       // the fast head's
    Eigen::MatrixXf _layer_outputs;
    Eigen::MatrixXf _head_inputs;
    Conv1D _head_rechannel;
    int _head_input_channels;
};

} // namespace neural::wavenet::detail
