// The PEDAL page's board: four slots read back from and written to the chain code, placing,
// removing and dragging pedals, the two menus, and what the editor paints over the board.
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "dsp/board/PedalBoard.h"
#include "editor/PageTable.h"
#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"
#include "widgets/PopupClick.h"

#include <cmath>

using PedalBoard = grisal::dsp::PedalBoard;

namespace
{
// Pedal p's on switch: the first of its controls in the MIDI map's table.
const char* pedalOnId (int p) noexcept
{
    // There is no range check here: callers pass only indices that isPedal has accepted.
    return MidiControlMap::controlIDs[(size_t) p][0];
}
} // namespace

// Indexed by pedal number, in step with kPedalBlurbs. addFreePedals reads both up to
// PedalBoard::numPedals, and the two menus accept results 100 to 109, so another pedal needs an
// entry in both tables and a wider range there.
const std::array<const char*, 10> KAVAMPAudioProcessorEditor::kPedalNames {
    "SCREAM", "SNARL", "HYPER", "CHAOS", "MERCILESS DRIVE", "MERCILESS OD-X", "SWOLE", "ZIV IROD", "VOR", "ZORV CHORUS"
};
const std::array<const char*, 10> KAVAMPAudioProcessorEditor::kPedalBlurbs {
    "green drive",          "yellow distortion",         "orange fuzz",
    "red metal distortion", "Pelk Audio, hot overdrive", "Pelk Audio, modified overdrive",
    "swollen pickle fuzz",  "Centaur circuit overdrive", "polyphonic octaves",
    "chorus / vibrato"
};

namespace
{
// Board art is scaled by kBoardScale about this centre and then raised by boardLift, so the centre
// itself lands at (1103, 730) at any scale.
constexpr int boardCentreX = 1103, boardCentreY = 775, boardLift = 45;
constexpr int badgeTop = 343, badgeSize = 34;
// The clickable height of a slot is the bay of pedalSlotBay, 409 to 1149, with 20 units added
// above and below.
constexpr int slotTop = 389, slotBottom = 1169;
// Measured in window pixels, so the threshold does not shrink or grow with the editor's scale.
constexpr int dragThresholdPixels = 6;

bool isPedal (int p) noexcept
{
    return p >= 0 && p < PedalBoard::numPedals;
}

bool isSlot (int s) noexcept
{
    return s >= 0 && s < PedalBoard::numSlots;
}
} // namespace

//==============================================================================
// The model.
int KAVAMPAudioProcessorEditor::slotOfPedal (int pedal) const noexcept
{
    // Empty slots hold -1, so without this check a search for "no pedal" would find the first
    // empty slot.
    if (pedal < 0)
        return -1;
    for (int s = 0; s < 4; ++s)
        if (slotPedals[(size_t) s] == pedal)
            return s;
    return -1;
}

void KAVAMPAudioProcessorEditor::syncPedalSlotsFromParam()
{
    // lastChainCode is left alone here, so a change that arrives during a press which never
    // becomes a drag is still picked up by the next sync.
    if (dragPedal >= 0)
        return; // the drop writes the editor's own order
    const auto* raw = processor.parameters.getRawParameterValue ("pedalChain");
    if (raw == nullptr)
        return;
    const auto value = raw->load();
    // The parameter is a float, so it is rounded to the nearest whole code; NaN or infinity counts
    // as code 0.
    const int code = std::isfinite (value) ? designRound::toInt ((double) std::lround ((double) value)) : 0;
    if (code == lastChainCode)
        return;
    lastChainCode = code;
    const auto decoded = PedalBoard::decodeChainCode (code);
    std::copy (decoded.begin(), decoded.end(), slotPedals.begin());
    // The hovered slot or badge may belong to a pedal that has just moved or gone.
    hoverSlot = hoverBadge = -1;
    applyPedalOrder();
}

