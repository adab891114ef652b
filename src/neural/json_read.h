#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace neural::json_read
{

// Readers for numbers in model files that refuse what a plain conversion would let through:
// booleans read as numbers, values outside the target type's range, non-finite values.
// A value of another JSON type fails with the JSON library's own type error.

// An integer key: any JSON number (a fraction is truncated) or boolean, within the 32-bit range.
int as_int (const nlohmann::json& value, const std::string& what);
// A floating-point key: a JSON number whose value is finite as a 32-bit float.
float as_float (const nlohmann::json& value, const std::string& what);
// A finite JSON number as a double.
double as_double (const nlohmann::json& value, const std::string& what);
// A JSON boolean.
bool as_bool (const nlohmann::json& value);

// The member's value read with one of the readers above, or the fallback when it is absent.
int int_or (const nlohmann::json& object, const char* key, int fallback);
float float_or (const nlohmann::json& object, const char* key, float fallback);
bool bool_or (const nlohmann::json& object, const char* key, bool fallback);

// Throws the JSON library's type error for a value that is not a number (booleans included).
void require_number (const nlohmann::json& value);

} // namespace neural::json_read
