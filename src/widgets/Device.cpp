/*
 * Builds one unit's panel from a JSON description: build() fixes the canvas size, then
 * addControl() turns the accepted entries into child sliders, buttons or lamps. Sliders follow
 * their parameters through attachments, while buttons and lamps change picture only when refresh()
 * runs, so it has to be called again after a parameter or the gain reduction reading changes. The
 * component itself paints the base and the controls' shadows, beneath the widgets. Positions are
 * kept in canvas units, which paint() and resized() scale to the current size.
 */
#include "widgets/Device.h"

#include "assets/ZorvAssets.h"
#include "assets/ZorvPedalArt.h"
#include "widgets/ArtworkControl.h"
#include "widgets/ArtworkImages.h"
#include "widgets/DesignRounding.h"
#include "widgets/DesignTypefaces.h"

#include <cmath>

namespace ZorvRevision
{
namespace
{
// Sheets and canvases larger than this are no artwork of ours; the limit keeps the frame
// arithmetic in range.
constexpr int maxFrames = 1 << 16;
// Coordinates beyond this are no artwork of ours either; held here, no rectangle overflows.
constexpr float maxCoordinate = 1.0e6f;

// Only real JSON numbers count: a string, a boolean or a missing property reads as 0, and so does
// an infinity or a not-a-number. Bounds and frame counts built on it therefore start from a finite
// value.
float number (const juce::var& v) noexcept
{
    if (! (v.isInt() || v.isInt64() || v.isDouble()))
        return 0.0f;
    const auto f = (float) (double) v;
    return std::isfinite (f) ? juce::jlimit (-maxCoordinate, maxCoordinate, f) : 0.0f;
}

int whole (const juce::var& v) noexcept
{
    return designRound::toInt (std::trunc ((double) number (v)));
}

juce::String text (const juce::var& v)
{
    return v.isString() ? v.toString() : juce::String();
}

bool flag (const juce::var& v) noexcept
{
    return v.isBool() && (bool) v;
}

// A short array is filled up with zeros: [10, 20] gives an empty rectangle at 10, 20, and anything
// that is no array gives an empty one at 0, 0.
juce::Rectangle<float> box (const juce::var& v)
{
    const auto* a = v.getArray();
    if (a == nullptr)
        return {};
    const auto at = [a] (int i) { return i < a->size() ? number (a->getReference (i)) : 0.0f; };
    return { at (0), at (1), at (2), at (3) };
}

// One frame of a sheet of `frames` frames in `columns` columns; empty when the sheet is too small
// to hold them, so nothing outside the image is ever read.
juce::Rectangle<int> frameArea (const juce::Image& sheet, int frames, int columns, int index)
{
    if (! sheet.isValid() || frames < 1)
        return {};
    columns = juce::jlimit (1, maxFrames, columns);
    // Rows are rounded up, so the last row may be part filled: 10 frames in 4 columns need (10 +
    // 3) / 4 = 3 rows, and index 9 is column 1 of row 2, both counted from 0.
    const int rows = (frames + columns - 1) / columns;
    const int w = sheet.getWidth() / columns, h = sheet.getHeight() / rows;
    if (w <= 0 || h <= 0)
        return {};
    index = juce::jlimit (0, frames - 1, index);
    return juce::Rectangle<int> ((index % columns) * w, (index / columns) * h, w, h)
        .getIntersection (sheet.getBounds());
}

juce::Image frameImage (const juce::Image& sheet, int frames, int columns, int index)
{
    const auto area = frameArea (sheet, frames, columns, index);
    return area.isEmpty() ? juce::Image() : sheet.getClippedImage (area);
}

const std::array<const char*, 5> echoFlagIds { "fx1Sync", "fx1PingPong", "fx1Mod", "fx1Lofi", "fxEchoStereo" };
const std::array<const char*, 3> chamberFlagIds { "fx2Dark", "fx2Reverse", "fxChamberStereo" };
} // namespace

//==============================================================================
// The sprite sheet a slider draws: a rotary knob picks its frame by position; a fader's cap is
// the whole sheet, moving between the centre positions of its travel.
class Device::Skin : public juce::LookAndFeel_V4
{
public:
    ~Skin() override = default;

