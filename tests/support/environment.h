#pragma once
// Setting and clearing an environment variable for a test (TEMP, PATH); the C library of each
// system names the call differently.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

inline void set_environment(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

// The variable's value now, nullopt when it is not set.
inline std::optional<std::string> environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace testing_support
