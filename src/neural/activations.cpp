/*
 * Turns activation names and model-file descriptions into objects that apply a nonlinearity in
 * place. JSON is parsed into an ActivationConfig, from which get_activation either returns a
 * shared instance out of a mutex-guarded registry or builds a new object with the given
 * parameters. The fast-tanh and lookup-table switches swap registry entries and keep the replaced
 * ones for restoring. A switch therefore affects later lookups, while a model that already holds
 * an activation keeps the one it was given.
 */
#include "neural/activations.h"

#include "neural/fast_tanh_form.h"
#include "neural/json_read.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace neural::activations
{

// The switches below store this flag, but lookups go by the registry entry for "Tanh", not by the
// flag.
std::atomic<bool> Activation::using_fast_tanh { false };

namespace
{
using nlohmann::json;

// The fast tanh's operations on one float.
struct ScalarOps
{
    using reg = float;
    static float set1 (const float v) { return v; }
    static float add (const float a, const float b) { return a + b; }
    static float mul (const float a, const float b) { return a * b; }
    static float div (const float a, const float b) { return a / b; }
    static float abs (const float a) { return std::abs (a); }
    // When either operand is NaN the comparison fails and b is returned, here and in max, so the
    // order of arguments matters.
    static float min (const float a, const float b) { return a < b ? a : b; }
    static float max (const float a, const float b) { return a > b ? a : b; }
};

ActivationTanh _TANH;
ActivationHardTanh _HARD_TANH;
ActivationFastTanh _FAST_TANH;
ActivationReLU _RELU;
// The same 0.01 slope that from_json fills in, so "LeakyReLU" as a plain string and as an object
// without a slope compute the same values.
ActivationLeakyReLU _LEAKY_RELU (0.01f);
ActivationPReLU _PRELU ({ 0.01f });
ActivationSigmoid _SIGMOID;
ActivationSwish _SWISH;
ActivationHardSwish _HARD_SWISH;
ActivationLeakyHardTanh _LEAKY_HARD_TANH (-1.0f, 1.0f, 0.01f, 0.01f);
ActivationSoftsign _SOFTSIGN;

// The singletons live for the whole process; the registry's pointers never delete them.
std::shared_ptr<Activation> make_singleton_ptr (Activation& activation)
{
    return std::shared_ptr<Activation> (&activation, [] (Activation*) {});
}

// Names to activations, and the entries the fast tanh and lookup-table switches replaced. Model
// building reads it and the switches change it, possibly on different threads, so it is guarded.
struct Registry
{
    // Not recursive: a function holding it must not call another one that locks it.
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Activation>> activations {
        { "Tanh", make_singleton_ptr (_TANH) },
        { "Hardtanh", make_singleton_ptr (_HARD_TANH) },
        { "Fasttanh", make_singleton_ptr (_FAST_TANH) },
        { "ReLU", make_singleton_ptr (_RELU) },
        { "LeakyReLU", make_singleton_ptr (_LEAKY_RELU) },
        { "Sigmoid", make_singleton_ptr (_SIGMOID) },
        { "SiLU", make_singleton_ptr (_SWISH) },
        { "Hardswish", make_singleton_ptr (_HARD_SWISH) },
        { "LeakyHardtanh", make_singleton_ptr (_LEAKY_HARD_TANH) },
        { "PReLU", make_singleton_ptr (_PRELU) },
        { "Softsign", make_singleton_ptr (_SOFTSIGN) },
    };
    // Null until a switch first replaces the matching entry; the disable functions take null to
    // mean there is nothing to restore.
    std::shared_ptr<Activation> tanh_bak, sigmoid_bak, silu_bak;
};

Registry& registry()
{
    // Built on the first call, which C++ makes thread-safe, so the first lookups may come from
    // several threads at once.
    static Registry instance;
    return instance;
}

// The caller must hold r.mutex. Uses find, because operator[] would insert a null entry for each
// unknown name.
std::shared_ptr<Activation> lookup_locked (Registry& r, const std::string& name)
{
    const auto it = r.activations.find (name);
    return it == r.activations.end() ? nullptr : it->second;
}

// Names accepted in model files. Two spellings of the leaky hard tanh lead to one type;
// registry_name maps it back to the single spelling the registry uses.
const std::unordered_map<std::string, ActivationType>& type_names()
{
    static const std::unordered_map<std::string, ActivationType> names {
        { "Tanh", ActivationType::Tanh },
        { "Hardtanh", ActivationType::Hardtanh },
        { "Fasttanh", ActivationType::Fasttanh },
        { "ReLU", ActivationType::ReLU },
        { "LeakyReLU", ActivationType::LeakyReLU },
        { "PReLU", ActivationType::PReLU },
        { "Sigmoid", ActivationType::Sigmoid },
        { "SiLU", ActivationType::SiLU },
        { "Hardswish", ActivationType::Hardswish },
        { "LeakyHardtanh", ActivationType::LeakyHardtanh },
        { "LeakyHardTanh", ActivationType::LeakyHardtanh },
        { "Softsign", ActivationType::Softsign },
    };
    return names;
}

ActivationType type_from_name (const std::string& name)
{
    const auto it = type_names().find (name);
    if (it == type_names().end())
        throw std::runtime_error ("Unknown activation type: " + name);
    return it->second;
}

// These strings must match the registry's keys exactly, or get_activation would return null for a
// valid type. Each enumerator has a case, so the final null is reached only by a value cast from
// outside the enumeration.
const char* registry_name (const ActivationType type)
{
    switch (type)
    {
        case ActivationType::Tanh:
            return "Tanh";
        case ActivationType::Hardtanh:
            return "Hardtanh";
        case ActivationType::Fasttanh:
            return "Fasttanh";
        case ActivationType::ReLU:
            return "ReLU";
        case ActivationType::LeakyReLU:
            return "LeakyReLU";
        case ActivationType::PReLU:
            return "PReLU";
        case ActivationType::Sigmoid:
            return "Sigmoid";
        case ActivationType::SiLU:
            return "SiLU";
        case ActivationType::Hardswish:
            return "Hardswish";
        case ActivationType::LeakyHardtanh:
            return "LeakyHardtanh";
        case ActivationType::Softsign:
            return "Softsign";
    }
    return nullptr;
}

// Points at the slot that keeps the exact function while a table stands in for it. Null marks a
// name without table support, which enable_lut and disable_lut turn into an exception.
std::shared_ptr<Activation>* lut_backup (Registry& r, const std::string& name)
{
    if (name == "Tanh")
        return &r.tanh_bak;
    if (name == "Sigmoid")
        return &r.sigmoid_bak;
    if (name == "SiLU")
        return &r.silu_bak;
    return nullptr;
}
} // namespace

float sigmoid (const float x)
{
    // Extreme inputs stay finite: at x = −100 the exponential overflows to infinity and the
    // quotient is 0, while at x = 100 it vanishes and the result is 1.
    return 1.0f / (std::exp (-x) + 1.0f);
}

float swish (const float x)
{
    return sigmoid (x) * x;
}

ActivationConfig ActivationConfig::simple (const ActivationType type)
{
    ActivationConfig config;
    config.type = type;
    return config;
}

ActivationConfig ActivationConfig::from_json (const json& value)
{
    // The string form leaves all parameters unset, so get_activation chooses the defaults.
    if (value.is_string())
        return simple (type_from_name (value.get<std::string>()));
    if (! value.is_object())
        throw std::runtime_error ("Invalid activation config: expected string or object");
    if (! value.contains ("type"))
        throw std::runtime_error ("Invalid activation config: object without 'type'");

    auto config = simple (type_from_name (value.at ("type").get<std::string>()));
    switch (config.type)
    {
        case ActivationType::LeakyReLU:
            // The object form always sets the slope, so get_activation builds a separate instance
            // for it instead of returning the shared one.
            config.negative_slope = json_read::float_or (value, "negative_slope", 0.01f);
            break;
        case ActivationType::LeakyHardtanh:
            config.min_val = json_read::float_or (value, "min_val", -1.0f);
            config.max_val = json_read::float_or (value, "max_val", 1.0f);
            config.min_slope = json_read::float_or (value, "min_slope", 0.01f);
            config.max_slope = json_read::float_or (value, "max_slope", 0.01f);
            break;
        case ActivationType::PReLU:
            // A single slope wins when both keys are present. With neither, both options stay
            // unset and get_activation falls back to one slope of 0.01.
            if (value.contains ("negative_slope"))
                config.negative_slope = json_read::as_float (value.at ("negative_slope"), "'negative_slope'");
            else if (value.contains ("negative_slopes"))
            {
                // Throws the JSON library's type error when the value is not an array.
                const auto& list = value.at ("negative_slopes").get_ref<const json::array_t&>();
                if (list.empty())
                    throw std::runtime_error ("Invalid activation config: 'negative_slopes' must not be empty");
                std::vector<float> slopes;
                for (const auto& slope : list)
                    slopes.push_back (json_read::as_float (slope, "'negative_slopes' entry"));
                config.negative_slopes = std::move (slopes);
            }
            break;
        // The remaining types take no parameters, so extra keys in their objects are ignored.
        default:
            break;
    }
    return config;
}

std::shared_ptr<Activation> Activation::get_activation (const std::string& name)
{
    auto& r = registry();
    // Guards the lookup against a concurrent switch. An unknown name gives null, not an exception;
    // the returned pointer shares ownership, so a table stays alive after the registry drops it.
    const std::lock_guard<std::mutex> lock (r.mutex);
    return lookup_locked (r, name);
}

std::shared_ptr<Activation> Activation::get_activation (const ActivationConfig& config)
{
    // Takes no lock itself: the overload by name does, and locking the same mutex twice on one
    // thread would deadlock. Going through the name also makes an active fast tanh or table apply
    // to configured models.
    switch (config.type)
    {
        case ActivationType::Tanh:
        case ActivationType::Hardtanh:
        case ActivationType::Fasttanh:
        case ActivationType::ReLU:
        case ActivationType::Sigmoid:
        case ActivationType::SiLU:
        case ActivationType::Hardswish:
        case ActivationType::Softsign:
            return get_activation (registry_name (config.type));
        case ActivationType::LeakyReLU:
            if (config.negative_slope.has_value())
                return std::make_shared<ActivationLeakyReLU> (*config.negative_slope);
            return get_activation ("LeakyReLU");
        case ActivationType::PReLU:
            // The list takes precedence over the single slope, which becomes a list of one and so
            // applies to every row.
            if (config.negative_slopes.has_value())
                return std::make_shared<ActivationPReLU> (*config.negative_slopes);
            if (config.negative_slope.has_value())
                return std::make_shared<ActivationPReLU> (std::vector<float> { *config.negative_slope });
            return std::make_shared<ActivationPReLU> (std::vector<float> { 0.01f });
        case ActivationType::LeakyHardtanh:
            return std::make_shared<ActivationLeakyHardTanh> (
                config.min_val.value_or (-1.0f), config.max_val.value_or (1.0f), config.min_slope.value_or (0.01f),
                config.max_slope.value_or (0.01f));
    }
    return nullptr;
}

void Activation::enable_fast_tanh()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    using_fast_tanh.store (true);
    auto& tanh = r.activations["Tanh"];
    const auto& fast = r.activations["Fasttanh"];
    // A repeated call must not save the fast version as its own backup, or disabling could no
    // longer bring the previous entry back.
    if (tanh != fast)
    {
        r.tanh_bak = tanh;
        tanh = fast;
    }
}