void KAVAMPAudioProcessorEditor::writePedalSlotsParam()
{
    PedalBoard::Slots slots;
    std::copy (slotPedals.begin(), slotPedals.end(), slots.begin());
    // Nibbles name pedals 1..10 only; anything else is an empty slot.
    const int chain = PedalBoard::encodeChainCode (slots);
    // Recorded before the parameters are written, so a sync that reads this same code back returns
    // early instead of decoding the editor's own change.
    lastChainCode = chain;
    // Four parameters describe the same slots in different encodings and must be written together;
    // syncPedalSlotsFromParam reads back only pedalChain.
    const std::pair<const char*, int> codes[] { { "pedalChain", chain },
                                                { "pedalBoard", PedalBoard::encodeBoardCode (slots) },
                                                { "pedalSlots", PedalBoard::encodeSlotsCode (slots) },
                                                { "pedalOrder", PedalBoard::legacyOrderIndexFor (slots) } };
    for (const auto& [id, code] : codes)
        setIntParam (id, code);
}

void KAVAMPAudioProcessorEditor::placePedalInSlot (int slot, int pedal)
{
    // Refusing a pedal that is already placed keeps each pedal in at most one slot, which
    // slotOfPedal relies on when it returns the first match.
    if (! isSlot (slot) || ! isPedal (pedal) || slotOfPedal (pedal) >= 0)
        return;
    const int old = slotPedals[(size_t) slot];
    slotPedals[(size_t) slot] = pedal;
    writePedalSlotsParam();
    const auto setOn = [this] (int p, float value)
    {
        if (auto* parameter = processor.parameters.getParameter (pedalOnId (p)))
            parameter->setValueNotifyingHost (value);
    };
    // A replaced pedal is switched off as it leaves the board. An empty slot gives -1 here, which
    // must not reach pedalOnId.
    if (isPedal (old))
        setOn (old, 0.0f);
    setOn (pedal, 1.0f);
    hoverSlot = hoverBadge = -1;
    applyPedalOrder();
}

void KAVAMPAudioProcessorEditor::removePedalFromSlot (int slot)
{
    if (! isSlot (slot) || ! isPedal (slotPedals[(size_t) slot]))
        return;
    // Kept before the slot is cleared, because the on switch is looked up by pedal number
    // afterwards.
    const int pedal = slotPedals[(size_t) slot];
    slotPedals[(size_t) slot] = -1;
    writePedalSlotsParam();
    if (auto* parameter = processor.parameters.getParameter (pedalOnId (pedal)))
        parameter->setValueNotifyingHost (0.0f);
    hoverSlot = hoverBadge = -1;
    // The hand cursor from the badge has to be undone here: with the hover already cleared,
    // mouseMove sees no change when the mouse is over nothing and returns before it sets the
    // cursor.
    setMouseCursor (juce::MouseCursor::NormalCursor);
    applyPedalOrder();
}

// Shows the current slotPedals. Writing the parameters is a separate call, which a drag makes once
// on release and not at each shift.
void KAVAMPAudioProcessorEditor::applyPedalOrder()
{
    refreshRevisionControls();
    repaintPedalBoard();
}

//==============================================================================
// Geometry.
juce::Rectangle<float> KAVAMPAudioProcessorEditor::boardArtBounds (const juce::Rectangle<int>& b) const noexcept
{
    // Positions are scaled about the board centre, sizes are only scaled, and the lift is
    // subtracted after scaling, so it is not itself multiplied by k.
    const float k = kBoardScale;
    return { ((float) b.getX() - boardCentreX) * k + boardCentreX,
             ((float) b.getY() - boardCentreY) * k + boardCentreY - boardLift, (float) b.getWidth() * k,
             (float) b.getHeight() * k };
}

// Goes from board units to window pixels. Both scales are applied in floating point before the one
// rounding, so errors do not add up over two steps.
juce::Rectangle<int> KAVAMPAudioProcessorEditor::toBoard (const juce::Rectangle<int>& b) const noexcept
{
    const auto d = boardArtBounds (b);
    const float s = transform.scale;
    return { designRound::nearestEven (d.getX() * s + (float) transform.offsetX),
             designRound::nearestEven (d.getY() * s + (float) transform.offsetY),
             designRound::nearestEven (d.getWidth() * s), designRound::nearestEven (d.getHeight() * s) };
}

