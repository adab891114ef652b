// The character screen of the echo and chamber units: what it says and how it is lit.
#include "widgets/Device.h"

namespace ZorvRevision
{
namespace
{
// Drawn by drawScreenText for flags that are off, whichever unit is shown; only lit text takes the
// unit's own colour.
const juce::Colour unlitColour (0xff505050);

juce::Colour displayColour (bool echo) noexcept
{
    return juce::Colour (echo ? 0xff9ce258 : 0xffff343d);
}
} // namespace

// Builds the texts afresh from the raw parameter values, a switch counting as on above 0.5, and
// keeps them in shownScreen for paintScreen to draw. Any kind but echo takes the chamber branch.
void Device::refreshScreen()
{
    const auto on = [this] (const char* id) { return rawValue (id) > 0.5f; };
    deviceScreen::Texts texts;
    if (screenKind == ScreenKind::echo)
        texts = deviceScreen::echo ({ rawValue ("fx1Time"), tempoSource ? tempoSource() : 120.0f, on ("fx1Sync"),
                                      on ("fx1PingPong"), on ("fx1Mod"), on ("fx1Lofi"), on ("fxEchoStereo") });
    else
        texts = deviceScreen::chamber ({ rawValue ("fx2Type"), rawValue ("fx2Decay"), rawValue ("fx2Shimmer"),
                                         on ("fx2Dark"), on ("fx2Reverse"), on ("fxChamberStereo") });
    // Comparing the finished texts rather than the parameters means a change too small to alter a
    // printed digit costs no repaint.
    if (texts == shownScreen)
        return;
    shownScreen = texts;
    repaint (screenRepaintArea());
}

juce::Rectangle<int> Device::screenRepaintArea() const
{
    // Without a canvas width there is no scale, and the division below would be by zero.
    if (canvasWidth <= 0.0f)
        return {};
    const float k = (float) getWidth() / canvasWidth;
    // Rounds outwards so that partly covered edge pixels are repainted too. A 2000 unit canvas
    // shown 500 pixels wide gives k = 0.25, and the default area becomes x 171 to 429 and y 223 to
    // 295.
    return (screenArea * k).getSmallestIntegerContainer();
}

void Device::drawScreenText (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height,
                             bool lit) const
{
    if (s.isEmpty() || height <= 0.0f || area.isEmpty())
        return;
    auto font = juce::Font (screenFace).withHeight (height);
    const float width = font.getStringWidthFloat (s);
    // Text width grows in proportion to letter height, so one division makes it fit, leaving 2
    // units spare: text 400 wide at height 100 in an area 202 wide is drawn at height 50.
    if (width > area.getWidth() - 2.0f && width > 0.0f)
        font = font.withHeight (height * juce::jmax (0.0f, area.getWidth() - 2.0f) / width);
    g.setFont (font);
    if (lit)
    {
        const auto colour = displayColour (screenKind == ScreenKind::echo);
        // Four faint copies, each one unit off, make a glow; the full colour goes on last so the
        // letters stay crisp.
        g.setColour (colour.withAlpha (0.15f));
        for (const auto& [dx, dy] :
             { std::pair<float, float> { -1.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, -1.0f }, { 0.0f, 1.0f } })
            g.drawText (s, area.translated (dx, dy), juce::Justification::centred, false);
        g.setColour (colour);
    }
    else
        g.setColour (unlitColour);
    g.drawText (s, area, juce::Justification::centred, false);
}

// Works directly in the units of screenArea, without the scaling that screenRepaintArea applies,
// and draws only what refreshScreen last stored.
void Device::paintScreen (juce::Graphics& g)
{
    const bool echo = screenKind == ScreenKind::echo;
    auto a = screenArea.reduced (8.0f, 4.0f);
    a.setSize (juce::jmax (0.0f, a.getWidth()), juce::jmax (0.0f, a.getHeight()));
    const float b = 0.31f * a.getHeight();
    auto flagsRow = a.withTrimmedTop (a.getHeight() - b);
    auto m = a.withTrimmedBottom (b);

    if (shownScreen.second.isNotEmpty())
    {
        // This also narrows m, so the main text below is centred in the remaining 57 percent; with
        // no second text it has the full width.
        const auto right = m.removeFromRight (0.43f * m.getWidth());
        drawScreenText (g, shownScreen.second, right, 0.32f * m.getHeight(), true);
    }
    drawScreenText (g, shownScreen.main, m, (echo ? 0.86f : 0.74f) * m.getHeight(), true);

    // The stereo flag must be the last one shown: index 4 for the echo, 2 for the chamber, as the
    // text builders fill them. Its label names either state, so mono reads as an unlit MONO.
    const int n = echo ? 5 : 3;
    const float cell = a.getWidth() / (float) n;
    const bool stereo = shownScreen.flags[(size_t) (n - 1)];
    const auto labelOf = [&] (int i) -> juce::String
    {
        static constexpr const char* echoLabels[] { "SYNC", "P-PONG", "MOD", "LOFI" };
        static constexpr const char* chamberLabels[] { "DARK", "REVERSE" };
        return i == n - 1 ? (stereo ? "STEREO" : "MONO") : echo ? echoLabels[i] : chamberLabels[i];
    };
    // One letter height for the whole row, the one at which its widest flag still fits its cell
    // with a gap, so that neighbouring flags neither touch nor change size against each other.
    float height = juce::jmin (0.27f * cell, 0.71f * b);
    const auto font = juce::Font (screenFace).withHeight (height);
    // The font keeps its starting height while the result shrinks, so every label is measured on
    // the same basis. In a cell of 202.8 a label 200 wide at height 54.76 brings the row down to
    // about 48.9.
    for (int i = 0; i < n; ++i)
        if (const float width = font.getStringWidthFloat (labelOf (i)); width > 0.0f)
            height = juce::jmin (height, font.getHeight() * 0.88f * cell / width);
    for (int i = 0; i < n; ++i)
        drawScreenText (g, labelOf (i), flagsRow.withX (a.getX() + cell * (float) i).withWidth (cell), height,
                        shownScreen.flags[(size_t) i]);
}
} // namespace ZorvRevision
