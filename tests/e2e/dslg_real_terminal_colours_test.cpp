// DSLG's colours in real terminal emulators with their own default palettes (xterm and
// kitty on an X server of their own): in the active menu bar the bright white hot-key
// letters stand out from the bar, which the terminals' own light grey (nearly white) would
// hide.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dslg_in_terminal.h"
#include "pty_support/x_terminal.h"
#include "support/dslg_session.h"
#include "support/line_fields.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Emulator;
using testing_support::Rgb;
using testing_support::Screenshot;
using testing_support::XTerminal;

// The relative luminance of a colour as WCAG 2 defines it, from 0 (black) to 1 (white).
double luminance(Rgb c) {
    auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21.
double contrast_ratio(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

class DslgColoursInRealTerminal : public testing::TestWithParam<Emulator> {};

TEST_P(DslgColoursInRealTerminal, HotKeysOfTheActiveMenuBarStandOut) {
    const bool kitty = GetParam() == Emulator::kitty;
    testing_support::ScratchDirectory dir;
    dir.put("DSLG.DAT", testing_support::in_shop_file({testing_support::LineFields{
                            "NORTH", "", "100", "", "", "", "", testing_support::today_mm_dd(),
                            "0800", "  1", "BRAKES"}}));
    XTerminal term(
        GetParam(), {DSLG_BINARY},
        {.directory = dir.path(), .environment = {"DSLG_QUIET=1"}, .vga_palette = false});
    if (!term.skip_reason().empty()) GTEST_SKIP() << term.skip_reason();
    ASSERT_TRUE(term.wait_for_text("Location")) << term.screen_text();

    // The bar's row and the column of each item's first letter, its hot key.
    const std::vector<std::string> rows = term.screen_rows();
    ASSERT_GE(rows.size(), 3u);
    const std::string& bar = rows[2];
    std::vector<int> hot_keys;
    for (const char* item : {"File", "Edit", "Search", "Order", "Config"}) {
        const std::size_t at = bar.find(item);
        ASSERT_NE(at, std::string::npos) << item << " in: " << bar;
        hot_keys.push_back(static_cast<int>(at) + 1);
    }

    // Active: Alt alone where the terminal reports it (kitty), F10 where it does not. The
    // selected item (File) turns black, and the hot keys, black before, turn lighter than
    // the bar (the last of them is drawn last).
    if (kitty) {
        term.key_down("Alt_L");
        term.key_up("Alt_L");
    } else {
        term.press("F10");
    }
    const auto shot = term.wait_for_screenshot([&](const Screenshot& s) {
        const int last = hot_keys.back();
        return s.background(3, hot_keys[0] + 1) != s.background(3, hot_keys[1] + 1) &&
               luminance(s.foreground(3, last)) > luminance(s.background(3, last));
    });
    ASSERT_TRUE(shot);
    const Rgb white{0xFF, 0xFF, 0xFF};
    // Every item but the selected one: the hot key on the bar's background.
    for (std::size_t i = 1; i < hot_keys.size(); ++i) {
        const int col = hot_keys[i];
        const Rgb background = shot->background(3, col + 1);
        const Rgb letter = shot->foreground(3, col);
        EXPECT_EQ(shot->background(3, col), background) << col;
        // Both take direct colour (kitty by its TERM, xterm by XTERM_VERSION) and show the
        // PC's light grey exactly.
        EXPECT_EQ(background, (Rgb{0xAA, 0xAA, 0xAA})) << hex(background);
        EXPECT_GE(contrast_ratio(white, background), 1.5)
            << "bar " << hex(background) << " at column " << col;
        EXPECT_GE(contrast_ratio(letter, background), 1.5)
            << "letter " << hex(letter) << " on " << hex(background) << " at column " << col;
    }
    const auto failed = testing::UnitTest::GetInstance()->current_test_info()->result()->Failed();
    if (failed) shot->save(testing::TempDir() + "menu-bar-" + emulator_name(GetParam()) + ".ppm");

    term.press("Escape");
    term.press(kitty ? "alt+x" : "F10 Return x");
    EXPECT_EQ(term.wait_exit(), 0) << term.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Emulators, DslgColoursInRealTerminal,
                         testing::Values(Emulator::xterm, Emulator::kitty),
                         [](const auto& case_info) {
                             return testing_support::emulator_name(case_info.param);
                         });

}  // namespace
