/*
 * Builds a modal card in two forms, confirmation and text prompt, on one shared constructor.
 * Buttons and keys all lead to answer(), which takes effect once, schedules the overlay's removal
 * and then calls the callback that belongs to the form. The layout depends on the form and on
 * whether Cancel is visible, so both public constructors lay out again after setting that.
 */
#include "widgets/ModalOverlay.h"

#include "widgets/DesignTypefaces.h"

namespace ZorvRevision
{
// The text field and the message are not added here, and Cancel is added hidden; each public
// constructor shows what its form needs.
ModalOverlay::ModalOverlay (juce::Component& p, const juce::String& title, bool isConfirmation)
    : CoveringOverlay (p), confirmation (isConfirmation)
{
    addAndMakeVisible (card);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (DesignTypefaces::font (16.0f, true));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    card.addAndMakeVisible (titleLabel);

    ok.onClick = [this] { answer (true); };
    cancel.onClick = [this] { answer (false); };
    card.addAndMakeVisible (ok);
    card.addChildComponent (cancel);
    // Keys that the focused button or field leaves unused travel up to the overlay and reach
    // keyPressed() through this listener.
    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

ModalOverlay::ModalOverlay (juce::Component& p, const juce::String& title, const juce::String& text,
                            const juce::String& okText, const juce::String& cancelText,
                            std::function<void (bool)> callback)
    : ModalOverlay (p, title, true)
{
    onAnswer = std::move (callback);
    message.setText (text, juce::dontSendNotification);
    message.setJustificationType (juce::Justification::centredLeft);
    message.setFont (DesignTypefaces::font (15.0f, false));
    message.setColour (juce::Label::textColourId, juce::Colours::white);
    card.addAndMakeVisible (message);
    ok.setButtonText (okText.isEmpty() ? juce::String ("OK") : okText);
    cancel.setButtonText (cancelText);
    cancel.setVisible (cancelText.isNotEmpty());
    resized();
    ok.grabKeyboardFocus();
}

ModalOverlay::ModalOverlay (juce::Component& p, const juce::String& title, const juce::String& initialText,
                            std::function<void (bool, juce::String)> callback)
    : ModalOverlay (p, title, false)
{
    onText = std::move (callback);
    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setScrollbarsShown (false);
    field.setCaretVisible (true);
    // The field would swallow Return and Escape; the overlay answers them.
    field.setEscapeAndReturnKeysConsumed (false);
    field.setFont (DesignTypefaces::font (17.0f, false));
    field.setText (initialText, false);
    card.addAndMakeVisible (field);
    cancel.setVisible (true);
    resized();
    field.grabKeyboardFocus();
}

ModalOverlay::~ModalOverlay()
{
    removeKeyListener (this);
}

// The overlay owns itself: the reference is valid only until the notice has been answered and
// removed.
ModalOverlay& ModalOverlay::showNotice (juce::Component& p, const juce::String& title, const juce::String& text)
{
    return *new ModalOverlay (p, title, text, "OK", {}, nullptr);
}

// The flag is set first, so a second press or a call from inside the callback returns at once.
// Callbacks and text are taken out of the members before removal is scheduled, so the callback
// runs from locals and does not depend on the overlay's members.
void ModalOverlay::answer (bool yes)
{
    if (answered)
        return;
    answered = true;
    auto textCallback = std::move (onText);
    auto answerCallback = std::move (onAnswer);
    const auto text = field.getText();
    leaveParentLater();
    if (confirmation)
    {
        if (answerCallback)
            answerCallback (yes);
    }
    else if (textCallback)
        textCallback (yes, text);
}

bool ModalOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
        answer (true);
    else if (key == juce::KeyPress::escapeKey)
        answer (false);
    else
        return false;
    return true;
}

// In a parent 800 wide, w is 600, the card 520 and inner 496. Two buttons are then 240 wide each,
// at x = 16 and x = 264, leaving 16 at both edges. A lone OK button sits at x = 199 with width
// 122, centred on the card.
void ModalOverlay::resized()
{
    const int w = juce::jmin (getWidth(), 600);
    const int cardWidth = w - 80, inner = w - 104;
    const int cardHeight = confirmation ? 160 : 110;
    card.setBounds ((getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight);
    titleLabel.setBounds (12, 12, inner, 22);
    message.setBounds (12, 34, inner, 72);
    field.setBounds (12, 34, inner, 28);
    const int top = confirmation ? 110 : 66;
    if (cancel.isVisible())
    {
        ok.setBounds (16, top, inner / 2 - 8, 28);
        cancel.setBounds (inner / 2 + 16, top, inner - inner / 2 - 8, 28);
    }
    else
        ok.setBounds ((w - 234) / 2 + 16, top, 122, 28);
}

void ModalOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.65f));
}

void ModalOverlay::Card::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.68f));
    // The half-pixel inset keeps the one-pixel outline inside the card's bounds.
    g.drawRoundedRectangle (r.reduced (0.5f), 5.0f, 1.0f);
}
} // namespace ZorvRevision
