// The preset strip: the name field's list, stepping, saving and removing, and recognising the
// preset the parameters hold when the editor opens.
#include "editor/PluginEditor.h"

#include "assets/presets/PresetDocument.h"
#include "core/PluginProcessor.h"
#include "core/state/PresetState.h"
#include "editor/PresetBrowser.h"
#include "widgets/ModalOverlay.h"

namespace
{
const juce::Identifier presetNameProperty { "kavampCurrentPresetName" };
const juce::Rectangle<int> presetField { 878, 74, 486, 77 };
} // namespace

void KAVAMPAudioProcessorEditor::detectCurrentPreset()
{
    presetName = processor.parameters.state.getProperty (presetNameProperty).toString();
    presetIndex = -1;
    if (presetName.isNotEmpty())
        return;

    // Presets are counted in the browser's order, factory first; a file that does not parse
    // counts too.
    int count = 0;
    for (const auto& category : getOrderedFactoryCategories (factoryPresets))
        for (const auto& preset : factoryPresets.at (category))
        {
            if (presetBrowser::holdsPreset (processor.parameters, preset.state))
            {
                presetName = preset.name;
                presetIndex = count;
                return;
            }
            ++count;
        }
    for (const auto& file : userPresets.listUserPresetFiles())
    {
        if (presetBrowser::holdsPreset (processor.parameters, kavamp::presetDocument::read (file)))
        {
            presetName = file.getFileNameWithoutExtension();
            presetIndex = count;
            return;
        }
        ++count;
    }
    presetName = "Default";
}

void KAVAMPAudioProcessorEditor::refreshPresetLabel()
{
    presetLabel->setText ((presetName.isEmpty() ? juce::String ("Default") : presetName).toUpperCase(),
                          juce::dontSendNotification);
}

void KAVAMPAudioProcessorEditor::applyValueTreePreset (const juce::ValueTree& preset, const juce::String& name)
{
    if (! kavamp::state::applyPresetState (processor.parameters, preset, name))
        return;
    presetName = name;
    presetIndex = -1;
    refreshPresetLabel();
}

void KAVAMPAudioProcessorEditor::applyDefaultPreset()
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    processor.parameters.state.setProperty (presetNameProperty, "Default", nullptr);
    presetName = "Default";
    presetIndex = -1;
    refreshPresetLabel();
}

void KAVAMPAudioProcessorEditor::loadPresetFromFile (const juce::File& file)
{
    const auto state = kavamp::presetDocument::read (file);
    if (state.isValid())
        applyValueTreePreset (state, file.getFileNameWithoutExtension());
}

bool KAVAMPAudioProcessorEditor::saveCurrentPresetToFile (const juce::String& name, const juce::File& file)
{
    if (! userPresets.savePresetToFile (processor.parameters.copyState(), name, file))
        return false;
    processor.parameters.state.setProperty (presetNameProperty, name, nullptr);
    presetName = name;
    refreshPresetLabel();
    return true;
}

void KAVAMPAudioProcessorEditor::onPresetOpenClicked()
{
    userPresets.loadFavouritePresets();
    const auto listing =
        presetBrowser::buildListing (factoryPresets, userPresets.listUserPresetFiles(), userPresets.favouriteNames(),
                                     userPresets.favouritesOnly(), presetName.isEmpty() ? "Default" : presetName);

    ZorvFigma::DropdownStyle style;
    style.showStars = true;
    style.showFavouritesHeader = true;
    style.favouritesOnly = userPresets.favouritesOnly();
    style.textTop = 24.0f;
    style.tint = juce::Colour (0x73111111);
    style.border = juce::Colour (0xff6a6a6a);
    style.lines = juce::Colour (0xff363636);
    style.maxVisibleRows = 14;

    const juce::Component::SafePointer<KAVAMPAudioProcessorEditor> editor (this);
    auto& list = showFigmaDropdown (
        listing.items, presetField, style,
        [editor] (int identifier)
        {
            if (editor != nullptr)
                editor->choosePreset (identifier);
        },
        [editor, names = listing.names] (int identifier, bool on)
        {
            if (editor == nullptr)
                return;
            const auto found = names.find (identifier);
            editor->userPresets.setFavourite (found != names.end() ? found->second : juce::String(), on);
        });

    list.onFavouritesOnly = [editor, shown = juce::Component::SafePointer<ZorvFigma::Dropdown> (&list)]
    {
        juce::MessageManager::callAsync (
            [editor, shown]
            {
                if (editor == nullptr || shown == nullptr || editor->openDropdown() != shown.getComponent())
                    return;
                auto& library = editor->userPresets;
                const bool was = library.favouritesOnly();
                library.setFavouritesOnly (! was);
                editor->presetIndex = -1;
                editor->onPresetOpenClicked();
            });
    };
}

