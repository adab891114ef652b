// The preset strip through real clicks and keys in a window, over a throwaway preset folder: the
// list loads factory and user presets, stars and the favourites-only switch; saving, renaming
// and removing leave exactly the expected files; failures are shown, never reported as saved.
#include "EditorHarness.h"
#include "support/ProcessorHarness.h"

#include "assets/presets/PresetDocument.h"
#include "core/state/PresetState.h"
#include "widgets/EditorComponentIds.h"
#include "widgets/ModalOverlay.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
juce::StringArray presetFiles (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (f.getFileName() != "favourites.txt")
            names.add (f.getFileName());
    names.sort (true);
    return names;
}

ZorvRevision::ModalOverlay* openOverlay (KAVAMPAudioProcessorEditor& editor)
{
    for (int i = editor.getNumChildComponents(); --i >= 0;)
        if (auto* o = dynamic_cast<ZorvRevision::ModalOverlay*> (editor.getChildComponent (i)))
            if (o->isVisible())
                return o;
    return nullptr;
}

// The row of the open dropdown whose label reads `label`.
juce::Point<float> rowOf (KAVAMPAudioProcessorEditor& editor, const juce::String& label)
{
    auto* list = editor.openDropdown();
    EXPECT_NE (list, nullptr);
    if (list == nullptr)
        return {};
    for (size_t i = 0; i < list->items().size(); ++i)
        if (list->items()[i].label == label)
            return list->rowBounds ((int) i).getCentre().translated (-60.0f, 0.0f);
    ADD_FAILURE() << "no row " << label;
    return {};
}

const FactoryPreset& factory (int index)
{
    static FactoryPresetMap map;
    if (map.empty())
        kavamp::factoryPresets::populate (map);
    return map.at (getOrderedFactoryCategories (map)[0])[(size_t) index];
}

float presetValue (const juce::ValueTree& state, const char* id)
{
    for (const auto& entry : state)
        if (entry.getProperty ("id").toString() == id)
            return (float) (double) entry.getProperty ("value");
    return std::numeric_limits<float>::quiet_NaN();
}

// Saves through the prompt: the save button, the name typed over the proposed one, Return.
void saveAs (EditorWindow& window, const juce::String& name)
{
    window.click (window.find ("preset save"));
    auto* prompt = openOverlay (*window);
    ASSERT_NE (prompt, nullptr);
    ASSERT_TRUE (prompt->isPrompt());
    ASSERT_TRUE (prompt->textField().hasKeyboardFocus (false));
    window.typeText (name);
    EXPECT_EQ (prompt->textField().getText(), name);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    pumpMessages (20);
}
} // namespace

TEST (EditorPresets, OpeningNamesThePresetTheParametersHold)
{
    // The third factory preset applied, its name lost, with bindings and a user response path in
    // the state as a host project holds them: recognised by its values.
    KAVAMPAudioProcessor processor;
    ASSERT_TRUE (kavamp::state::applyPresetState (processor.parameters, factory (2).state, factory (2).name));
    auto& state = processor.parameters.state;
    state.removeProperty ("kavampCurrentPresetName", nullptr);
    state.setProperty ("customIrPath", "/somewhere/room.wav", nullptr);
    juce::ValueTree mappings ("MidiMappings");
    mappings.appendChild ({ "Binding", { { "parameter", "gate" }, { "key", 35 } } }, nullptr);
    state.appendChild (mappings, nullptr);
    kavtest::setParameter (processor, "uiPage", 2.0f); // the page shown is no part of the preset
    {
        auto editor = openEditor (processor);
        EXPECT_EQ (editor->currentPresetName(), factory (2).name);
        EXPECT_EQ (editor->currentPresetIndex(), 2);
    }
    // One knob moved: no preset matches any more.
    kavtest::setParameter (processor, "eq_mid", 0.123f);
    {
        auto editor = openEditor (processor);
        EXPECT_EQ (editor->currentPresetName(), "Default");
        EXPECT_EQ (editor->currentPresetIndex(), -1);
    }
    // A user file of exactly this state is found after the factory presets.
    {
        auto editor = openEditor (processor);
        auto& library = editor->presetLibrary();
        ASSERT_TRUE (
            library.savePresetToFile (processor.parameters.copyState(), "Mine", library.fileForPresetName ("Mine")));
        state.removeProperty ("kavampCurrentPresetName", nullptr);
    }
    {
        auto editor = openEditor (processor);
        EXPECT_EQ (editor->currentPresetName(), "Mine");
        EXPECT_EQ (editor->currentPresetIndex(), 8);
    }
    // A stored name wins.
    state.setProperty ("kavampCurrentPresetName", "Stored", nullptr);
    EXPECT_EQ (openEditor (processor)->currentPresetName(), "Stored");
}

