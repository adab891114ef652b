#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ZorvRevision
{
// One virtual microphone drawn in front of the cabinet, where its position and distance put it
// and turned when it is off axis. A horizontal drag moves it between the speaker cap and the
// edge, a vertical one away from or towards the cabinet.
class CabMicSprite : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int numTypes = 6;
    static constexpr int numAngles = 3;           // straight, turned left, turned right
    static constexpr float positionSpan = 145.0f; // design units from the cap to the edge
    // Image pixels around a picture in its derived images.
    static constexpr int margin = 16;
    // The design page; the sprite never leaves it.
    static constexpr juce::Point<float> designPage { 2200.0f, 1350.0f };

    // A picture at one angle with its pickup point and the images drawn around it.
    struct Pose
    {
        juce::Image picture, outline, contactShadow, distanceShadow;
        juce::Point<float> pickup; // image pixels
    };

    // Every pose, read once from "microphones/anchors.json" and the pose pictures, shared by all
    // sprites. A missing or broken document leaves raster scale 1 and every pickup at 0, 0.
    class PoseLibrary
    {
    public:
        PoseLibrary();
        // Type and angle are limited to their ranges. Message thread.
        const Pose& pose (int type, int angle) const;
        // The same with its outline and shadows, derived the first time a pose is drawn:
        // opening the editor need not wait for them.
        const Pose& drawable (int type, int angle) const;
        float rasterScale() const noexcept { return raster; }

        // The document's reading, apart from the pictures, so the fallbacks can be checked.
        struct Anchors
        {
            float rasterScale = 1.0f;
            std::array<juce::Point<float>, numTypes * numAngles> pickups {};
        };
        static Anchors parseAnchors (const juce::String& json);
        // A pickup off the picture would put the microphone where it is not drawn.
        static juce::Point<float> pickupOnPicture (juce::Point<float> at, juce::Point<int> size) noexcept;
        static juce::String poseName (int type, int angle);

    private:
        mutable std::array<Pose, numTypes * numAngles> poses;
        mutable std::array<bool, numTypes * numAngles> derived {};
        float raster = 1.0f;
    };

    //==============================================================================
    // Placement, in design units.

    // Distance 0..100 to the offset below the cap (0..36), and back.
    static float visualDistance (float distance) noexcept;
    static float distanceForVisual (float visual) noexcept;
    // Where the pickup stands for a cabinet (1..3, limited) and microphone (0 or 1).
    static juce::Point<float> capPoint (int cabinet, int mic) noexcept;
    static juce::Point<float> pickupPoint (int cabinet, int mic, float position, float distance, bool offAxis) noexcept;
    // The parameter values a drag by `delta` (design units) from a start leads to, limited.
    static float draggedPosition (int mic, float startPosition, float dx) noexcept;
    static float draggedDistance (float startDistance, float dy) noexcept;

    // What a placement gives in pixels: the picture's top-left and its scale, and the
    // component's bounds holding the picture, its margin and the distance shadow, kept on the
    // design page that begins at `offset`.
    struct Placement
    {
        juce::Point<float> pictureTopLeft;
        float pictureScale = 0.0f;
        juce::Rectangle<int> bounds;
    };
    static Placement place (juce::Point<float> pickupDesign, float scale, juce::Point<int> offset,
                            juce::Point<float> pickupPx, juce::Point<int> pictureSize, float rasterScale) noexcept;

    //==============================================================================
    CabMicSprite (juce::AudioProcessorValueTreeState& tree, int micIndex);
    ~CabMicSprite() override;

    // Follows the parameters; `active` while a designed cabinet plays. `offset` is where the
    // design area begins in the parent. Whether anything changed.
    bool refresh (float scale, juce::Point<int> offset, bool visible, bool active);

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    int shownType() const noexcept { return type; }
    int shownAngle() const noexcept { return angle; }
    int shownCabinet() const noexcept { return cabinet; }
    bool isDragging() const noexcept { return dragging; }
    // The pickup point in the parent's pixels, where the placement put it.
    juce::Point<float> pickupInParent() const;
    const PoseLibrary& library() const noexcept { return *poses; }

private:
    void placeSprite();
    void endDrag();
    const Pose& currentPose() const { return poses->pose (type, angle); }

    juce::AudioProcessorValueTreeState& tree;
    const int mic;
    int type = 0, angle = 0;
    juce::SharedResourcePointer<PoseLibrary> poses;
    juce::RangedAudioParameter* positionParam = nullptr;
    juce::RangedAudioParameter* distanceParam = nullptr;
    juce::Point<float> pictureOrigin;
    juce::Point<int> offset;
    float scale = 1.0f, pictureScale = 1.0f;
    float position = 0.5f, distance = 0.0f;
    bool offAxis = false;
    bool dragging = false, placed = false;
    bool lastVisible = false, lastActive = false; // what the last refresh was given
    int cabinet = 1;
    juce::Point<int> dragStart;
    float startPosition = 0.5f, startDistance = 0.0f, startScale = 1.0f;
};
} // namespace ZorvRevision
