// Every editor opens the user's preset folder and may write to it: each test gets a home and a
// temporary folder of its own, so tests never see each other's presets and the real home is
// never touched.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class ThrowawayHome : public testing::EmptyTestEventListener
{
public:
    void OnTestStart (const testing::TestInfo&) override
    {
        root = juce::File ("/tmp").getChildFile ("kav-editor-test-" + juce::Uuid().toString());
        root.getChildFile ("home").createDirectory();
        root.getChildFile ("tmp").createDirectory();
        ::setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        ::setenv ("TMPDIR", root.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);
    }

    void OnTestEnd (const testing::TestInfo&) override { root.deleteRecursively(); }

private:
    juce::File root;
};

[[maybe_unused]] const bool registered = []
{
    testing::UnitTest::GetInstance()->listeners().Append (new ThrowawayHome);
    return true;
}();
} // namespace
