#include "neural/conv1d.h"
#include "neural/conv1x1.h"
#include "neural/ring_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace
{
using neural::Conv1D;
using neural::Conv1x1;

std::vector<float> counting (const size_t n, const float first = 1.0f)
{
    std::vector<float> values (n);
    std::iota (values.begin(), values.end(), first);
    return values;
}

TEST (Convolution, WeightOrderAndCounts)
{
    // Grouped: 2 in, 4 out, kernel 3, dilation 2, groups 2: group g maps input g to outputs 2g, 2g + 1.
    Conv1D grouped (2, 4, 3, 1, 2, 2);
    EXPECT_EQ (grouped.get_num_weights(), 16);
    auto weights = counting (16);
    auto it = weights.begin();
    grouped.set_weights_ (it);
    EXPECT_EQ (it, weights.end());

    // A unit step on input 0 only: after enough frames every tap sees 1, so output i is the sum of
    // its taps plus its bias; outputs of group 1 see only their bias.
    grouped.SetMaxBufferSize (8);
    Eigen::MatrixXf input = Eigen::MatrixXf::Zero (2, 8);
    input.row (0).setOnes();
    grouped.Process (input, 8);
    const Eigen::VectorXf last = grouped.GetOutput().col (7);
    EXPECT_FLOAT_EQ (last (0), 1 + 2 + 3 + 13);
    EXPECT_FLOAT_EQ (last (1), 4 + 5 + 6 + 14);
    EXPECT_FLOAT_EQ (last (2), 15);
    EXPECT_FLOAT_EQ (last (3), 16);

    // Depthwise: channel 0's taps come first; each output sees only its own input.
    Conv1D depthwise (8, 8, 3, 0, 1, 8);
    EXPECT_TRUE (depthwise.is_depthwise());
    EXPECT_EQ (depthwise.get_num_weights(), 24);
    weights = counting (24);
    it = weights.begin();
    depthwise.set_weights_ (it);
    depthwise.SetMaxBufferSize (4);
    input = Eigen::MatrixXf::Zero (8, 4);
    input (5, 0) = 1.0f; // impulse on channel 5
    depthwise.Process (input, 4);
    for (int c = 0; c < 8; ++c)
        for (int t = 0; t < 4; ++t)
        {
            const float expected = c == 5 && t < 3 ? static_cast<float> (5 * 3 + 3 - t) : 0.0f;
            EXPECT_FLOAT_EQ (depthwise.GetOutput() (c, t), expected) << c << ", " << t;
        }
}

TEST (Convolution, ImpulseResponseCarriesAcrossBlocksAndRewinds)
{
    // Kernel 3, dilation 2: an impulse at frame 0 comes out as taps 2, 1, 0 at frames 0, 2, 4.
    Conv1D conv (1, 1, 3, 0, 2, 1);
    std::vector<float> taps { 0.25f, -0.5f, 2.0f };
    auto it = taps.begin();
    conv.set_weights_ (it);

    const int total = 40;
    std::vector<float> expected (total, 0.0f);
    const int impulse_at[] = { 0, 13, 30 };
    for (const int at : impulse_at)
        for (int k = 0; k < 3; ++k)
            expected[static_cast<size_t> (at + 2 * (2 - k))] += taps[static_cast<size_t> (k)];

    for (const int block : { 1, 3, 5, 8 })
    {
        conv.SetMaxBufferSize (8);
        std::vector<float> out;
        for (int start = 0; start < total; start += block)
        {
            Eigen::MatrixXf input = Eigen::MatrixXf::Zero (1, block);
            for (const int at : impulse_at)
                if (at >= start && at < start + block)
                    input (0, at - start) = 1.0f;
            conv.Process (input, block);
            for (int t = 0; t < block; ++t)
                out.push_back (conv.GetOutput() (0, t));
        }
        for (int t = 0; t < total; ++t)
            EXPECT_FLOAT_EQ (out[static_cast<size_t> (t)], expected[static_cast<size_t> (t)])
                << "block " << block << ", frame " << t;
    }
}

TEST (Convolution, RingBufferRewindsItsNewestFrames)
{
    neural::RingBuffer ring;
    ring.SetMaxLookback (4);
    ring.Reset (1, 8);
    EXPECT_EQ (ring.GetStorage().cols(), 16);
    EXPECT_EQ (ring.GetWritePos(), 4);

    Eigen::MatrixXf block (1, 8);
    block.row (0) = Eigen::RowVectorXf::LinSpaced (8, 1.0f, 8.0f);
    ring.Write (block, 8);
    ring.Advance (8);
    EXPECT_TRUE (ring.NeedsRewind (8));
    block.row (0) = Eigen::RowVectorXf::LinSpaced (8, 9.0f, 16.0f);
    ring.Write (block, 8);
    EXPECT_EQ (ring.GetWritePos(), 4);
    const Eigen::RowVectorXf expected = Eigen::RowVectorXf::LinSpaced (12, 5.0f, 16.0f);
    EXPECT_EQ (Eigen::RowVectorXf (ring.GetStorage().row (0).head (12)), expected);
    EXPECT_EQ (Eigen::RowVectorXf (ring.Read (2, 4)), (Eigen::RowVectorXf (2) << 5.0f, 6.0f).finished());

    neural::RingBuffer pointwise; // lookback 0: the write position returns to 0
    pointwise.Reset (1, 4);
    pointwise.Advance (4);
    pointwise.Rewind();
    EXPECT_EQ (pointwise.GetWritePos(), 0);
}

TEST (Convolution, PointwiseAndHistoryFreeFormsAgree)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    Conv1x1 grouped (4, 6, true, 2);
    std::vector<float> weights (2 * 3 * 2 + 6);
    for (auto& w : weights)
        w = value (random);
    auto it = weights.begin();
    grouped.set_weights_ (it);
    EXPECT_EQ (it, weights.end());

    Eigen::MatrixXf input = Eigen::MatrixXf::NullaryExpr (4, 5, [&]() { return value (random); });
    grouped.SetMaxBufferSize (5);
    grouped.process_ (input, 5);
    const Eigen::MatrixXf allocated = grouped.process (input, 5);
    EXPECT_TRUE (grouped.GetOutput().isApprox (allocated));
    // Output 4 is the second output of group 1: inputs 2 and 3, file weights 8 and 9, bias 4.
    const float expected = weights[8] * input (2, 0) + weights[9] * input (3, 0) + weights[12 + 4];
    EXPECT_NEAR (allocated (4, 0), expected, 1e-6f);

    // Kernel 1: lookback 0, Process equals the pointwise product plus bias.
    Conv1D one (4, 6, 1, 1, 1, 2);
    it = weights.begin();
    one.set_weights_ (it);
    one.SetMaxBufferSize (5);
    one.Process (input, 5);
    EXPECT_TRUE (one.GetOutput().isApprox (allocated));

    // The history-free form over a long input equals block processing.
    Conv1D dilated (4, 6, 3, 1, 3, 1);
    std::vector<float> more (static_cast<size_t> (dilated.get_num_weights()));
    for (auto& w : more)
        w = value (random);
    it = more.begin();
    dilated.set_weights_ (it);
    const Eigen::MatrixXf signal = Eigen::MatrixXf::NullaryExpr (4, 26, [&]() { return value (random); });
    Eigen::MatrixXf whole (6, 20);
    dilated.process_ (signal, whole, 6, 20, 0);
    dilated.SetMaxBufferSize (26);
    dilated.Process (signal, 26);
    EXPECT_TRUE (dilated.GetOutput().middleCols (6, 20).isApprox (whole, 1e-5f));
}

} // namespace
