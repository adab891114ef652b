#pragma once

#include "dsp/pedals/wdf/WavePort.h"

namespace grisal::dsp::wdf
{
// The leaves of a network. Each reflects first (upward pass) and then takes its incident wave
// (downward pass).

class Resistor final : public WavePort
{
public:
    explicit Resistor (double ohms) noexcept : WavePort (ohms) {}

    // Adapts the tree above only when the value really changed.
    void setResistance (double ohms) noexcept
    {
        if (ohms != portResistance())
            changeResistance (ohms);
    }

    double reflected() noexcept { return b = 0.0; }
    void incident (double wave) noexcept { a = wave; }
};

// Discretised by the bilinear transform: port resistance 1 / (2 fs C), and it reflects the wave
// it was last given, which is all its memory.
class Capacitor final : public WavePort
{
public:
    Capacitor (double farads, double sampleRate) noexcept : WavePort (1.0 / (2.0 * sampleRate * farads)) {}

    double reflected() noexcept { return b = a; }
    void incident (double wave) noexcept { a = wave; }
};

// A voltage source in series with its resistance: v = Vs + R i.
class ResistiveVoltageSource final : public WavePort
{
public:
    explicit ResistiveVoltageSource (double ohms, double volts = 0.0) noexcept : WavePort (ohms), source (volts) {}

    void setVoltage (double volts) noexcept { source = volts; }

    void setResistance (double ohms) noexcept
    {
        if (ohms != portResistance())
            changeResistance (ohms);
    }

    double reflected() noexcept { return b = source; }
    void incident (double wave) noexcept { a = wave; }

private:
    double source;
};
} // namespace grisal::dsp::wdf