    void drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                           juce::Slider& slider) override
    {
        if (! sheet.isValid())
            return;
        const auto h = (float) slider.getHeight();
        // The component spans the whole travel, and the cap takes capFraction of it. At a fraction
        // of 0.2 and 100 pixels of height the cap is 20 high, and its top runs from 80 at the
        // lowest value to 0 at the highest.
        const float capHeight = capFraction * h;
        const auto p = (float) slider.valueToProportionOfLength (slider.getValue());
        const float top = (1.0f - juce::jlimit (0.0f, 1.0f, std::isfinite (p) ? p : 0.0f)) * (h - capHeight);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (sheet, { 0.0f, top, (float) slider.getWidth(), capHeight },
                     juce::RectanglePlacement::stretchToFit);
    }

    void drawRotarySlider (juce::Graphics& g, int, int, int, int, float position, float, float,
                           juce::Slider& slider) override
    {
        const float p = std::isfinite (position) ? position : 0.0f;
        // Frames are spread evenly over the turn with both ends included: of 101 frames, position
        // 0.5 picks 100 * 0.5 = frame 50 and position 1 picks frame 100.
        const int frame = juce::jlimit (0, juce::jmax (0, frames - 1), designRound::nearest ((frames - 1) * p));
        const auto area = frameArea (sheet, frames, columns, frame);
        if (area.isEmpty())
            return;
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (sheet, 0, 0, slider.getWidth(), slider.getHeight(), area.getX(), area.getY(), area.getWidth(),
                     area.getHeight());
    }

    int getSliderThumbRadius (juce::Slider&) override { return 0; }

    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override
    {
        juce::Slider::SliderLayout layout;
        layout.sliderBounds = slider.getLocalBounds();
        if (linear)
        {
            // Half a cap is taken off at both ends, so the slider's own mapping of mouse to value
            // covers the travel of the cap's centre, which is what drawLinearSlider() shows. A 20
            // pixel cap in 100 pixels leaves 10 to 90.
            const int inset = designRound::nearest (slider.getHeight() * capFraction / 2.0f);
            layout.sliderBounds =
                layout.sliderBounds.withTrimmedTop (inset).withHeight (juce::jmax (0, slider.getHeight() - 2 * inset));
        }
        return layout;
    }

    juce::Image sheet;
    int frames = 1, columns = 1;
    bool linear = false;
    float capFraction = 1.0f;
};

// One entry of the description and the widget made from it; once addControl() has finished,
// exactly one of slider, button and lamp is set. Member order matters: members are destroyed last
// to first, so the attachment goes before its slider, and the slider before the skin it draws
// with.
struct Device::Control
{
    juce::String parameterId, name;
    juce::Rectangle<float> bounds, shadowBounds;
    std::vector<juce::Image> shadowFrames; // the shadow's frames, stacked in one column
    juce::RangedAudioParameter* parameter = nullptr;
    const std::atomic<float>* mode = nullptr;
    std::array<int, 2> statesByMode { 1, 2 };
    bool led = false, footswitch = false, invert = false;
    int frame = -1;
    int threshold = -1; // dB; -1 for a control bound to a parameter
    Skin skin;
    std::unique_ptr<ArtworkControl<juce::Slider>> slider;
    std::unique_ptr<ArtworkControl<juce::ImageButton>> button;
    std::unique_ptr<juce::ImageComponent> lamp;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    juce::Component* widget() const noexcept
    {
        if (slider != nullptr)
            return slider.get();
        if (button != nullptr)
            return button.get();
        return lamp.get();
    }
};