void KAVAMPAudioProcessorEditor::choosePreset (int identifier)
{
    if (identifier == presetBrowser::defaultPreset)
    {
        applyDefaultPreset();
        return;
    }
    if (identifier >= presetBrowser::firstFactory && identifier < presetBrowser::firstUser)
    {
        int count = presetBrowser::firstFactory;
        for (const auto& category : getOrderedFactoryCategories (factoryPresets))
            for (const auto& preset : factoryPresets.at (category))
                if (count++ == identifier)
                {
                    applyValueTreePreset (preset.state, preset.name);
                    return;
                }
        return;
    }
    if (identifier >= presetBrowser::firstUser)
    {
        const auto files = userPresets.listUserPresetFiles();
        if (identifier - presetBrowser::firstUser < files.size())
            loadPresetFromFile (files[identifier - presetBrowser::firstUser]);
    }
}

void KAVAMPAudioProcessorEditor::onPresetSaveClicked()
{
    userPresets.ensureUserPresetDirExists();
    const juce::Component::SafePointer<KAVAMPAudioProcessorEditor> editor (this);
    auto* prompt = new ZorvRevision::ModalOverlay (
        *this, "Save Preset", presetBrowser::initialSaveText (presetName),
        [editor] (bool yes, juce::String text)
        {
            if (editor == nullptr || ! yes)
                return;
            const auto name = text.trim().isEmpty() ? juce::String ("untitled") : text.trim();
            // The typed name goes through the library's safe naming; the file stays in the folder.
            const auto file = editor->userPresets.fileForPresetName (name);
            const auto save = [editor, name, file]
            {
                if (editor != nullptr && ! editor->saveCurrentPresetToFile (name, file))
                    ZorvRevision::ModalOverlay::showNotice (*editor, "Save Preset",
                                                            "The preset \"" + name
                                                                + "\" could not be saved. Check that the preset "
                                                                  "folder can be written to.");
            };
            if (! file.exists())
            {
                save();
                return;
            }
            new ZorvRevision::ModalOverlay (*editor, "Overwrite preset?",
                                            "A preset named \"" + name + "\" already exists. Overwrite?", "Overwrite",
                                            "Cancel",
                                            [save] (bool overwrite)
                                            {
                                                if (overwrite)
                                                    save();
                                            });
        });
    auto& field = prompt->textField();
    field.setInputRestrictions (23, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    field.setSelectAllWhenFocused (true);
    prompt->okButton().setButtonText ("Save");
    prompt->cancelButton().setButtonText ("Cancel");
    field.grabKeyboardFocus();
    field.selectAll();
}

void KAVAMPAudioProcessorEditor::onPresetRemoveClicked()
{
    if (presetName.isEmpty() || presetName == "Default")
    {
        ZorvRevision::ModalOverlay::showNotice (*this, "Remove Preset", "No user preset is currently loaded.");
        return;
    }
    juce::File file;
    for (const auto& f : userPresets.listUserPresetFiles())
        if (f.getFileNameWithoutExtension().equalsIgnoreCase (presetName))
        {
            file = f;
            break;
        }
    if (! file.existsAsFile())
    {
        ZorvRevision::ModalOverlay::showNotice (*this, "Remove Preset",
                                                "The current preset is not a user preset and cannot be removed.");
        return;
    }
    const auto stem = file.getFileNameWithoutExtension();
    const juce::Component::SafePointer<KAVAMPAudioProcessorEditor> editor (this);
    new ZorvRevision::ModalOverlay (*this, "Remove Preset", "Are you sure you want to remove \"" + stem + "\"?",
                                    "Remove", "Cancel",
                                    [editor, file, stem] (bool remove)
                                    {
                                        if (editor == nullptr || ! remove)
                                            return;
                                        UserPresetLibrary::removeUserPresetFile (file);
                                        // A name that matched only ignoring case keeps the current name.
                                        if (editor->presetName == stem)
                                            editor->applyDefaultPreset();
                                    });
}

void KAVAMPAudioProcessorEditor::onPresetLeftClicked()
{
    stepPreset (false);
}

void KAVAMPAudioProcessorEditor::onPresetRightClicked()
{
    stepPreset (true);
}

void KAVAMPAudioProcessorEditor::stepPreset (bool next)
{
    auto list = buildCombinedPresetList (factoryPresets, userPresets.listUserPresetFiles());
    userPresets.loadFavouritePresets();
    if (userPresets.favouritesOnly())
    {
        list.erase (std::remove_if (list.begin(), list.end(),
                                    [this] (const PresetEntry& e) { return ! userPresets.isFavourite (e.name); }),
                    list.end());
    }
    const int position = presetBrowser::step (list, presetIndex, presetName, next);
    if (position < 0)
        return;
    const auto& entry = list[(size_t) position];
    if (entry.factory)
        applyValueTreePreset (entry.state, entry.name);
    else
        loadPresetFromFile (entry.file);
    presetIndex = position;
}
