#pragma once

#include "assets/presets/FactoryPresets.h"
#include "assets/presets/UserPresetLibrary.h"
#include "editor/DesignTransform.h"
#include "editor/DunmorGuiElement.h"
#include "editor/FaderLookAndFeel.h"
#include "editor/FilmStripImageComponent.h"
#include "editor/FilmStripLookAndFeel.h"
#include "editor/PageBackground.h"
#include "editor/PageButton.h"
#include "editor/PageSlideComponent.h"
#include "widgets/CabMicPanel.h"
#include "widgets/CabMicSprite.h"
#include "widgets/Device.h"
#include "widgets/EditorTips.h"
#include "widgets/InputLearnButton.h"
#include "widgets/KnobLookAndFeel.h"
#include "widgets/LevelMeter.h"
#include "widgets/MidiLearnControl.h"
#include "widgets/PostRackPanel.h"
#include "widgets/PresetFieldButton.h"
#include "widgets/RackTunerComponent.h"
#include "widgets/TunerDimmerComponent.h"
#include "widgets/ValueLabel.h"
#include "widgets/WindowLook.h"
#include "widgets/ZorvFigmaDropdown.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KAVAMPAudioProcessor;

// The plug-in's editor window. It draws in a 2200 x 1350 design space scaled uniformly into the
// window, reads the processor's readings on its timer and writes the processor only through
// parameters (inside change gestures, so hosts record them) and the few flags the processor
// shares with it. The audio thread never waits for it.
class KAVAMPAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    using FilmStripLookAndFeel = ::FilmStripLookAndFeel;
    using FaderLookAndFeel = ::FaderLookAndFeel;
    using PageButton = ::PageButton;
    using Knob = MidiLearnControl<juce::Slider>;
    using Switch = MidiLearnControl<juce::ImageButton>;

    explicit KAVAMPAudioProcessorEditor (KAVAMPAudioProcessor& processor);
    ~KAVAMPAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    // Layout description and scaling.
    void loadLayoutFromJson();
    const DunmorGuiElement* findElement (const juce::String& name) const;
    const DunmorGuiElement* findElementInGroup (const juce::String& name, const juce::String& group) const;
    const DunmorGuiElement* findElementNameContains (const juce::String& text) const;
    const std::vector<DunmorGuiElement>& layoutElements() const noexcept { return elements; }

    void updateScaleTransform();
    juce::Rectangle<int> toScaled (juce::Rectangle<int> design) const noexcept { return transform.toScaled (design); }
    juce::Point<int> toDesign (juce::Point<int> pixel) const noexcept { return transform.toDesign (pixel); }
    const DesignTransform& designTransform() const noexcept { return transform; }

    //==============================================================================
    // Pages, their section bypass and the tuner.
    void setPage (int page);
    bool isSectionBypassed (int page) const;
    void toggleSectionBypass (int page);
    void toggleTuner();
    void refreshPageButtons();
    void applyPageVisibility();
    void refreshTunerVisibility();
    int currentPageNumber() const noexcept { return currentPage; }
    PageSlideComponent* pageSlideComponent() noexcept { return pageSlide.get(); }
    RackTunerComponent* rackTunerPanel() noexcept { return rackTuner.get(); }
    // The timer's period: 1000 / 30 ms, or 1000 / 60 ms while a slide or the tuner's drop runs.
    int timerIntervalMs() const noexcept { return getTimerInterval(); }

    //==============================================================================
    // Page painting.
    void paintPageSurface (juce::Graphics& g);
    void paintPinnedLabels (juce::Graphics& g);
    void paintRevisionBackground (juce::Graphics& g);
    // A picture of the page area as it stands, without the chrome that stays still over a
    // slide, the tuner, the tooltip window or any open overlay.
    juce::Image snapshotPageSurface();
    bool isPinnedPageChild (juce::Component& child) const;
    PageBackground& pageBackground() noexcept { return background; }

    //==============================================================================
    // Controls and their bindings. Every write is one change gesture, so hosts record it.
    void setIntParam (const juce::String& id, int value);
    void setBoolParam (const juce::String& id, bool value);
    void syncTransposeControls();
    // The gate and transpose toggles' pictures for their state, at about twice their size.
    void showRoundToggles();
    void refreshCabButtonsAndLEDs();
    void showInputLearnPopup();
    bool isTovinBankSelected() const;

    //==============================================================================
    // MIDI learn. A control's popup click opens the menu of its target; the MIDI page button
    // opens the overview of every target.
    template <typename T> void bindMidiControl (MidiLearnControl<T>& control, const juce::String& targetId)
    {
        control.onPopup = [this, targetId] { showMidiMenu (targetId); };
    }
    // The target the menu of a control bound to `id` acts on: pedal controls through the board
    // slot their pedal stands in; -1 when the map offers none.
    int midiTargetFor (const juce::String& id) const;
    juce::PopupMenu makeMidiMenu (int target) const;
    juce::PopupMenu makeMidiOverview() const;
    void showMidiMenu (const juce::String& id);
    void showMidiOverview (juce::Component* anchor);

    //==============================================================================
    // Presets.
    void applyValueTreePreset (const juce::ValueTree& preset, const juce::String& name);
    void applyDefaultPreset();
    void loadPresetFromFile (const juce::File& file);
    // False (and nothing changed) when the file could not be written.
    bool saveCurrentPresetToFile (const juce::String& name, const juce::File& file);
    void refreshPresetLabel();
    void onPresetOpenClicked();
    void onPresetSaveClicked();
    void onPresetRemoveClicked();
    void onPresetLeftClicked();
    void onPresetRightClicked();
    const juce::String& currentPresetName() const noexcept { return presetName; }
    int currentPresetIndex() const noexcept { return presetIndex; }
    UserPresetLibrary& presetLibrary() noexcept { return userPresets; }

    //==============================================================================
    // The design dropdown: at most one is open. Its own clicks close it after the event.
    ZorvFigma::Dropdown& showFigmaDropdown (std::vector<ZorvFigma::DropdownItem> items, juce::Rectangle<int> anchor,
                                            const ZorvFigma::DropdownStyle& style, std::function<void (int)> onSelect,
                                            std::function<void (int, bool)> onStar);
    void closeFigmaDropdown();
    ZorvFigma::Dropdown* openDropdown() noexcept { return dropdown.get(); }

    //==============================================================================
    // Slider value popups; every slider of the editor registers this listener.
    void showValuePopupForSlider (juce::Slider* slider);
    void updateValuePopupForSlider (juce::Slider* slider);
    void positionValuePopup (juce::Slider* slider);
    void hideValuePopup();
    juce::Slider::Listener& sliderValueListener() noexcept { return *sliderListener; }
    ZorvRevision::ValueLabel* valueLabelComponent() noexcept { return valueLabel.get(); }

    //==============================================================================
    void onLogoClicked();
    CleanTopUI::LevelMeter* levelMeter (int index) noexcept { return meters[(size_t) index].get(); }
    FilmStripImageComponent* gainLedStrip() noexcept { return gainLeds.get(); }
    ZorvRevision::WindowLook& windowLookAndFeel() noexcept { return windowLook; }
    ZorvRevision::EditorTips& tooltipWindow() noexcept { return tips; }

    void hideStandaloneOptionsButton();

    //==============================================================================
    // The CAB page's microphones and the POST page's analyser screens (EditorCabinet.cpp).
    void showMicTypeDropdown (int mic);
    // What the impulse-response chooser does with its file: a refused file shows its reason and
    // leaves the response that plays as it is. Whether the file was taken.
    bool loadUserImpulseResponse (const juce::File& file);
    juce::FileChooser* impulseResponseChooser() noexcept { return irChooser.get(); }
    ZorvRevision::CabMicSprite& cabMicSprite (int mic) noexcept { return *cabMicSprites[(size_t) (mic & 1)]; }
    ZorvRevision::CabMicPanel& cabMicPanel (int mic) noexcept { return *cabMicPanels[(size_t) (mic & 1)]; }
    ZorvRevision::PostRackPanel& postRackPanel (int stage) noexcept { return *postRackPanels[(size_t) (stage & 1)]; }

    // The pedal board page (EditorBoard.cpp) and the artwork devices on the pages
    // (EditorDevices.cpp). Board geometry is in board design units: the design space drawn
    // 4.14 % larger around (1103, 775) and 45 units higher.
    static constexpr std::array<int, 4> kPedalTileX { 266, 684, 1102, 1520 };
    static constexpr int kPedalTileWidth = 418;
    static constexpr float kBoardScale = 1.0414333f;
    static const std::array<const char*, 10> kPedalNames, kPedalBlurbs;
    const std::array<int, 4>& boardSlots() const noexcept { return slotPedals; }
    void syncPedalSlotsFromParam();
    void writePedalSlotsParam();
    void placePedalInSlot (int slot, int pedal);
    void removePedalFromSlot (int slot);
    void applyPedalOrder();
    int slotOfPedal (int pedal) const noexcept;
    void refreshRevisionControls();
    juce::Rectangle<int> toBoard (const juce::Rectangle<int>& board) const noexcept;
    juce::Rectangle<float> boardArtBounds (const juce::Rectangle<int>& board) const noexcept;
    juce::Rectangle<int> revisionPedalBounds (int slot, int pedal) const noexcept;
    juce::Rectangle<int> pedalSlotBay (int slot) const noexcept;
    juce::Rectangle<int> pedalBadge (int slot, int kind) const noexcept;
    juce::Point<int> toBoardDesign (juce::Point<int> pixel) const noexcept;
    void pedalHitTest (juce::Point<int> boardPoint, int& slot, int& badge) const noexcept;
    int pedalSlotFromDesignX (int x) const noexcept;
    void showAddPedalMenu (int slot);
    void showPedalSlotMenu (int slot);
    ZorvRevision::Device* pedalDevice (int pedal) const noexcept;
    ZorvRevision::Device* fxDevice (int unit) const noexcept; // 0 echo, 1 chamber, 2 post rack
    bool pedalDragVisible() const noexcept { return dragPedal >= 0 && dragMoved; }
    // What the lifted pedal and its shadow cover in the window; empty while nothing is lifted.
    juce::Rectangle<int> draggedPedalArea() const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;
    void refreshMeters();
    void refreshGainLeds();

    void loadImages();
    void createControls();
    void createRevisionControls();
    void initialiseMidiControls();
    std::unique_ptr<Knob> makeKnob (const juce::String& id, juce::LookAndFeel& look);
    std::unique_ptr<Switch> makeSwitch (const juce::String& id, bool visible);
    void showCabButtonLit (juce::ImageButton& button, bool lit);
    void chooseImpulseResponse();
    void showAudioSettings();
    void createCabPostPanels();
    void layoutCabPostPanels();
    void refreshCabPostPanels();
    void detectCurrentPreset();
    void choosePreset (int identifier);
    void stepPreset (bool next);

    void layoutControls();
    void layoutRevisionControls();
    void layoutFigmaChrome();
    void buildCabButtonShadow();
    void refreshMeterBackdrops();
    bool tunerStackedOnTop() const;

    KAVAMPAudioProcessor& processor;

    ZorvRevision::WindowLook windowLook;
    ZorvRevision::EditorTips tips;

    std::vector<DunmorGuiElement> elements;
    DesignTransform transform;

    // Pages.
    int currentPage = 1;
    std::unique_ptr<PageSlideComponent> pageSlide;
    PageBackground background;
    bool lastTunerFlag = false, tunerAnimating = false;
    double tunerStart = 0.0;

    // Controls. The attachments come after the sliders they hold, so they go first.
    std::unique_ptr<ZorvRevision::ValueLabel> valueLabel;
    std::unique_ptr<juce::Slider::Listener> sliderListener;
    juce::Component::SafePointer<juce::Slider> popupSlider;
    CleanTopUI::KnobLookAndFeel ringKnobLook;
    FilmStripLookAndFeel ampKnobLook;
    std::unique_ptr<Knob> inputKnob, gateKnob, outputKnob, transposeKnob;
    std::array<std::unique_ptr<Knob>, 9> ampKnobs; // pre, gain, the seven tone knobs
    std::unique_ptr<InputLearnButton> learnButton;
    std::unique_ptr<juce::ImageButton> logoButton;
    std::unique_ptr<Switch> ampBankSwitch, boostSwitch, gateSwitch, transposeSwitch;
    std::array<std::unique_ptr<PageButton>, 5> pageButtons; // by page number
    std::unique_ptr<PageButton> tunerButton, midiButton;
    std::array<std::unique_ptr<juce::ImageButton>, 5> cabButtons; // CAB A, CAB B, CAB C, IR, CAB OFF
    std::unique_ptr<TunerDimmerComponent> tunerDimmer;
    std::unique_ptr<RackTunerComponent> rackTuner;
    std::array<std::unique_ptr<CleanTopUI::LevelMeter>, 4> meters;
    std::unique_ptr<FilmStripImageComponent> gainLeds;
    std::unique_ptr<juce::ImageButton> presetPrevious, presetNext, presetSave, presetRemove, settingsButton;
    std::unique_ptr<PresetFieldButton> presetOpen;
    std::unique_ptr<juce::Label> presetLabel;
    std::array<std::unique_ptr<juce::ImageComponent>, 5> cabCaptions;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    juce::Image switchOn, switchOff, switchOnLed, switchOffLed, cabOn, cabOff;
    juce::Image cabButtonShadow, floorShadow;
    int cabShadowMargin = 0;
    // The parameters the tick reads, looked up once; null where the layout has none.
    struct PolledValues
    {
        using Value = const std::atomic<float>*;
        Value irenable = nullptr, irChoice = nullptr, gatebypass = nullptr, ampBank = nullptr, ampBoost = nullptr,
              stereo = nullptr, bypass = nullptr, transposeon = nullptr, ampProfile = nullptr;
        std::array<Value, 5> sectionBypass {}; // by page number
    };
    PolledValues polled;
    std::array<int, 9> cabSignature {}; // what the cabinet buttons and switches last showed
    bool cabSignatureValid = false;
    bool lastLearnActive = false;

    // Presets.
    FactoryPresetMap factoryPresets;
    UserPresetLibrary userPresets;
    juce::String presetName;
    int presetIndex = -1;

    // Pop-ups.
    juce::Component::SafePointer<juce::CallOutBox> inputLearnBox;
    std::unique_ptr<ZorvFigma::Dropdown> dropdown;
    std::unique_ptr<juce::FileChooser> irChooser;

    // The CAB and POST pages' panels; the post panels stand on the rack device's first two screens
    // and stay hidden when it has fewer.
    std::array<std::unique_ptr<ZorvRevision::CabMicSprite>, 2> cabMicSprites;
    std::array<std::unique_ptr<ZorvRevision::CabMicPanel>, 2> cabMicPanels;
    std::array<std::unique_ptr<ZorvRevision::PostRackPanel>, 2> postRackPanels;
    std::optional<std::array<juce::Rectangle<int>, 2>> postScreens;

    bool closing = false;

    // The pedal board page and the devices.
    void createDevices();
    void layoutDevices();
    void paintBoardOverlays (juce::Graphics& g);
    void paintPedalShadows (juce::Graphics& g);
    void paintBoardPage (juce::Graphics& g);
    void paintEmptyPedalBay (juce::Graphics& g, int slot, bool isDragGap);
    void paintPedalBadges (juce::Graphics& g, int slot);
    void paintDeviceShadow (juce::Graphics& g, ZorvRevision::Device& device, juce::Rectangle<int> placed);
    void repaintPedalBoard();
    std::array<int, 4> slotPedals { 0, -1, -1, -1 }; // pedal index per slot, -1 empty
    int lastChainCode = -1;
    int dragPedal = -1, dragX = 0, dragGrabOffset = 0;
    bool dragMoved = false;
    juce::Image dragImage;
    int hoverSlot = -1, hoverBadge = -1, pressedSlot = -1, pressedBadge = -1;
    juce::Rectangle<int> boardPageBounds, dropShadowBounds;
    juce::Image boardBase, boardDropShadow;
    std::array<std::unique_ptr<ZorvRevision::Device>, 10> pedalDevices;
    std::array<std::unique_ptr<ZorvRevision::Device>, 3> fxDevices; // echo, chamber, post rack

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KAVAMPAudioProcessorEditor)
};