//==============================================================================
juce::var Device::loadDescription (const juce::String& name)
{
    // The pedal art is asked first, and the general archive only when it has no such entry.
    // Missing bytes and text that does not parse both come back as a void value, which build()
    // answers by leaving the unit empty.
    const auto entry = name + "/device.json";
    juce::MemoryBlock bytes;
    if (const auto* inFile = ZorvPedalArt::find (entry))
        bytes = *inFile;
    else
        bytes = ZorvAssets::get ("revision/" + entry);
    if (bytes.isEmpty())
        return {};
    const auto json = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    juce::var parsed;
    return juce::JSON::parse (json, parsed).wasOk() ? parsed : juce::var();
}

Device::Device (juce::AudioProcessorValueTreeState& tree, const juce::String& name, MidiRequest midiRequest,
                juce::Slider::Listener* sliderListener, const std::atomic<float>* gainReduction)
    : Device (tree, name, loadDescription (name), std::move (midiRequest), sliderListener, gainReduction)
{
}

Device::Device (juce::AudioProcessorValueTreeState& tree, const juce::String& name, const juce::var& description,
                MidiRequest midiRequest, juce::Slider::Listener* sliderListener,
                const std::atomic<float>* gainReduction)
    : parameters (tree), reduction (gainReduction)
{
    // The name comes before build(), since build() and addControl() read it back through getName()
    // to recognise the post rack.
    setName (name);
    setComponentID (name);
    setInterceptsMouseClicks (false, true);
    if (name == "Delay" || name == "Reverb")
    {
        screenKind = name == "Delay" ? ScreenKind::echo : ScreenKind::chamber;
        screenFace = DesignTypefaces::sevenSegment();
    }
    build (description, midiRequest, sliderListener);
    refresh();
}

Device::~Device()
{
    // Attachments go while their sliders still exist, and each slider lets go of the skin that
    // lives in the same Control. The controls then end last to first, while the Device's own
    // members are still alive.
    for (auto& c : controls)
    {
        c->attachment.reset();
        if (c->slider != nullptr)
            c->slider->setLookAndFeel (nullptr);
    }
    while (! controls.empty())
        controls.pop_back();
}

void Device::build (const juce::var& d, const MidiRequest& midiRequest, juce::Slider::Listener* listener)
{
    if (! d.isObject())
        return;
    base = image (text (d["base"]));

    const bool postRack = getName() == "Post_Rack";
    if (postRack)
    {
        dechugOn = parameters.getRawParameterValue ("dechugOn");
        postBypass = parameters.getRawParameterValue ("postBypass");
    }

    const auto page = box (d["page_bounds"]);
    pageBounds = { designRound::nearestEven (page.getX()), designRound::nearestEven (page.getY()),
                   designRound::nearestEven (page.getWidth()), designRound::nearestEven (page.getHeight()) };
    // Without a canvas nothing has a place: the unit shows nothing and binds nothing.
    if (pageBounds.getWidth() <= 0 || pageBounds.getHeight() <= 0 || pageBounds.getWidth() > maxFrames
        || pageBounds.getHeight() > maxFrames)
    {
        pageBounds = {};
        base = {};
        return;
    }
    canvasWidth = (float) pageBounds.getWidth();
    canvasHeight = (float) pageBounds.getHeight();

    if (! postRack)
    {
        const auto& shadow = d["pedalShadow"];
        pedalShadow = image (text (shadow["asset"]));
        pedalShadowArea = box (shadow["bounds"]);
    }

    if (const auto* list = d["screens"].getArray())
        for (const auto& s : *list)
            screens.push_back (box (s["rect"]));
    if (hasScreen() && ! screens.empty())
        screenArea = screens.front();
    // Has to run before the controls are added, because placeEqPower() uses the powerArea found
    // here, and after the screens are read, because the lamp's new place depends on the first one.
    if (postRack)
        preparePostRack (d);

    if (auto* members = d["controls"].getDynamicObject())
        for (const auto& member : members->getProperties())
            addControl (member.name.toString(), member.value, midiRequest, listener);
}

