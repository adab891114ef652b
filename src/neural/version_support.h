#pragma once

#include <memory>
#include <string>
#include <tuple>

namespace neural
{

inline constexpr const char* EARLIEST_SUPPORTED_MODEL_FILE_VERSION = "0.5.0";
inline constexpr const char* LATEST_FULLY_SUPPORTED_MODEL_FILE_VERSION = "0.7.0";

// Tells how well a model file format version is supported: 0 not, 1 partly, 2 fully.
class IVersionSupportChecker
{
public:
    virtual ~IVersionSupportChecker() = default;
    virtual int support (const std::string& version) const = 0;
};

// The best support any registered checker gives the version.
int is_version_supported (const std::string& version);
void register_version_support_checker (std::shared_ptr<const IVersionSupportChecker> checker);

// Throws for an unsupported version; warns on standard error for a partly supported one.
void verify_config_version (const std::string& version);

// Major, minor and patch of a "major.minor.patch" string.
std::tuple<int, int, int> ParseVersion (const std::string& version);

} // namespace neural