void Activation::disable_fast_tanh()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    using_fast_tanh.store (false);
    auto& tanh = r.activations["Tanh"];
    // Restores only while the fast version is still in place, so a table installed afterwards is
    // kept. Without an earlier enable nothing changes.
    if (tanh == r.activations["Fasttanh"] && r.tanh_bak != nullptr)
        tanh = r.tanh_bak;
}

void Activation::enable_lut (const std::string& name, const float min_input, const float max_input,
                             const std::size_t table_size)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    auto* backup = lut_backup (r, name);
    if (backup == nullptr)
        throw std::runtime_error ("Tried to enable LUT for a function other than Tanh, Sigmoid, or SiLU");
    // lut_backup has already ruled out other names, so the initial value serves "Sigmoid". The
    // table samples these functions directly, not whatever the registry currently holds.
    std::function<float (float)> function = sigmoid;
    if (name == "Tanh")
        function = [] (const float x) { return std::tanh (x); };
    else if (name == "SiLU")
        function = swish;
    // Built before the registry is touched: if the constructor rejects the range or size, both the
    // entry and its backup remain as they were.
    auto table = std::make_shared<FastLUTActivation> (min_input, max_input, table_size, function);
    *backup = r.activations[name];
    r.activations[name] = std::move (table);
}

void Activation::disable_lut (const std::string& name)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.mutex);
    auto* backup = lut_backup (r, name);
    if (backup == nullptr)
        throw std::runtime_error ("Tried to disable LUT for a function other than Tanh, Sigmoid, or SiLU");
    if (*backup != nullptr)
        r.activations[name] = *backup;
}

