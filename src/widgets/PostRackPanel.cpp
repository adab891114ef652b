/*
 * Draws a live curve of how much a dynamics stage turns down each frequency and lets a sideways
 * drag move the stage's band. refresh() copies the processor's readouts into the shown state once
 * they differ enough to see, then asks for a repaint; paint() traces depthAt() over that state, so
 * the curve holds still between refreshes. The mouse handlers go the other way and write the band
 * parameter between a begin and an end gesture, which endDrag() closes. The handle follows the
 * live parameter, not the state refresh() last stored.
 */
#include "widgets/PostRackPanel.h"

#include "widgets/DesignTypefaces.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace ZorvRevision
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
// Half-weight width of the deharsher's octave weighting, as a frequency ratio.
constexpr double deharshEdge = 1.9848423;
constexpr float maxDepthDb = 12.0f;

struct Coefficients
{
    double b0, b1, b2, a1, a2; // a0 = 1
};

// Squared magnitude of the filter at `omega` radians per sample, from evaluating both polynomials
// on the unit circle. The floor under the denominator prevents a division by zero.
double powerAt (const Coefficients& c, double omega) noexcept
{
    const std::complex<double> z1 = std::polar (1.0, -omega), z2 = z1 * z1;
    const auto num = c.b0 + c.b1 * z1 + c.b2 * z2;
    const auto den = 1.0 + c.a1 * z1 + c.a2 * z2;
    return std::norm (num) / juce::jmax (std::norm (den), 1e-30);
}

// The dechugger's constant-peak band-pass (Q 1.35) at `hz`.
Coefficients bandPass (double hz, double fs) noexcept
{
    // The limit keeps `w` above zero and short of pi, so the sine stays positive. It needs 0.49 *
    // fs to be above 10, which sampleRate() ensures by rejecting rates of 1000 or less.
    const double w = 2.0 * pi * juce::jlimit (10.0, 0.49 * fs, hz) / fs;
    // The divisor 2.7 is twice the Q of 1.35. Dividing the coefficients by `n` makes a0 equal 1,
    // as powerAt() expects.
    const double alpha = std::sin (w) / 2.7, n = 1.0 + alpha;
    return { alpha / n, 0.0, -alpha / n, -2.0 * std::cos (w) / n, (1.0 - alpha) / n };
}

// The deharsher's narrow (Q 7) peaking cut of `cutDb` at `hz`.
Coefficients peakingCut (double hz, double cutDb, double fs) noexcept
{
    const double w = 2.0 * pi * juce::jlimit (10.0, 0.49 * fs, hz) / fs;
    // At the centre the amplitude gain is a squared, hence the 40: a cut of 12 dB gives a = 0.501
    // and a gain of 0.251, which is -12 dB. The divisor 14 is twice the Q of 7.
    const double a = std::pow (10.0, -cutDb / 40.0), alpha = std::sin (w) / 14.0, c = std::cos (w);
    const double n = 1.0 + alpha / a;
    return { (1.0 + alpha * a) / n, -2.0 * c / n, (1.0 - alpha * a) / n, -2.0 * c / n, (1.0 - alpha / a) / n };
}

juce::String axisLabel (double hz)
{
    return hz >= 1000.0 ? juce::String (juce::roundToInt (hz / 1000.0)) + "k" : juce::String (juce::roundToInt (hz));
}
} // namespace

