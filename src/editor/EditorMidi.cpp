// MIDI learn from the editor: a control's menu arms the processor's control map for its target,
// and the overview lists every target with its assignment. Learning itself happens in the
// processor when the next controller or note arrives.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"

namespace
{
enum MidiMenuItem
{
    learnAbsolute = 1,
    learnToggle = 2,
    clearAssignment = 3,
    cancelLearn = 4
};

constexpr int overviewCancel = 1;
constexpr int overviewFirstTarget = 100;

bool offeredInOverview (const juce::String& id)
{
    for (const auto* excluded : { "stereo", "pedalOrder", "pedalSlots", "pedalBoard", "pedalChain" })
        if (id == excluded)
            return false;
    return true;
}
} // namespace

void KAVAMPAudioProcessorEditor::initialiseMidiControls()
{
    for (auto* knob : { inputKnob.get(), gateKnob.get(), outputKnob.get(), transposeKnob.get() })
        bindMidiControl (*knob, knob->getComponentID());
    for (auto& knob : ampKnobs)
        bindMidiControl (*knob, knob->getComponentID());
    for (auto* s : { ampBankSwitch.get(), boostSwitch.get(), gateSwitch.get(), transposeSwitch.get() })
        bindMidiControl (*s, s->getComponentID());
}

int KAVAMPAudioProcessorEditor::midiTargetFor (const juce::String& id) const
{
    // The map answers a pedal control's ID with the control of the board slot its pedal stands
    // in; the pedal's own parameter is no target of its own.
    const auto& map = processor.midiControlMap;
    const int index = map.targetIndex (id);
    return index < 0 || map.hiddenPedal (index) ? -1 : index;
}

juce::PopupMenu KAVAMPAudioProcessorEditor::makeMidiMenu (int target) const
{
    const auto& map = processor.midiControlMap;
    juce::PopupMenu menu;
    menu.addSectionHeader (map.targetName (target) + " - " + map.description (target));
    menu.addItem (learnAbsolute, "MIDI Learn: absolute / expression");
    if (map.toggleTarget (target))
        menu.addItem (learnToggle, "MIDI Learn: toggle footswitch");
    menu.addItem (clearAssignment, "Clear assignment");
    menu.addItem (cancelLearn, "Cancel MIDI Learn", map.learnTarget.load() >= 0);
    return menu;
}

void KAVAMPAudioProcessorEditor::showMidiMenu (const juce::String& id)
{
    const int target = midiTargetFor (id);
    if (target < 0)
        return;
    auto menu = makeMidiMenu (target);
    menu.setLookAndFeel (&windowLook);
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (this).withDeletionCheck (*this),
                        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this), target] (int result)
                        {
                            if (editor == nullptr)
                                return;
                            auto& map = editor->processor.midiControlMap;
                            switch (result)
                            {
                                case learnAbsolute:
                                case learnToggle:
                                    if (! map.startLearn (target, result == learnToggle))
                                        map.cancelLearn();
                                    break;
                                case clearAssignment:
                                    map.clear (target);
                                    break;
                                case cancelLearn:
                                    map.cancelLearn();
                                    break;
                                default:
                                    break;
                            }
                        });
}

juce::PopupMenu KAVAMPAudioProcessorEditor::makeMidiOverview() const
{
    const auto& map = processor.midiControlMap;
    juce::PopupMenu menu;
    menu.addSectionHeader ("Right-click a knob or switch to learn MIDI");
    menu.addItem (overviewCancel, "Cancel MIDI Learn", map.learnTarget.load() >= 0);

    // Amp / Global, the four board slots, FX.
    std::array<juce::PopupMenu, 2 + MidiControlMap::numSlots> groups;
    for (int i = 0; i < map.targetCount; ++i)
    {
        const auto& id = map.targets[(size_t) i].id;
        if (map.hiddenPedal (i) || ! offeredInOverview (id))
            continue;
        size_t group = 0;
        if (map.firstSlotTarget >= 0 && i >= map.firstSlotTarget)
            group = 1 + (size_t) ((i - map.firstSlotTarget) / MidiControlMap::controlsPerSlot);
        else if (id.startsWith ("fx"))
            group = groups.size() - 1;
        groups[group].addItem (overviewFirstTarget + i, map.targetName (i) + " - " + map.description (i));
    }
    menu.addSubMenu ("Amp / Global", groups[0]);
    for (int slot = 1; slot <= MidiControlMap::numSlots; ++slot)
        menu.addSubMenu ("Block " + juce::String (slot), groups[(size_t) slot]);
    menu.addSubMenu ("FX", groups.back());
    return menu;
}

void KAVAMPAudioProcessorEditor::showMidiOverview (juce::Component* anchor)
{
    auto menu = makeMidiOverview();
    menu.setLookAndFeel (&windowLook);
    menu.showMenuAsync (
        juce::PopupMenu::Options().withParentComponent (this).withDeletionCheck (*this).withTargetComponent (
            anchor != nullptr ? anchor : this),
        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this)] (int result)
        {
            if (editor == nullptr)
                return;
            auto& map = editor->processor.midiControlMap;
            if (result == overviewCancel)
                map.cancelLearn();
            else if (result >= overviewFirstTarget && result - overviewFirstTarget < map.targetCount)
                editor->showMidiMenu (map.targets[(size_t) (result - overviewFirstTarget)].id);
        });
}