// Turns one entry into a Control, or drops it. Every early return comes before a child component
// is added, so a rejected entry leaves nothing behind in the panel or in the list. An unknown
// kind, a missing parameter or a frame count out of range is enough to reject it.
void Device::addControl (const juce::String& key, const juce::var& c, const MidiRequest& midiRequest,
                         juce::Slider::Listener* listener)
{
    if (! c.isObject())
        return;
    auto control = std::make_unique<Control>();
    auto& k = *control;
    k.name = key;
    const auto& binding = c["binding"];
    k.parameterId = text (binding["parameter_id"]);
    if (k.parameterId.isEmpty())
        k.parameterId = text (binding["suggested_parameter_id"]);

    const auto kind = text (c["kind"]);
    k.led = kind == "led";
    const bool slider = kind == "knob" || kind == "linear_fader";
    // Kinds the artwork draws as a button; anything else is no control of ours.
    const bool button = kind.isEmpty() || kind == "footswitch" || kind == "slide" || kind == "rocker"
                        || kind == "toggle" || kind == "button";
    if (! (slider || button || k.led))
        return;

    if (binding.hasProperty ("threshold_db"))
    {
        // A reduction lamp: lit by the dechugger's reading, never by a parameter.
        k.threshold = whole (binding["threshold_db"]);
        if (k.threshold < 0 || ! k.led)
            return;
    }
    else
    {
        k.parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter (k.parameterId));
        if (k.parameter == nullptr)
            return;
    }
    if (const auto modeId = text (binding["mode_parameter_id"]); modeId.isNotEmpty())
        k.mode = parameters.getRawParameterValue (modeId);
    // The first two values are taken in the order they are stored, whatever their names. Without
    // them a lit lamp that has a mode parameter shows frame 1 in the lower mode and frame 2 in the
    // upper one.
    if (auto* states = binding["states_by_mode"].getDynamicObject();
        states != nullptr && states->getProperties().size() >= 2)
        k.statesByMode = { whole (states->getProperties().getValueAt (0)),
                           whole (states->getProperties().getValueAt (1)) };

    k.bounds = box (c["bounds"]);
    k.bounds.setSize (juce::jmax (0.0f, k.bounds.getWidth()), juce::jmax (0.0f, k.bounds.getHeight()));
    k.invert = flag (c["invert"]);
    const auto& shadow = c["shadow"];
    k.shadowBounds = box (shadow["bounds"]);
    const auto shadowImage = image (text (shadow["asset"]));
    const int shadowFrames = juce::jlimit (1, maxFrames, whole (shadow["frames"]));
    if (shadowImage.isValid())
        for (int f = 0; f < shadowFrames; ++f)
            k.shadowFrames.push_back (frameImage (shadowImage, shadowFrames, 1, f));

    const auto& sheet = c.hasProperty ("momentary_asset") ? c["momentary_asset"] : c;
    k.skin.sheet = image (text (sheet["asset"]));
    k.skin.frames = whole (sheet["frames"]);
    k.skin.columns = juce::jmax (1, whole (sheet["columns"]));
    if (k.skin.frames < 1 || k.skin.frames > maxFrames)
        return;

    if (getName() == "Post_Rack" && k.parameterId == "fx3On")
        placeEqPower (k, kind);

    const auto tooltipFor = [&k]
    {
        if (k.parameterId == "p10Intensity")
            return juce::String (
                "Intensity: 0-50% wet in Chorus; 0-100% wet in Vibrato. Full Chorus is an equal dry/wet blend.");
        if (k.parameterId == "p10Level")
            return juce::String ("Output level. Full LO matches dry guitar level; full HI is approximately +4 dB.");
        return k.parameter != nullptr ? k.parameter->getName (100) : juce::String();
    };
    const auto learn = [midiRequest, id = k.parameterId]
    {
        if (midiRequest)
            midiRequest (id);
    };

    if (slider)
    {
        const bool fader = kind == "linear_fader";
        if (fader)
        {
            // The description gives the cap at the middle of its travel, while the slider has to
            // cover all of it. A cap 20 high at y 100 with a travel of 80 becomes a slider from y
            // 60 that is 100 high, with a capFraction of 20 / 100 = 0.2.
            const float travel = juce::jmax (0.0f, number (c["travel"]));
            const float h = k.bounds.getHeight();
            k.skin.capFraction = h + travel > 0.0f ? h / (h + travel) : 1.0f;
            k.bounds = k.bounds.withY (k.bounds.getY() - travel / 2.0f).withHeight (h + travel);
            k.skin.linear = true;
        }
        auto s = std::make_unique<ArtworkControl<juce::Slider>> (
            fader ? juce::Slider::LinearVertical : juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        s->setLookAndFeel (&k.skin);
        s->setName (k.parameter->getName (100));
        s->setTooltip (tooltipFor());
        s->getProperties().set ("revisionParam", k.parameterId);
        s->onPopup = learn;
        if (listener != nullptr)
            s->addListener (listener);
        addAndMakeVisible (*s);
        k.attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, k.parameterId, *s);
        s->setDoubleClickReturnValue (true, k.parameter->convertFrom0to1 (k.parameter->getDefaultValue()));
        // The Device paints the fader's shadow, so it has to be redrawn whenever the cap moves.
        if (fader)
            s->onValueChange = [this] { repaint(); };
        k.slider = std::move (s);
    }
    else if (k.led)
    {
        k.lamp = std::make_unique<juce::ImageComponent>();
        k.lamp->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*k.lamp);
    }
    else
    {
        k.footswitch = kind == "footswitch";
        auto b = std::make_unique<ArtworkControl<juce::ImageButton>>();
        b->setName (k.parameter->getName (100));
        b->setTooltip (tooltipFor());
        // The button keeps no state of its own: a click flips the parameter between 0 and 1 inside
        // one host gesture, and refresh() then picks the picture from the parameter.
        b->setClickingTogglesState (false);
        b->onPopup = learn;
        b->onStateChange = [this] { repaint(); };
        auto* parameter = k.parameter;
        b->onClick = [this, parameter]
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
            parameter->endChangeGesture();
            refresh();
        };
        addAndMakeVisible (*b);
        k.button = std::move (b);
    }

    // Each widget keeps its last picture, so a page repainting around it does not redraw its sprite.
    k.widget()->setBufferedToImage (true);

    // The clickable area is kept as a fraction of the bounds, so it holds at any size: a hit box
    // of 110, 110, 30, 30 in bounds of 100, 100, 50, 50 becomes 0.2, 0.2, 0.6, 0.6. The size
    // checks keep the divisions away from zero.
    if (c.hasProperty ("hit_bounds") && ! k.skin.linear && k.bounds.getWidth() > 0.0f && k.bounds.getHeight() > 0.0f)
    {
        const auto hit = box (c["hit_bounds"]);
        const juce::Rectangle<float> area (
            (hit.getX() - k.bounds.getX()) / k.bounds.getWidth(), (hit.getY() - k.bounds.getY()) / k.bounds.getHeight(),
            hit.getWidth() / k.bounds.getWidth(), hit.getHeight() / k.bounds.getHeight());
        if (k.slider != nullptr)
            k.slider->hitArea = area;
        if (k.button != nullptr)
            k.button->hitArea = area;
    }
    controls.push_back (std::move (control));
}

