/*
 * Reads numbers and flags from JSON values, throwing instead of wrapping or overflowing. The as_
 * functions convert one value; the _or functions look up a key and use the fallback only when it
 * is absent, so a key holding null still throws.
 */
#include "neural/json_read.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace neural::json_read
{

using nlohmann::json;

void require_number (const json& value)
{
    if (! value.is_number())
        throw json::type_error::create (302, std::string ("type must be number, but is ") + value.type_name(), &value);
}

int as_int (const json& value, const std::string& what)
{
    // Booleans count as 1 and 0 here, while as_double and as_float reject them through
    // require_number.
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    require_number (value);
    constexpr auto lowest = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double> (std::numeric_limits<int>::max());
    bool in_range = false;
    // Tested first because is_number_integer is true for unsigned values too. Read as int64,
    // 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned())
        in_range = value.get<std::uint64_t>() <= static_cast<std::uint64_t> (std::numeric_limits<int>::max());
    else if (value.is_number_integer())
    {
        const auto v = value.get<std::int64_t>();
        in_range = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    else
    {
        // Fractions are dropped towards zero before the check: 2.9 gives 2 and 2147483647.5 still
        // fits. Casting an out-of-range double to int would be undefined.
        const auto v = std::trunc (value.get<double>());
        in_range = v >= lowest && v <= highest; // false for NaN too
    }
    if (! in_range)
        throw std::runtime_error (what + " is out of the 32-bit integer range: " + value.dump());
    return value.is_number_float() ? static_cast<int> (std::trunc (value.get<double>())) : value.get<int>();
}

double as_double (const json& value, const std::string& what)
{
    require_number (value);
    const auto v = value.get<double>();
    if (! std::isfinite (v))
        throw std::runtime_error (what + " is not a finite number");
    return v;
}

float as_float (const json& value, const std::string& what)
{
    const auto v = as_double (value, what);
    // Compared before narrowing: 1e39 is a finite double but exceeds the largest float, about
    // 3.4e38.
    if (std::abs (v) > static_cast<double> (std::numeric_limits<float>::max()))
        throw std::runtime_error (what + " is not a finite 32-bit float: " + value.dump());
    return static_cast<float> (v);
}

bool as_bool (const json& value)
{
    // Throws a type error for anything but a JSON boolean, including 0 and 1.
    return value.get<bool>();
}

int int_or (const json& object, const char* key, const int fallback)
{
    const auto it = object.find (key);
    return it == object.end() ? fallback : as_int (*it, std::string ("'") + key + "'");
}

float float_or (const json& object, const char* key, const float fallback)
{
    const auto it = object.find (key);
    return it == object.end() ? fallback : as_float (*it, std::string ("'") + key + "'");
}

bool bool_or (const json& object, const char* key, const bool fallback)
{
    const auto it = object.find (key);
    return it == object.end() ? fallback : as_bool (*it);
}

} // namespace neural::json_read