PostRackPanel::PostRackPanel (juce::AudioProcessorValueTreeState& tree, const grisal::dsp::PostDynamics& r,
                              bool deharsher)
    : deharsh (deharsher), low (deharsher ? 500.0 : 80.0), high (deharsher ? 20000.0 : 1000.0),
      span (std::log (high / low)), readouts (r)
{
    // getRawParameterValue() and getParameter() return null for an unknown ID, so the code that
    // uses these pointers tests them first.
    postBypass = tree.getRawParameterValue ("postBypass");
    stageOn = tree.getRawParameterValue (deharsh ? "deharshOn" : "dechugOn");
    band = tree.getRawParameterValue (deharsh ? "deharshBand" : "dechugBand");
    amount = tree.getRawParameterValue (deharsh ? "deharshAmount" : "dechugAmount");
    bandParam = tree.getParameter (deharsh ? "deharshBand" : "dechugBand");
    for (int i = 0; i < numBands; ++i)
        frequencies[(size_t) i] = readouts.bandFrequencyReadout[(size_t) i].load();
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

PostRackPanel::~PostRackPanel()
{
    // A panel destroyed in mid-drag still closes its gesture, so the host does not see a begin
    // without an end.
    endDrag();
}

double PostRackPanel::bandValue() const noexcept
{
    return band != nullptr ? (double) band->load() : (deharsh ? 4000.0 : 315.0);
}

double PostRackPanel::sampleRate() const noexcept
{
    // A rate that is not finite or not above 1000 is replaced by 48000, which keeps the filter
    // formulas usable before a real rate has been published.
    const double fs = readouts.sampleRateReadout.load();
    return std::isfinite (fs) && fs > 1000.0 ? fs : 48000.0;
}

float PostRackPanel::xForFrequency (double hz) const noexcept
{
    // The position is the logarithm of the ratio to the low end, as a share of the whole span:
    // 3162 Hz on the 500 to 20000 axis lands in the middle. Frequencies off the axis stick to its
    // ends, and zero or less goes to the left end instead of into the logarithm.
    const double t = hz > 0.0 ? juce::jlimit (0.0, 1.0, std::log (hz / low) / span) : 0.0;
    return plotLeft() + plotWidth() * (float) t;
}

juce::Point<float> PostRackPanel::handleCentre() const noexcept
{
    return { xForFrequency (bandValue()), 6.0f * unit() };
}

void PostRackPanel::refresh()
{
    const bool on = stageOn != nullptr && stageOn->load() > 0.5f;
    const bool bypassed = postBypass != nullptr && postBypass->load() >= 0.5f;
    const bool nowActive = on && ! bypassed;
    const bool working = nowActive && amount != nullptr && amount->load() > 0.0f;
    const float reduction = ! deharsh && working ? juce::jmax (0.0f, readouts.gainReductionReadout.load()) : 0.0f;
    const double bandNow = bandValue();

    // Differences are taken against what was last shown, not against the last reading, so a slow
    // drift adds up until it passes the threshold. shownBand starts at -1, so the first call with
    // a positive band repaints.
    bool changed = std::abs (reduction - shownReduction) > 0.06f || bandNow != shownBand || nowActive != active;
    if (deharsh)
        for (size_t i = 0; i < (size_t) numBands; ++i)
        {
            const float cut = readouts.bandCutReadout[i].load(), hz = readouts.bandFrequencyReadout[i].load();
            if (working)
            {
                // A band that moves while its cut is 0.05 dB or less draws no visible change, so a
                // new frequency alone counts only above that.
                if (std::abs (cut - cuts[i]) > 0.05f || (hz != frequencies[i] && cut > 0.05f))
                {
                    cuts[i] = cut;
                    frequencies[i] = hz;
                    changed = true;
                }
            }
            else if (std::abs (cuts[i]) > 0.05f)
            {
                cuts[i] = 0.0f;
                frequencies[i] = hz;
                changed = true;
            }
        }
    if (! changed)
        return;
    active = nowActive;
    shownReduction = reduction;
    shownBand = bandNow;
    repaint();
}

float PostRackPanel::depthAt (double hz) const noexcept
{
    const double fs = sampleRate();
    const double omega = 2.0 * pi * hz / fs;
    double power = 1.0;
    if (deharsh)
    {
        // The cuts act in series, so their power gains multiply and overlapping cuts add up in dB.
        for (size_t i = 0; i < (size_t) numBands; ++i)
            if (cuts[i] > 0.01f)
                power *= powerAt (peakingCut (juce::jmax (10.0, (double) frequencies[i]), cuts[i], fs), omega);
    }
    else
    {
        const double b = powerAt (bandPass (shownBand > 0.0 ? shownBand : bandValue(), fs), omega);
        // The reduction is weighted by the band-pass power. With 6 dB of reduction the power at
        // the centre is 0.251, a depth of 6 dB; where the band-pass passes half the power it is
        // 0.626, a depth of about 2 dB.
        power = 1.0 + (std::pow (10.0, -shownReduction / 10.0) - 1.0) * b;
    }
    const double depth = -10.0 * std::log10 (juce::jmax (power, 1e-10));
    return (float) juce::jlimit (0.0, (double) maxDepthDb, depth);
}

bool PostRackPanel::hitTest (int x, int y)
{
    // Points away from the handle count as outside the panel, so clicks there go to what lies
    // behind and the resize cursor shows over the handle alone.
    return handleCentre().getDistanceFrom ({ (float) x, (float) y }) <= handleRadius();
}

void PostRackPanel::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || bandParam == nullptr
        || handleCentre().getDistanceFrom (e.position) > handleRadius())
        return;
    // Closes a gesture that is still open before a new one begins, so that begins and ends stay
    // paired.
    endDrag();
    // Remembers where on the handle the press landed; mouseDrag() subtracts it, so the handle does
    // not jump to the pointer.
    grabOffset = e.position.x - handleCentre().x;
    dragging = true;
    bandParam->beginChangeGesture();
    repaint();
}

