#pragma once
// A headless toolkit for the search screens: a short idle limit, so that a screen still
// waiting for input when the script runs out stops there and can be looked at.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/screen_fixture.h"

namespace search_test {

inline platform::HeadlessTerminal::Options quick_terminal(int rows = 25) {
    platform::HeadlessTerminal::Options options;
    options.rows = rows;
    options.idle_wait_limit = 40;
    return options;
}

struct SearchScreenFixture : testing_support::ScreenFixture {
    explicit SearchScreenFixture(int rows = 25) : ScreenFixture(quick_terminal(rows)) {}

    // Runs code until it waits for input the script does not give, leaving the screen as it
    // was at that moment.
    void run_until_waiting(const std::function<void()>& code) {
        EXPECT_THROW(code(), platform::ScriptExhausted);
    }

    // Whether the screen shows the text anywhere.
    bool shows(const std::string& text) const {
        for (int r = 1; r <= term.rows(); ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace search_test
