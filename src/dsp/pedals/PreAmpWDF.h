#pragma once

#include "dsp/pedals/wdf/Adaptors.h"
#include "dsp/pedals/wdf/IdealVoltageSource.h"
#include "dsp/pedals/wdf/OnePorts.h"

namespace DunmorCentaur
{
namespace wdf = grisal::dsp::wdf;

// The Ziv Irod's input network: the buffered input driving the gain potentiometer's first leg
// and the 15 k sink into the clipping amplifier's feedback node.
//
// Ideal source -> inverter -> Series( Parallel( Series( Parallel( 68 nF, 10 k load ), gain leg ),
// Series( Parallel( 15 k sink, 1 uF ), 1.5 k ) ), 100 nF ).
class PreAmpWDF
{
public:
    explicit PreAmpWDF (double sampleRate) noexcept
        : c100n (100e-9, sampleRate), c68n (68e-9, sampleRate), c1u (1e-6, sampleRate)
    {
    }

    void setInput (double volts) noexcept { root.setVoltage (volts); }
    void process() noexcept { root.process(); }

    // The voltage the gain stage amplifies: across the load and the gain leg.
    double gainStageInput() const noexcept { return preAmpLoad.voltage() + gainLeg.voltage(); }
    double sinkCurrent() const noexcept { return preAmpSink.current(); }

    void setGainLeg (double ohms) noexcept { gainLeg.setResistance (ohms); }

    // Capacitor memories, source voltages and every wave to zero; resistances stay.
    void clear() noexcept
    {
        preAmpSink.setVoltage (0.0);
        gainLeg.setVoltage (0.0);
        wdf::clearWaves (c100n, c68n, c1u, preAmpLoad, r1k5, preAmpSink, gainLeg, loadNode, loadLeg, sinkNode, sinkLeg,
                         legs, top, inverter);
    }

private:
    wdf::Capacitor c100n, c68n, c1u;
    wdf::Resistor preAmpLoad { 10e3 };
    wdf::Resistor r1k5 { 1.5e3 };
    wdf::ResistiveVoltageSource preAmpSink { 15e3 };
    wdf::ResistiveVoltageSource gainLeg { 1e-9 };

    wdf::Parallel<wdf::Capacitor, wdf::Resistor> loadNode { c68n, preAmpLoad };
    wdf::Series<decltype (loadNode), wdf::ResistiveVoltageSource> loadLeg { loadNode, gainLeg };
    wdf::Parallel<wdf::ResistiveVoltageSource, wdf::Capacitor> sinkNode { preAmpSink, c1u };
    wdf::Series<decltype (sinkNode), wdf::Resistor> sinkLeg { sinkNode, r1k5 };
    wdf::Parallel<decltype (loadLeg), decltype (sinkLeg)> legs { loadLeg, sinkLeg };
    wdf::Series<decltype (legs), wdf::Capacitor> top { legs, c100n };
    wdf::PolarityInverter<decltype (top)> inverter { top };
    wdf::IdealVoltageSource<decltype (inverter)> root { inverter };
};
} // namespace DunmorCentaur
