// MIDI learn from the editor: a right click on a control opens its menu, whose items arm or clear
// the processor's control map; pedal controls reach their board slot's target; the MIDI button
// shows a pending learn; closing the editor disarms it.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
juce::StringArray itemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSectionHeader)
            texts.add (it.getItem().text);
    return texts;
}

juce::String header (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isSectionHeader)
            return it.getItem().text;
    return {};
}
} // namespace

TEST (EditorMidi, RightClickArmsTheTargetAndTheMidiButtonShowsIt)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& map = processor.midiControlMap;
    auto& midi = dynamic_cast<juce::Button&> (window.find ("MIDI"));
    EXPECT_EQ (midi.getTooltip(), "Open MIDI assignments");

    // A knob is no footswitch; its right click neither moves it nor starts a gesture.
    const float gate = kavtest::rawValue (processor, "gate");
    window.rightClick (window.find ("gate"));
    ASSERT_TRUE (pumpUntil ([&] { return window.menuIsOpen(); }));
    EXPECT_TRUE (window.menuItems().contains ("MIDI Learn: absolute / expression"));
    EXPECT_FALSE (window.menuItems().contains ("MIDI Learn: toggle footswitch"));
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "gate"), gate);
    ASSERT_TRUE (window.chooseMenuItem ("MIDI Learn: absolute / expression"));
    ASSERT_TRUE (pumpUntil ([&] { return map.learnTarget.load() >= 0; }));
    EXPECT_EQ (map.learnTarget.load(), map.targetIndex ("gate"));
    ASSERT_TRUE (pumpUntil ([&] { return midi.getToggleState(); }));
    EXPECT_EQ (midi.getTooltip(), "MIDI Learn is active. Open MIDI assignments.");

    // The gate's bypass switch is one; a right click leaves it as it was.
    window.rightClick (window.find ("gatebypass"));
    ASSERT_TRUE (pumpUntil ([&] { return window.menuIsOpen(); }));
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "gatebypass"), 0.0f);
    ASSERT_TRUE (window.chooseMenuItem ("MIDI Learn: toggle footswitch"));
    ASSERT_TRUE (pumpUntil ([&] { return map.learnTarget.load() == map.targetIndex ("gatebypass") + 8192; }));

    // Cancelling clears the button again.
    window.rightClick (window.find ("ampBoost"));
    ASSERT_TRUE (pumpUntil ([&] { return window.menuIsOpen(); }));
    ASSERT_TRUE (window.chooseMenuItem ("Cancel MIDI Learn"));
    ASSERT_TRUE (pumpUntil ([&] { return map.learnTarget.load() == -1; }));
    ASSERT_TRUE (pumpUntil ([&] { return ! midi.getToggleState(); }));
    EXPECT_EQ (midi.getTooltip(), "Open MIDI assignments");

    // Closing the editor while a learn waits disarms it.
    map.startLearn (map.targetIndex ("depth"), false);
    window.close();
    EXPECT_EQ (map.learnTarget.load(), -1);
}

TEST (EditorMidi, PedalControlsAreLearntThroughTheirBoardSlot)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& map = processor.midiControlMap;
    // The default board holds SCREAM in slot 1: its drive is the slot's first knob.
    const int slotKnob = editor->midiTargetFor ("p1Drive");
    EXPECT_EQ (slotKnob, map.targetIndex ("midiBlock1Knob1"));
    EXPECT_TRUE (header (editor->makeMidiMenu (slotKnob)).startsWith ("Block 1 Knob 1 ("));
    EXPECT_EQ (editor->midiTargetFor ("p1On"), map.targetIndex ("midiBlock1On"));
    // With CHAOS moved into slot 2 its controls follow it there.
    kavtest::setParameter (processor, "pedalChain", (float) (1 + 4 * 16));
    EXPECT_EQ (editor->midiTargetFor ("p4Level"), map.targetIndex ("midiBlock2Knob2"));
    // A pedal on no slot offers nothing; neither does an unknown ID.
    EXPECT_EQ (editor->midiTargetFor ("p5Drive"), -1);
    EXPECT_EQ (editor->midiTargetFor ("no such control"), -1);
    EXPECT_EQ (editor->midiTargetFor ("ampBoost"), map.targetIndex ("ampBoost"));
}

