/*
 * Shows a microphone picture over the cabinet artwork and lets the user drag it to set the
 * position and distance parameters. refresh() reads the parameters, and when something changed it
 * has placeSprite() work out the pose, the bounds and where the picture lies inside them;
 * hitTest() and paint() rely on those stored results. A drag writes the parameters and then calls
 * refresh(), so the sprite moves by the same path as for any other change. PoseLibrary loads the
 * pictures and their pickup points up front, but builds outlines and shadows when a pose is first
 * painted.
 */
#include "widgets/CabMicSprite.h"

#include "widgets/ArtworkImages.h"

#include <cmath>
#include <vector>

namespace ZorvRevision
{
namespace
{
// The order is the numbering of the Type parameter. The names also form the picture file names and
// the keys in anchors.json, so a change here has to be made there too.
const char* const micNames[] { "SM57", "MD421", "R121", "M160", "U87", "KM84" };
const char* const angleNames[] { "Straight", "45L", "45R" };

// Pickups of the three cabinet fronts' speaker caps, by cabinet and microphone.
const juce::Point<float> capPoints[3][2] { { { 881.111f, 550.895f }, { 1324.506f, 550.792f } },
                                           { { 881.153f, 550.95f }, { 1324.597f, 550.872f } },
                                           { { 881.135f, 550.926f }, { 1324.526f, 550.792f } } };

// Must come before limiting: NaN fails every comparison, so jlimit would hand it straight through.
float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

float rawValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback)
{
    const auto* raw = tree.getRawParameterValue (id);
    return raw != nullptr ? finiteOr (raw->load(), fallback) : fallback;
}

juce::String idFor (int mic, const char* field)
{
    return "cabMic" + juce::String (mic + 1) + field;
}

// Black with, as alpha, the largest alpha of the picture within two pixels: a thin dark rim
// that keeps a bright microphone readable on a bright cabinet.
juce::Image outlineOf (const juce::Image& picture)
{
    // The margin must be at least 2, since the rim is written up to two pixels outside the
    // picture.
    const int w = picture.getWidth(), h = picture.getHeight(), m = CabMicSprite::margin;
    // The picture's alpha with two clear pixels around it, so the disc needs no edge tests.
    const int pw = w + 4;
    std::vector<juce::uint8> alpha ((size_t) (pw * (h + 4)), 0);
    {
        const juce::Image::BitmapData src (picture, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[(size_t) ((y + 2) * pw + x + 2)] = src.getPixelColour (x, y).getAlpha();
    }
    // Created cleared, so pixels the loop skips stay transparent. The software type provides plain
    // rows of premultiplied ARGB, which the loop writes to directly.
    juce::Image outline (juce::Image::ARGB, w + 2 * m, h + 2 * m, true, juce::SoftwareImageType());
    juce::Image::BitmapData dst (outline, juce::Image::BitmapData::writeOnly);
    const auto at = [&] (int x, int y)
    { return x >= 0 && y >= 0 && x < pw && y < h + 4 ? alpha[(size_t) (y * pw + x)] : juce::uint8 { 0 }; };
    // Three coordinate systems meet here: the picture's pixel (0, 0) is (2, 2) in the alpha buffer
    // and (m, m) in the outline.
    for (int y = 0; y < h + 4; ++y)
    {
        auto* line = reinterpret_cast<juce::PixelARGB*> (dst.getLinePointer (y - 2 + m));
        for (int x = 0; x < pw; ++x)
        {
            juce::uint8 best = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy <= 4)
                        best = juce::jmax (best, at (x + dx, y + dy));
            if (best > 0)
                line[x - 2 + m].setARGB (best, 0, 0, 0); // black, premultiplied
        }
    }
    return outline;
}

// Draws the shadow alone, without the picture, into an image the size of the outline. The
// outline's margin is therefore all the room the blur and the offset have; anything beyond is cut
// off.
juce::Image shadowOf (const juce::Image& outline, float alpha, int radius, juce::Point<int> offset)
{
    juce::Image shadow (juce::Image::ARGB, outline.getWidth(), outline.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (shadow);
    juce::DropShadow (juce::Colours::black.withAlpha (alpha), radius, offset).drawForImage (g, outline);
    return shadow;
}
} // namespace

//==============================================================================
juce::String CabMicSprite::PoseLibrary::poseName (int type, int angle)
{
    // Type 1 and angle 2 give "MD421_45R"; indices out of range take the nearest name.
    return juce::String (micNames[juce::jlimit (0, numTypes - 1, type)]) + "_"
           + angleNames[juce::jlimit (0, numAngles - 1, angle)];
}

// Text that does not parse gives an empty value whose properties all fall back to defaults, so the
// result then keeps its initial scale and pickups. A pose that is missing or malformed likewise
// affects just its own entry.
CabMicSprite::PoseLibrary::Anchors CabMicSprite::PoseLibrary::parseAnchors (const juce::String& json)
{
    Anchors anchors;
    const auto document = juce::JSON::parse (json);
    const auto scale = document.getProperty ("raster_scale", 1.0);
    // A scale that is not a sane positive number would blow the pictures up or shrink them away.
    if (scale.isDouble() || scale.isInt() || scale.isInt64())
        if (const auto s = (float) (double) scale; std::isfinite (s) && s >= 0.25f && s <= 16.0f)
            anchors.rasterScale = s;
    const auto sprites = document.getProperty ("sprites", {});
    for (int type = 0; type < numTypes; ++type)
        for (int angle = 0; angle < numAngles; ++angle)
        {
            // Pickups are stored type by type: with three angles, type 2 at angle 1 is entry 7.
            // The pose arrays use the same index.
            const auto at = sprites.getProperty (poseName (type, angle), {}).getProperty ("pickup_in_1x_px", {});
            if (at.isArray() && at.size() == 2)
                anchors.pickups[(size_t) (type * numAngles + angle)] = { finiteOr ((float) (double) at[0], 0.0f),
                                                                         finiteOr ((float) (double) at[1], 0.0f) };
        }
    return anchors;
}

// Calls image() for each pose, so the library must be built on the message thread. A missing
// picture leaves an empty pose with its pickup at (0, 0), and the drawing and hit-test code skips
// it.
CabMicSprite::PoseLibrary::PoseLibrary()
{
    const auto bytes = artworkBytes ("microphones/anchors.json");
    const auto anchors =
        parseAnchors (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
    raster = anchors.rasterScale;
    for (int type = 0; type < numTypes; ++type)
        for (int angle = 0; angle < numAngles; ++angle)
        {
            auto& pose = poses[(size_t) (type * numAngles + angle)];
            pose.picture = image ("microphones/" + poseName (type, angle) + ".png");
            pose.pickup = pickupOnPicture (anchors.pickups[(size_t) (type * numAngles + angle)],
                                           { pose.picture.getWidth(), pose.picture.getHeight() });
        }
}

juce::Point<float> CabMicSprite::PoseLibrary::pickupOnPicture (juce::Point<float> at, juce::Point<int> size) noexcept
{
    return { juce::jlimit (0.0f, (float) size.x, at.x), juce::jlimit (0.0f, (float) size.y, at.y) };
}

const CabMicSprite::Pose& CabMicSprite::PoseLibrary::pose (int type, int angle) const
{
    return poses[(size_t) (juce::jlimit (0, numTypes - 1, type) * numAngles + juce::jlimit (0, numAngles - 1, angle))];
}

// Unlike pose(), this fills in the outline and shadows on first use, so placing and hit testing do
// not pay for them. It writes to the cache without a lock although it is const, so calls belong on
// one thread.
const CabMicSprite::Pose& CabMicSprite::PoseLibrary::drawable (int type, int angle) const
{
    const auto index =
        (size_t) (juce::jlimit (0, numTypes - 1, type) * numAngles + juce::jlimit (0, numAngles - 1, angle));
    auto& p = poses[index];
    if (! derived[index] && p.picture.getWidth() > 0 && p.picture.getHeight() > 0)
    {
        p.outline = outlineOf (p.picture);
        // The contact shadow has its offset built in. The distance shadow has none, because
        // paint() shifts it by an amount that grows with the distance.
        p.contactShadow = shadowOf (p.outline, 0.7f, 7, { 3, 5 });
        p.distanceShadow = shadowOf (p.outline, 0.85f, 12, { 0, 0 });
    }
    // Set for an empty picture too, so the check is not repeated at every paint.
    derived[index] = true;
    return p;
}

//==============================================================================
float CabMicSprite::visualDistance (float d) noexcept
{
    // Maps 0 to 100 onto a short way down the page, steeper in the first half: 50 gives 30, 80
    // gives 33.6 and 100 gives 36.
    d = juce::jlimit (0.0f, 100.0f, finiteOr (d, 0.0f));
    return d <= 50.0f ? 0.6f * d : 30.0f + 0.12f * (d - 50.0f);
}

float CabMicSprite::distanceForVisual (float v) noexcept
{
    // The inverse of visualDistance(), so both must change together: 33.6 gives 3.6 / 0.12 + 50 =
    // 80. Results beyond either end are limited to 0 and 100.
    v = finiteOr (v, 0.0f);
    return juce::jlimit (0.0f, 100.0f, v <= 30.0f ? v / 0.6f : (v - 30.0f) / 0.12f + 50.0f);
}

juce::Point<float> CabMicSprite::capPoint (int cabinet, int mic) noexcept
{
    // Cabinets count from 1 and microphones from 0.
    return capPoints[juce::jlimit (1, 3, cabinet) - 1][juce::jlimit (0, 1, mic)];
}

juce::Point<float> CabMicSprite::pickupPoint (int cabinet, int mic, float position, float distance,
                                              bool offAxis) noexcept
{
    const auto cap = capPoint (cabinet, mic);
    // Microphone 0 moves out to the left of its cap and microphone 1 to the right. Position 1 is
    // on the cap and 0 is a full positionSpan away from it; off axis adds 10 units outwards.
    const float side = mic == 0 ? -1.0f : 1.0f;
    position = juce::jlimit (0.0f, 1.0f, finiteOr (position, 0.5f));
    float x = cap.x + (1.0f - position) * side * positionSpan;
    if (offAxis)
        x += side * 10.0f;
    return { x, cap.y + visualDistance (distance) };
}

float CabMicSprite::draggedPosition (int mic, float startPosition, float dx) noexcept
{
    // The inverse of the horizontal step in pickupPoint(), so the picture keeps pace with the
    // pointer: moving right brings microphone 0 nearer its cap but takes microphone 1 away.
    const float step = finiteOr (dx, 0.0f) / positionSpan;
    return juce::jlimit (0.0f, 1.0f, finiteOr (startPosition, 0.5f) + (mic == 0 ? step : -step));
}

float CabMicSprite::draggedDistance (float startDistance, float dy) noexcept
{
    // The movement is added on the visual scale, not to the parameter, so the sprite follows the
    // pointer on both slopes. From distance 50, a move of 3 units goes from 30 to 33 and gives 75.
    return distanceForVisual (visualDistance (startDistance) + finiteOr (dy, 0.0f));
}

// Both scale and rasterScale must be positive. The result holds the component bounds and the
// picture's corner in the same parent coordinates.
CabMicSprite::Placement CabMicSprite::place (juce::Point<float> pickupDesign, float scale, juce::Point<int> offset,
                                             juce::Point<float> pickupPx, juce::Point<int> pictureSize,
                                             float rasterScale) noexcept
{
    // Whatever the anchors say, the sprite stays on the page: a raster scale that would make
    // the picture larger than the page shrinks it to fit, and a pickup far off the picture
    // moves it back in.
    const juce::Rectangle<int> page (offset.x, offset.y, (int) std::floor (designPage.x * scale),
                                     (int) std::floor (designPage.y * scale));
    // The 12 and 20 units leave room for the distance shadow at its farthest, and the 2 pixels for
    // the bounds growing when they are rounded outwards.
    const float fit =
        juce::jmin (((float) page.getWidth() - 12.0f * scale - 2.0f) / (float) (pictureSize.x + 2 * margin),
                    ((float) page.getHeight() - 20.0f * scale - 2.0f) / (float) (pictureSize.y + 2 * margin));

    Placement p;
    // With scale 1 and a raster scale of 2, the picture is drawn at 0.375 unless `fit` is smaller.
    // The lower limit of 0 covers a page too small for any picture; hitTest() and paint() then do
    // nothing.
    p.pictureScale = juce::jmax (0.0f, juce::jmin (0.75f * scale / rasterScale, fit));
    const auto at = pickupDesign * scale + offset.toFloat();
    // Puts the corner where the pickup pixel lands exactly on the requested point.
    p.pictureTopLeft = at - pickupPx * p.pictureScale;
    const float m = (float) margin * p.pictureScale;
    const juce::Rectangle<float> picture (p.pictureTopLeft.x, p.pictureTopLeft.y,
                                          (float) pictureSize.x * p.pictureScale,
                                          (float) pictureSize.y * p.pictureScale);
    // Negative trimming enlarges the bounds to the right and below. They include the farthest
    // shadow at any distance, so the shadow is not clipped as it moves out.
    p.bounds = picture.expanded (m)
                   .withTrimmedRight (-12.0f * scale)
                   .withTrimmedBottom (-20.0f * scale)
                   .getSmallestIntegerContainer();

    // Gives the shift that brings a span onto the page: start 950 and length 100 on a page from 0
    // to 1000 give -50. A span longer than the page is aligned with the page's start.
    const auto inside = [] (int start, int length, int pageStart, int pageLength)
    { return juce::jmax (pageStart, juce::jmin (start, pageStart + pageLength - length)) - start; };
    const juce::Point<int> shift (inside (p.bounds.getX(), p.bounds.getWidth(), page.getX(), page.getWidth()),
                                  inside (p.bounds.getY(), p.bounds.getHeight(), page.getY(), page.getHeight()));
    // Bounds and picture move by the same amount, so the picture keeps its place inside the
    // component.
    p.bounds += shift;
    p.pictureTopLeft += shift.toFloat();
    return p;
}

//==============================================================================
CabMicSprite::CabMicSprite (juce::AudioProcessorValueTreeState& t, int micIndex)
    : tree (t), mic (juce::jlimit (0, 1, micIndex))
{
    // Either pointer may be null, in which case mouseDown() starts no drag.
    positionParam = tree.getParameter (idFor (mic, "Position"));
    distanceParam = tree.getParameter (idFor (mic, "Distance"));
    setTooltip ("Drag left/right for Cap / Edge. Drag down to move away from the cabinet; up to move closer.");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

CabMicSprite::~CabMicSprite()
{
    // Closes a gesture still open, so the host is not left with an edit that has no end. The
    // parameters must therefore outlive the sprite.
    endDrag();
}

bool CabMicSprite::refresh (float newScale, juce::Point<int> newOffset, bool visible, bool active)
{
    // Limited before rounding, so no value is too large to round.
    const int newType =
        (int) std::lround (juce::jlimit (0.0f, (float) (numTypes - 1), rawValue (tree, idFor (mic, "Type"), 0.0f)));
    const bool newOffAxis = rawValue (tree, idFor (mic, "OffAxis"), 0.0f) > 0.5f;
    const float newPosition = juce::jlimit (0.0f, 1.0f, rawValue (tree, idFor (mic, "Position"), 0.5f));
    const float newDistance = juce::jlimit (0.0f, 100.0f, rawValue (tree, idFor (mic, "Distance"), 0.0f));
    const bool shown = visible && active;
    const bool enabled = rawValue (tree, idFor (mic, "Enabled"), mic == 0 ? 1.0f : 0.0f) > 0.5f && active;
    lastVisible = visible;
    lastActive = active;
    // A sprite that gets hidden or disabled may not see its mouse-up, so the gesture is closed
    // here.
    if (dragging && ! (shown && enabled))
        endDrag();

    const int newCabinet = (int) std::lround (juce::jlimit (1.0f, 3.0f, rawValue (tree, "irChoice", 1.0f)));
    // Off axis, microphone 0 takes angle 1 (45L) and microphone 1 takes angle 2 (45R); on axis,
    // both take the straight picture.
    const int newAngle = newOffAxis ? 1 + mic : 0;
    if (! std::isfinite (newScale) || newScale <= 0.0f)
        newScale = 1.0f;

    // Exact comparison is enough, as the stored values are copies of earlier readings. The first
    // call counts as moved because nothing has been placed yet.
    const bool moved = ! placed || newScale != scale || newOffset != offset || newType != type || newAngle != angle
                       || newPosition != position || newDistance != distance;
    const bool looks = shown != isVisible() || enabled != isEnabled();
    // The return value tells the caller whether anything changed; an unchanged state costs neither
    // layout nor repaint.
    if (! moved && ! looks && newCabinet == cabinet)
        return false;

    setVisible (shown);
    setEnabled (enabled);
    if (moved || newCabinet != cabinet)
    {
        scale = newScale;
        offset = newOffset;
        type = newType;
        angle = newAngle;
        offAxis = newOffAxis;
        position = newPosition;
        distance = newDistance;
        cabinet = newCabinet;
        placeSprite();
    }
    else
        repaint();
    return true;
}

void CabMicSprite::placeSprite()
{
    const auto& pose = currentPose();
    const auto p = place (pickupPoint (cabinet, mic, position, distance, offAxis), scale, offset, pose.pickup,
                          { pose.picture.getWidth(), pose.picture.getHeight() }, poses->rasterScale());
    pictureScale = p.pictureScale;
    setBounds (p.bounds);
    // The picture's corner relative to the component. It is usually fractional, because the bounds
    // were rounded outwards to whole pixels.
    pictureOrigin = p.pictureTopLeft - p.bounds.getPosition().toFloat();
    placed = true;
    repaint();
}

// Undoes the placement to find where the pickup really is. This differs from pickupPoint() when
// place() had to shift the sprite back onto the page.
juce::Point<float> CabMicSprite::pickupInParent() const
{
    return getPosition().toFloat() + pictureOrigin + currentPose().pickup * pictureScale;
}

bool CabMicSprite::hitTest (int x, int y)
{
    if (! isEnabled() || ! (pictureScale > 0.0f))
        return false;
    const auto& picture = currentPose().picture;
    // Turns the point into a picture pixel, so clicks on clear areas, the rim or the shadows fall
    // through to whatever lies behind.
    const int px = (int) std::floor (((float) x - pictureOrigin.x) / pictureScale);
    const int py = (int) std::floor (((float) y - pictureOrigin.y) / pictureScale);
    return picture.getBounds().contains (px, py) && picture.getPixelAt (px, py).getAlpha() > 12;
}

void CabMicSprite::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || ! isEnabled())
        return;
    endDrag();
    if (positionParam == nullptr || distanceParam == nullptr)
        return;
    // Screen coordinates, because the component moves under the pointer during the drag and local
    // ones would shift with it.
    dragStart = e.getScreenPosition();
    startPosition = positionParam->convertFrom0to1 (positionParam->getValue());
    startDistance = distanceParam->convertFrom0to1 (distanceParam->getValue());
    startScale = scale;
    dragging = true;
    // Both gestures open together, since one drag can change both values; endDrag() closes them as
    // a pair.
    positionParam->beginChangeGesture();
    distanceParam->beginChangeGesture();
}

void CabMicSprite::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // Measured from the start of the drag, not from the last event, so a pointer that overshoots a
    // limit and returns finds the sprite again at the same spot. At scale 0.5, 10 pixels are 20
    // design units.
    const auto moved = (e.getScreenPosition() - dragStart).toFloat() / startScale;
    const float p = draggedPosition (mic, startPosition, moved.x);
    const float d = draggedDistance (startDistance, moved.y);
    positionParam->setValueNotifyingHost (positionParam->convertTo0to1 (p));
    distanceParam->setValueNotifyingHost (distanceParam->convertTo0to1 (d));
    refresh (scale, offset, lastVisible, lastActive);
}