juce::Rectangle<int> KAVAMPAudioProcessorEditor::revisionPedalBounds (int slot, int pedal) const noexcept
{
    // Centres the pedal across its tile and sets it 41 units below its page position. With no
    // device the result has zero width and height.
    const auto* device = pedalDevice (pedal);
    const auto page = device != nullptr ? device->pageBounds : juce::Rectangle<int>();
    const int tile = kPedalTileX[(size_t) juce::jlimit (0, 3, slot)];
    return { tile + (kPedalTileWidth - page.getWidth()) / 2, page.getY() + 41, page.getWidth(), page.getHeight() };
}

juce::Rectangle<int> KAVAMPAudioProcessorEditor::pedalSlotBay (int slot) const noexcept
{
    return { kPedalTileX[(size_t) juce::jlimit (0, 3, slot)] + 20, 409, 378, 740 };
}

juce::Rectangle<int> KAVAMPAudioProcessorEditor::pedalBadge (int slot, int kind) const noexcept
{
    // Both badges hang from one right edge: 15 units inside the pedal's own edge, or 388 units
    // into the tile when the slot is empty. Kind 0, replace, covers right - 80 to right - 46; kind
    // 1, remove, covers right - 34 to right, which leaves 12 units between them.
    int right = 0;
    if (isSlot (slot) && isPedal (slotPedals[(size_t) slot]))
    {
        const auto placed = revisionPedalBounds (slot, slotPedals[(size_t) slot]);
        right = placed.getRight() - 15;
    }
    else
        right = kPedalTileX[(size_t) juce::jlimit (0, 3, slot)] + 388;
    return { right - (kind == 0 ? 80 : 34), badgeTop, badgeSize, badgeSize };
}

// Undoes toBoard for a mouse position: first the window offset and scale, then the board's lift
// and scale. Hit testing therefore works in the same units as the tile and badge constants.
juce::Point<int> KAVAMPAudioProcessorEditor::toBoardDesign (juce::Point<int> pixel) const noexcept
{
    const float s = transform.scale;
    // A window without size has no inverse; the origin lies above both the badge row and the
    // slots, so it hits nothing.
    if (s <= 0.0f)
        return {};
    const int x = designRound::nearest ((pixel.x - transform.offsetX) / (double) s);
    const int y = designRound::nearest ((pixel.y - transform.offsetY) / (double) s);
    const float k = kBoardScale;
    return { designRound::nearestEven (((float) x - boardCentreX) / k + boardCentreX),
             designRound::nearestEven (((float) y - (boardCentreY - boardLift)) / k + boardCentreY) };
}

// Reports a badge with its slot, a slot body with badge -1, or -1 for both when nothing is hit.
// Filled and empty slots look alike in the result, so callers check slotPedals themselves.
void KAVAMPAudioProcessorEditor::pedalHitTest (juce::Point<int> p, int& slot, int& badge) const noexcept
{
    slot = badge = -1;
    // The badge row with its margin runs from 339 up to 381, which ends above slotTop at 389, so a
    // point is never in both a badge and a slot body.
    if (p.y >= badgeTop - 4 && p.y < badgeTop + badgeSize + 4)
        for (int s = 0; s < 4; ++s)
        {
            if (! isPedal (slotPedals[(size_t) s]))
                continue;
            // r is the right edge of the remove badge. With 4 units of margin on each side, the
            // replace badge at r - 80 to r - 46 takes clicks from r - 84 to r - 42, and the remove
            // badge from r - 38 to r + 4.
            const int r = pedalBadge (s, 1).getRight();
            if (p.x >= r - 84 && p.x < r - 42)
            {
                slot = s;
                badge = 0;
                return;
            }
            if (p.x >= r - 38 && p.x < r + 4)
            {
                slot = s;
                badge = 1;
                return;
            }
        }
    // The division treats the tiles as one even row starting at the first tile's left edge; the
    // clamp keeps the index within the four slots.
    if (p.y >= slotTop && p.y <= slotBottom && p.x >= kPedalTileX[0] && p.x < kPedalTileX[3] + kPedalTileWidth)
        slot = juce::jlimit (0, 3, (p.x - kPedalTileX[0]) / kPedalTileWidth);
}

