/*
 * Helpers shared by the neural tests: they load fixtures, make signals, drive a model block by
 * block and turn exceptions into values that can be compared.
 */
#include "neural/NeuralFixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>

namespace kav::test
{

nlohmann::json load_fixture (const std::string& name)
{
    std::ifstream stream (std::string (KAV_MODEL_FIXTURES_DIR) + "/" + name);
    if (! stream)
        throw std::runtime_error ("missing fixture " + name);
    return nlohmann::json::parse (stream);
}

// The model is not reset here, so a second call continues from the state the first one left. The
// block must be at least 1, or start would never advance. The last block may be shorter: 300
// samples in blocks of 7 end with one of 6.
std::vector<float> run_blocks (neural::DSP& model, const std::vector<float>& input, const int block)
{
    std::vector<float> output (input.size());
    // process takes pointers to non-const samples, so it works on a copy and the caller's signal
    // stays intact.
    std::vector<float> in (input);
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (block))
    {
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (block)));
        float* x = in.data() + start;
        float* y = output.data() + start;
        model.process (&x, &y, n);
    }
    return output;
}

Failure failure_of (const std::function<void()>& action)
{
    // The handler for std::exception must stay last, because it would catch all the kinds named
    // before it.
    try
    {
        action();
    }
    catch (const nlohmann::json::exception& e)
    {
        return { "json", e.what() };
    }
    catch (const std::invalid_argument& e)
    {
        return { "invalid_argument", e.what() };
    }
    catch (const std::out_of_range& e)
    {
        return { "out_of_range", e.what() };
    }
    catch (const std::runtime_error& e)
    {
        return { "runtime_error", e.what() };
    }
    catch (const std::exception& e)
    {
        return { "other", e.what() };
    }
    return { "none", {} };
}

std::vector<float> test_signal (const size_t length, const unsigned seed)
{
    // The engine's sequence is fixed by the standard but the distribution's is not, so expected
    // values should be computed from the signal, not stored as numbers.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
        signal[i] = noise (random) + 0.25f * static_cast<float> (std::sin (0.013 * static_cast<double> (i)));
    return signal;
}

} // namespace kav::test
