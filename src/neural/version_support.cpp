/*
 * Decides whether a model file's version is acceptable by asking every registered checker and
 * keeping the best answer. The registry begins with a built-in checker, and later additions go
 * through the same mutex that is_version_supported holds while it asks. verify_config_version
 * turns the answer into an exception, a warning or silence. ParseVersion does not touch the
 * registry.
 */
#include "neural/version_support.h"

#include <iostream>
#include <mutex>
// GCC 12 reports false maybe-uninitialized warnings inside <regex> when built with the sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <stdexcept>
#include <vector>

namespace neural
{

namespace
{
class CoreVersionSupportChecker : public IVersionSupportChecker
{
public:
    // With the present limits 0.4.9 gives 0, 0.6.9 gives 2, 0.7.3 is ahead only in its patch and
    // gives 1, and 0.8.0 gives 0.
    int support (const std::string& version) const override
    {
        // Malformed text becomes a plain 0 here, before ParseVersion could throw on it; a
        // component too large for int still throws out_of_range.
        static const std::regex pattern ("^[0-9]+\\.[0-9]+\\.[0-9]+$", std::regex::ECMAScript);
        if (! std::regex_match (version, pattern))
            return 0;

        const auto parsed = ParseVersion (version);
        const auto earliest = ParseVersion (EARLIEST_SUPPORTED_MODEL_FILE_VERSION);
        const auto latest = ParseVersion (LATEST_FULLY_SUPPORTED_MODEL_FILE_VERSION);
        if (parsed < earliest)
            return 0;
        const auto [major, minor, patch] = parsed;
        const auto [latest_major, latest_minor, latest_patch] = latest;
        if (major > latest_major || minor > latest_minor)
            return 0;
        if (major == latest_major && minor == latest_minor && patch > latest_patch)
            return 1;
        return 2;
    }
};

std::mutex& version_support_registry_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so a checker can be registered even during static initialisation. Callers
// must hold version_support_registry_mutex.
std::vector<std::shared_ptr<const IVersionSupportChecker>>& version_support_registry()
{
    static std::vector<std::shared_ptr<const IVersionSupportChecker>> checkers {
        std::make_shared<const CoreVersionSupportChecker>()
    };
    return checkers;
}

int parse_component (const std::string& text, const std::string& version)
{
    int value = 0;
    try
    {
        // stoi stops at the first character after the digits, so "3-beta" yields 3, while empty
        // text throws. The handlers throw again to name the whole version.
        value = std::stoi (text, nullptr, 10);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument ("Invalid version string: " + version);
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range ("Version string out of range: " + version);
    }
    if (value < 0)
        throw std::invalid_argument ("Negative version component: " + version);
    return value;
}
} // namespace

// The lock is held while support runs, so a checker must not call back into this function or
// register another. An added checker can raise a version's level but not lower it.
int is_version_supported (const std::string& version)
{
    const std::lock_guard<std::mutex> lock (version_support_registry_mutex());
    int best = 0;
    for (const auto& checker : version_support_registry())
        best = std::max (best, checker->support (version));
    return best;
}

void register_version_support_checker (std::shared_ptr<const IVersionSupportChecker> checker)
{
    // is_version_supported calls through each entry without testing it for null.
    if (checker == nullptr)
        throw std::invalid_argument ("version support checker cannot be null");
    const std::lock_guard<std::mutex> lock (version_support_registry_mutex());
    version_support_registry().push_back (std::move (checker));
}

void verify_config_version (const std::string& version)
{
    const int support = is_version_supported (version);
    if (support == 0)
        throw std::runtime_error ("Model config is an unsupported version " + version + ".");
    if (support == 1)
        std::cerr << "Model config is a partially-supported version " << version << ". Continuing with partial support."
                  << std::endl;
}

// A missing dot leaves a later part empty, so "0.5" ends in invalid_argument from parse_component.
// A newline after the second dot ends the patch text.
std::tuple<int, int, int> ParseVersion (const std::string& version)
{
    const auto first_dot = version.find ('.');
    const auto second_dot = first_dot == std::string::npos ? std::string::npos : version.find ('.', first_dot + 1);
    const auto line_end = version.find ('\n');

    const auto major_text = version.substr (0, first_dot);
    const auto minor_text =
        first_dot == std::string::npos ? std::string() : version.substr (first_dot + 1, second_dot - first_dot - 1);
    const auto rest = second_dot == std::string::npos
                          ? std::string()
                          : version.substr (second_dot + 1, line_end == std::string::npos ? std::string::npos
                                                                                          : line_end - second_dot - 1);
    return { parse_component (major_text, version), parse_component (minor_text, version),
             parse_component (rest, version) };
}

} // namespace neural
