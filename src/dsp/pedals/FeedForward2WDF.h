#pragma once

#include "dsp/pedals/wdf/Adaptors.h"
#include "dsp/pedals/wdf/IdealVoltageSource.h"
#include "dsp/pedals/wdf/OnePorts.h"

namespace DunmorCentaur
{
namespace wdf = grisal::dsp::wdf;

// The Ziv Irod's clean feed-forward path: the input through the gain potentiometer's two legs
// and the tone-shaping network into the summing amplifier's virtual earth (the 47 k output leg).
//
// Ideal source -> inverter -> Series( Parallel( 5.1 k, 68 nF ), Series( Parallel( Parallel(
// Series( Parallel( Parallel( Series( Series( 2.2 nF, 22 k ), 47 k out ), Parallel( Series( 27 nF,
// 12 k ), 27 k ) ), leg B ), leg A ), Series( 390 nF, 1 k ) ), 1.5 k ), 1 nohm source ) ).
class FeedForward2WDF
{
public:
    explicit FeedForward2WDF (double sampleRate) noexcept
        : c68n (68e-9, sampleRate), c390n (390e-9, sampleRate), c2n2 (2.2e-9, sampleRate), c27n (27e-9, sampleRate)
    {
    }

    void setInput (double volts) noexcept { root.setVoltage (volts); }
    void process() noexcept { root.process(); }

    double outputCurrent() const noexcept { return feedForwardOut.current(); }

    void setGainLegs (double legAOhms, double legBOhms) noexcept
    {
        gainLegA.setResistance (legAOhms);
        gainLegB.setResistance (legBOhms);
    }
    double gainLegAResistance() const noexcept { return gainLegA.portResistance(); }
    double gainLegBResistance() const noexcept { return gainLegB.portResistance(); }

    // Capacitor memories, source voltages and every wave to zero; resistances stay.
    void clear() noexcept
    {
        earth.setVoltage (0.0);
        wdf::clearWaves (r5k1, r1k5, r1k, gainLegA, gainLegB, r22k, feedForwardOut, r27k, r12k, earth, c68n, c390n,
                         c2n2, c27n, inputNode, highLeg, outLeg, shelfLeg, shelfNode, toneNode, legBNode, legANode,
                         bassLeg, potNode, sumNode, tail, top, inverter);
    }

private:
    wdf::Resistor r5k1 { 5.1e3 };
    wdf::Resistor r1k5 { 1.5e3 };
    wdf::Resistor r1k { 1e3 };
    wdf::Resistor gainLegA { 50e3 };
    wdf::Resistor gainLegB { 50e3 };
    wdf::Resistor r22k { 22e3 };
    wdf::Resistor feedForwardOut { 47e3 };
    wdf::Resistor r27k { 27e3 };
    wdf::Resistor r12k { 12e3 };
    wdf::ResistiveVoltageSource earth { 1e-9 };
    wdf::Capacitor c68n, c390n, c2n2, c27n;

    wdf::Parallel<wdf::Resistor, wdf::Capacitor> inputNode { r5k1, c68n };
    wdf::Series<wdf::Capacitor, wdf::Resistor> highLeg { c2n2, r22k };
    wdf::Series<decltype (highLeg), wdf::Resistor> outLeg { highLeg, feedForwardOut };
    wdf::Series<wdf::Capacitor, wdf::Resistor> shelfLeg { c27n, r12k };
    wdf::Parallel<decltype (shelfLeg), wdf::Resistor> shelfNode { shelfLeg, r27k };
    wdf::Parallel<decltype (outLeg), decltype (shelfNode)> toneNode { outLeg, shelfNode };
    wdf::Parallel<decltype (toneNode), wdf::Resistor> legBNode { toneNode, gainLegB };
    wdf::Series<decltype (legBNode), wdf::Resistor> legANode { legBNode, gainLegA };
    wdf::Series<wdf::Capacitor, wdf::Resistor> bassLeg { c390n, r1k };
    wdf::Parallel<decltype (legANode), decltype (bassLeg)> potNode { legANode, bassLeg };
    wdf::Parallel<decltype (potNode), wdf::Resistor> sumNode { potNode, r1k5 };
    wdf::Series<decltype (sumNode), wdf::ResistiveVoltageSource> tail { sumNode, earth };
    wdf::Series<decltype (inputNode), decltype (tail)> top { inputNode, tail };
    wdf::PolarityInverter<decltype (top)> inverter { top };
    wdf::IdealVoltageSource<decltype (inverter)> root { inverter };
};
} // namespace DunmorCentaur
