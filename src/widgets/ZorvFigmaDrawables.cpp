#include "widgets/ZorvFigmaDrawables.h"

#include "assets/ZorvFigmaData.h"

#include <map>

namespace ZorvFigma
{
void DesignDrawable::draw (juce::Graphics& g, juce::Rectangle<float> box, float opacity) const
{
    if (drawable == nullptr)
        return;
    drawable->draw (g, opacity,
                    juce::AffineTransform::scale (box.getWidth() / width, box.getHeight() / height)
                        .translated (box.getX(), box.getY()));
}

const DesignDrawable& svg (const char* name, bool lit)
{
    static std::map<juce::String, DesignDrawable> cache;
    auto& entry = cache[juce::String (name) + (lit ? "#lit" : "")];
    if (entry.drawable != nullptr)
        return entry;

    const auto asset = ZorvFigmaData::find (name);
    auto text = asset.data == nullptr ? juce::String()
                                      : juce::String::fromUTF8 (reinterpret_cast<const char*> (asset.data), asset.size);
    if (lit)
        text = text.replace ("opacity=\"0.4\"", "opacity=\"1\"");
    if (const auto xml = juce::parseXML (text))
    {
        entry.width = juce::jmax (1.0f, (float) xml->getDoubleAttribute ("width", 1.0));
        entry.height = juce::jmax (1.0f, (float) xml->getDoubleAttribute ("height", 1.0));
        entry.drawable = juce::Drawable::createFromSVG (*xml);
    }
    return entry;
}

void drawSvgInside (juce::Graphics& g, const char* name, const juce::Path& clip, juce::Rectangle<float> r, float alpha)
{
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (clip);
    svg (name, false).draw (g, r, alpha);
}

juce::Image designImage (const char* name)
{
    const auto asset = ZorvFigmaData::find (name);
    if (asset.data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (asset.data, asset.size);
}
} // namespace ZorvFigma