TEST (EditorPresets, TheListLoadsFactoryPresetsAndClosesAfterTheClick)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    window.click (window.find ("preset open"));
    ASSERT_NE (editor.openDropdown(), nullptr);
    const auto& items = editor.openDropdown()->items();
    ASSERT_GE (items.size(), 10u);
    EXPECT_EQ (items[0].label, "DEFAULT");
    EXPECT_TRUE (items[0].current);
    EXPECT_TRUE (items[1].header);
    EXPECT_EQ (items[1].label, "FACTORY");

    const auto& preset = factory (2);
    window.click (rowOf (editor, preset.name.toUpperCase()));
    ASSERT_TRUE (pumpUntil ([&] { return editor.openDropdown() == nullptr; }));
    EXPECT_EQ (editor.currentPresetName(), preset.name);
    for (const auto* id : { "ampProfile", "eq_low", "pedalChain", "output" })
        EXPECT_NEAR (kavtest::rawValue (processor, id), presetValue (preset.state, id), 1e-3) << id;

    // Escape closes the list after the event; a list opened before that close runs stays open.
    window.click (window.find ("preset open"));
    ASSERT_NE (editor.openDropdown(), nullptr);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::escapeKey)));
    editor.onPresetOpenClicked();
    auto* reopened = editor.openDropdown();
    pumpMessages (50);
    EXPECT_EQ (editor.openDropdown(), reopened);
    // A click outside the panel closes it without choosing.
    window.click (juce::Point<float> (30.0f, 600.0f));
    ASSERT_TRUE (pumpUntil ([&] { return editor.openDropdown() == nullptr; }));
    EXPECT_EQ (editor.currentPresetName(), preset.name);

    // Next and previous step through the list and wrap.
    window.click (window.find ("preset next"));
    EXPECT_EQ (editor.currentPresetName(), factory (3).name);
    EXPECT_EQ (editor.currentPresetIndex(), 3);
    editor.applyDefaultPreset();
    window.click (window.find ("preset previous"));
    EXPECT_EQ (editor.currentPresetName(), factory (7).name);
}

TEST (EditorPresets, StarsAndTheFavouritesOnlySwitch)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    const auto favourites = editor.presetLibrary().favouritePresetsFile();

    window.click (window.find ("preset open"));
    const auto star =
        rowOf (editor, factory (5).name.toUpperCase())
            .withX (editor.openDropdown()->panelBounds().getX() + 440.0f * editor.designTransform().scale);
    window.click (star);
    EXPECT_TRUE (favourites.loadFileAsString().contains (factory (5).name));
    EXPECT_NE (editor.openDropdown(), nullptr) << "a star is no choice";
    EXPECT_EQ (editor.currentPresetName(), "Default");

    // The favourites-only switch in the header reopens the list with the favourites alone.
    const auto panel = editor.openDropdown()->panelBounds();
    window.click (juce::Point<float> (panel.getX() + 100.0f, panel.getY() + 10.0f));
    ASSERT_TRUE (
        pumpUntil ([&] { return editor.openDropdown() != nullptr && editor.openDropdown()->style().favouritesOnly; }));
    const auto& items = editor.openDropdown()->items();
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].label, "FACTORY");
    EXPECT_EQ (items[1].label, factory (5).name.toUpperCase());
    EXPECT_TRUE (favourites.loadFileAsString().startsWith ("[favourites only]\r\n"));
}

