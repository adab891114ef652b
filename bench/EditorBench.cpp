// The editor's costs on the message thread: opening it and painting it the first time at both
// sizes (the first open of a process also decodes the artwork), repainting one meter, the share
// of one core its timer takes while nothing changes, the share its timer and repaints take in a
// window at full size on the AMP page while audio plays, and the frame rate of a page slide in
// that window. Run under a display (xvfb-run) from build/bench/ as
// editor-bundle/Contents/x86_64-linux/kav_bench_editor, beside a copy of the archive.
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

namespace juce
{
// The framework's own dispatch of one pending message (modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
KAVAMPAudioProcessor& processor()
{
    static KAVAMPAudioProcessor instance;
    return instance;
}

std::unique_ptr<KAVAMPAudioProcessorEditor> open (int w, int h)
{
    std::unique_ptr<KAVAMPAudioProcessorEditor> editor (
        dynamic_cast<KAVAMPAudioProcessorEditor*> (processor().createEditorIfNeeded()));
    editor->setSize (w, h);
    return editor;
}

void paint (juce::Component& c, juce::Image& target)
{
    juce::Graphics g (target);
    c.paintEntireComponent (g, false);
}

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// The very first open of the process: fonts, artwork decoding and the head's colouring.
void firstOpenAndPaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto editor = open (1100, 675);
        juce::Image image (juce::Image::ARGB, 1100, 675, true);
        paint (*editor, image);
    }
}

void openAndFirstPaint (benchmark::State& state)
{
    const int w = (int) state.range (0), h = (int) state.range (1);
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (auto _ : state)
    {
        auto editor = open (w, h);
        paint (*editor, image);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// One meter changed: the meter and the editor's surface behind it, as a window repaints them.
void meterRepaint (benchmark::State& state)
{
    const int w = (int) state.range (0), h = (int) state.range (1);
    auto editor = open (w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    paint (*editor, image); // composes the page picture once
    auto* meter = editor->levelMeter (2);
    meter->level = 0.6f;
    meter->peak = 0.7f;
    const auto area = meter->getBounds();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, false);
    }
}

// All four meters changed in one tick, painted as the window paints them: one pass over the
// list of their areas.
void fourMetersRepaint (benchmark::State& state)
{
    auto editor = open (2200, 1350);
    juce::Image image (juce::Image::ARGB, 2200, 1350, true);
    paint (*editor, image);
    juce::RectangleList<int> areas;
    for (int i = 0; i < 4; ++i)
    {
        editor->levelMeter (i)->level = 0.6f;
        editor->levelMeter (i)->peak = 0.7f;
        areas.add (editor->levelMeter (i)->getBounds());
    }
    for (auto _ : state)
    {
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, areas);
        juce::Graphics g (context);
        editor->paintEntireComponent (g, false);
    }
}

// The message thread's CPU time per second of wall time with an editor open and idle, and with
// only an empty 30 Hz timer for comparison (the framework's own cost of delivering ticks).
struct EmptyTimer : juce::Timer
{
    void timerCallback() override {}
};

// The message thread's CPU time per second of wall time over `ms`, in percent. Blocks until the
// next message, so the thread sleeps between ticks.
double messageThreadShare (double ms)
{
    const double wallStart = juce::Time::getMillisecondCounterHiRes(), cpuStart = threadSeconds();
    while (juce::Time::getMillisecondCounterHiRes() - wallStart < ms)
        juce::dispatchNextMessageOnSystemQueue (false);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1e-3;
    return 100.0 * (threadSeconds() - cpuStart) / wall;
}

void idleTimer (benchmark::State& state)
{
    std::unique_ptr<KAVAMPAudioProcessorEditor> editor;
    EmptyTimer empty;
    if (state.range (0) == 1)
        editor = open (2200, 1350);
    else
        empty.startTimerHz (30);
    for (auto _ : state)
        state.counters["core_percent"] = messageThreadShare (2000.0);
}
} // namespace

// The editor in a window of its own, as a host shows it. Hosts install an X error handler that
// carries on; a display without a window manager refuses some of the window's properties.
std::unique_ptr<KAVAMPAudioProcessorEditor> openInWindow (int w, int h)
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    juce::Desktop::getInstance().getDisplays();
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
    auto editor = open (w, h);
    editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    return editor;
}

void pumpFor (double ms)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

// A guitar-like signal through the processor in real time, on a thread of its own.
class AudioThread
{
public:
    AudioThread()
    {
        processor().prepareToPlay (48000.0, 256);
        thread = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;
                double phase = 0.0, next = juce::Time::getMillisecondCounterHiRes();
                while (running)
                {
                    for (int i = 0; i < 256; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 110.0 / 48000.0)
                        for (int c = 0; c < 2; ++c)
                            buffer.setSample (
                                c, i, 0.3f * (float) (std::sin (phase) * (0.6 + 0.4 * std::sin (phase * 0.01))));
                    processor().processBlock (buffer, midi);
                    next += 256.0 / 48.0;
                    const double wait = next - juce::Time::getMillisecondCounterHiRes();
                    if (wait > 0.0)
                        std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
                }
            });
    }
    ~AudioThread()
    {
        running = false;
        thread.join();
        processor().releaseResources();
    }

