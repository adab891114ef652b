#pragma once

#include "dsp/pedals/wdf/WavePort.h"

namespace grisal::dsp::wdf
{
// The junctions of a network, adapted at their parent port (it reflects without looking at its
// incident wave). The first child is port 1, the second port 2. Each recomputes its port
// resistance from its children at construction and whenever one of them changes.

// Swaps the polarity of its child: b = -b_child, and the child receives -a.
template <typename Child> class PolarityInverter final : public WavePort, private ImpedanceListener
{
public:
    explicit PolarityInverter (Child& childPort) noexcept : WavePort (childPort.portResistance()), child (childPort)
    {
        child.connectTo (*this);
    }

    double reflected() noexcept { return b = -child.reflected(); }

    void incident (double wave) noexcept
    {
        a = wave;
        child.incident (-wave);
    }

private:
    void impedanceChanged() noexcept override { changeResistance (child.portResistance()); }

    Child& child;
};

// Both children carry one current and their voltages add up: R = R1 + R2.
template <typename First, typename Second> class Series final : public WavePort, private ImpedanceListener
{
public:
    Series (First& firstPort, Second& secondPort) noexcept
        : WavePort (firstPort.portResistance() + secondPort.portResistance()), first (firstPort), second (secondPort)
    {
        first.connectTo (*this);
        second.connectTo (*this);
        adapt();
    }

    double reflected() noexcept { return b = -(first.reflected() + second.reflected()); }

    void incident (double wave) noexcept
    {
        a = wave;
        // a1 + a2 + a3, the children's reflected waves being the adaptor's incident ones.
        const double sum = wave - b;
        first.incident (first.reflectedWave() - firstShare * sum);
        second.incident (second.reflectedWave() - secondShare * sum);
    }

private:
    void adapt() noexcept
    {
        firstShare = first.portResistance() / portResistance();
        secondShare = second.portResistance() / portResistance();
    }

    void impedanceChanged() noexcept override
    {
        changeResistance (first.portResistance() + second.portResistance());
        adapt();
    }

    First& first;
    Second& second;
    double firstShare = 0.0, secondShare = 0.0;
};

// Both children see one voltage and their currents add up: G = G1 + G2.
template <typename First, typename Second> class Parallel final : public WavePort, private ImpedanceListener
{
public:
    Parallel (First& firstPort, Second& secondPort) noexcept
        : WavePort (1.0 / (firstPort.portConductance() + secondPort.portConductance())), first (firstPort),
          second (secondPort)
    {
        first.connectTo (*this);
        second.connectTo (*this);
        adapt();
    }

    double reflected() noexcept { return b = firstShare * first.reflected() + secondShare * second.reflected(); }

    void incident (double wave) noexcept
    {
        a = wave;
        const double both = wave + b;
        first.incident (both - first.reflectedWave());
        second.incident (both - second.reflectedWave());
    }

private:
    void adapt() noexcept
    {
        firstShare = first.portConductance() * portResistance();
        secondShare = second.portConductance() * portResistance();
    }

    void impedanceChanged() noexcept override
    {
        changeResistance (1.0 / (first.portConductance() + second.portConductance()));
        adapt();
    }

    First& first;
    Second& second;
    double firstShare = 0.0, secondShare = 0.0;
};
} // namespace grisal::dsp::wdf
