/*
 * Checks the activation functions at fixed points and over sweeps, then the two ways of obtaining
 * one: from a parsed config or by name from a registry. The value checks build the objects
 * directly and send one float through the in-place apply(), while the config checks go through
 * from_json and then get_activation. The last test changes registry entries shared by the whole
 * process, so it puts "Tanh" back before it ends; otherwise later lookups of that name would get
 * the fast or tabulated form.
 */
#include "neural/activations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace neural::activations;
using nlohmann::json;

// Lets a single number use the block interface: apply() overwrites its buffer, so the by-value
// parameter serves as a buffer of length 1 and the caller's number stays as it was.
float apply_one (Activation& activation, float x)
{
    activation.apply (&x, 1);
    return x;
}

TEST (Activations, ValuesAtAFewPoints)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Activation> activation;
        // A tolerance of 0 asks for the exact float, for instance 3 / (1 + 3) = 0.75 for softsign
        // at 3.
        float x, expected, tolerance;
    };
    const auto tanh = std::make_shared<ActivationTanh>();
    const auto fast = std::make_shared<ActivationFastTanh>();
    // Expected values follow x * clamp (x + 3, 0, 6) / 6: at 1 that is 4 / 6, at 3 and above it is
    // x itself.
    const auto hard_swish = std::make_shared<ActivationHardSwish>();
    // Outside -1..1 the slope is 0.01 instead of 0, so 2 gives 1 + 0.01 * 1 = 1.01 and -3 gives -1
    // - 0.01 * 2 = -1.02.
    const auto leaky_hard = std::make_shared<ActivationLeakyHardTanh>();
    const Case cases[] = {
        { "tanh 1", tanh, 1.0f, 0.7615942f, 1e-6f },
        { "tanh -2", tanh, -2.0f, -0.9640276f, 1e-6f },
        { "fast tanh 0", fast, 0.0f, 0.0f, 0.0f },
        { "fast tanh 1", fast, 1.0f, 0.7618435f, 1e-6f },
        { "fast tanh -1", fast, -1.0f, -0.7618435f, 1e-6f },
        // The rational form alone would give 1.00033 here and tend to 0.82122666 / 0.8146427.
        { "fast tanh 10", fast, 10.0f, 1.0f, 0.0f },
        // Far beyond the range of the fourth powers the rational form would overflow to inf / inf.
        { "fast tanh 1e10", fast, 1e10f, 1.0f, 0.0f },
        { "fast tanh -max", fast, -std::numeric_limits<float>::max(), -1.0f, 0.0f },
        { "hard tanh 3", std::make_shared<ActivationHardTanh>(), 3.0f, 1.0f, 0.0f },
        { "relu -1", std::make_shared<ActivationReLU>(), -1.0f, 0.0f, 0.0f },
        { "leaky relu -2", std::make_shared<ActivationLeakyReLU> (0.2f), -2.0f, -0.4f, 1e-7f },
        { "sigmoid 0", std::make_shared<ActivationSigmoid>(), 0.0f, 0.5f, 0.0f },
        { "swish 1", std::make_shared<ActivationSwish>(), 1.0f, 0.7310586f, 1e-6f },
        { "hard swish -3", hard_swish, -3.0f, 0.0f, 0.0f },
        { "hard swish 3", hard_swish, 3.0f, 3.0f, 1e-6f },
        { "hard swish 10", hard_swish, 10.0f, 10.0f, 1e-5f },
        { "hard swish 1", hard_swish, 1.0f, 0.6666667f, 1e-6f },
        { "leaky hard tanh 2", leaky_hard, 2.0f, 1.01f, 1e-6f },
        { "leaky hard tanh -3", leaky_hard, -3.0f, -1.02f, 1e-6f },
        { "leaky hard tanh 0.5", leaky_hard, 0.5f, 0.5f, 0.0f },
        { "softsign 3", std::make_shared<ActivationSoftsign>(), 3.0f, 0.75f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (apply_one (*c.activation, c.x), c.expected, c.tolerance) << c.name;
}

TEST (Activations, FastTanhIsOddCloseFiniteAndBoundedEverywhere)
{
    for (float x = -12.0f; x <= 12.0f; x += 0.01f)
    {
        const float y = ActivationFastTanh::fast_tanh (x);
        ASSERT_EQ (y, -ActivationFastTanh::fast_tanh (-x)) << x;
        if (std::abs (x) <= 10.0f)
        {
            // At x = 1 the approximation is off by 0.7618435 - 0.7615942, about 0.00025, which is
            // half of what is allowed here.
            ASSERT_NEAR (y, std::tanh (x), 5e-4f) << x;
        }
    }
    // Tripling covers the float range in about eighty steps; the loop ends when x itself becomes
    // infinite.
    for (float x = 1.0f; std::isfinite (x); x *= 3.0f)
        ASSERT_TRUE (std::isfinite (ActivationFastTanh::fast_tanh (x))) << x;

    // Within the ranges of the functions they stand for, everywhere.
    for (float magnitude = 1e-3f; std::isfinite (magnitude); magnitude *= 1.1f)
        for (const float x : { magnitude, -magnitude })
        {
            ASSERT_LE (std::abs (ActivationFastTanh::fast_tanh (x)), 1.0f) << x;
            // Relies on sigmoid (x) = (tanh (x / 2) + 1) / 2. A fast_tanh of 1.00033 would come
            // out here as 1.000165, outside the range of a sigmoid.
            const float sigmoid = 0.5f * (ActivationFastTanh::fast_tanh (0.5f * x) + 1.0f);
            ASSERT_GE (sigmoid, 0.0f) << x;
            ASSERT_LE (sigmoid, 1.0f) << x;
        }
}

TEST (Activations, PReLUSlopesFollowChannels)
{
    ActivationPReLU prelu ({ 0.1f, 0.5f });
    Eigen::MatrixXf m (2, 2);
    m << -1.0f, -2.0f, -3.0f, 4.0f; // rows are channels
    // One slope per row: -3 in row 1 becomes -3 * 0.5 = -1.5 and the positive 4 passes unchanged.
    // Taking columns for channels would show at (0, 1), which would become -2 * 0.5 = -1.
    prelu.apply (m);
    EXPECT_FLOAT_EQ (m (0, 0), -0.1f);
    EXPECT_FLOAT_EQ (m (0, 1), -0.2f);
    EXPECT_FLOAT_EQ (m (1, 0), -1.5f);
    EXPECT_FLOAT_EQ (m (1, 1), 4.0f);

    // When both keys are present the single slope wins over the list, so both values use 0.2 and
    // neither 0.1 nor 0.3 appears.
    const auto single = Activation::get_activation (ActivationConfig::from_json (
        json { { "type", "PReLU" }, { "negative_slope", 0.2 }, { "negative_slopes", { 0.1, 0.3 } } }));
    float values[] = { -1.0f, -1.0f };
    single->apply (values, 2);
    EXPECT_FLOAT_EQ (values[0], -0.2f);
    EXPECT_FLOAT_EQ (values[1], -0.2f);
}

TEST (Activations, ConfigsAndRegistry)
{
    EXPECT_EQ (ActivationConfig::from_json ("LeakyHardTanh").type, ActivationType::LeakyHardtanh);
    EXPECT_EQ (ActivationConfig::from_json ("LeakyHardtanh").type, ActivationType::LeakyHardtanh);
    // The config parser takes both spellings, but the lookup by name does not know this one and
    // answers with a null pointer instead of throwing.
    EXPECT_EQ (Activation::get_activation ("LeakyHardTanh"), nullptr);

    // A config given as a plain string yields the registry's shared instance, while an object
    // yields one of its own, even when it sets no parameter and falls back to the default slope
    // 0.01.
    const auto plain = Activation::get_activation (ActivationConfig::from_json ("LeakyReLU"));
    const auto object = Activation::get_activation (ActivationConfig::from_json (json { { "type", "LeakyReLU" } }));
    EXPECT_EQ (plain, Activation::get_activation ("LeakyReLU"));
    EXPECT_NE (object, plain);
    EXPECT_FLOAT_EQ (dynamic_cast<ActivationLeakyReLU&> (*object).negative_slope(), 0.01f);

    struct Bad
    {
        json value;
        const char* message;
    };
    const Bad bad[] = {
        { "Swish", "Unknown activation type: Swish" },
        { json { { "type", "tanh" } }, "Unknown activation type: tanh" },
        { 3, "Invalid activation config: expected string or object" },
        { json::object(), "Invalid activation config: object without 'type'" },
        { json { { "type", "PReLU" }, { "negative_slopes", json::array() } },
          "Invalid activation config: 'negative_slopes' must not be empty" },
    };
    for (const auto& b : bad)
    {
        try
        {
            ActivationConfig::from_json (b.value);
            // Reached only if parsing succeeded. It records a failure without leaving the loop, so
            // the remaining rows still run.
            ADD_FAILURE() << b.message;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ (e.what(), b.message);
        }
    }
}

TEST (Activations, FastTanhAndLookupSwitches)
{
    const auto exact = Activation::get_activation ("Tanh");
    Activation::enable_fast_tanh();
    Activation::enable_fast_tanh(); // a second instance preparing keeps the first backup
    EXPECT_TRUE (Activation::using_fast_tanh.load());
    EXPECT_EQ (Activation::get_activation ("Tanh"), Activation::get_activation ("Fasttanh"));
    Activation::disable_fast_tanh();
    EXPECT_FALSE (Activation::using_fast_tanh.load());
    // Had the second enable call overwritten the backup, the fast form would come back here
    // instead of the exact one.
    EXPECT_EQ (Activation::get_activation ("Tanh"), exact);

    // Seven points over -3..3 lie (3 - -3) / (7 - 1) = 1 apart, so there are entries exactly at 0
    // and 1.
    Activation::enable_lut ("Tanh", -3.0f, 3.0f, 7);
    auto table = Activation::get_activation ("Tanh");
    const float step_of_one[] = { std::tanh (0.0f), std::tanh (1.0f) };
    // Halfway between two entries the table interpolates linearly: about 0.3808, clearly different
    // from the true tanh (0.5) of about 0.4621, which proves that the table is in use.
    EXPECT_NEAR (apply_one (*table, 0.5f), step_of_one[0] + (step_of_one[1] - step_of_one[0]) * 0.5f, 1e-6f);
    // Inputs beyond the table take the value of its nearest end; nothing is extrapolated.
    EXPECT_FLOAT_EQ (apply_one (*table, 7.0f), std::tanh (3.0f));
    EXPECT_FLOAT_EQ (apply_one (*table, -9.0f), std::tanh (-3.0f));
    Activation::disable_lut ("Tanh");
    EXPECT_EQ (Activation::get_activation ("Tanh"), exact);

    EXPECT_THROW (Activation::enable_lut ("ReLU", -1.0f, 1.0f, 8), std::runtime_error);
    EXPECT_THROW (Activation::disable_lut ("ReLU"), std::runtime_error);
    // A single point leaves no interval to interpolate over, so the constructor refuses it.
    EXPECT_THROW (FastLUTActivation (-1.0f, 1.0f, 1, [] (float x) { return x; }), std::runtime_error);
}

} // namespace
