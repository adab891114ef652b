#pragma once

#include <Eigen/Dense>

#include <cstdint>

namespace neural
{

// Input history of a dilated convolution: storage 2 × lookback + largest block wide, so a block
// always fits after one rewind and every read is a contiguous view.
class RingBuffer
{
public:
    void Reset (int channels, int max_buffer_size);
    void Write (const Eigen::MatrixXf& input, int num_frames);
    Eigen::Block<Eigen::MatrixXf, -1, -1, true> Read (int num_frames, std::int64_t lookback);
    void Advance (int num_frames) { _write_pos += num_frames; }
    bool NeedsRewind (int num_frames) const { return _write_pos + num_frames > _storage.cols(); }
    void Rewind();

    void SetMaxLookback (std::int64_t lookback) { _max_lookback = lookback; }
    std::int64_t GetMaxLookback() const { return _max_lookback; }
    std::int64_t GetWritePos() const { return _write_pos; }
    const Eigen::MatrixXf& GetStorage() const { return _storage; }

private:
    Eigen::MatrixXf _storage;
    std::int64_t _write_pos = 0;
    std::int64_t _max_lookback = 0;
    int _max_buffer_size = 0;
};

} // namespace neural
