#pragma once

#include <string>

namespace neural
{

// Shared checks of the convolution layers: positive sizes, groups that divide the channels, and
// a weight count no model file could sensibly carry. Throws runtime_error naming the layer.
void check_conv_sizes (const std::string& layer, long in_channels, long out_channels, long kernel_size, long dilation,
                       long groups);

} // namespace neural
