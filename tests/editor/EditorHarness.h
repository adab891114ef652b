#pragma once

// Running the real processor's editor in a test: messages pumped on the test's thread (the
// message thread), audio blocks run on a thread of their own as a host runs them.

#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "support/MessagePump.h"
#include "support/TestArtifacts.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace editortest
{
using kavtest::pumpMessages;
using kavtest::pumpUntil;

// Hosts install an X error handler that carries on; the framework leaves that to them inside a
// plug-in, and a display without a window manager refuses some of the window properties it sets.
inline void ignoreXErrorsAsHostsDo()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    juce::Desktop::getInstance().getDisplays(); // connects to the display, loading the X library
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

inline std::unique_ptr<KAVAMPAudioProcessorEditor> openEditor (KAVAMPAudioProcessor& processor)
{
    auto* editor = dynamic_cast<KAVAMPAudioProcessorEditor*> (processor.createEditorIfNeeded());
    return std::unique_ptr<KAVAMPAudioProcessorEditor> (editor);
}

// Plays a sine through the processor, block after block, until stopped.
class AudioRunner
{
public:
    explicit AudioRunner (KAVAMPAudioProcessor& p, double hz = 220.0, float amplitude = 0.2f)
        : processor (p), frequency (hz), level (amplitude)
    {
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~AudioRunner()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    long blocks() const noexcept { return done.load(); }
    void setFrequency (double hz) noexcept { frequency = hz; }
    void setLevel (float amplitude) noexcept { level = amplitude; }

    // Waits (generously) until the audio thread has finished `count` more blocks.
    bool advances (long count, int timeoutMs = 5000) const
    {
        const long target = blocks() + count;
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (blocks() < target && juce::Time::getMillisecondCounterHiRes() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return blocks() >= target;
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (running)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float v = level.load() * (float) std::sin (phase);
                phase = std::fmod (phase + 2.0 * juce::MathConstants<double>::pi * frequency.load() / 48000.0,
                                   2.0 * juce::MathConstants<double>::pi);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            processor.processBlock (buffer, midi);
            ++done;
            // A host's callback leaves the processor idle between blocks.
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    KAVAMPAudioProcessor& processor;
    std::atomic<double> frequency;
    std::atomic<float> level;
    std::atomic<bool> running { true };
    std::atomic<long> done { 0 };
    std::thread thread;
};

// The editor in a window of its own on the display, driven by the events a windowing system
// delivers through the window's peer: presses, drags and keys reach the components the way a
// user's do, hit tests and all.
class EditorWindow
{
public:
    explicit EditorWindow (KAVAMPAudioProcessor& processor, int width = 1100, int height = 675)
    {
        editor = openEditor (processor);
        ignoreXErrorsAsHostsDo();
        editor->setSize (width, height);
        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        pumpUntil ([this] { return editor->getPeer() != nullptr; });
        pumpMessages (60);
    }

    ~EditorWindow() { close(); }

    void close()
    {
        if (editor == nullptr)
            return;
        editor->removeFromDesktop();
        editor.reset();
        pumpMessages (10);
    }

    KAVAMPAudioProcessorEditor& operator*() const { return *editor; }
    KAVAMPAudioProcessorEditor* operator->() const { return editor.get(); }

    // A child of the editor by its component ID; fails the test when there is none.
    juce::Component& find (const juce::String& id) const
    {
        auto* c = editor->findChildWithID (id);
        EXPECT_NE (c, nullptr) << "no component " << id;
        return c != nullptr ? *c : *editor;
    }

    juce::Point<float> centreOf (const juce::Component& c) const
    {
        return editor->getLocalArea (&c, c.getLocalBounds()).toFloat().getCentre();
    }

    void move (juce::Point<float> at) { send (at, {}); }

    void press (juce::Point<float> at, bool right = false)
    {
        takeWindowFocus(); // a click lands in a focused window
        time += 1000;      // never a double click
        send (at, right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    }

    void release (juce::Point<float> at) { send (at, {}); }

    void click (juce::Point<float> at, bool right = false)
    {
        move (at);
        press (at, right);
        release (at);
        pumpMessages (5);
    }

    void click (const juce::Component& c, bool right = false) { click (centreOf (c), right); }
    void rightClick (const juce::Component& c) { click (centreOf (c), true); }

    // A press on the component, a drag by `by` in a few steps and the release.
    void drag (const juce::Component& c, juce::Point<float> by) { drag (centreOf (c), by); }

    // The same from a point of the editor.
    void drag (juce::Point<float> from, juce::Point<float> by)
    {
        move (from);
        press (from);
        for (int i = 1; i <= 8; ++i)
            send (from + by * ((float) i / 8.0f), juce::ModifierKeys::leftButtonModifier);
        release (from + by);
        pumpMessages (5);
    }

    // A press at `from`, a drag by `by` in `steps` steps and the release; `between` runs after
    // each step, while the button is still down.
    void dragBy (juce::Point<float> from, juce::Point<float> by, const std::function<void (int)>& between = {},
                 int steps = 12)
    {
        move (from);
        press (from);
        for (int i = 1; i <= steps; ++i)
        {
            send (from + by * ((float) i / (float) steps), juce::ModifierKeys::leftButtonModifier);
            pumpMessages (5);
            if (between)
                between (i);
        }
        release (from + by);
        pumpMessages (5);
    }

    bool key (const juce::KeyPress& k)
    {
        takeWindowFocus();
        return editor->getPeer()->handleKeyPress (k);
    }

    void typeText (const juce::String& text)
    {
        for (const auto c : text)
            key (juce::KeyPress ((int) c, {}, c));
    }

    // Presses the item of an open popup menu that reads `text`, as an accessibility client does.
    bool chooseMenuItem (const juce::String& text)
    {
        auto* handler = findMenuItem (*editor, text);
        return handler != nullptr && handler->getActions().invoke (juce::AccessibilityActionType::press);
    }

    // Opens the submenu under the item that reads `text`.
    bool openSubMenu (const juce::String& text)
    {
        auto* handler = findMenuItem (*editor, text);
        return handler != nullptr && handler->getActions().invoke (juce::AccessibilityActionType::showMenu);
    }

    // The texts of the items of the open popup menus.
    juce::StringArray menuItems() const
    {
        juce::StringArray texts;
        collectMenuItems (*editor, texts);
        return texts;
    }

    bool menuIsOpen() const { return ! menuItems().isEmpty(); }

private:
    // Test programs running side by side share one display and take its keyboard focus from each
    // other; the window takes it back as a user's click would, and its focused child with it.
    void takeWindowFocus()
    {
        auto* peer = editor->getPeer();
        for (int attempt = 0; attempt < 5 && ! peer->isFocused(); ++attempt)
        {
            peer->grabFocus();
            if (pumpUntil ([peer] { return peer->isFocused(); }, 100))
                pumpMessages (5);
        }
    }

    void send (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, time++);
    }

    static juce::AccessibilityHandler* findMenuItem (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* h = child->getAccessibilityHandler())
                if (h->getRole() == juce::AccessibilityRole::menuItem && h->getTitle() == text)
                    return h;
            if (auto* found = findMenuItem (*child, text))
                return found;
        }
        return nullptr;
    }

    static void collectMenuItems (juce::Component& parent, juce::StringArray& texts)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* h = child->getAccessibilityHandler())
                if (h->getRole() == juce::AccessibilityRole::menuItem)
                    texts.add (h->getTitle());
            collectMenuItems (*child, texts);
        }
    }

    std::unique_ptr<KAVAMPAudioProcessorEditor> editor;
    juce::int64 time = juce::Time::currentTimeMillis();
};

using kavtest::writePicture;

// Average colour of a design-space area on a window-sized picture.
inline juce::Colour averageOver (const juce::Image& image, const DesignTransform& t, juce::Rectangle<int> design)
{
    const auto area = t.toScaled (design).getIntersection (image.getBounds());
    double r = 0, g = 0, b = 0;
    const double n = juce::jmax (1, area.getWidth() * area.getHeight());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }
    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}
} // namespace editortest
