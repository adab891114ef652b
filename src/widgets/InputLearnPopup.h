#pragma once

#include "core/state/InputLearn.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The dialog in a call-out box at the LEARN button that runs the processor's input learn: it
// starts a measurement of five seconds, counts down with a progress bar, applies the suggested
// input gain when the measurement is usable and says how it went. It talks to the processor only
// through the input-learn request word (compare-and-swap), its published results and the
// "input" parameter; a cancel never touches a newer request than its own.
class InputLearnPopup : public juce::Component, private juce::Timer
{
public:
    // `owner` is the editor; once it is gone the popup does nothing.
    InputLearnPopup (zorvamp::InputLearn& learn, juce::RangedAudioParameter* input, juce::Component* owner);
    ~InputLearnPopup() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void begin();
    void finish (const juce::String& message);
    void close();

    bool isLearning() const noexcept { return state == 1; }
    float shownProgress() const noexcept { return progress; }
    juce::String statusText() const { return status.getText(); }
    juce::TextButton& learnButton() noexcept { return learn; }
    juce::TextButton& closeButton() noexcept { return closer; }

    // The countdown while measuring: whole seconds left of five, at least 1.
    static int secondsRemaining (float progress) noexcept;

private:
    void cancelOwn();
    float inputValue() const;

    zorvamp::InputLearn& inputLearn;
    juce::RangedAudioParameter* input;
    juce::Component::SafePointer<juce::Component> owner;

    juce::Label title, status;
    juce::TextButton learn { "LEARN" }, closer { "CLOSE" };

    int token = 0;
    int state = 0; // 0 idle, 1 learning
    float progress = 0.0f;
    float inputAtStart = 0.0f;
    double startTime = 0.0;
};
