#pragma once

#include <vector>

namespace neural
{

// Second base of models that can change size after loading; reached by a dynamic type test.
class SlimmableModel
{
public:
    virtual ~SlimmableModel() = default;
    virtual void SetSlimmableSize (double size) = 0;
    virtual std::vector<double> GetSlimmableSizeBreakpoints() const = 0;
};

} // namespace neural
