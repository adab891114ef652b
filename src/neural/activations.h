#pragma once

#include <Eigen/Dense>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace neural::activations
{

enum class ActivationType
{
    Tanh = 0,
    Hardtanh = 1,
    Fasttanh = 2,
    ReLU = 3,
    LeakyReLU = 4,
    PReLU = 5,
    Sigmoid = 6,
    SiLU = 7,
    Hardswish = 8,
    LeakyHardtanh = 9,
    Softsign = 10
};

// An activation as a model file describes it: a type and the parameters that type takes.
struct ActivationConfig
{
    ActivationType type = ActivationType::Tanh;
    std::optional<float> negative_slope;
    std::optional<std::vector<float>> negative_slopes;
    std::optional<float> min_val;
    std::optional<float> max_val;
    std::optional<float> min_slope;
    std::optional<float> max_slope;

    static ActivationConfig from_json (const nlohmann::json& value);
    static ActivationConfig simple (ActivationType type);
};

float sigmoid (float x);
float swish (float x);

// Element-wise nonlinearity applied in place. Instances hold only constant parameters, so one
// object may serve several models and threads at once.
class Activation
{
public:
    virtual ~Activation() = default;

    virtual void apply (Eigen::MatrixXf& matrix) { apply (matrix.data(), matrix.size()); }
    // The block forms serve blocks that are contiguous in memory (whole columns).
    virtual void apply (Eigen::Block<Eigen::MatrixXf> block) { apply (block.data(), block.rows() * block.cols()); }
    virtual void apply (Eigen::Block<Eigen::MatrixXf, -1, -1, true> block)
    {
        apply (block.data(), block.rows() * block.cols());
    }
    virtual void apply (float* data, std::int64_t size) = 0;

    static std::shared_ptr<Activation> get_activation (const std::string& name);
    static std::shared_ptr<Activation> get_activation (const ActivationConfig& config);

    // Process-wide switch of "Tanh" to the fast approximation; several plug-in instances in one
    // process may call it, so the flag is atomic and the registry it changes is guarded.
    static void enable_fast_tanh();
    static void disable_fast_tanh();
    static void enable_lut (const std::string& name, float min_input, float max_input, std::size_t table_size);
    static void disable_lut (const std::string& name);

    static std::atomic<bool> using_fast_tanh;
};

class ActivationTanh : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationHardTanh : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationFastTanh : public Activation
{
public:
    static float fast_tanh (float x);
    void apply (float* data, std::int64_t size) override;
};

class ActivationReLU : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationLeakyReLU : public Activation
{
public:
    explicit ActivationLeakyReLU (float negative_slope = 0.01f) : _negative_slope (negative_slope) {}
    void apply (float* data, std::int64_t size) override;
    float negative_slope() const { return _negative_slope; }

private:
    const float _negative_slope;
};

class ActivationPReLU : public Activation
{
public:
    explicit ActivationPReLU (std::vector<float> negative_slopes);
    void apply (Eigen::MatrixXf& matrix) override;
    void apply (float* data, std::int64_t size) override;
    const std::vector<float>& negative_slopes() const { return _negative_slopes; }

private:
    const std::vector<float> _negative_slopes;
};

class ActivationSigmoid : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationSwish : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationHardSwish : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

class ActivationLeakyHardTanh : public Activation
{
public:
    ActivationLeakyHardTanh (float min_val = -1.0f, float max_val = 1.0f, float min_slope = 0.01f,
                             float max_slope = 0.01f)
        : _min_val (min_val), _max_val (max_val), _min_slope (min_slope), _max_slope (max_slope)
    {
    }
    void apply (float* data, std::int64_t size) override;

private:
    const float _min_val, _max_val, _min_slope, _max_slope;
};

class ActivationSoftsign : public Activation
{
public:
    void apply (float* data, std::int64_t size) override;
};

// A function tabulated over [min_input, max_input] and read with linear interpolation.
class FastLUTActivation : public Activation
{
public:
    FastLUTActivation (float min_input, float max_input, std::size_t table_size,
                       const std::function<float (float)>& function);
    float lookup (float x) const;
    void apply (float* data, std::int64_t size) override;

private:
    float _min_x, _max_x, _step, _inv_step;
    std::size_t _size;
    std::vector<float> _table;
};

} // namespace neural::activations
