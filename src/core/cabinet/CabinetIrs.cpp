/*
 * Redesigns the cabinet responses away from the audio thread and delivers them as finished
 * engines. The worker's poll fills a set of three queue entries, which applyPendingCabIrs installs
 * on the audio thread; preparation skips the queue and plays the designs directly. User files take
 * another path: load, build a convolver, publish it atomically with a new generation number, and
 * keep the replaced one on a list until its last outside reference is gone. The lock guards state
 * shared by the control, message and worker threads; the audio thread's functions work without it.
 */
#include "core/cabinet/CabinetIrs.h"

#include <cmath>

namespace
{
constexpr int pendingSetSize = 3;

// A juce::File needs an absolute path, so other text, such as an empty path, is compared as a
// plain string.
bool sameFile (const juce::String& a, const juce::String& b)
{
    if (juce::File::isAbsolutePath (a) && juce::File::isAbsolutePath (b))
        return juce::File (a) == juce::File (b);
    return a == b;
}
} // namespace

CabinetIrs::CabIrWorker::CabIrWorker (CabinetIrs& o) : juce::Thread ("KAV AMP cab IR designer"), owner (o) {}

void CabinetIrs::CabIrWorker::run()
{
    while (! threadShouldExit())
    {
        owner.refreshCabIrs (false);
        // stopThread wakes this wait, so stopping takes about as long as the design in progress.
        wait (15);
    }
}

CabinetIrs::CabinetIrs (const zorvamp::CabMicResponse& m, const std::atomic<float>* choice, DesignerFactory factory)
    : mics (m), irChoice (choice), makeDesigner (std::move (factory))
{
}

CabinetIrs::~CabinetIrs()
{
    stopTimer();
    if (worker != nullptr)
        worker->stopThread (-1);
}

//==============================================================================
int CabinetIrs::headSizeFor (double lengthAtHostRate) noexcept
{
    // The bound counts host samples and is inclusive: four seconds at 48 kHz are 192000 and get a
    // head of 512, at 96 kHz they are 384000 and get 1024.
    return lengthAtHostRate >= 262144.0 ? 1024 : 512;
}

void CabinetIrs::stopDelivery()
{
    if (worker != nullptr)
        worker->stopThread (-1);
    // The queue may be reset only while both its ends are idle: the worker has just been joined,
    // and the audio thread must already be stopped.
    clearPendingCabIrs();
}

void CabinetIrs::prepare (double rate, int numOutputChannels)
{
    stopDelivery();

    {
        const juce::ScopedLock sl (lock);
        if (designer == nullptr)
            designer = makeDesigner();
        hostRate = rate;
        for (auto& convolver : designed)
            convolver = std::make_unique<CabinetConvolver> (rate);
        stereoOutput.exchange (numOutputChannels >= 2);
        // The lock is re-entrant, so taking it again inside is fine. The convolvers are new and
        // hold no response yet, so the design is forced even when the settings have not changed.
        refreshCabIrs (true);
    }

    if (worker == nullptr)
        worker = std::make_unique<CabIrWorker> (*this);
    // Started after the forced design, so the first poll finds nothing to do unless the settings
    // have moved since.
    worker->startThread();

    const juce::ScopedLock sl (lock);
    // Set before either branch below, since both lead to rebuildCustomConvolution, which reads
    // these values.
    userSettings = { rate, convolutionPiece, 2 };
    if (userResponse.buffer.getNumSamples() > 0)
        rebuildCustomConvolution();
    // A restored path may be anything; like the restore, read only absolute ones.
    else if (juce::File::isAbsolutePath (userPath))
        loadCustomIrFile (juce::File (userPath));
}

void CabinetIrs::release()
{
    // The worker calls freeRetired on the convolvers, so it must end before they are destroyed.
    // designedConvolver then returns null until the next prepare.
    stopDelivery();
    for (auto& convolver : designed)
        convolver.reset();
}

