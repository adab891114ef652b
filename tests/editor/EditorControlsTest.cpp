// The editor's controls through real presses and drags in a window, heard as a host hears them:
// every bound knob and switch writes its parameter inside exactly one change gesture, and a host's
// change shows on the next tick without the editor writing anything back.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "widgets/InputLearnPopup.h"

#include <gtest/gtest.h>

#include <map>

using namespace editortest;

namespace
{
// What the host hears of the parameters.
struct HostRecorder : juce::AudioProcessorListener
{
    // The value is dropped, as the tests read it back from the processor. The first call for an
    // index creates its map entry, so later calls raise the count and not the number of entries.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Counts just the notifications flagged as changed state outside the parameters, so one
        // about something else leaves the total alone.
        if (details.nonParameterStateChanged)
            ++nonParameterState;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    // Empties the three per-parameter maps but keeps nonParameterState, which runs on for the
    // recorder's whole life.
    void clear()
    {
        changes.clear();
        begins.clear();
        ends.clear();
    }

    // Distinct parameters and not calls: a drag that writes one parameter eight times still gives
    // 1.
    int changedParameters() const { return (int) changes.size(); }

    std::map<int, int> changes, begins, ends;
    int nonParameterState = 0;
};

// The ID has to name a parameter of the processor, because the pointer is used without a check.
// The index is the key the recorder's maps use.
int indexOf (KAVAMPAudioProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id)->getParameterIndex();
}

// Ties the recorder's registration to a scope. Declared after the processor and the recorder, it
// is destroyed before both, so the processor is never left holding a listener that is gone.
struct Listening
{
    Listening (KAVAMPAudioProcessor& p, HostRecorder& r) : processor (p), recorder (r)
    {
        processor.addListener (&recorder);
    }
    ~Listening() { processor.removeListener (&recorder); }
    KAVAMPAudioProcessor& processor;
    HostRecorder& recorder;
};
} // namespace

TEST (EditorControls, EveryKnobDragIsOneGesture)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    HostRecorder host;
    Listening listening (processor, host);
    for (const auto* id : { "input", "gate", "output", "transpose", "pre", "ampProfile", "eq_low", "eq_mid", "eq_high",
                            "tight", "tame", "presence", "depth" })
    {
        // The default has to leave room above it, since the drag is expected to raise the value.
        const float before = kavtest::rawValue (processor, id);
        host.clear();
        // Negative y is upward. The drag sends eight moves between one press and one release, so a
        // gesture opened per move would count eight and not one.
        window.drag (window.find (id), { 0.0f, -40.0f });
        const int index = indexOf (processor, id);
        EXPECT_EQ (host.begins[index], 1) << id;
        EXPECT_EQ (host.ends[index], 1) << id;
        EXPECT_GT (kavtest::rawValue (processor, id), before) << id;
        EXPECT_EQ (host.changedParameters(), 1) << id << ": only its own parameter moves";
        // The lookups above already created this index's entry even if nothing was heard, so a
        // size of 1 means that no other parameter began a gesture.
        EXPECT_EQ (host.begins.size(), 1u) << id;
    }
}

TEST (EditorControls, EverySwitchAndButtonClickIsOneGesture)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    HostRecorder host;
    Listening listening (processor, host);
    // The control clicked and the parameter checked can differ: CAB C is judged by irChoice, while
    // CAB A is judged by irenable, which CAB OFF has just set to 0.
    struct Case
    {
        const char* control;
        const char* parameter;
        float after;
    };
    // In this order from the defaults; the last row of each pair returns the parameter.
    const Case cases[] {
        { "ampBoost", "ampBoost", 1.0f },       { "ampBoost", "ampBoost", 0.0f },
        { "ampBank", "ampBank", 1.0f },         { "ampBank", "ampBank", 0.0f },
        { "gatebypass", "gatebypass", 1.0f },   { "gatebypass", "gatebypass", 0.0f },
        { "transposeon", "transposeon", 1.0f }, { "transposeon", "transposeon", 0.0f },
        { "CAB C", "irChoice", 3.0f },          { "CAB OFF", "irenable", 0.0f },
        { "CAB A", "irenable", 1.0f },          { "FX", "uiPage", 2.0f },
    };
    // All rows share one processor and editor, so each starts from the state the row before left.
    // Reordering them changes what a toggle is expected to become.
    for (const auto& c : cases)
    {
        host.clear();
        window.click (window.find (c.control));
        const int index = indexOf (processor, c.parameter);
        EXPECT_FLOAT_EQ (kavtest::rawValue (processor, c.parameter), c.after) << c.control;
        EXPECT_EQ (host.begins[index], 1) << c.control;
        EXPECT_EQ (host.ends[index], 1) << c.control;
        // A click such as FX may start a page slide. It has to finish before page 1 is asked for,
        // and that slide before the next click, or the press could land on a moving page. Whatever
        // setPage writes is wiped by the clear at the top of the next row.
        pumpUntil ([&] { return ! window->pageSlideComponent()->isVisible(); });
        window->setPage (1);
        pumpUntil ([&] { return ! window->pageSlideComponent()->isVisible(); });
    }

    // The switches show their parameters: the gate's bypass dims its knob, transposition off dims
    // the pitch knob.
    window.click (window.find ("gatebypass"));
    // A property that was never set converts to false, so this passes only if the editor marked
    // the knob. The table left both switches at 0: the gate needed the click above, the pitch knob
    // is dimmed without one.
    EXPECT_TRUE ((bool) window.find ("gate").getProperties()["cleanInactive"]);
    EXPECT_TRUE ((bool) window.find ("transpose").getProperties()["cleanInactive"]);
    window.click (window.find ("transposeon"));
    EXPECT_FALSE ((bool) window.find ("transpose").getProperties()["cleanInactive"]);
}