TEST (EditorPresets, SaveRenameAndRemoveLeaveExactlyTheExpectedFiles)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    const auto folder = editor.presetLibrary().presetFolder();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (presetFiles (folder).isEmpty());

    kavtest::setParameter (processor, "eq_low", 0.2f);
    saveAs (window, "Crunch One");
    EXPECT_EQ (presetFiles (folder), juce::StringArray ({ "Crunch One.preset" }));
    EXPECT_EQ (editor.currentPresetName(), "Crunch One");
    EXPECT_EQ (processor.parameters.state.getProperty ("kavampCurrentPresetName").toString(), "Crunch One");
    EXPECT_NEAR (presetValue (kavamp::presetDocument::read (folder.getChildFile ("Crunch One.preset")), "eq_low"), 0.2f,
                 1e-6);

    // Renamed: saved under the new name, then the old one removed.
    kavtest::setParameter (processor, "eq_low", 0.7f);
    saveAs (window, "Crunch Two");
    EXPECT_EQ (presetFiles (folder), juce::StringArray ({ "Crunch One.preset", "Crunch Two.preset" }));
    window.click (window.find ("preset open"));
    window.click (rowOf (editor, "CRUNCH ONE"));
    ASSERT_TRUE (pumpUntil ([&] { return editor.openDropdown() == nullptr; }));
    EXPECT_EQ (editor.currentPresetName(), "Crunch One");
    EXPECT_NEAR (kavtest::rawValue (processor, "eq_low"), 0.2f, 1e-6);
    window.click (window.find ("preset remove"));
    auto* confirm = openOverlay (editor);
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->messageText(), "Are you sure you want to remove \"Crunch One\"?");
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    pumpMessages (20);
    EXPECT_EQ (presetFiles (folder), juce::StringArray ({ "Crunch Two.preset" }));
    EXPECT_EQ (editor.currentPresetName(), "Default");
    auto* low = processor.parameters.getParameter ("eq_low");
    EXPECT_FLOAT_EQ (kavtest::rawValue (processor, "eq_low"), low->convertFrom0to1 (low->getDefaultValue()));

    // Saving over an existing name asks first; Escape writes nothing.
    const auto two = folder.getChildFile ("Crunch Two.preset");
    const auto written = two.loadFileAsString();
    saveAs (window, "Crunch Two");
    confirm = openOverlay (editor);
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->messageText(), "A preset named \"Crunch Two\" already exists. Overwrite?");
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::escapeKey)));
    pumpMessages (20);
    EXPECT_EQ (two.loadFileAsString(), written);
    EXPECT_EQ (editor.currentPresetName(), "Default");

    // A name with characters no file may hold lands in the folder under the safe name.
    window.click (window.find ("preset save"));
    auto* prompt = openOverlay (editor);
    ASSERT_NE (prompt, nullptr);
    prompt->textField().setText ("Amp/Cab: \"Lead\"", false);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    pumpMessages (20);
    EXPECT_EQ (presetFiles (folder), juce::StringArray ({ "Amp_Cab_ _Lead_.preset", "Crunch Two.preset" }));
    EXPECT_EQ (editor.currentPresetName(), "Amp/Cab: \"Lead\"");

    // Removing while no user preset is loaded only says so.
    editor.applyDefaultPreset();
    window.click (window.find ("preset remove"));
    ASSERT_NE (openOverlay (editor), nullptr);
    EXPECT_EQ (openOverlay (editor)->messageText(), "No user preset is currently loaded.");
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::spaceKey)));
    pumpMessages (20);
    EXPECT_EQ (openOverlay (editor), nullptr);
    EXPECT_EQ (presetFiles (folder).size(), 2);
}

TEST (EditorPresets, AWriteThatFailsIsShownAndNothingIsNamed)
{
    KAVAMPAudioProcessor processor;
    EditorWindow window (processor);
    auto& editor = *window;
    const auto folder = editor.presetLibrary().presetFolder();
    // Where the file would go stands a folder: the write cannot replace it.
    ASSERT_TRUE (folder.getChildFile ("Broken.preset").createDirectory().wasOk());
    saveAs (window, "Broken");
    auto* confirm = openOverlay (editor);
    ASSERT_NE (confirm, nullptr);
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::returnKey))); // overwrite
    pumpMessages (20);
    auto* notice = openOverlay (editor);
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->messageText().contains ("could not be saved")) << notice->messageText();
    EXPECT_EQ (editor.currentPresetName(), "Default");
    EXPECT_FALSE (processor.parameters.state.hasProperty ("kavampCurrentPresetName"));
    EXPECT_TRUE (folder.getChildFile ("Broken.preset").isDirectory());
}
