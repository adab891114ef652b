#pragma once

#include "widgets/KnobLookAndFeel.h"
#include "widgets/MidiLearnControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ZorvRevision
{
// A two-state switch drawn by its owner. As a plain toggle any click flips it; as an axis or
// mono/stereo switch each half of it stands for one state, and only a click on the other
// state's half flips it.
class HorizontalGateSwitch : public juce::Button
{
public:
    enum Mode
    {
        plainToggle = 0,
        axisSwitch = 1, // left half on (off axis), right half off
        monoStereo = 2, // left half off (mono), right half on
    };

    HorizontalGateSwitch();

    // The toggle state without notification, even while the switch is disabled.
    void syncState (bool on);
    int mode = plainToggle;
    std::function<void()> onMidiLearn;
    // After a click of the user's has set the state and the listeners (the parameter attachment)
    // have seen it. Unlike onClick, a state set from the parameter does not call it.
    std::function<void()> onUserClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

protected:
    void clicked (const juce::ModifierKeys&) override;
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    int pressX = 0;
    bool popupPress = false;
    bool inUserClick = false, userClicked = false;
};

// The controls of one cabinet microphone: type, distance, position, level, axis, phase, its
// enable switch and the shared mono/stereo switch, all bound to the cabinet parameters. The
// panel draws its frame, captions and switch faces in a design space 394 units wide.
class CabMicPanel : public juce::Component
{
public:
    static constexpr float designWidth = 394.0f;
    static const std::array<const char*, 6> typeNames;

    // A ring knob that may run backwards; its popup click goes to MIDI learn.
    class MicKnob : public MidiLearnControl<juce::Slider>
    {
    public:
        MicKnob() = default;
        bool reversed = false;
        double valueToProportionOfLength (double value) override;
        double proportionOfLengthToValue (double proportion) override;
    };

    // Nothing but a target for clicks over the type display.
    class ClickArea : public juce::Button
    {
    public:
        ClickArea() : juce::Button ("Microphone") {}
        void paintButton (juce::Graphics&, bool, bool) override {}
    };

    CabMicPanel (juce::AudioProcessorValueTreeState& tree, int micIndex,
                 std::function<void (const juce::String&)> midiLearn, juce::Slider::Listener* sliderListener);
    ~CabMicPanel() override;

    // Follows the parameters; `active` while a designed cabinet plays.
    void refresh (bool active);
    // Switching off the last enabled microphone switches the other one on.
    void keepOneMicrophoneOn();

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onChanged;
    std::function<void (int)> onTypeMenu;

    int micIndex() const noexcept { return mic; }
    bool isMicrophoneOn() const noexcept { return micOn; }
    juce::ComboBox& typeBox() noexcept { return type; }
    ClickArea& typeClickArea() noexcept { return clickArea; }
    MicKnob& distanceKnob() noexcept { return distance; }
    MicKnob& positionKnob() noexcept { return position; }
    MicKnob& levelKnob() noexcept { return level; }
    HorizontalGateSwitch& axisSwitch() noexcept { return switches[0]; }
    HorizontalGateSwitch& phaseSwitch() noexcept { return switches[1]; }
    HorizontalGateSwitch& enableSwitch() noexcept { return switches[mic == 0 ? 4 : 2]; }
    HorizontalGateSwitch& stereoSwitch() noexcept { return switches[mic == 0 ? 2 : 3]; }

private:
    juce::String paramId (const char* field) const;
    float raw (const juce::String& id, float fallback) const;
    void paintSwitchFace (juce::Graphics&, const char* left, float leftCentre, float leftWidth, const char* right,
                          float rightCentre, float rightWidth, float top, bool leftChosen, bool enabled) const;

    juce::ComboBox type;
    MicKnob distance, position, level;
    // Axis, phase, then three places for the enable and mono/stereo switches, which the two
    // microphones take in different order; one is never shown.
    std::array<HorizontalGateSwitch, 5> switches;
    ClickArea clickArea;
    CleanTopUI::KnobLookAndFeel knobLook;
    const int mic;
    juce::AudioProcessorValueTreeState& tree;
    bool active = false, micOn = true;
    int signature = -1;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> typeAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
};
} // namespace ZorvRevision