// Takes the left edge of a dragged tile, not the mouse position, and finds the nearest slot by
// left edges. The strict comparison keeps the lower slot on a tie.
int KAVAMPAudioProcessorEditor::pedalSlotFromDesignX (int x) const noexcept
{
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (std::abs (x - kPedalTileX[(size_t) s]) < std::abs (x - kPedalTileX[(size_t) best]))
            best = s;
    return best;
}

void KAVAMPAudioProcessorEditor::repaintPedalBoard()
{
    // The strip spans the full design width and runs from above the badge row to below the slots,
    // 315 to 1229 in board units.
    repaint (toBoard ({ 0, 315, 2200, 914 }));
}

//==============================================================================
// Interaction.
void KAVAMPAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // A press has three outcomes: a popup click opens a menu at once, a badge or an empty bay is
    // remembered until mouseUp, and a pedal body begins a possible drag. Clearing the old press
    // first keeps a stale one from firing.
    pressedSlot = pressedBadge = -1;
    if (currentPage != pageTable::pedal)
        return;
    int slot = -1, badge = -1;
    pedalHitTest (toBoardDesign (e.getPosition()), slot, badge);
    if (slot < 0)
        return;
    const int pedal = slotPedals[(size_t) slot];
    // Tested before the badges, so a popup click on a badge opens the slot's menu as well.
    if (isPopupClick (e))
    {
        if (isPedal (pedal))
            showPedalSlotMenu (slot);
        else
            showAddPedalMenu (slot);
        return;
    }
    if (badge >= 0 || ! isPedal (pedal))
    {
        pressedSlot = slot;
        pressedBadge = badge;
        return;
    }
    // From here syncPedalSlotsFromParam stands back, although nothing looks lifted until dragMoved
    // is set.
    dragPedal = pedal;
    auto* device = pedalDevice (pedal);
    // Taken once at the press and reused for each frame of the drag. Without a device or a size
    // the image stays invalid, and paintBoardPage then draws no lifted pedal.
    dragImage = device != nullptr && ! device->getLocalBounds().isEmpty()
                    ? device->createComponentSnapshot (device->getLocalBounds(), true, 1.0f)
                    : juce::Image();
    // Keeps the pedal under the same point of the mouse. If a tile started at 200 and the press
    // was at 350, the offset is 150, and a mouse at 600 puts the tile at 450.
    dragGrabOffset = toBoardDesign (e.getPosition()).x - kPedalTileX[(size_t) slot];
    dragX = kPedalTileX[(size_t) slot];
    dragMoved = false;
}

void KAVAMPAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragPedal < 0)
        return;
    const bool lifting = ! dragMoved;
    if (lifting)
    {
        // Small movements during a click must not lift the pedal. Once it is lifted this test is
        // skipped, so coming back near the start does not drop it.
        if (e.getDistanceFromDragStart() < dragThresholdPixels)
            return;
        dragMoved = true;
        hoverSlot = hoverBadge = -1;
    }
    // Taken before dragX changes, so the repaint below can cover both the old and the new
    // position.
    const auto before = draggedPedalArea();
    const int x = transform.scale > 0.0f ? toDesign (e.getPosition()).x : 0;
    // Undoes the board scale for x alone, then takes off the grab offset to get the tile's left
    // edge.
    int tile = designRound::nearestEven ((x - boardCentreX) / kBoardScale + boardCentreX) - dragGrabOffset;
    // Holds the tile between the first and the last slot, so the pedal cannot leave the row.
    tile = tile >= kPedalTileX[3] ? kPedalTileX[3] : tile < kPedalTileX[0] + 1 ? kPedalTileX[0] : tile;
    dragX = tile;

    const int from = slotOfPedal (dragPedal), to = pedalSlotFromDesignX (dragX);
    // With slots A B C D, dragging A from slot 0 to slot 2 gives B C A D; dragging it back to slot
    // 0 restores A B C D. The order changes during the drag itself, so the release only has to
    // store it.
    if (from >= 0 && to != from)
    {
        // The others make room: everything between the two slots moves one slot toward the gap.
        if (from < to)
            std::rotate (slotPedals.begin() + from, slotPedals.begin() + from + 1, slotPedals.begin() + to + 1);
        else
            std::rotate (slotPedals.begin() + to, slotPedals.begin() + from, slotPedals.begin() + from + 1);
        slotPedals[(size_t) to] = dragPedal;
    }
    if (lifting || (from >= 0 && to != from))
        applyPedalOrder(); // the lifted pedal leaves its slot, or the others shift: the whole board
    else
        repaint (before.getUnion (draggedPedalArea())); // only the pedal following the mouse
}

// The window pixels that the lifted pedal and its shadow cover, or nothing before the lift.
juce::Rectangle<int> KAVAMPAudioProcessorEditor::draggedPedalArea() const noexcept
{
    const auto* device = pedalDevice (dragPedal);
    if (device == nullptr || ! dragMoved)
        return {};
    const auto page = device->pageBounds;
    // This must stay the same rectangle that paintBoardPage draws, or moving the pedal would leave
    // traces behind. The 27 puts it 14 units above its resting height, where revisionPedalBounds
    // uses 41.
    const auto rect = toBoard (
        { dragX + (kPedalTileWidth - page.getWidth()) / 2, page.getY() + 27, page.getWidth(), page.getHeight() });
    const float canvasWidth = device->canvas().getWidth();
    if (canvasWidth <= 0.0f)
        return rect;
    // Shadow bounds are in the device's canvas units: a canvas 800 wide shown 200 pixels wide
    // gives a factor of 0.25.
    const float f = (float) rect.getWidth() / canvasWidth;
    const auto shadow = device->pedalShadowBounds();
    // Rounding outward and adding one pixel covers the shadow, which paintDeviceShadow places at
    // rounded positions.
    return rect
        .getUnion (juce::Rectangle<float> ((float) rect.getX() + shadow.getX() * f,
                                           (float) rect.getY() + shadow.getY() * f, shadow.getWidth() * f,
                                           shadow.getHeight() * f)
                       .getSmallestIntegerContainer())
        .expanded (1);
}

void KAVAMPAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (pressedSlot < 0)
    {
        if (dragPedal < 0)
            return;
        // Copied because the reset below clears it. The drag state must be cleared before
        // applyPedalOrder, so that the pedal is shown in its slot again.
        const bool moved = dragMoved;
        dragPedal = -1;
        dragMoved = false;
        dragImage = {};
        applyPedalOrder();
        // A press that never passed the threshold changed no slot, so the parameters are left
        // alone.
        if (moved)
            writePedalSlotsParam();
        return;
    }
    const int slot = pressedSlot, badge = pressedBadge;
    // Cleared before any action, so the press is used up even when the release lands elsewhere.
    pressedSlot = pressedBadge = -1;
    int hitSlot = -1, hitBadge = -1;
    pedalHitTest (toBoardDesign (e.getPosition()), hitSlot, hitBadge);
    // Sliding off the pressed badge or bay before release cancels the click.
    if (hitSlot != slot || hitBadge != badge)
        return;
    // The slot is looked at again for the last case, because a sync may have filled it between
    // press and release.
    if (badge == 0)
        showPedalSlotMenu (slot);
    else if (badge == 1)
        removePedalFromSlot (slot);
    else if (! isPedal (slotPedals[(size_t) slot]))
        showAddPedalMenu (slot);
}

void KAVAMPAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    int slot = -1, badge = -1;
    if (currentPage == pageTable::pedal && dragPedal < 0)
    {
        pedalHitTest (toBoardDesign (e.getPosition()), slot, badge);
        // A pedal's body is not a hover target; only badges and empty bays light up.
        if (badge < 0 && slot >= 0 && isPedal (slotPedals[(size_t) slot]))
            slot = -1;
    }
    // Mouse moves arrive often, so the board is repainted only when the hover target changes.
    if (slot == hoverSlot && badge == hoverBadge)
        return;
    hoverSlot = slot;
    hoverBadge = badge;
    setMouseCursor (hoverSlot >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaintPedalBoard();
}

void KAVAMPAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    if (hoverSlot < 0 && hoverBadge < 0)
        return;
    hoverSlot = hoverBadge = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaintPedalBoard();
}

namespace
{
// The pedals not on the board, as menu items 100 + index.
void addFreePedals (juce::PopupMenu& menu, const std::array<int, 4>& slots, const char* noneText)
{
    bool any = false;
    for (int i = 0; i < PedalBoard::numPedals; ++i)
    {
        if (std::find (slots.begin(), slots.end(), i) != slots.end())
            continue;
        menu.addItem (100 + i, juce::String (KAVAMPAudioProcessorEditor::kPedalNames[(size_t) i]) + "   ("
                                   + KAVAMPAudioProcessorEditor::kPedalBlurbs[(size_t) i] + ")");
        any = true;
    }
    if (! any)
        menu.addItem (-1, noneText, false);
}
} // namespace

void KAVAMPAudioProcessorEditor::showAddPedalMenu (int slot)
{
    if (! isSlot (slot))
        return;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&windowLook);
    menu.addSectionHeader ("ADD A PEDAL TO SLOT " + juce::String (slot + 1));
    addFreePedals (menu, slotPedals, "Every pedal is already on the board");
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (this).withDeletionCheck (*this),
                        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this), slot] (int result)
                        {
                            // The menu runs asynchronously, so the editor may be gone or the slot
                            // filled by now. Without the last test placePedalInSlot would replace
                            // the new pedal and switch it off. A dismissed menu gives 0 and falls
                            // outside the range.
                            if (editor != nullptr && result >= 100 && result < 110
                                && ! isPedal (editor->slotPedals[(size_t) slot]))
                                editor->placePedalInSlot (slot, result - 100);
                        });
}

void KAVAMPAudioProcessorEditor::showPedalSlotMenu (int slot)
{
    if (! isSlot (slot) || ! isPedal (slotPedals[(size_t) slot]))
        return;
    const int pedal = slotPedals[(size_t) slot];
    juce::PopupMenu menu;
    menu.setLookAndFeel (&windowLook);
    menu.addSectionHeader ("REPLACE " + juce::String (kPedalNames[(size_t) pedal]) + " WITH");
    addFreePedals (menu, slotPedals, "Every other pedal is already on the board");
    menu.addSeparator();
    menu.addItem (200, "Remove " + juce::String (kPedalNames[(size_t) pedal]) + " from the board");
    menu.showMenuAsync (
        juce::PopupMenu::Options().withParentComponent (this).withDeletionCheck (*this),
        [editor = juce::Component::SafePointer<KAVAMPAudioProcessorEditor> (this), slot, pedal] (int result)
        {
            if (editor == nullptr || editor->slotPedals[(size_t) slot] != pedal)
                return; // the slot changed meanwhile
            // If the chosen pedal has reached another slot in the meantime, placePedalInSlot
            // refuses it and the board stays as it is.
            if (result >= 100 && result < 110)
                editor->placePedalInSlot (slot, result - 100);
            else if (result == 200)
                editor->removePedalFromSlot (slot);
        });
}

