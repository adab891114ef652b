#pragma once

#include "dsp/pedals/wdf/WavePort.h"

namespace grisal::dsp::wdf
{
// A root that holds its child's port at a voltage: it reflects 2 Vs - a.
template <typename Child> class IdealVoltageSource final : private ImpedanceListener
{
public:
    explicit IdealVoltageSource (Child& childPort) noexcept : child (childPort) { child.connectTo (*this); }
    IdealVoltageSource (const IdealVoltageSource&) = delete;
    IdealVoltageSource& operator= (const IdealVoltageSource&) = delete;

    void setVoltage (double volts) noexcept { source = volts; }

    // The upward pass, the root's reaction and the downward pass.
    void process() noexcept
    {
        const double up = child.reflected();
        child.incident (2.0 * source - up);
    }

private:
    // Whatever the child's resistance, the source holds the voltage: nothing to adapt.
    void impedanceChanged() noexcept override {}

    Child& child;
    double source = 0.0;
};
} // namespace grisal::dsp::wdf