private:
    std::atomic<bool> running { true };
    std::thread thread;
};

// The message thread's share of one core with the editor showing the AMP page at 2200 x 1350
// while the audio moves its meters: its timer, its repaints and the window's painting; and the
// same without an editor, the processor's own share of the message thread.
void ampPageWithAudio (benchmark::State& state)
{
    AudioThread audio;
    std::unique_ptr<KAVAMPAudioProcessorEditor> editor;
    if (state.range (0) == 1)
        editor = openInWindow (2200, 1350);
    pumpFor (1500); // first paint, the amp models the preparation built
    for (auto _ : state)
        state.counters["core_percent"] = messageThreadShare (4000.0);
    if (editor != nullptr)
        editor->removeFromDesktop();
}

// Frames a page slide shows in its 300 ms in the window at full size, as frames per second, and
// what one frame of the slide costs to paint.
void pageSlideFrames (benchmark::State& state)
{
    auto editor = openInWindow (2200, 1350);
    pumpFor (800);
    auto* slide = editor->pageSlideComponent();
    int frames = 0;
    slide->paintOver = [&] (juce::Graphics& g)
    {
        ++frames;
        editor->paintPinnedLabels (g);
    };
    int slides = 0, total = 0;
    for (auto _ : state)
    {
        for (const int page : { 3, 1, 2, 4, 1 })
        {
            frames = 0;
            editor->setPage (page);
            while (slide->isVisible())
                juce::dispatchNextMessageOnSystemQueue (false);
            total += frames;
            ++slides;
            pumpFor (100);
        }
    }
    state.counters["frames_per_second"] = (double) total / (slides * PageSlideComponent::durationMs * 1e-3);
    juce::Image image (juce::Image::ARGB, 2200, 1350, true);
    editor->setPage (3);
    const double start = juce::Time::getMillisecondCounterHiRes();
    const int frameCount = 20;
    for (int i = 0; i < frameCount; ++i)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
    state.counters["frame_paint_ms"] = (juce::Time::getMillisecondCounterHiRes() - start) / frameCount;
    editor->removeFromDesktop();
}

// One frame of a pedal drag on the PEDAL page at 2200 x 1350 with four pedals on the board: the
// window's paint of what one step of the lifted pedal uncovers and covers (a step that shifts
// the other pedals repaints the board), and the page pictures it rebuilt.
void pedalDragFrame (benchmark::State& state)
{
    auto editor = openInWindow (2200, 1350);
    pumpFor (800);
    editor->setPage (0);
    while (editor->pageSlideComponent()->isVisible())
        juce::dispatchNextMessageOnSystemQueue (false);
    auto* chain = processor().parameters.getParameter ("pedalChain");
    chain->setValueNotifyingHost (chain->convertTo0to1 ((float) 0x8A41));
    pumpFor (200);

    auto* peer = editor->getPeer();
    juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time++);
    };
    auto at = editor->pedalDevice (0)->getBounds().toFloat().getCentre();
    send (at, {});
    send (at, juce::ModifierKeys::leftButtonModifier);
    at.x += 20.0f;
    send (at, juce::ModifierKeys::leftButtonModifier);
    const int builds = editor->pageBackground().compositesBuilt();
    juce::Image image (juce::Image::ARGB, 2200, 1350, true);
    for (auto _ : state)
    {
        // What the window repaints for one step: where the pedal was and where it is now.
        const auto before = editor->draggedPedalArea();
        const auto slots = editor->boardSlots();
        at.x = at.x > 1500.0f ? 300.0f : at.x + 7.0f;
        send (at, juce::ModifierKeys::leftButtonModifier);
        juce::Graphics g (image);
        if (slots == editor->boardSlots())
            g.reduceClipRegion (before.getUnion (editor->draggedPedalArea()));
        editor->paintEntireComponent (g, false);
    }
    state.counters["composites_built"] = editor->pageBackground().compositesBuilt() - builds;
    send (at, {});
    editor->removeFromDesktop();
}

BENCHMARK (firstOpenAndPaint)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (openAndFirstPaint)->Args ({ 1100, 675 })->Args ({ 2200, 1350 })->Unit (benchmark::kMillisecond);
BENCHMARK (meterRepaint)->Args ({ 1100, 675 })->Args ({ 2200, 1350 })->Unit (benchmark::kMicrosecond);
BENCHMARK (fourMetersRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleTimer)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (ampPageWithAudio)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (pageSlideFrames)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (pedalDragFrame)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
