#pragma once

#include <vector>

namespace neural
{

// The shared forward-moving read position in a model file's flat weight list.
using weights_it = std::vector<float>::iterator;

} // namespace neural