TEST (EditorControls, HostChangesShowOnTheNextTickWithoutWriteBack)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    HostRecorder host;
    Listening listening (processor, host);
    const std::pair<const char*, float> automation[] { { "input", 6.5f },       { "gate", -40.0f },
                                                       { "ampProfile", 3.25f }, { "eq_mid", 0.8f },
                                                       { "ampBoost", 1.0f },    { "ampBank", 1.0f },
                                                       { "gatebypass", 1.0f },  { "transposeon", 1.0f },
                                                       { "irChoice", 2.0f },    { "transpose", -5.0f } };
    for (const auto& [id, value] : automation)
        kavtest::setParameter (processor, id, value);
    // Drops what setParameter itself reported, so anything counted from here on came after the
    // automation.
    host.clear();
    // The processor rebuilds its amp models on the message thread meanwhile; the editor's next
    // tick comes after that.
    ASSERT_TRUE (pumpUntil ([&] { return dynamic_cast<juce::Button&> (window.find ("CAB B")).getToggleState(); }));
    // Gives the editor further ticks, so that a delayed write-back would still be heard before the
    // counts are read.
    pumpMessages (80);

    EXPECT_EQ (host.changedParameters(), 0) << "the editor wrote back";
    EXPECT_TRUE (host.begins.empty());
    // Compared with the stored value and not the number in the table, so any rounding by the
    // parameter's own range does not matter.
    for (const auto* id : { "input", "gate", "ampProfile", "eq_mid", "transpose" })
        EXPECT_NEAR (dynamic_cast<juce::Slider&> (window.find (id)).getValue(), kavtest::rawValue (processor, id), 1e-4)
            << id;
    // The switch transposeon is kept out of this loop because its button is the inverse of its
    // parameter: at 1 it reads as not toggled.
    for (const auto* id : { "ampBoost", "ampBank", "gatebypass" })
        EXPECT_TRUE (dynamic_cast<juce::Button&> (window.find (id)).getToggleState()) << id;
    // The pitch switch is down while transposition is off.
    EXPECT_FALSE (dynamic_cast<juce::Button&> (window.find ("transposeon")).getToggleState());
    EXPECT_TRUE (dynamic_cast<juce::Button&> (window.find ("CAB B")).getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button&> (window.find ("CAB A")).getToggleState());
    // Gain 3.25 stands a quarter of the way from the third lamp to the fourth.
    EXPECT_EQ (window->gainLedStrip()->frameIndex, 2);
    EXPECT_NEAR (window->gainLedStrip()->blend, 0.25f, 1e-4f);
}

TEST (EditorControls, GainLampsFollowTheGainPosition)
{
    struct Case
    {
        float gain;
        int frame;
        float blend;
    };
    for (const auto& c : { Case { 1.0f, 0, 0.0f }, Case { 9.0f, 8, 0.0f }, Case { 5.5f, 4, 0.5f },
                           Case { 0.5f, 0, 0.0f }, Case { 12.0f, 8, 0.0f } })
    {
        // Gain counts from 1 and frames from 0: 5.5 is 4.5 steps up, so frame 4 blended 0.5 toward
        // the next. Gains outside 1 to 9 stop at the end frames with no blend, as 12 gives frame 8
        // and 0.
        const auto p = FilmStripImageComponent::positionFor (c.gain, 9);
        EXPECT_EQ (p.frame, c.frame) << c.gain;
        EXPECT_NEAR (p.blend, c.blend, 1e-5f) << c.gain;
    }
}

TEST (EditorControls, ClosingWithTheTunerOnAndALearnRunningHandsEverythingBack)
{
    KAVAMPAudioProcessor processor;
    HostRecorder host;
    // Listening starts before the window opens and outlasts it, so what the editor reports while
    // closing is heard.
    Listening listening (processor, host);
    EditorWindow window (processor);
    window.click (window.find ("TUNER"));
    ASSERT_TRUE (processor.tunerActive.load());

    window.click (window.find ("LEARN"));
    InputLearnPopup* popup = nullptr;
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            // The popup is two levels down, inside a call-out box that is a child of the editor.
            // The search assigns popup as it goes, and the assertion around it stops the test
            // before a null one is used.
            for (auto* child : window->getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                    for (auto* inside : box->getChildren())
                        if ((popup = dynamic_cast<InputLearnPopup*> (inside)) != nullptr)
                            return true;
            return false;
        }));
    window.click (popup->learnButton());
    EXPECT_TRUE (popup->isLearning());
    // Only the low two bits are compared: 1 while learning, 0 once the editor has closed.
    EXPECT_EQ (processor.inputLearn.request.load() & 3, 1);

    // Set by hand to stand for a binding changed while the editor was open; closing is expected to
    // report it to the host as changed state.
    processor.midiControlMap.bindingsChanged = true;
    // The editor is destroyed here, so the window can no longer be searched or clicked. The
    // destructor's own close then returns at once.
    window.close();
    EXPECT_FALSE (processor.tunerActive.load());
    EXPECT_EQ (processor.inputLearn.request.load() & 3, 0);
    // The count was never cleared, so 1 also shows that the tuner and learn clicks reported
    // nothing of this kind.
    EXPECT_EQ (host.nonParameterState, 1);
    // Time for a second, deferred notification to arrive; the count must not move.
    pumpMessages (50);
    EXPECT_EQ (host.nonParameterState, 1);
}