void ActivationTanh::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = std::tanh (data[i]);
}

void ActivationHardTanh::apply (float* data, const std::int64_t size)
{
    // A NaN passes through, since both comparisons fail and std::max and std::min then return
    // their first argument.
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = std::min (std::max (data[i], -1.0f), 1.0f);
}

float ActivationFastTanh::fast_tanh (const float x)
{
    return fast_tanh_form<ScalarOps> (x);
}

void ActivationFastTanh::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = fast_tanh (data[i]);
}

void ActivationReLU::apply (float* data, const std::int64_t size)
{
    // A NaN fails the comparison and comes out as 0.
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = data[i] > 0.0f ? data[i] : 0.0f;
}

void ActivationLeakyReLU::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = data[i] > 0.0f ? data[i] : _negative_slope * data[i];
}

ActivationPReLU::ActivationPReLU (std::vector<float> negative_slopes) : _negative_slopes (std::move (negative_slopes))
{
    if (_negative_slopes.empty())
        throw std::runtime_error ("ActivationPReLU: at least one negative slope is needed");
}

void ActivationPReLU::apply (Eigen::MatrixXf& matrix)
{
    // Slopes belong to rows and repeat when there are more rows than slopes: two slopes over four
    // rows are used as 0, 1, 0, 1. The constructor's check for an empty list keeps the remainder
    // from dividing by zero.
    const auto count = static_cast<Eigen::Index> (_negative_slopes.size());
    for (Eigen::Index col = 0; col < matrix.cols(); ++col)
        for (Eigen::Index row = 0; row < matrix.rows(); ++row)
        {
            float& x = matrix (row, col);
            x = x > 0.0f ? x : _negative_slopes[static_cast<size_t> (row % count)] * x;
        }
}

