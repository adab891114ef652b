/*
 * Supplies the icons of the older image style: two lookups turn a number or a flag into an archive
 * name and load that picture, and a third icon is drawn in code. A name the archive holds no bytes
 * for ends as a null image, so a caller can test isValid() before drawing.
 */
#include "widgets/CleanTopUIIcons.h"

#include "assets/ZorvAssets.h"

namespace CleanTopUI
{
namespace
{
juce::Image fromArchive (const juce::String& name)
{
    const auto& bytes = ZorvAssets::get (name);
    if (bytes.getSize() == 0)
        return {};
    return juce::ImageCache::getFromMemory (bytes.getData(), (int) bytes.getSize());
}
} // namespace

juce::String iconName (int n, bool on)
{
    return "extras/clean/icon" + juce::String (juce::jlimit (0, 3, n)) + (on ? "_on" : "_off") + ".png";
}

juce::String cabIconName (bool on)
{
    return juce::String ("extras/clean/") + (on ? "cab_on" : "cab_off") + ".png";
}

juce::Image icon (int n, bool on)
{
    return fromArchive (iconName (n, on));
}

juce::Image cabIcon (bool on)
{
    return fromArchive (cabIconName (on));
}

juce::Image midiIcon (bool on)
{
    juce::Image image (juce::Image::ARGB, 90, 82, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (juce::Colours::white.withAlpha (on ? 0.95f : 0.68f));
    g.drawEllipse (13.0f, 9.0f, 64.0f, 64.0f, 4.0f);
    // Each pair is a dot's top left corner: adding 3 gives centres from x 24 to 66, symmetrical
    // about the ring's centre at 45.
    for (const auto& [x, y] : { std::pair<float, float> { 21.0f, 37.0f },
                                { 27.0f, 22.0f },
                                { 42.0f, 16.0f },
                                { 57.0f, 22.0f },
                                { 63.0f, 37.0f } })
        g.fillEllipse (x, y, 6.0f, 6.0f);
    g.fillRoundedRectangle (39.0f, 63.0f, 12.0f, 7.0f, 2.0f);
    return image;
}
} // namespace CleanTopUI