//==============================================================================
// The post rack's EQ power lamp and rocker stand where the screens leave room for them, and its
// band knob's printed range follows the parameter's.
void Device::preparePostRack (const juce::var& d)
{
    const auto& all = d["controls"];
    lampArea = box (all["EQ POWER LED"]["bounds"]);
    powerArea = box (all["EQ POWER"]["bounds"]);
    const auto s = screens.empty() ? juce::Rectangle<float>() : screens.front();

    // The base may be drawn at any resolution; its pixels per canvas unit scale every move.
    const float k = base.isValid() ? (float) base.getWidth() / canvasWidth : 0.0f;
    if (k > 0.0f && ! lampArea.isEmpty())
    {
        const auto r = (lampArea.expanded (5.0f) * k).getSmallestIntegerContainer();
        // The base gets its own pixels here, because images are shared handles and writing in
        // place would change the picture for every other holder. The original stays untouched as
        // the source, so the second copy still finds the lamp that the first has covered.
        const auto original = base.createCopy().convertedToFormat (juce::Image::ARGB);
        base = original.createCopy();
        // Pixels replaced, not blended; whatever falls outside either image is left alone.
        const auto copy = [&] (juce::Rectangle<int> from, juce::Point<int> to)
        {
            const juce::Image::BitmapData source (original, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData target (base, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < from.getHeight(); ++y)
                for (int x = 0; x < from.getWidth(); ++x)
                {
                    const int sx = from.getX() + x, sy = from.getY() + y, tx = to.x + x, ty = to.y + y;
                    if (original.getBounds().contains (sx, sy) && base.getBounds().contains (tx, ty))
                        target.setPixelColour (tx, ty, source.getPixelColour (sx, sy));
                }
        };
        // The printed lamp is covered with the plain panel beside it, then drawn where the lamp goes.
        copy (r.translated (-designRound::nearest (60.0f * k), 0), r.getPosition());
        // With a screen present, placeEqPower() puts the live lamp by the same rule, 4 units left
        // of the screen's edge and 0.3 down the rocker's height. A change to one has to be made in
        // both, or the printed lamp and the live one part.
        const int dx = designRound::nearest ((s.getX() - 4.0f - lampArea.getX()) * k);
        const int dy =
            designRound::nearest ((powerArea.getY() + 0.3f * powerArea.getHeight() - lampArea.getCentreY()) * k);
        copy (r, r.getPosition() + juce::Point<int> (dx, dy));
    }

    if (auto* band = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter ("dechugBand")))
    {
        const auto& range = band->getNormalisableRange();
        const auto* printed = all["DECHUGGER BAND"]["represented_frequency_range_hz"].getArray();
        // The printed text stays only when both ends equal the parameter's range exactly;
        // otherwise paint() writes a new label, for instance "80 - 200 Hz" for a range of 80 to
        // 200.
        const bool matches = printed != nullptr && printed->size() == 2
                             && (printed->getReference (0).isInt() || printed->getReference (0).isDouble())
                             && (printed->getReference (1).isInt() || printed->getReference (1).isDouble())
                             && (float) (double) printed->getReference (0) == range.start
                             && (float) (double) printed->getReference (1) == range.end;
        if (! matches)
            bandRangeText = juce::String (designRound::nearest (range.start)) + " - "
                            + juce::String (designRound::nearest (range.end)) + " Hz";
    }
}

