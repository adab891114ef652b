// What opens over the editor: the design dropdown and the about page.
#include "editor/PluginEditor.h"

#include "widgets/EditorComponentIds.h"
#include "widgets/InfoOverlay.h"
#include "widgets/ModalOverlay.h"
#include "widgets/ZorvFigmaGlass.h"

ZorvFigma::Dropdown& KAVAMPAudioProcessorEditor::showFigmaDropdown (std::vector<ZorvFigma::DropdownItem> items,
                                                                    juce::Rectangle<int> anchor,
                                                                    const ZorvFigma::DropdownStyle& style,
                                                                    std::function<void (int)> onSelect,
                                                                    std::function<void (int, bool)> onStar)
{
    closeFigmaDropdown();
    const float s = transform.scale;
    const auto field = toScaled (anchor);
    const float header = style.showFavouritesHeader ? ZorvFigma::Dropdown::headerHeight * s : 0.0f;
    const float top = (float) field.getBottom() + 5.0f * s;
    const int rows = ZorvFigma::Dropdown::rowsThatFit ((float) getHeight(), top, header, s, style.maxVisibleRows,
                                                       (int) items.size());
    const juce::Rectangle<float> panel ((float) field.getX(), top, (float) field.getWidth(),
                                        (float) rows * ZorvFigma::Dropdown::rowHeight * s + header);

    // What lies under the panel, blurred from a half-size picture and darkened, so the rows stay
    // readable over the brightest artwork.
    juce::Image frosted;
    const auto under = panel.getSmallestIntegerContainer().getIntersection (getLocalBounds());
    if (! under.isEmpty())
    {
        frosted = ZorvFigma::blurSource (createComponentSnapshot (under, true, 0.5f))
                      .rescaled (under.getWidth(), under.getHeight(), juce::Graphics::highResamplingQuality);
        juce::Graphics g (frosted);
        g.fillAll (juce::Colours::black.withAlpha (0.45f));
    }

    dropdown = std::make_unique<ZorvFigma::Dropdown> (std::move (items), panel, s, style, frosted);
    dropdown->setComponentID (editorComponentIds::designDropdown);

    // Its own clicks close it after the event, and only if it is still the open one: a newer
    // dropdown opened meanwhile stays.
    const auto closeLater = [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this),
                             shown = juce::Component::SafePointer<ZorvFigma::Dropdown> (dropdown.get())]
    {
        juce::MessageManager::callAsync (
            [editor, shown]
            {
                if (editor != nullptr && shown != nullptr && editor->dropdown.get() == shown.getComponent())
                    editor->closeFigmaDropdown();
            });
    };
    dropdown->onDismiss = closeLater;
    dropdown->onSelect = [closeLater, onSelect] (int identifier)
    {
        closeLater();
        if (onSelect)
            onSelect (identifier);
    };
    dropdown->onStar = std::move (onStar);

    addAndMakeVisible (*dropdown);
    dropdown->setBounds (getLocalBounds());
    dropdown->toFront (true);
    return *dropdown;
}

void KAVAMPAudioProcessorEditor::closeFigmaDropdown()
{
    dropdown.reset();
}

void KAVAMPAudioProcessorEditor::onLogoClicked()
{
    if (findElement ("info_background") == nullptr)
    {
        ZorvRevision::ModalOverlay::showNotice (*this, "Info", "Info background element not found in layout JSON.");
        return;
    }
    new ZorvRevision::InfoOverlay (*this, [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this)]
                                   { return editor != nullptr ? editor->designTransform().scale : 1.0f; });
}
