// The artwork devices on the pages: the ten pedals on the board, the echo and chamber units on
// the FX page; made once, placed after every resize and shown by page on every tick.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/PageTable.h"
#include "editor/PostRackScreens.h"
#include "widgets/ArtworkImages.h"
#include "widgets/DesignRounding.h"

namespace
{
// The position is the pedal number used by pedalDevice and slotOfPedal, and each name selects the
// device to build.
const char* const pedalDeviceNames[] { "SCREAM",        "SNARL", "HYPER",    "CHAOS", "Merciless_Drive",
                                       "MERCILESS_ODX", "SWOLE", "ZIV_IROD", "VOR",   "Chorus" };
// The order is relied on by index: 0 receives the tempo source, 2 is lifted, and
// refreshRevisionControls shows 0 and 1 on the FX page and 2 on POST.
const char* const fxDeviceNames[] { "Delay", "Reverb", "Post_Rack" };

// Reads x, y, width and height from a JSON array. A value that is no array, or has fewer than four
// entries, gives an empty box, and an entry that is no number counts as 0: [10.4, 20, 300.6, "x"]
// becomes 10, 20, 301, 0.
juce::Rectangle<int> wholeBox (const juce::var& v)
{
    const auto* a = v.getArray();
    if (a == nullptr || a->size() < 4)
        return {};
    const auto at = [a] (int i)
    {
        const auto& n = a->getReference (i);
        return n.isInt() || n.isInt64() || n.isDouble() ? designRound::nearest ((double) n) : 0;
    };
    return { at (0), at (1), at (2), at (3) };
}
} // namespace

// Returns null for a number out of range and for a pedal not created yet, so callers can pass a
// number without testing it first.
ZorvRevision::Device* KAVAMPAudioProcessorEditor::pedalDevice (int pedal) const noexcept
{
    return juce::isPositiveAndBelow (pedal, (int) pedalDevices.size()) ? pedalDevices[(size_t) pedal].get() : nullptr;
}

ZorvRevision::Device* KAVAMPAudioProcessorEditor::fxDevice (int unit) const noexcept
{
    return juce::isPositiveAndBelow (unit, (int) fxDevices.size()) ? fxDevices[(size_t) unit].get() : nullptr;
}

// Builds the devices hidden, with no bounds; layoutDevices and refreshRevisionControls place and
// show them. The board's geometry and pictures are loaded here too, for the page background to
// draw.
void KAVAMPAudioProcessorEditor::createDevices()
{
    const auto learn = [this] (const juce::String& id) { showMidiMenu (id); };
    // The post rack's reduction lamps read the dechugger; the other units ignore it.
    const auto* reduction = &processor.fxBoard.postDynamics.gainReductionReadout;
    // Each device shares the same MIDI menu action and slider listener, so sliderListener has to
    // exist by now.
    const auto make = [&] (const char* name)
    {
        auto device =
            std::make_unique<ZorvRevision::Device> (processor.parameters, name, learn, sliderListener.get(), reduction);
        // The base, the shadows and the screen change rarely; the knobs paint themselves.
        device->setBufferedToImage (true);
        addChildComponent (*device);
        return device;
    };
    for (size_t i = 0; i < pedalDevices.size(); ++i)
        pedalDevices[i] = make (pedalDeviceNames[i]);
    for (size_t i = 0; i < std::size (fxDeviceNames); ++i)
        fxDevices[i] = make (fxDeviceNames[i]);
    fxDevices[0]->tempoSource = [this] { return processor.tempoReadout.load(); };
    // Shifts the design rectangle itself, once, so it has to happen before layoutDevices scales
    // it.
    fxDevices[2]->pageBounds.translate (0, -postRackScreens::lift);

    const auto bytes = ZorvRevision::artworkBytes ("Pedalboard/board.json");
    // Text that cannot be parsed gives an empty value, whose members are empty as well, so both
    // boxes come out empty.
    const auto description =
        juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
    boardPageBounds = wholeBox (description["page_bounds"]);
    const auto& shadow = description["dropShadow"];
    // The shadow's box is given relative to the board. With the board at 100, 50, a shadow at -10,
    // 20 lands at 90, 70 on the page.
    dropShadowBounds = wholeBox (shadow["bounds"]) + boardPageBounds.getPosition();
    boardBase = ZorvRevision::image (description["base"].toString());
    boardDropShadow = ZorvRevision::image (shadow["asset"].toString());

    // The board is part of the cached page picture of the PEDAL and FX pages, 32 units down.
    background.boardLayers = [this] (juce::Graphics& g)
    {
        // Drawn before the board so that it lies under it; a missing picture is skipped.
        if (boardDropShadow.isValid())
            g.drawImage (boardDropShadow, boardArtBounds (dropShadowBounds).translated (0.0f, 32.0f),
                         juce::RectanglePlacement::stretchToFit);
        if (boardBase.isValid())
            g.drawImage (boardBase, boardArtBounds (boardPageBounds).translated (0.0f, 32.0f),
                         juce::RectanglePlacement::stretchToFit);
    };
}

void KAVAMPAudioProcessorEditor::layoutDevices()
{
    // Pedals are left out, because their place depends on their slot and refreshRevisionControls
    // sets it.
    for (int unit = 0; unit < 3; ++unit)
        if (auto* device = fxDevice (unit))
            device->setBounds (toScaled (device->pageBounds));
}

void KAVAMPAudioProcessorEditor::refreshRevisionControls()
{
    // The first pedal stands for all devices, since createDevices makes them together. Before that
    // there is nothing to refresh.
    if (pedalDevices[0] == nullptr)
        return;
    for (int pedal = 0; pedal < (int) pedalDevices.size(); ++pedal)
    {
        auto* device = pedalDevice (pedal);
        // A negative slot means that the pedal is not on the board, so it stays hidden even on its
        // own page.
        const int slot = slotOfPedal (pedal);
        if (currentPage != pageTable::pedal || slot < 0)
        {
            device->setVisible (false);
            continue;
        }
        // The pedal disappears from its slot once the drag has moved; a mere press leaves it in
        // place.
        if (pedal == dragPedal && dragMoved)
        {
            device->setVisible (false);
            continue;
        }
        // Bounds are set again on each pass because the slot can change without a resize; setting
        // equal bounds costs little.
        device->setBounds (toBoard (revisionPedalBounds (slot, pedal)));
        device->setVisible (true);
        device->refresh();
    }
    for (int unit = 0; unit < 3; ++unit)
        if (auto* device = fxDevice (unit))
        {
            device->setVisible (currentPage == (unit < 2 ? pageTable::fx : pageTable::post));
            // Hidden units are not refreshed and catch up on the pass that shows them.
            if (device->isVisible())
                device->refresh();
        }
    refreshCabPostPanels();
}