void CabMicSprite::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void CabMicSprite::endDrag()
{
    if (! dragging)
        return;
    // Cleared first, so a call coming back in while the gestures end cannot end them twice.
    dragging = false;
    positionParam->endChangeGesture();
    distanceParam->endChangeGesture();
}

void CabMicSprite::paint (juce::Graphics& g)
{
    const auto& pose = poses->drawable (type, angle);
    if (! pose.picture.isValid() || ! (pictureScale > 0.0f))
        return;
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Everything below is in picture pixels, so lengths given in page units must be divided by
    // pictureScale.
    g.addTransform (juce::AffineTransform::scale (pictureScale).translated (pictureOrigin));
    const bool enabled = isEnabled();
    const float a = juce::jlimit (0.0f, 1.0f, distance / 100.0f);
    const float m = (float) margin;
    if (a > 0.0f)
    {
        g.setOpacity ((enabled ? 0.3f : 0.081f) * a);
        // At distance 50 and scale 1 the shadow lies 6 page pixels right and 10 down. Subtracting
        // the margin lines its padded image up with the picture.
        g.drawImageAt (pose.distanceShadow, juce::roundToInt (12.0f * a * scale / pictureScale - m),
                       juce::roundToInt (20.0f * a * scale / pictureScale - m));
    }
    g.setOpacity (enabled ? 1.0f : 0.27f);
    // Back to front: shadow, dark rim, then the picture, which covers the inside of the rim.
    g.drawImageAt (pose.contactShadow, -(int) m, -(int) m);
    g.drawImageAt (pose.outline, -(int) m, -(int) m);
    g.drawImageAt (pose.picture, 0, 0);
}
} // namespace ZorvRevision