//==============================================================================
void CabinetIrs::refreshCabIrs (bool forced)
{
    const auto s = mics.readSettings();
    const bool so = stereoOutput.load();

    const juce::ScopedLock sl (lock);
    if (designer == nullptr)
        return;

    // What the audio thread has finished with is freed here, away from it.
    for (auto& convolver : designed)
        if (convolver != nullptr)
            convolver->freeRetired();

    if (! forced)
    {
        // The cabinet choice is not compared: it only orders the designs, and the whole set is
        // kept current whichever one plays.
        if (designedOnce && s == lastDesigned && so == lastDesignStereo)
            return;
        // An earlier set is still on its way; the next poll compares again.
        if (pending.getFreeSpace() < pendingSetSize)
            return;
    }

    // Recorded from the same snapshot the designs use, so a setting moved while they are being
    // made differs at the next poll and gets its own design.
    lastDesigned = s;
    lastDesignStereo = so;
    designedOnce = true;

    const float choice = irChoice != nullptr ? irChoice->load (std::memory_order_relaxed) : 1.0f;
    // The choice counts from 1, cabinets from 0. Choice 2 gives the order 1, 2, 0; choice 4, the
    // user's file, is held to 3 and gives 2, 0, 1.
    const int c = juce::jlimit (1, numDesigned, static_cast<int> (choice + 0.5f));
    const int order[pendingSetSize] { c - 1, c % numDesigned, (c + 1) % numDesigned };

    if (forced)
    {
        // Going past the queue straight into the convolver relies on the audio thread being
        // stopped.
        for (const int cabinet : order)
            if (auto& convolver = designed[static_cast<size_t> (cabinet)])
                convolver->play (CabinetConvolver::build (designer->design (cabinet, s, so, true),
                                                          zorvamp::CabMicIrDesigner::designRate, hostRate));
        return;
    }

    // AbstractFifo keeps one of its four slots empty, so room for three means the queue was fully
    // drained. The entries become readable together when this object leaves scope, after the
    // engines are built.
    const auto write = pending.write (pendingSetSize);
    int next = 0;
    write.forEach (
        [&] (int index)
        {
            auto& entry = pendingEntries[static_cast<size_t> (index)];
            const int cabinet = order[next++];
            // An engine the audio thread left in the entry goes here rather than there.
            entry.engine = CabinetConvolver::build (designer->design (cabinet, s, so, true),
                                                    zorvamp::CabMicIrDesigner::designRate, hostRate);
            entry.cabinet = cabinet;
        });
}

void CabinetIrs::clearPendingCabIrs()
{
    // This only rewinds the indices; the engines stay in their entries until they are dropped
    // below.
    pending.reset();
    for (auto& entry : pendingEntries)
        entry.engine.reset();
}

// Peeks without consuming. The ring may wrap: a set in slots 3, 0, 1 has size1 = 1 and start2 = 0,
// so index 2 maps to 0 + 2 - 1 = slot 1. An index out of range gives -1.
int CabinetIrs::pendingCabinet (int index) const noexcept
{
    int start1, size1, start2, size2;
    pending.prepareToRead (pending.getNumReady(), start1, size1, start2, size2);
    if (index < 0 || index >= size1 + size2)
        return -1;
    const int slot = index < size1 ? start1 + index : start2 + index - size1;
    return pendingEntries[static_cast<size_t> (slot)].cabinet;
}

//==============================================================================
void CabinetIrs::applyPendingCabIrs() noexcept
{
    // Handing the engine over allocates nothing; an entry whose engine is not taken keeps it
    // until the worker or preparation frees it.
    const auto read = pending.read (pendingSetSize);
    // The slots are given back when the read object leaves scope, so the worker cannot refill an
    // entry while its engine is being handed over.
    read.forEach (
        [this] (int index)
        {
            auto& entry = pendingEntries[static_cast<size_t> (index)];
            if (auto* convolver = designedConvolver (entry.cabinet))
                convolver->install (entry.engine);
        });
}

CabinetConvolver* CabinetIrs::designedConvolver (int cabinet) const noexcept
{
    return cabinet >= 0 && cabinet < numDesigned ? designed[static_cast<size_t> (cabinet)].get() : nullptr;
}

std::shared_ptr<CabinetIrs::Convolution> CabinetIrs::loadUserConvolver() const noexcept
{
    return std::atomic_load (&userConvolver);
}