void ActivationPReLU::apply (float* data, const std::int64_t size)
{
    // Cycles through the slopes by element. For column-major data this equals the choice by row
    // when the row count is a multiple of the slope count: with 3 rows and 3 slopes, element 4 is
    // row 1 and takes slope 1.
    const auto count = static_cast<std::int64_t> (_negative_slopes.size());
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = data[i] > 0.0f ? data[i] : _negative_slopes[static_cast<size_t> (i % count)] * data[i];
}

void ActivationSigmoid::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = sigmoid (data[i]);
}

void ActivationSwish::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = swish (data[i]);
}

void ActivationHardSwish::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
    {
        const float x = data[i];
        const float y = x + 3.0f;
        // t is x + 3 limited to [0, 6], and the last factor is 1/6. Inputs up to −3 give 0, inputs
        // from 3 give about x, and x = 1 gives 4 × 1 / 6 ≈ 0.667.
        const float t = y < 0.0f ? 0.0f : std::min (6.0f, y);
        data[i] = (t * x) * 0.16666667f;
    }
}

void ActivationLeakyHardTanh::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
    {
        const float x = data[i];
        // Each outer line starts at its limit, so the curve has no jump: with limit −1 and slope
        // 0.01, x = −3 gives −2 × 0.01 − 1 = −1.02. Values within the limits are left unwritten.
        if (x < _min_val)
            data[i] = (x - _min_val) * _min_slope + _min_val;
        else if (x > _max_val)
            data[i] = (x - _max_val) * _max_slope + _max_val;
    }
}

void ActivationSoftsign::apply (float* data, const std::int64_t size)
{
    // The denominator is at least 1, so zero input needs no special case; 3 becomes 0.75.
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = data[i] / (std::abs (data[i]) + 1.0f);
}

FastLUTActivation::FastLUTActivation (const float min_input, const float max_input, const std::size_t table_size,
                                      const std::function<float (float)>& function)
    : _min_x (min_input), _max_x (max_input), _size (table_size)
{
    // The step below divides by table_size − 1, and interpolation needs two neighbours.
    if (table_size < 2)
        throw std::runtime_error ("FastLUTActivation: the table needs at least 2 entries");
    // Negating the comparison also rejects NaN limits, for which max_input <= min_input would be
    // false.
    if (! (max_input > min_input) || ! std::isfinite (min_input) || ! std::isfinite (max_input))
        throw std::runtime_error ("FastLUTActivation: the input range must be finite and not empty");
    // N entries span N − 1 intervals: 5 entries over [−1, 1] lie 0.5 apart.
    _step = (max_input - min_input) / static_cast<float> (table_size - 1);
    _inv_step = 1.0f / _step;
    _table.resize (table_size);
    // Each position is computed from its index instead of by adding steps, so rounding errors do
    // not pile up along the table.
    for (std::size_t i = 0; i < table_size; ++i)
        _table[i] = function (static_cast<float> (i) * _step + min_input);
}

float FastLUTActivation::lookup (const float x) const
{
    // Clamping keeps the conversion to an index in range. The order of arguments matters: for a
    // NaN x, std::min returns its first argument, so the lookup lands on the upper limit instead
    // of converting a NaN to an integer, which is undefined.
    const float clamped = x < _min_x ? _min_x : std::min (_max_x, x);
    const float e = (clamped - _min_x) * _inv_step;
    const auto index = static_cast<std::size_t> (e);
    // With 5 entries over [−1, 1], x = 0.25 gives e = 2.5, halfway between entries 2 and 3. At the
    // upper limit index can be the last entry, which has no right neighbour, so that case returns
    // the entry itself.
    if (index < _size - 1)
        return _table[index] + (_table[index + 1] - _table[index]) * (e - static_cast<float> (index));
    return _table.back();
}

void FastLUTActivation::apply (float* data, const std::int64_t size)
{
    for (std::int64_t i = 0; i < size; ++i)
        data[i] = lookup (data[i]);
}

} // namespace neural::activations
