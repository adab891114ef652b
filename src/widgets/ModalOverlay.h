#pragma once

#include "widgets/CoveringOverlay.h"

#include <functional>

namespace ZorvRevision
{
// A question, prompt or notice inside the editor's window: it dims the whole parent and shows a
// small card with a title, a message or a single-line text field, and one or two buttons. OK,
// Return and Space answer yes, Cancel and Escape no; then the overlay goes away by itself.
class ModalOverlay : public CoveringOverlay, private juce::KeyListener
{
public:
    // A confirmation; an empty Cancel text shows the OK button alone.
    ModalOverlay (juce::Component& parent, const juce::String& title, const juce::String& message,
                  const juce::String& okText, const juce::String& cancelText, std::function<void (bool)> onAnswer);
    // A text prompt; the caller configures the field and the button texts.
    ModalOverlay (juce::Component& parent, const juce::String& title, const juce::String& initialText,
                  std::function<void (bool, juce::String)> onText);
    ~ModalOverlay() override;

    // A confirmation with the single button "OK" and no answer.
    static ModalOverlay& showNotice (juce::Component& parent, const juce::String& title, const juce::String& message);

    void resized() override;
    void paint (juce::Graphics& g) override;

    // Answers once: calls the callback with the answer (and the field's text), then the overlay
    // deletes itself after the current event.
    void answer (bool yes);

    bool isPrompt() const noexcept { return ! confirmation; }
    juce::TextEditor& textField() noexcept { return field; }
    juce::TextButton& okButton() noexcept { return ok; }
    juce::TextButton& cancelButton() noexcept { return cancel; }
    juce::Rectangle<int> cardBounds() const { return card.getBounds(); }
    juce::String messageText() const { return message.getText(); }

private:
    struct Card : juce::Component
    {
        void paint (juce::Graphics& g) override;
    };

    ModalOverlay (juce::Component& parent, const juce::String& title, bool confirmation);
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    Card card;
    juce::Label titleLabel, message;
    juce::TextEditor field;
    juce::TextButton ok { "OK" }, cancel { "Cancel" };
    std::function<void (bool, juce::String)> onText;
    std::function<void (bool)> onAnswer;
    bool confirmation;
    bool answered = false;
};
} // namespace ZorvRevision