void PostRackPanel::mouseDrag (const juce::MouseEvent& e)
{
    const float w = plotWidth();
    if (! dragging || w <= 0.0f)
        return;
    // The inverse of xForFrequency(): halfway along the 80 to 1000 axis gives 80 * sqrt(12.5),
    // about 283 Hz. The result is then held to the parameter's own range. bandParam is not null
    // here, because mouseDown() starts no drag without it.
    const double t = juce::jlimit (0.0, 1.0, (double) ((e.position.x - grabOffset - plotLeft()) / w));
    const auto& range = bandParam->getNormalisableRange();
    const float hz = juce::jlimit (range.start, range.end, (float) (low * std::exp (t * span)));
    const float normalised = bandParam->convertTo0to1 (hz);
    if (normalised != bandParam->getValue())
        bandParam->setValueNotifyingHost (normalised);
    repaint();
}

void PostRackPanel::mouseUp (const juce::MouseEvent&)
{
    endDrag();
    repaint();
}

void PostRackPanel::visibilityChanged()
{
    // Hiding the panel during a drag ends the gesture at once instead of leaving it open until a
    // mouse-up.
    if (! isShowing())
    {
        endDrag();
        repaint();
    }
}

void PostRackPanel::endDrag()
{
    if (! dragging)
        return;
    // Clearing the flag first makes further calls do nothing, so mouse-up, hiding and destruction
    // can all come here and the gesture ends once.
    dragging = false;
    bandParam->endChangeGesture();
}

