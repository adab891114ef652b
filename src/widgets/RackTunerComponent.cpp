/*
 * Shows the detected pitch as a note, its cents and a lit tick on a scale, over a blurred picture
 * of the page. The timer runs while the panel is visible: it passes the frequency and the elapsed
 * time to the smoother, and paint() reads the smoother's result. The same callback decides when
 * the background is captured again. Capturing paints the parent, which reaches this panel too, so
 * a flag makes paint() stand aside meanwhile.
 */
#include "widgets/RackTunerComponent.h"

#include "widgets/DesignRounding.h"
#include "widgets/ZorvFigmaFont.h"
#include "widgets/ZorvFigmaGlass.h"

namespace
{
const juce::Colour tuneGreen (0xff25ef39);

void centred (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float size, bool bold,
              float tracking, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (ZorvFigma::font (size, bold, tracking, 1.0f));
    g.drawText (text, box, juce::Justification::centred, false);
}
} // namespace

RackTunerComponent::RackTunerComponent (const std::atomic<bool>& tunerActive, const std::atomic<float>& detected)
    : active (tunerActive), frequency (detected)
{
    setName ("Dunmor rack tuner");
    setTitle ("Chromatic tuner");
    setInterceptsMouseClicks (true, true);
}

int RackTunerComponent::shownCents (float cents) noexcept
{
    return juce::jlimit (-50, 50, designRound::nearestEven (cents));
}

void RackTunerComponent::visibilityChanged()
{
    // Dropping the old picture and its bounds makes the next showing take a fresh one.
    glass = {};
    snapshotBounds = {};
    if (isVisible())
    {
        smoother.reset();
        // Set before the first callback, so the time spent hidden is not counted as elapsed time.
        lastTick = juce::Time::getMillisecondCounterHiRes();
        timerCallback();
        startTimerHz (60);
    }
    else
        stopTimer();
}

void RackTunerComponent::timerCallback()
{
    const int oldNote = smoother.note;
    const float oldCents = smoother.cents;
    const bool oldInTune = smoother.inTune;
    const double now = juce::Time::getMillisecondCounterHiRes();

    if (! active.load())
    {
        // With the tuner off the display goes blank at once, without the smoother's 100 ms hold,
        // and one repaint is enough to clear it.
        smoother.reset();
        lastTick = now;
        if (oldNote >= 0 || std::abs (oldCents) > 0.03f || oldInTune)
            repaint();
    }
    else
    {
        smoother.update (frequency.load(), (float) (now - lastTick));
        lastTick = now;
        if (smoother.note != oldNote || std::abs (smoother.cents - oldCents) > 0.03f || smoother.inTune != oldInTune)
            repaint();
    }

    // The glass is taken only once the panel stops moving, and renewed twice a second at most.
    const auto b = getBounds();
    // New bounds are just noted, so a capture needs two callbacks in a row that see the panel in
    // the same place.
    if (b != lastBounds)
    {
        lastBounds = b;
        return;
    }
    if (isVisible() && getParentComponent() != nullptr && ! b.isEmpty()
        && (b != snapshotBounds || now - snapshotTime > 500.0))
        captureBackground (b, now);
}

void RackTunerComponent::captureBackground (juce::Rectangle<int> b, double now)
{
    auto* parent = getParentComponent();
    const auto area = b.getIntersection (parent->getLocalBounds());
    if (area.isEmpty())
        return;
    // The snapshot paints the parent with its children, this panel included. The flag makes
    // paint() return early, or the glass would contain the tuner's own picture. The caller has
    // already checked that there is a parent.
    capturing = true;
    const auto picture = parent->createComponentSnapshot (area, true, 1.0f);
    capturing = false;
    glass = ZorvFigma::blurSource (picture);
    // Keeps the full bounds rather than the clipped area, because the timer compares them with
    // getBounds(); a panel partly outside its parent would otherwise look moved on each tick.
    snapshotBounds = b;
    snapshotTime = now;
    repaint();
}

void RackTunerComponent::paint (juce::Graphics& g)
{
    if (capturing)
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto local = getLocalBounds().toFloat();
    ZorvFigma::drawGlass (g, local, w / 1800.0f, glass, local, false);

    // Everything else in the panel's own 1800 x 180 canvas.
    g.addTransform (juce::AffineTransform::scale (w / 1800.0f, h / 180.0f));
    // The ticks are 10 canvas units apart around x = 900, so -50 is at 400 and +50 at 1400. In
    // tune, the three middle ticks light together; otherwise the one at the rounded cents does.
    const bool hasNote = smoother.note >= 0;
    const int k = shownCents (smoother.cents);
    for (int i = -50; i <= 50; ++i)
    {
        const float x = 900.0f + 10.0f * (float) i;
        const float height = i == 0 ? 84.0f : i % 10 == 0 ? 64.0f : 46.0f;
        const bool centre = std::abs (i) < 2;
        const auto colour = centre ? tuneGreen : juce::Colours::white;
        const bool highlighted = hasNote && (smoother.inTune ? centre : i == k);
        if (highlighted)
        {
            g.setColour (colour.withAlpha (0.16f));
            g.fillRoundedRectangle (x - 7.0f, 85.0f - height * 0.5f, 14.0f, height + 10.0f, 5.0f);
            g.setColour (colour);
        }
        else
            g.setColour (colour.withAlpha (centre ? 0.5f : 0.2f));
        g.fillRoundedRectangle (x - 2.0f, 90.0f - height * 0.5f, 4.0f, height, 2.0f);
    }

    const auto faint = juce::Colours::white.withAlpha (0.35f);
    // The text boxes are 3000 wide so that the text is not cut off, and their centres set the
    // position: -1100 + 1500 = 400, right under the -50 tick.
    centred (g, "-50", { -1100.0f, 140.214f, 3000.0f, 14.521f }, 13.0f, false, 1.3f, faint);
    centred (g, "+50", { -100.0f, 140.214f, 3000.0f, 14.521f }, 13.0f, false, 1.3f, faint);

    const juce::Rectangle<float> letterBox (-1264.0f, 38.518f, 3000.0f, 102.764f);
    const juce::Rectangle<float> centsBox (60.0f, 50.561f, 3000.0f, 37.978f);
    if (! hasNote)
    {
        const auto dim = juce::Colours::white.withAlpha (0.3f);
        centred (g, "--", letterBox, 92.0f, true, 0.0f, dim);
        centred (g, "--", centsBox, 34.0f, false, 3.4f, dim);
    }
    else
    {
        const auto noteColour = smoother.inTune ? tuneGreen : juce::Colours::white.withAlpha (0.9f);
        const juce::String name (TunerDisplaySmoother::noteName (smoother.note));
        centred (g, name.substring (0, 1), letterBox, 92.0f, true, 0.0f, noteColour);
        if (name.length() > 1)
            centred (g, "#", { -1208.0f, 42.561f, 3000.0f, 37.978f }, 34.0f, true, 0.0f, noteColour);
        // MIDI octaves start at -1, so note 69 gives 69 / 12 - 1 = 4, the A above middle C.
        centred (g, juce::String (smoother.note / 12 - 1), { -1208.0f, 104.429f, 3000.0f, 29.042f }, 26.0f, false, 0.0f,
                 juce::Colours::white.withAlpha (0.5f));
        centred (g, (k > 0 ? "+" : "") + juce::String (k), centsBox, 34.0f, false, 3.4f, juce::Colour (0xffa3a3a3));
    }
    centred (g, "CENTS", { 60.0f, 102.238f, 3000.0f, 16.0848f }, 14.4f, false, 1.44f,
             juce::Colours::white.withAlpha (0.5f));
}
