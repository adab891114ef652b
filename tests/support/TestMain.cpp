#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The framework's parameter trees and timers expect a message manager on the main thread.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
