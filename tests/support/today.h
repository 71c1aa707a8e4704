#pragma once
// Today's date as the data files store a line's dates.

#include <cstdio>
#include <ctime>
#include <string>

namespace testing_support {

// Today as "MM/DD".
inline std::string today_mm_dd() {
    const std::time_t t = std::time(nullptr);
    const std::tm tm = *std::localtime(&t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
    return text;
}

}  // namespace testing_support