TEST (EditorMidi, MenusOfferWhatTheTargetTakes)
{
    KAVAMPAudioProcessor processor;
    auto editor = openEditor (processor);
    auto& map = processor.midiControlMap;

    const auto gate = itemTexts (editor->makeMidiMenu (map.targetIndex ("gate")));
    EXPECT_EQ (gate,
               juce::StringArray ({ "MIDI Learn: absolute / expression", "Clear assignment", "Cancel MIDI Learn" }));
    const auto bypass = itemTexts (editor->makeMidiMenu (map.targetIndex ("gatebypass")));
    EXPECT_TRUE (bypass.contains ("MIDI Learn: toggle footswitch"));
    EXPECT_EQ (header (editor->makeMidiMenu (map.targetIndex ("gate"))),
               map.targetName (map.targetIndex ("gate")) + " - Unassigned");

    // The overview: Amp / Global, four blocks of eight slot controls, FX; never the board codes or
    // the stereo switch, never a pedal's own parameter.
    const auto overview = editor->makeMidiOverview();
    juce::StringArray submenus;
    for (juce::PopupMenu::MenuItemIterator it (overview); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr)
            continue;
        submenus.add (item.text);
        const auto texts = itemTexts (*item.subMenu);
        if (item.text.startsWith ("Block"))
        {
            EXPECT_EQ (texts.size(), 8) << item.text;
            EXPECT_TRUE (texts[0].startsWith (item.text + " On")) << texts[0];
        }
        for (const auto& text : texts)
        {
            EXPECT_FALSE (text.startsWith ("Pedal Chain")) << text;
            EXPECT_FALSE (text.startsWith ("Stereo -")) << text;
            EXPECT_FALSE (text.startsWith ("Scream Drive")) << text;
        }
        if (item.text == "FX")
        {
            for (const auto& text : texts)
                EXPECT_TRUE (text.contains (" - ")) << text;
        }
    }
    EXPECT_EQ (submenus, juce::StringArray ({ "Amp / Global", "Block 1", "Block 2", "Block 3", "Block 4", "FX" }));
    for (juce::PopupMenu::MenuItemIterator it (overview); it.next();)
        if (it.getItem().itemID == 1)
        {
            EXPECT_FALSE (it.getItem().isEnabled); // nothing pending to cancel
        }
}

TEST (EditorMidi, OverviewLeadsToATargetsMenuAndClearingReportsTheChange)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& map = processor.midiControlMap;
    const int depth = map.targetIndex ("depth");
    map.targets[(size_t) depth].key = 0x22 + 1; // CC 34 on channel 1

    window.click (window.find ("MIDI"));
    ASSERT_TRUE (pumpUntil ([&] { return window.menuIsOpen(); }));
    ASSERT_TRUE (window.openSubMenu ("Amp / Global"));
    const auto entry = map.targetName (depth) + " - " + map.description (depth);
    ASSERT_TRUE (pumpUntil ([&] { return window.menuItems().contains (entry); })) << entry;
    ASSERT_TRUE (window.chooseMenuItem (entry));
    // Its own menu opens at once.
    ASSERT_TRUE (pumpUntil ([&] { return window.menuItems().contains ("Clear assignment"); }));
    map.bindingsChanged = false;
    ASSERT_TRUE (window.chooseMenuItem ("Clear assignment"));
    ASSERT_TRUE (pumpUntil ([&] { return map.targets[(size_t) depth].key.load() == 0; }));
    EXPECT_EQ (map.learnTarget.load(), -1);
    // The flag the timer passes on to the host.
    pumpMessages (60);
    EXPECT_FALSE (map.bindingsChanged.load());
}
