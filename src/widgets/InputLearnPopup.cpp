/*
 * Runs one input-gain measurement at a time as a small state machine polled by a 30 Hz timer.
 * begin() requests a measurement and keeps the token it gets back. Each tick compares that token
 * with the shared request word, checks that the input has not moved, then reads either the result
 * or the progress. The outcomes the timer reports go through finish(), which gives the request
 * back and resets the buttons, while close() and the destructor give it back without a message.
 */
#include "widgets/InputLearnPopup.h"

#include "widgets/DesignTypefaces.h"

#include <cmath>

InputLearnPopup::InputLearnPopup (zorvamp::InputLearn& l, juce::RangedAudioParameter* in, juce::Component* o)
    : inputLearn (l), input (in), owner (o)
{
    const auto white = juce::Colours::white.withAlpha (0.85f);
    title.setText ("INPUT LEARN", juce::dontSendNotification);
    title.setFont (DesignTypefaces::font (15.0f, true));
    status.setText ("Play hard for 5 seconds after pressing Learn.", juce::dontSendNotification);
    status.setFont (DesignTypefaces::font (13.0f, false));
    status.setJustificationType (juce::Justification::topLeft);
    for (auto* label : { &title, &status })
    {
        label->setColour (juce::Label::textColourId, white);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    learn.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff353535));
    closer.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff262626));
    learn.onClick = [this] { begin(); };
    closer.onClick = [this] { close(); };
    addAndMakeVisible (learn);
    addAndMakeVisible (closer);
    setSize (320, 156);
    startTimerHz (30);
}

InputLearnPopup::~InputLearnPopup()
{
    stopTimer();
    cancelOwn();
}

// Rounds up and never shows zero: progress 0.5 leaves 2.5 seconds and shows 3, and progress 1
// gives 0, raised to 1.
int InputLearnPopup::secondsRemaining (float x) noexcept
{
    return juce::jmax (1, (int) std::ceil ((1.0f - x) * 5.0f));
}

float InputLearnPopup::inputValue() const
{
    return input != nullptr ? input->convertFrom0to1 (input->getValue()) : 0.0f;
}

// Tests the state, so finish() and close() must call it before they set the state to idle;
// afterwards it would do nothing.
void InputLearnPopup::cancelOwn()
{
    if (state == 1 && owner != nullptr)
        inputLearn.cancel (token);
}

void InputLearnPopup::begin()
{
    if (owner == nullptr)
        return;
    // The old request has to go before start() overwrites the token, since cancelling needs that
    // token.
    if (state == 1)
        cancelOwn();
    state = 0;
    inputAtStart = inputValue();
    token = inputLearn.start();
    state = 1;
    progress = 0.0f;
    startTime = juce::Time::getMillisecondCounterHiRes();
    learn.setEnabled (false);
    closer.setButtonText ("CANCEL");
    status.setText ("Play hard for 5 seconds...", juce::dontSendNotification);
    repaint();
}

void InputLearnPopup::finish (const juce::String& message)
{
    cancelOwn();
    state = 0;
    learn.setEnabled (true);
    learn.setButtonText ("LEARN AGAIN");
    closer.setButtonText ("CLOSE");
    status.setText (message, juce::dontSendNotification);
    repaint();
}

void InputLearnPopup::close()
{
    cancelOwn();
    state = 0;
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void InputLearnPopup::timerCallback()
{
    if (owner == nullptr)
    {
        state = 0;
        stopTimer();
        return;
    }
    if (state != 1)
        return;
    if (inputLearn.request.load() != token)
    {
        finish ("Learning cancelled. Input unchanged.");
        return;
    }
    // Compared in the parameter's own units: starting from 2.0, a move to 2.01 is tolerated and
    // one to 2.02 ends the measurement.
    if (std::abs (inputValue() - inputAtStart) > 0.011f)
    {
        finish ("Input changed during learning. Please try again.");
        return;
    }

    // The result counts only when the word and the result token still name this request after
    // the fields were read.
    const int result = inputLearn.status.load();
    const float gain = inputLearn.suggestedGain.load();
    if (inputLearn.request.load() == token && inputLearn.resultToken.load() == token)
    {
        progress = 1.0f;
        switch (result)
        {
            case zorvamp::InputLearn::usable:
                if (input != nullptr)
                {
                    // setValueNotifyingHost() takes a normalised value, hence the conversion; the
                    // gesture pair marks the change as one edit for the host.
                    input->beginChangeGesture();
                    input->setValueNotifyingHost (input->convertTo0to1 (gain));
                    input->endChangeGesture();
                }
                finish ("Input learned. Ready to play.");
                break;
            case zorvamp::InputLearn::clipped:
                finish ("Input clipped. Lower interface gain and try again.");
                break;
            case zorvamp::InputLearn::tooQuiet:
                finish ("Signal too quiet. Check input routing and try again.");
                break;
            default:
                finish ("Invalid input signal. Input unchanged.");
                break;
        }
        return;
    }

    // Progress published for another token counts as 0, so the bar starts empty instead of showing
    // an earlier run.
    const float x = inputLearn.progressToken.load() == token ? inputLearn.progress.load() : 0.0f;
    progress = x;
    status.setText ("Play hard... " + juce::String (secondsRemaining (x)) + " seconds remaining",
                    juce::dontSendNotification);
    // The limit runs from begin(), four seconds beyond the five shown, so the popup does not wait
    // forever when no result is published for its token.
    if (juce::Time::getMillisecondCounterHiRes() - startTime > 9000.0)
        finish ("No audio arriving. Enable input monitoring and retry.");
    else
        repaint();
}

void InputLearnPopup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const float track = (float) getWidth() - 32.0f;
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.fillRect (16.0f, 96.0f, track, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRect (16.0f, 96.0f, juce::jmax (track * progress, 0.0f), 4.0f);
}

void InputLearnPopup::resized()
{
    const int w = getWidth();
    title.setBounds (12, 8, w - 24, 26);
    status.setBounds (12, 36, w - 24, 54);
    learn.setBounds (16, 112, 136, 28);
    // At the popup's width of 320 this gives 136, as wide as the learn button.
    closer.setBounds (168, 112, w - 184, 28);
}