// The lamp is only moved, while the rocker grows by 1.4 about its horizontal centre with its lower
// edge fixed. Old bounds of 100, 200, 50, 20 become 90, 192, 70, 28: x still centres on 125 and
// the bottom stays at 220. The rocker's choice of frame is also turned round through invert.
void Device::placeEqPower (Control& k, const juce::String& kind)
{
    const auto old = k.bounds;
    if (k.led && ! screens.empty())
    {
        const auto s = screens.front();
        k.bounds.setPosition (s.getX() - 4.0f,
                              powerArea.getY() + 0.3f * powerArea.getHeight() - old.getHeight() / 2.0f);
    }
    else if (kind == "rocker")
    {
        k.invert = ! k.invert;
        k.bounds = { old.getX() - 0.2f * old.getWidth(), old.getY() - 0.4f * old.getHeight(), 1.4f * old.getWidth(),
                     1.4f * old.getHeight() };
    }
    else
        return;
    if (old.getWidth() <= 0.0f || old.getHeight() <= 0.0f)
        return;
    const float fx = k.bounds.getWidth() / old.getWidth(), fy = k.bounds.getHeight() / old.getHeight();
    // The shadow keeps its place relative to the control, scaled alike: an offset of 5, 5 from the
    // old corner becomes 7, 7 from the new one when the rocker grows by 1.4. For the lamp both
    // factors are 1.
    const auto offset = k.shadowBounds.getPosition() - old.getPosition();
    k.shadowBounds = { k.bounds.getX() + offset.x * fx, k.bounds.getY() + offset.y * fy, k.shadowBounds.getWidth() * fx,
                       k.shadowBounds.getHeight() * fy };
}

