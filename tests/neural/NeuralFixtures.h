#pragma once

#include "neural/dsp.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kav::test
{

// A model file written at build time by tools/modelgen/write_model.py.
nlohmann::json load_fixture (const std::string& name);

// Runs a one-in, one-out model over the signal in blocks of the given size.
std::vector<float> run_blocks (neural::DSP& model, const std::vector<float>& input, int block);

// What an action throws: the kind of exception and its text; kind "none" when it returns.
struct Failure
{
    std::string kind; // "none", "runtime_error", "invalid_argument", "out_of_range", "json" or "other"
    std::string text;
};
Failure failure_of (const std::function<void()>& action);

// A reproducible test signal: noise and a sine, within ±0.5.
std::vector<float> test_signal (size_t length, unsigned seed);

} // namespace kav::test
