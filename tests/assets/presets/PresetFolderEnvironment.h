#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points HOME and TMPDIR at fresh folders for one test, so the documents folder (HOME/Documents,
// or what HOME/.config/user-dirs.dirs names) and the temporary fallback are both throwaway, and
// the real home is never touched.
class PresetFolderEnvironment : public testing::Test
{
protected:
    void SetUp() override
    {
        // Unique across the test processes that run side by side.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("kav-preset-test-" + juce::Uuid().toString());
        ASSERT_TRUE (home().createDirectory().wasOk());
        ASSERT_TRUE (temporary().createDirectory().wasOk());
        savedHome = read ("HOME");
        savedTemporary = read ("TMPDIR");
        ::setenv ("HOME", home().getFullPathName().toRawUTF8(), 1);
        ::setenv ("TMPDIR", temporary().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        restore ("HOME", savedHome);
        restore ("TMPDIR", savedTemporary);
        root.deleteRecursively();
    }

    juce::File home() const { return root.getChildFile ("home"); }
    juce::File temporary() const { return root.getChildFile ("tmp"); }
    juce::File documentsPresets() const { return home().getChildFile ("Documents/KAVAMP/Presets"); }

    juce::File root;

private:
    static std::optional<std::string> read (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    std::optional<std::string> savedHome, savedTemporary;
};