void PostRackPanel::paint (juce::Graphics& g)
{
    const float s = unit(), h = (float) getHeight();
    const float x0 = plotLeft(), plotW = plotWidth();
    // The panel is 62 units tall and the plot runs from 6 to 48, so 12 dB span 42 units, or 3.5
    // units per dB. Zero is at the top and depth grows downwards.
    const float top = 6.0f * s, bottom = h - 14.0f * s;
    const float dbToY = (bottom - top) / maxDepthDb;
    const double fs = sampleRate(), bandHz = shownBand > 0.0 ? shownBand : bandValue();

    g.setColour (juce::Colour (0xff080808));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f * s);
    g.setColour (juce::Colours::white.withAlpha (0.44f));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f * s, 1.0f);

    // The band the stage works on.
    double edgeLow, edgeHigh;
    if (deharsh)
    {
        edgeLow = bandHz / deharshEdge;
        edgeHigh = bandHz * deharshEdge;
    }
    else
    {
        // The edges are the half-power points of the band-pass, a factor k = 1.437 either side of
        // the centre. The factor is applied to the tangent because the bilinear transform warps
        // frequency; at 48 kHz a 315 Hz band spans about 219 to 453 Hz.
        const double k = std::sqrt (1.0 + 1.0 / (2.7 * 2.7)) + 1.0 / 2.7;
        const double t = std::tan (pi * juce::jlimit (10.0, 0.49 * fs, bandHz) / fs);
        edgeLow = fs / pi * std::atan (t / k);
        edgeHigh = fs / pi * std::atan (k * t);
    }
    const float xLow = xForFrequency (edgeLow), xHigh = xForFrequency (edgeHigh);
    g.setColour (juce::Colours::white.withAlpha (active ? 0.13f : 0.065f));
    g.fillRect (juce::Rectangle<float> (xLow, top, xHigh - xLow, bottom - top));

    const double gridHz[2] { deharsh ? 1000.0 : 200.0, deharsh ? 5000.0 : 500.0 };
    g.setColour (juce::Colours::white.withAlpha (0.11f));
    for (const double hz : gridHz)
        g.drawVerticalLine (juce::roundToInt (xForFrequency (hz)), top, bottom);
    for (int db = 0; db <= 12; db += 3)
        g.drawHorizontalLine (juce::roundToInt (top + (float) db * dbToY), x0, x0 + plotW);

    g.setColour (juce::Colours::white.withAlpha (active ? 0.46f : 0.24f));
    for (const float x : { xLow, xHigh })
        g.drawLine (x, top, x, bottom, 1.15f * s);

    // The reduction applied now.
    if (plotW > 0.0f)
    {
        std::vector<double> points;
        // About one point per pixel, spaced evenly on the logarithmic axis. At least two are
        // needed, since the step divides by n - 1.
        const int n = juce::jmax (juce::roundToInt (plotW), 2);
        points.reserve ((size_t) n + numBands + 2);
        for (int i = 0; i < n; ++i)
            points.push_back (low * std::pow (high / low, (double) i / (double) (n - 1)));
        // The added points make the curve end exactly at half the sample rate when that is below
        // the axis end, and hit the band centre and the tips of narrow cuts that could fall
        // between two pixels. They are appended out of order, so the sort must come before the
        // path is built.
        points.push_back (juce::jmin (0.5 * fs, high));
        points.push_back (bandHz);
        if (deharsh)
            for (const float hz : frequencies)
                if (hz >= low && hz <= high)
                    points.push_back (hz);
        std::sort (points.begin(), points.end());

        juce::Path curve;
        bool started = false;
        for (const double hz : points)
        {
            if (hz > 0.5 * fs)
                break;
            const juce::Point<float> p (xForFrequency (hz), top + depthAt (hz) * dbToY);
            if (started)
                curve.lineTo (p);
            else
                curve.startNewSubPath (p);
            started = true;
        }
        g.setColour (juce::Colours::white.withAlpha (active ? 0.22f : 0.08f));
        g.strokePath (curve,
                      juce::PathStrokeType (3.6f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::white.withAlpha (active ? 0.98f : 0.5f));
        g.strokePath (curve,
                      juce::PathStrokeType (1.25f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto handle = handleCentre();
    const float r = 3.1f * s;
    g.setColour (dragging ? juce::Colours::white : juce::Colour (0xff202020));
    g.fillEllipse (handle.x - r, handle.y - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colours::white.withAlpha (active || dragging ? 0.98f : 0.7f));
    g.drawEllipse (handle.x - r, handle.y - r, 2.0f * r, 2.0f * r, 1.1f * s);

    // The axis, in a strip below the plot. A grid label that would run into an end label is
    // left out: on a narrow screen "1k" stands close to "500".
    const juce::Rectangle<float> strip (x0, bottom + 2.0f * s, plotW, 10.0f * s);
    const auto font = DesignTypefaces::font (9.0f * s, false);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (font);
    const auto lowText = axisLabel (low), highText = axisLabel (high);
    g.drawText (lowText, strip, juce::Justification::centredLeft, false);
    g.drawText (highText, strip, juce::Justification::centredRight, false);
    const float gap = 2.0f * s;
    const float lowEnd = strip.getX() + font.getStringWidthFloat (lowText) + gap;
    const float highStart = strip.getRight() - font.getStringWidthFloat (highText) - gap;
    for (const double hz : gridHz)
    {
        const auto text = axisLabel (hz);
        const float x = xForFrequency (hz), half = 0.5f * font.getStringWidthFloat (text);
        if (x - half < lowEnd || x + half > highStart)
            continue;
        g.drawText (text, juce::Rectangle<float> (x - 10.0f * s, strip.getY(), 20.0f * s, strip.getHeight()),
                    juce::Justification::centred, false);
    }
}
} // namespace ZorvRevision