//==============================================================================
float Device::rawValue (const char* id) const
{
    const auto* raw = parameters.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : 0.0f;
}

bool Device::litState (const Control& c) const
{
    // The lamp stays dark while the dechugger is off, the post section is bypassed or one of the
    // readings is absent. Otherwise the lamps light as a ladder: a reading of 6 lights thresholds
    // 3 and 6 but not 9.
    if (c.threshold >= 0)
        return dechugOn != nullptr && dechugOn->load() > 0.5f && postBypass != nullptr && postBypass->load() < 0.5f
               && reduction != nullptr && reduction->load() >= (float) c.threshold;
    return (c.parameter->getValue() > 0.5f) != c.invert;
}

void Device::refresh()
{
    for (auto& c : controls)
    {
        if (c->slider != nullptr)
            continue;
        const bool lit = litState (*c);
        int wanted = lit ? 1 : 0;
        if (lit && c->led && c->mode != nullptr)
            wanted = c->statesByMode[c->mode->load() > 0.5f ? 1 : 0];
        // Held within the sheet: state 2 on a sheet of two frames shows frame 1, and a negative
        // state shows frame 0.
        showFrame (*c, wanted < 0 ? 0 : juce::jmin (wanted, c->skin.frames - 1));
    }
    if (hasScreen())
        refreshScreen();
}

void Device::showFrame (Control& c, int frame)
{
    // Makes repeated refreshes cheap: pictures are exchanged and the panel repainted only on a
    // change. The starting -1 differs from every frame refresh() asks for, so the first call
    // always fills the widget.
    if (frame == c.frame)
        return;
    c.frame = frame;
    repaint();
    const auto& s = c.skin;
    if (c.lamp != nullptr)
    {
        c.lamp->setImage (frameImage (s.sheet, s.frames, s.columns, frame), juce::RectanglePlacement::stretchToFit);
        return;
    }
    juce::Image normal, down;
    // Four frames hold a released and a pressed picture for each state, so frame 1 uses pictures 2
    // and 3. Otherwise a footswitch shows only whether it is held down, whatever the parameter
    // says, and other buttons look the same pressed or not.
    if (s.frames == 4)
    {
        normal = frameImage (s.sheet, s.frames, s.columns, 2 * frame);
        down = frameImage (s.sheet, s.frames, s.columns, 2 * frame + 1);
    }
    else if (c.footswitch)
    {
        normal = frameImage (s.sheet, s.frames, s.columns, 0);
        down = frameImage (s.sheet, s.frames, s.columns, 1);
    }
    else
        normal = down = frameImage (s.sheet, s.frames, s.columns, frame);
    c.button->setImages (false, true, false, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
}

//==============================================================================
void Device::paint (juce::Graphics& g)
{
    if (canvasWidth <= 0.0f || canvasHeight <= 0.0f || getWidth() <= 0 || getHeight() <= 0)
        return;
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.addTransform (
        juce::AffineTransform::scale ((float) getWidth() / canvasWidth, (float) getHeight() / canvasHeight));
    if (base.isValid())
        g.drawImage (base, { canvasWidth, canvasHeight }, juce::RectanglePlacement::stretchToFit);
    if (bandRangeText.isNotEmpty() && base.isValid())
    {
        // The printed range is covered with the panel just below it, then written anew.
        const juce::Rectangle<float> label (510.0f, 688.0f, 60.0f, 12.0f);
        const float kx = (float) base.getWidth() / canvasWidth, ky = (float) base.getHeight() / canvasHeight;
        // The strip is cut in the base's own pixels: with a base of twice the canvas size it is
        // 1020, 1396, 120, 24. Clipped to the image, it is empty when the base does not reach that
        // far.
        const auto strip = juce::Rectangle<float> (510.0f * kx, 698.0f * ky, 60.0f * kx, 12.0f * ky)
                               .getSmallestIntegerContainer()
                               .getIntersection (base.getBounds());
        if (! strip.isEmpty())
            g.drawImage (base.getClippedImage (strip), label, juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0xffe1deda));
        g.setFont (DesignTypefaces::font (10.0f, true));
        g.drawText (bandRangeText, label, juce::Justification::centred, true);
    }

    // The shadows are painted here and not by the widgets, so they lie above the base but below
    // every child, and may reach past a widget's bounds.
    for (const auto& c : controls)
    {
        if (c->shadowFrames.empty())
            continue;
        int frame = 0;
        if (c->shadowFrames.size() >= 2)
        {
            if (c->footswitch)
                frame = c->button != nullptr && c->button->isDown() ? 1 : 0;
            else
                frame = juce::jmax (0, c->frame);
        }
        const auto& shadow = c->shadowFrames[(size_t) juce::jmin (frame, (int) c->shadowFrames.size() - 1)];
        if (! shadow.isValid())
            continue;
        auto area = c->shadowBounds;
        if (c->skin.linear && c->slider != nullptr)
        {
            const auto p = (float) c->slider->valueToProportionOfLength (c->slider->getValue());
            // The shadow is described for the cap at mid travel and shifted with it: with a
            // capFraction of 0.2 and bounds 100 high the full shift is 80, so it moves 40 up at
            // the highest value and 40 down at the lowest.
            area = area.translated (0.0f, (1.0f - c->skin.capFraction) * (0.5f - juce::jlimit (0.0f, 1.0f, p))
                                              * c->bounds.getHeight());
        }
        g.drawImage (shadow, area, juce::RectanglePlacement::stretchToFit);
    }
    if (hasScreen())
        paintScreen (g);
}

