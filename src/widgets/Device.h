#pragma once

#include "widgets/DeviceScreenText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ZorvRevision
{
// One pedal or rack unit drawn entirely from artwork and built from its description,
// "<name>/device.json": a base image, controls cut from sprite sheets and bound to parameters,
// their drop shadows and, for the echo and chamber units, a character screen. Descriptions come
// from outside the code, so every member is read defensively: what a description does not say
// well is left out, and nothing is ever read outside an image or a list.
class Device : public juce::Component
{
public:
    using MidiRequest = std::function<void (const juce::String& parameterId)>;

    // Loads "<name>/device.json" from the artwork. `gainReduction` (the dechugger's reading in dB,
    // written by the audio thread) may be null, as may `sliderListener`.
    Device (juce::AudioProcessorValueTreeState& tree, const juce::String& name, MidiRequest midiRequest,
            juce::Slider::Listener* sliderListener, const std::atomic<float>* gainReduction);
    // The same from a description already parsed.
    Device (juce::AudioProcessorValueTreeState& tree, const juce::String& name, const juce::var& description,
            MidiRequest midiRequest, juce::Slider::Listener* sliderListener, const std::atomic<float>* gainReduction);
    ~Device() override;

    // The parsed description of a unit; void when it is missing or no JSON.
    static juce::var loadDescription (const juce::String& name);

    // Brings buttons, lamps and the screen to their parameters; repaints only what changed.
    void refresh();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Where the unit stands on its page, in design units; the editor may move it.
    juce::Rectangle<int> pageBounds;
    // The echo tempo in BPM for the screen; 120 while unset.
    std::function<float()> tempoSource;

    // Canvas size in design units; empty when the description gave none.
    juce::Rectangle<float> canvas() const noexcept { return { canvasWidth, canvasHeight }; }
    const std::vector<juce::Rectangle<float>>& screenRects() const noexcept { return screens; }
    // The post rack's band range printed over its artwork; empty when the artwork's own is right.
    const juce::String& bandRange() const noexcept { return bandRangeText; }
    // A control's rectangle in canvas units, after the unit's own adjustments.
    juce::Rectangle<float> controlBounds (int index) const;
    const juce::Image& pedalShadowImage() const noexcept { return pedalShadow; }
    juce::Rectangle<float> pedalShadowBounds() const noexcept { return pedalShadowArea; }
    // The board shadow resampled once to a size in pixels, for pages that draw it every frame.
    const juce::Image& pedalShadowAt (int width, int height);
    const deviceScreen::Texts& screenTexts() const noexcept { return shownScreen; }
    bool hasScreen() const noexcept { return screenKind != ScreenKind::none; }

    // The controls made, in description order.
    int numControls() const noexcept { return (int) controls.size(); }
    juce::String controlParameter (int index) const;
    // The widget of a control (a slider, a button or a lamp); null when out of range.
    juce::Component* controlWidget (int index) const;
    // The sprite frame a button or lamp shows; -1 before the first refresh or for sliders.
    int controlFrame (int index) const;

    // The screen's area on the component, in whole pixels.
    juce::Rectangle<int> screenRepaintArea() const;

    struct Control;
    class Skin;

private:
    enum class ScreenKind
    {
        none,
        echo,
        chamber
    };

    void preparePostRack (const juce::var& description);
    void placeEqPower (Control& control, const juce::String& kind);
    void build (const juce::var& description, const MidiRequest& midiRequest, juce::Slider::Listener* listener);
    void addControl (const juce::String& key, const juce::var& c, const MidiRequest& midiRequest,
                     juce::Slider::Listener* listener);
    bool litState (const Control& c) const;
    void showFrame (Control& c, int frame);
    void refreshScreen();
    void paintScreen (juce::Graphics& g);
    void drawScreenText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
                         bool lit) const;
    float rawValue (const char* id) const;

    juce::AudioProcessorValueTreeState& parameters;
    juce::Image base;
    juce::String bandRangeText;
    juce::Rectangle<float> lampArea, powerArea; // the post rack's EQ power lamp and rocker
    const std::atomic<float>* reduction = nullptr;
    const std::atomic<float>*dechugOn = nullptr, *postBypass = nullptr;
    juce::Image pedalShadow, scaledPedalShadow;
    juce::Rectangle<float> pedalShadowArea;
    std::vector<juce::Rectangle<float>> screens;
    juce::Rectangle<float> screenArea { 685.0f, 895.0f, 1030.0f, 285.0f };
    ScreenKind screenKind = ScreenKind::none;
    deviceScreen::Texts shownScreen;
    juce::Typeface::Ptr screenFace;
    float canvasWidth = 0.0f, canvasHeight = 0.0f;
    std::vector<std::unique_ptr<Control>> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Device)
};
} // namespace ZorvRevision
