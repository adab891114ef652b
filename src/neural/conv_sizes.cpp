/*
 * Tests one layer's sizes in three stages and throws at the first that fails: sign, divisibility
 * by groups, then total size. The order matters, since a remainder by groups is only defined once
 * groups is known to be non-zero.
 */
#include "neural/conv_sizes.h"

#include <cstdint>
#include <stdexcept>

namespace neural
{

namespace
{
// Both limits are inclusive: 1024 x 1024 channels with kernel_size 64 give exactly 2^26 weights
// and pass, while kernel_size 65 throws.
constexpr std::int64_t kMaxLayerWeights = std::int64_t { 1 } << 26;
constexpr std::int64_t kMaxLookback = std::int64_t { 1 } << 24;
} // namespace

void check_conv_sizes (const std::string& layer, const long in_channels, const long out_channels,
                       const long kernel_size, const long dilation, const long groups)
{
    if (in_channels <= 0 || out_channels <= 0 || kernel_size <= 0 || dilation <= 0 || groups <= 0)
        throw std::runtime_error (layer + ": sizes must be positive (in_channels " + std::to_string (in_channels)
                                  + ", out_channels " + std::to_string (out_channels) + ", kernel_size "
                                  + std::to_string (kernel_size) + ", dilation " + std::to_string (dilation)
                                  + ", groups " + std::to_string (groups) + ")");
    if (in_channels % groups != 0)
        throw std::runtime_error ("in_channels (" + std::to_string (in_channels) + ") must be divisible by numGroups ("
                                  + std::to_string (groups) + ")");
    if (out_channels % groups != 0)
        throw std::runtime_error ("out_channels (" + std::to_string (out_channels)
                                  + ") must be divisible by numGroups (" + std::to_string (groups) + ")");
    // Full matrices are stored even for grouped layers, so their size is what memory must hold.
    // In double, so that absurd sizes cannot overflow the products themselves.
    const double values = static_cast<double> (in_channels) * out_channels * kernel_size;
    // Distance from the newest to the oldest sample one kernel touches: dilation 512 and
    // kernel_size 3 give 1024. With kernel_size 1 it is 0, so this limit then accepts every
    // dilation.
    const double reach = static_cast<double> (dilation) * (kernel_size - 1);
    if (values > static_cast<double> (kMaxLayerWeights) || reach > static_cast<double> (kMaxLookback))
        throw std::runtime_error (layer + ": " + std::to_string (in_channels) + " x " + std::to_string (out_channels)
                                  + " channels, kernel_size " + std::to_string (kernel_size) + " and dilation "
                                  + std::to_string (dilation) + " are too large");
}

} // namespace neural
