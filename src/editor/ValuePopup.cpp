/*
 * Works out where the slider read-out sits, how tall its font is and what it says. The functions
 * keep no state and can be called in any order. In text a bound parameter is decided first and
 * returns early, so the slider's own number and text count only when revisionParam is empty.
 */
#include "editor/ValuePopup.h"

#include "widgets/DesignRounding.h"

namespace valuePopup
{
juce::Rectangle<int> bounds (juce::Rectangle<int> a, float s, int editorWidth, int editorHeight) noexcept
{
    const int gap = juce::jmax (designRound::nearest (8.0 * s), 4);
    const int ph = juce::jmax (designRound::nearest (36.0 * s), 24);
    // The editor limit is applied last, so in a narrow editor it beats the 100 pixel minimum.
    const int pw = juce::jmin (juce::jmax (designRound::nearest (180.0 * s), 100), editorWidth - 8);
    int top = a.getY() - gap - ph;
    // At scale 1 the gap is 8 and the height 36, so a slider at y = 47 gives top 3 and flips
    // below, while y = 48 gives 4 and stays above.
    if (top <= 3)
        top = a.getBottom() + gap;
    const int left = a.getX() + a.getWidth() / 2 - pw / 2;
    // A lower bound of 4 wins when the editor is too small.
    const auto clampLow = [] (int v, int high) { return juce::jmax (4, juce::jmin (v, high)); };
    return { clampLow (left, editorWidth - pw - 4), clampLow (top, editorHeight - ph - 4), pw, ph };
}

float fontHeight (float s) noexcept
{
    return juce::jmax (22.0f * s, 13.0f);
}

juce::String text (const SliderState& s)
{
    const double v = s.value;
    const auto hertz = [v] { return juce::String (designRound::nearest (v)) + " Hz"; };
    if (s.revisionParam.isNotEmpty())
    {
        const auto& id = s.revisionParam;
        if (id == "eqHighPass")
            return v <= 20.01 ? juce::String ("Off") : hertz();
        if (id == "eqLowPass")
            return v >= 19999.9 ? juce::String ("Off") : hertz();
        if (id == "dechugBand" || id == "deharshBand")
            return hertz();
        if (id.startsWith ("fx3b"))
            return juce::String (v, 1) + " dB";
        if (id.startsWith ("cabMic") && id.endsWith ("Distance"))
            return juce::String (designRound::nearest (v));
        if (id.startsWith ("cabMic") && id.endsWith ("Position"))
        {
            if (v >= 0.999)
                return "CAP";
            if (v <= 0.001)
                return "EDGE";
            // The stored position runs from 0 at the edge to 1 at the cap, so 0.75 reads "25%
            // toward edge".
            return juce::String (designRound::nearest ((1.0 - v) * 100.0)) + "% toward edge";
        }
        return s.parameterText;
    }
    auto result =
        s.minimum < s.maximum && s.interval >= 1.0 ? juce::String (designRound::nearest (v)) : juce::String (v, 2);
    // Words and units the parameter supplies win over a bare number.
    if (s.sliderText.isNotEmpty() && ! s.sliderText.containsOnly ("0123456789,-."))
        result = s.sliderText;
    return result;
}
} // namespace valuePopup