//==============================================================================
zorvamp::UserIrLoadResult CabinetIrs::loadCustomIrFile (const juce::File& file)
{
    reclaimRetiredUserConvolvers();

    // Decoded outside the lock: the worker's designs need not wait for the file.
    zorvamp::UserImpulseResponse loaded;
    const auto result = loaded.load (file);

    const juce::ScopedLock sl (lock);
    // Recorded for failures too, while the previous response, path and convolver stay in use.
    lastUserResult = result;
    if (! result)
        return result;

    // The old samples end up in loaded, which outlives the lock guard, so they are freed after the
    // lock is released.
    std::swap (userResponse, loaded);
    userPath = file.getFullPathName();
    rebuildCustomConvolution();
    return result;
}

void CabinetIrs::restoreCustomIrPath (const juce::String& path)
{
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && loadCustomIrFile (juce::File (path)))
        return;

    // The path stays, so the next save names the file again once it is back.
    const juce::ScopedLock sl (lock);
    // Compared before userPath is overwritten. If the file that failed to load is the one already
    // held, its response keeps playing; an empty path drops it.
    if (path.isEmpty() || ! sameFile (path, userPath))
    {
        userResponse.buffer = juce::AudioBuffer<float>();
        publishUserConvolver (nullptr);
    }
    userPath = path;
}

juce::String CabinetIrs::getCustomIrPath() const
{
    const juce::ScopedLock sl (lock);
    return userPath;
}

zorvamp::UserIrLoadResult CabinetIrs::getLastCustomIrResult() const
{
    const juce::ScopedLock sl (lock);
    return lastUserResult;
}

bool CabinetIrs::hasUserResponse() const
{
    const juce::ScopedLock sl (lock);
    return userResponse.buffer.getNumSamples() > 0;
}

// Called with the lock held and a response present.
void CabinetIrs::rebuildCustomConvolution()
{
    const auto& ir = userResponse.buffer;
    const double hostLength = ir.getNumSamples() * userSettings.sampleRate / userResponse.sampleRate;
    auto convolution = std::make_shared<Convolution> (Convolution::NonUniform { headSizeFor (hostLength) });
    // The convolver takes its buffer over, so it gets a copy and the original stays for a rebuild
    // at another host rate. Loading before prepare means the response is in place when prepare
    // returns, and so before publishing.
    juce::AudioBuffer<float> copy (ir);
    convolution->loadImpulseResponse (std::move (copy), userResponse.sampleRate, Convolution::Stereo::yes,
                                      Convolution::Trim::no, Convolution::Normalise::no);
    convolution->prepare ({ userSettings.sampleRate, static_cast<juce::uint32> (userSettings.maximumBlock),
                            static_cast<juce::uint32> (userSettings.numChannels) });

    publishUserConvolver (std::move (convolution));
}

void CabinetIrs::publishUserConvolver (std::shared_ptr<Convolution> next)
{
    // The pointer goes first: a reader that sees the new generation then also gets this convolver
    // or a later one. The other way round it could note the number, load the old pointer and not
    // look again.
    auto replaced = std::atomic_exchange (&userConvolver, std::move (next));
    userGeneration.fetch_add (1, std::memory_order_release);
    retireUserConvolver (std::move (replaced));
}

void CabinetIrs::retireUserConvolver (std::shared_ptr<Convolution> replaced)
{
    // The audio thread may still hold the replaced convolver; freeing it there would free its
    // engines and stop its loader thread in the middle of a span.
    if (replaced == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    retiredUserConvolvers.push_back (std::move (replaced));
    startTimer (100);
}

int CabinetIrs::getNumRetiredUserConvolvers() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (retiredUserConvolvers.size());
}

void CabinetIrs::reclaimRetiredUserConvolvers()
{
    // Declared outside the locked block, so the convolvers are destroyed after the lock is
    // released.
    std::vector<std::shared_ptr<Convolution>> released;
    {
        const juce::ScopedLock sl (lock);
        for (auto it = retiredUserConvolvers.begin(); it != retiredUserConvolvers.end();)
        {
            // A count of one means only this list still holds it. New copies are taken from the
            // published pointer, which has moved on, so the count cannot rise again.
            if (it->use_count() == 1)
            {
                released.push_back (std::move (*it));
                it = retiredUserConvolvers.erase (it);
            }
            else
            {
                ++it;
            }
        }
        // The timer runs only while something waits here; retireUserConvolver starts it again.
        if (retiredUserConvolvers.empty())
            stopTimer();
    }
}

void CabinetIrs::timerCallback()
{
    reclaimRetiredUserConvolvers();
}