//==============================================================================
// Painting over the board composite.
void KAVAMPAudioProcessorEditor::paintDeviceShadow (juce::Graphics& g, ZorvRevision::Device& device,
                                                    juce::Rectangle<int> placed)
{
    const float canvasWidth = device.canvas().getWidth();
    if (! device.pedalShadowImage().isValid() || canvasWidth <= 0.0f)
        return;
    // Scales the shadow from canvas units to the placed width. With a canvas of 800 placed 400
    // wide, f is 0.5, and a shadow starting at -20 and 840 wide begins 10 pixels left of the pedal
    // and is 420 wide.
    const float f = (float) placed.getWidth() / canvasWidth;
    const auto area = device.pedalShadowBounds();
    // Drawn every frame of a drag: from a copy at its size in pixels, placed unscaled.
    const auto target =
        juce::Rectangle<float> ((float) placed.getX() + area.getX() * f, (float) placed.getY() + area.getY() * f,
                                area.getWidth() * f, area.getHeight() * f)
            .toNearestInt();
    const auto& shadow = device.pedalShadowAt (target.getWidth(), target.getHeight());
    if (shadow.isValid())
        g.drawImageAt (shadow, target.getX(), target.getY());
}

void KAVAMPAudioProcessorEditor::paintBoardOverlays (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    if (currentPage == pageTable::fx)
    {
        // These devices are placed as components, so their own bounds give the shadow position;
        // hidden ones cast none.
        for (int unit = 0; unit < 2; ++unit)
            if (auto* device = fxDevice (unit); device != nullptr && device->isVisible())
                paintDeviceShadow (g, *device, device->getBounds());
        return;
    }
    if (currentPage != pageTable::pedal)
        return;
    // Shadows go down first, so the bays, badges and lifted pedal are painted over them.
    paintPedalShadows (g);
    paintBoardPage (g);
}

void KAVAMPAudioProcessorEditor::paintPedalShadows (juce::Graphics& g)
{
    for (int slot = 0; slot < 4; ++slot)
    {
        const int pedal = slotPedals[(size_t) slot];
        auto* device = pedalDevice (pedal);
        // A lifted pedal's shadow is drawn by paintBoardPage at the drag position, so drawing it
        // here too would leave one in the gap.
        if (device == nullptr || (pedal == dragPedal && dragMoved))
            continue;
        paintDeviceShadow (g, *device, toBoard (revisionPedalBounds (slot, pedal)));
    }
}

