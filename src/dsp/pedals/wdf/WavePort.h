#pragma once

namespace grisal::dsp::wdf
{
// What sits above a port: told when the port's resistance changed, so that it can adapt its own
// port resistance and pass the change on towards the root.
class ImpedanceListener
{
public:
    virtual void impedanceChanged() noexcept = 0;

protected:
    ~ImpedanceListener() = default;
};

// One port of a wave digital network as its parent sees it: the incident wave a (from the
// parent), the reflected wave b (towards the parent) and the port resistance R. Its voltage is
// (a + b) / 2 and the current into it (a - b) / (2 R).
//
// A network is its elements and adaptors as members that refer to each other, built leaves
// first, so ports are neither copied nor moved.
class WavePort
{
public:
    explicit WavePort (double portResistance) noexcept : resistance (portResistance), conductance (1.0 / portResistance)
    {
    }
    WavePort (const WavePort&) = delete;
    WavePort& operator= (const WavePort&) = delete;

    double portResistance() const noexcept { return resistance; }
    double portConductance() const noexcept { return conductance; }
    double reflectedWave() const noexcept { return b; }
    double voltage() const noexcept { return 0.5 * (a + b); }
    double current() const noexcept { return 0.5 * (a - b) * conductance; }

    void connectTo (ImpedanceListener& newParent) noexcept { parent = &newParent; }

    // Both waves to zero; for a capacitor that is also its memory.
    void clearWaves() noexcept { a = b = 0.0; }

protected:
    ~WavePort() = default;

    // A new port resistance, passed on up to the root.
    void changeResistance (double newResistance) noexcept
    {
        resistance = newResistance;
        conductance = 1.0 / newResistance;
        if (parent != nullptr)
            parent->impedanceChanged();
    }

    double a = 0.0;
    double b = 0.0;

private:
    double resistance;
    double conductance;
    ImpedanceListener* parent = nullptr;
};

// Clears the waves of every port named.
template <typename... Ports> void clearWaves (Ports&... ports) noexcept
{
    (ports.clearWaves(), ...);
}
} // namespace grisal::dsp::wdf