void Device::resized()
{
    if (canvasWidth <= 0.0f || canvasHeight <= 0.0f)
        return;
    // Position and size are each rounded by themselves, halves away from zero: at 1.5 pixels per
    // unit an x of 33 gives 49.5 and lands on 50.
    const float sx = (float) getWidth() / canvasWidth, sy = (float) getHeight() / canvasHeight;
    for (auto& c : controls)
        if (auto* w = c->widget())
            w->setBounds (designRound::nearest (c->bounds.getX() * sx), designRound::nearest (c->bounds.getY() * sy),
                          designRound::nearest (c->bounds.getWidth() * sx),
                          designRound::nearest (c->bounds.getHeight() * sy));
}

juce::String Device::controlParameter (int index) const
{
    // The index counts the accepted controls in the order they were added, so entries that
    // addControl() dropped take no number.
    return juce::isPositiveAndBelow (index, numControls()) ? controls[(size_t) index]->parameterId : juce::String();
}

juce::Component* Device::controlWidget (int index) const
{
    return juce::isPositiveAndBelow (index, numControls()) ? controls[(size_t) index]->widget() : nullptr;
}

const juce::Image& Device::pedalShadowAt (int width, int height)
{
    if (! pedalShadow.isValid() || width <= 0 || height <= 0)
    {
        scaledPedalShadow = {};
        return scaledPedalShadow;
    }
    // The last size is kept and the picture rescaled only when another is asked for. The returned
    // reference is to that one copy, so a call with a different size replaces what an earlier
    // caller still refers to.
    if (scaledPedalShadow.getWidth() != width || scaledPedalShadow.getHeight() != height)
        scaledPedalShadow = pedalShadow.rescaled (width, height, juce::Graphics::highResamplingQuality);
    return scaledPedalShadow;
}

juce::Rectangle<float> Device::controlBounds (int index) const
{
    return juce::isPositiveAndBelow (index, numControls()) ? controls[(size_t) index]->bounds
                                                           : juce::Rectangle<float>();
}

int Device::controlFrame (int index) const
{
    // A slider gives -1 as well, since refresh() passes sliders by and they pick their frame while
    // drawing.
    return juce::isPositiveAndBelow (index, numControls()) ? controls[(size_t) index]->frame : -1;
}
} // namespace ZorvRevision