void KAVAMPAudioProcessorEditor::paintBoardPage (juce::Graphics& g)
{
    if (currentPage != pageTable::pedal)
        return;
    // The gap is the slot where the lifted pedal would land. Without a visible drag it is -1 and
    // matches no slot.
    const int gap = pedalDragVisible() ? slotOfPedal (dragPedal) : -1;
    for (int slot = 0; slot < 4; ++slot)
    {
        if (slot == gap || ! isPedal (slotPedals[(size_t) slot]))
            paintEmptyPedalBay (g, slot, slot == gap);
        else if (! pedalDragVisible())
            paintPedalBadges (g, slot);
    }
    if (! pedalDragVisible() || ! dragImage.isValid())
        return;
    auto* device = pedalDevice (dragPedal);
    if (device == nullptr)
        return;
    const auto page = device->pageBounds;
    const auto rect = toBoard (
        { dragX + (kPedalTileWidth - page.getWidth()) / 2, page.getY() + 27, page.getWidth(), page.getHeight() });
    // Drawn before the opacity is lowered, so the shadow keeps its full strength under the
    // translucent pedal.
    paintDeviceShadow (g, *device, rect);
    juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (80.0f / 255.0f);
    // A snapshot that already has the target size is copied pixel for pixel; otherwise it is
    // stretched to fit.
    if (dragImage.getBounds() == rect.withZeroOrigin())
        g.drawImageAt (dragImage, rect.getX(), rect.getY());
    else
        g.drawImage (dragImage, rect.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void KAVAMPAudioProcessorEditor::paintEmptyPedalBay (juce::Graphics& g, int slot, bool isDragGap)
{
    const float s = transform.scale;
    const bool hovered = dragPedal < 0 && ! isDragGap && hoverSlot == slot && hoverBadge < 0;
    const auto bay = toBoard (pedalSlotBay (slot)).toFloat();
    g.setColour (juce::Colour (hovered ? 0x66FFFFFFu : 0x30FFFFFFu));
    g.drawRoundedRectangle (bay, 0.03f * bay.getHeight(), 3.0f);
    // The gap shows only its outline, since a plus sign would offer to add a pedal where one is
    // about to land.
    if (isDragGap)
        return;
    g.setColour (juce::Colours::white.withAlpha (hovered ? 0.8f : dragPedal >= 0 ? 0.18f : 0.35f));
    // The arms follow the window scale, but the bar never gets thinner than 2 pixels: at scale
    // 0.25 the arm is 8.5 and the bar 2 instead of 1.5.
    const float arm = 34.0f * s, bar = juce::jmax (6.0f * s, 2.0f);
    const auto c = bay.getCentre();
    g.fillRoundedRectangle (c.x - arm, c.y - bar / 2.0f, 2.0f * arm, bar, bar / 2.0f);
    g.fillRoundedRectangle (c.x - bar / 2.0f, c.y - arm, bar, 2.0f * arm, bar / 2.0f);
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.setFont (DesignTypefaces::font (17.5f * s, true));
        // The label starts 50 board units below the bay's centre, which is at 409 + 370 = 779.
        g.drawText ("ADD PEDAL", toBoard ({ kPedalTileX[(size_t) slot], 829, kPedalTileWidth, 30 }),
                    juce::Justification::centredTop, false);
    }
}

void KAVAMPAudioProcessorEditor::paintPedalBadges (juce::Graphics& g, int slot)
{
    const float s = transform.scale;
    for (int kind = 0; kind < 2; ++kind)
    {
        const auto badge = pedalBadge (slot, kind);
        const auto at = toBoard (badge);
        // One diameter serves both axes, so the disc stays round.
        const float d = (float) designRound::nearestEven (badgeSize * kBoardScale * s);
        const juce::Rectangle<float> disc ((float) at.getX(), (float) at.getY(), d, d);
        const bool hovered = hoverSlot == slot && hoverBadge == kind;
        g.setColour (juce::Colour (hovered ? 0xE8303036u : 0xB018181Bu));
        g.fillEllipse (disc);
        g.setColour (juce::Colours::white.withAlpha (hovered ? 0.85f : 0.35f));
        g.drawEllipse (disc.reduced (0.75f), 1.5f);

        g.setColour (juce::Colours::white.withAlpha (hovered ? 1.0f : 0.7f));
        // Line width and symbol size follow the disc: at d = 40 they are 3 and 8.8. Below d = 20
        // the line stays at 1.5 pixels.
        const float t = juce::jmax (0.075f * d, 1.5f), a = 0.22f * d;
        const auto c = disc.getCentre();
        if (kind == 0)
        {
            // Two opposite arrows, one above and one below the centre, mean replace; the other
            // badge gets a cross.
            juce::Path arrows;
            arrows.addArrow ({ c.x - a, c.y - 0.55f * a, c.x + a, c.y - 0.55f * a }, t, 2.8f * t, 2.4f * t);
            arrows.addArrow ({ c.x + a, c.y + 0.55f * a, c.x - a, c.y + 0.55f * a }, t, 2.8f * t, 2.4f * t);
            g.fillPath (arrows);
        }
        else
        {
            g.drawLine (c.x - a, c.y - a, c.x + a, c.y + a, t);
            g.drawLine (c.x - a, c.y + a, c.x + a, c.y - a, t);
        }
    }
    if (hoverSlot == slot && hoverBadge >= 0)
    {
        // The label ends at right - 92, which is 12 units left of the replace badge, and sits
        // there for either badge.
        const int right = pedalBadge (slot, 1).getRight();
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.setFont (DesignTypefaces::font (17.5f * s, true));
        g.drawText (hoverBadge == 0 ? "REPLACE" : "REMOVE", toBoard ({ right - 310, badgeTop, 218, badgeSize }),
                    juce::Justification::centredRight, false);
    }
}
