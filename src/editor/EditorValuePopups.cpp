// The value read-out over a dragged slider.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/ValuePopup.h"
#include "widgets/DesignTypefaces.h"

namespace
{
// Connects every slider of the editor to its read-out.
class SliderValueListenerImpl : public juce::Slider::Listener
{
public:
    // The listener keeps a plain pointer and does not own the editor, so the editor must outlive
    // any callback made through it.
    explicit SliderValueListenerImpl (KAVAMPAudioProcessorEditor* e) : editor (e) {}
    ~SliderValueListenerImpl() override = default;

    void sliderValueChanged (juce::Slider* slider) override
    {
        // Value changes also come from sliders that are not being dragged. The editor's update
        // ignores those by comparing them with the slider the read-out was opened for.
        if (editor != nullptr)
            editor->updateValuePopupForSlider (slider);
    }
    void sliderDragStarted (juce::Slider* slider) override
    {
        if (editor != nullptr)
            editor->showValuePopupForSlider (slider);
    }
    void sliderDragEnded (juce::Slider*) override
    {
        if (editor != nullptr)
            editor->hideValuePopup();
    }

private:
    KAVAMPAudioProcessorEditor* editor;
};
} // namespace

std::unique_ptr<juce::Slider::Listener> makeSliderValueListener (KAVAMPAudioProcessorEditor& editor)
{
    return std::make_unique<SliderValueListenerImpl> (&editor);
}

void KAVAMPAudioProcessorEditor::showValuePopupForSlider (juce::Slider* slider)
{
    if (slider == nullptr || valueLabel == nullptr)
        return;
    // This must be set before the update below, which returns early for any slider other than the
    // remembered one.
    popupSlider = slider;
    tips.hideTip();
    updateValuePopupForSlider (slider);
    // The update positions the label only when it is already visible, so a first show needs this
    // call. Text and bounds are then in place before the label appears.
    positionValuePopup (slider);
    valueLabel->setVisible (true);
    valueLabel->toFront (false);
}

void KAVAMPAudioProcessorEditor::hideValuePopup()
{
    // Forgetting the slider first makes later value changes leave the hidden label alone, until
    // another drag begins.
    popupSlider = nullptr;
    if (valueLabel != nullptr)
        valueLabel->setVisible (false);
}

void KAVAMPAudioProcessorEditor::positionValuePopup (juce::Slider* slider)
{
    if (slider == nullptr || valueLabel == nullptr)
        return;
    // The slider may sit inside other components, so its bounds are converted to editor
    // coordinates, the space in which the label is placed.
    const auto area = getLocalArea (slider, slider->getLocalBounds());
    valueLabel->setFont (DesignTypefaces::font (valuePopup::fontHeight (transform.scale), false));
    valueLabel->setBounds (valuePopup::bounds (area, transform.scale, getWidth(), getHeight()));
}

void KAVAMPAudioProcessorEditor::updateValuePopupForSlider (juce::Slider* slider)
{
    if (slider == nullptr || valueLabel == nullptr || popupSlider.getComponent() != slider)
        return;
    valuePopup::SliderState state;
    state.value = slider->getValue();
    state.minimum = slider->getMinimum();
    state.maximum = slider->getMaximum();
    state.interval = slider->getInterval();
    state.revisionParam = slider->getProperties().getWithDefault ("revisionParam", {}).toString();
    // Only a slider that carries the property looks up a parameter. An identifier the processor
    // does not know leaves the parameter text unset, while the slider's own text is filled in
    // either way.
    if (state.revisionParam.isNotEmpty())
        if (auto* parameter = processor.parameters.getParameter (state.revisionParam))
            state.parameterText = parameter->getCurrentValueAsText();
    state.sliderText = slider->getTextFromValue (state.value);
    valueLabel->setText (valuePopup::text (state), juce::dontSendNotification);
    // A visible label is placed again on each change, so it follows the slider's current bounds
    // and the editor's scale.
    if (valueLabel->isVisible())
    {
        positionValuePopup (slider);
        valueLabel->toFront (false);
    }
}
