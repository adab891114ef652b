/*
 * Builds, rescales and tears down the editor window. The constructor fixes the size limits, looks
 * up the parameter values the timer reads, loads layout and images and creates the controls, then
 * runs one layout pass and starts the timer. Later resizes repeat that pass, so both paths go from
 * scale to control positions to page visibility. The destructor stops the timer and removes
 * pop-ups before it detaches the look-and-feels that are members here.
 */
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/ChromeLayout.h"
#include "editor/LayoutDescription.h"
#include "editor/PageTable.h"
#include "widgets/ArtworkImages.h"
#include "widgets/EditorComponentIds.h"
#include "widgets/ZorvFigmaFont.h"

namespace
{
// Visits each parent before its own children. The loop runs over the live child list, so `visit`
// must not add, remove or delete components.
template <typename Visit> void forEachDescendant (juce::Component& parent, Visit&& visit)
{
    for (auto* child : parent.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace

KAVAMPAudioProcessorEditor::KAVAMPAudioProcessorEditor (KAVAMPAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), tips (*this, windowLook)
{
    // Overlays, menus and call-out boxes are children of the editor and take its window look.
    setLookAndFeel (&windowLook);
    // Already calls resized(), which returns at once while pageSlide is null. The 2200 x 1350
    // design gives 1100 x 675 here, which is also the smallest size allowed below.
    setSize (chromeLayout::designWidth / 2, chromeLayout::designHeight / 2);
    setResizable (true, true);
    setResizeLimits (chromeLayout::designWidth / 2, chromeLayout::designHeight / 2, chromeLayout::designWidth,
                     chromeLayout::designHeight);
    getConstrainer()->setFixedAspectRatio ((double) chromeLayout::designWidth / (double) chromeLayout::designHeight);

    const auto value = [this] (const char* id) { return processor.parameters.getRawParameterValue (id); };
    // Values are matched to PolledValues by position, so this order must follow its declaration.
    // The final {} leaves sectionBypass null until the loop fills it by page number.
    polled = { value ("irenable"), value ("irChoice"), value ("gatebypass"),  value ("ampBank"),    value ("ampBoost"),
               value ("stereo"),   value ("bypass"),   value ("transposeon"), value ("ampProfile"), {} };
    for (int page = 0; page < pageTable::numPages; ++page)
        polled.sectionBypass[(size_t) page] = value (pageTable::pages[(size_t) page].bypassId);

    kavamp::factoryPresets::populate (factoryPresets);
    loadLayoutFromJson();
    juce::ImageCache::setCacheTimeout (60000);

    ZorvRevision::decodeAllImages();
    loadImages();
    createControls();
    createRevisionControls();
    initialiseMidiControls();

    // A non-null pageSlide is what lets resized() do its work, so it is created after the controls
    // that layoutControls() places.
    pageSlide = std::make_unique<PageSlideComponent>();
    addChildComponent (*pageSlide);
    pageSlide->paintOver = [this] (juce::Graphics& g) { paintPinnedLabels (g); };

    updateScaleTransform();
    layoutControls();
    refreshPageButtons();
    applyPageVisibility();
    startTimerHz (30);

    // Posted because the editor has no parent window during construction, so a search from here
    // would end at the editor itself. The SafePointer becomes null if the editor is deleted before
    // the message arrives.
    juce::MessageManager::callAsync (
        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this)]
        {
            if (editor != nullptr && ! editor->closing)
                editor->hideStandaloneOptionsButton();
        });
}

KAVAMPAudioProcessorEditor::~KAVAMPAudioProcessorEditor()
{
    closing = true;
    processor.tunerActive.store (false);
    processor.inputLearn.cancel();
    if (auto* box = inputLearnBox.getComponent())
        box->dismiss();
    stopTimer();

    // Gathered first and deleted afterwards, because deleting a child takes it out of the list
    // that getChildren() returns.
    juce::Array<juce::Component*> overlays;
    for (auto* child : getChildren())
        if (child->getComponentID() == editorComponentIds::windowOverlay)
            overlays.add (child);
    for (auto* overlay : overlays)
        delete overlay;
    closeFigmaDropdown();

    // Ends any MIDI learn still waiting for a controller. The exchange below reads and clears the
    // flag in one step, so a binding change is reported to the host once.
    processor.midiControlMap.learnTarget.exchange (-1);
    if (processor.midiControlMap.bindingsChanged.exchange (false))
        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    // No component may outlive the look-and-feel it points to.
    forEachDescendant (*this,
                       [] (juce::Component& c)
                       {
                           if (auto* slider = dynamic_cast<juce::Slider*> (&c))
                               slider->setLookAndFeel (nullptr);
                       });
    // windowLook is a member, destroyed before the Component base class, so the base has to let go
    // of it here.
    setLookAndFeel (nullptr);
}

void KAVAMPAudioProcessorEditor::loadLayoutFromJson()
{
    elements = layoutDescription::loadShipped();
}

const DunmorGuiElement* KAVAMPAudioProcessorEditor::findElement (const juce::String& name) const
{
    return layoutDescription::find (elements, name);
}

const DunmorGuiElement* KAVAMPAudioProcessorEditor::findElementInGroup (const juce::String& name,
                                                                        const juce::String& group) const
{
    return layoutDescription::findInGroup (elements, name, group);
}

const DunmorGuiElement* KAVAMPAudioProcessorEditor::findElementNameContains (const juce::String& text) const
{
    return layoutDescription::findNameContains (elements, text);
}

void KAVAMPAudioProcessorEditor::updateScaleTransform()
{
    transform = DesignTransform::forWindow (getWidth(), getHeight());
    // Menus grow with the window within limits: a scale of 0.5 gives 1.0, 0.8 gives 1.3, and 1.0
    // or more stays at 1.5.
    windowLook.setMenuScale (juce::jlimit (1.0f, 1.5f, transform.scale + 0.5f));
    if (presetLabel != nullptr)
        presetLabel->setFont (ZorvFigma::font (20.0f, false, 2.0f, transform.scale));
}

void KAVAMPAudioProcessorEditor::resized()
{
    // The constructor lays everything out once its children exist.
    if (pageSlide == nullptr)
        return;
    closeFigmaDropdown();
    // Comes before the layout, since toScaled() and toDesign() convert through the transform set
    // here.
    updateScaleTransform();
    layoutControls();
    refreshPageButtons();
    applyPageVisibility();
}

void KAVAMPAudioProcessorEditor::hideStandaloneOptionsButton()
{
    // No application object exists when the editor runs as a plug-in, so the search below never
    // touches a host's own window.
    if (juce::JUCEApplicationBase::getInstance() == nullptr)
        return;
    auto* window = getTopLevelComponent();
    if (window == nullptr)
        return;
    juce::Button* found = nullptr;
    forEachDescendant (*window,
                       [&found] (juce::Component& c)
                       {
                           auto* button = dynamic_cast<juce::Button*> (&c);
                           // Keeps the first match in parent-before-child order; the walk still
                           // runs to the end. Button text must equal "Options", while a name may
                           // contain it in either case.
                           if (found == nullptr && button != nullptr
                               && (button->getButtonText() == "Options" || button->getName() == "Options"
                                   || button->getName().containsIgnoreCase ("options")))
                               found = button;
                       });
    if (found != nullptr)
    {
        found->setVisible (false);
        found->setInterceptsMouseClicks (false, false);
    }
}
