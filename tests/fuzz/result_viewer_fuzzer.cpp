// Random result files through the result viewer on a headless display, driven by random
// keys and scroll-bar clicks. The first byte gives the screen height and the number of
// steps; the steps follow, one byte each; the rest is the file. The viewer must draw only
// its own texts on the status line, keep every pane row within the pane, and leave at Esc.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_directory.h"
#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "search/result_reader.h"
#include "search/result_viewer.h"
#include "tui/tui.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

constexpr std::uint16_t KEYS[] = {
    tui::KEY_UP,
    tui::KEY_DOWN,
    tui::KEY_PGUP,
    tui::KEY_PGDN,
    tui::KEY_HOME,
    tui::KEY_END,
    tui::KEY_LEFT,
    tui::KEY_RIGHT,
    tui::KEY_TAB,
    tui::KEY_SHIFT_TAB,
    platform::letter_key('a'),
    platform::key_code(0x0B, '0'),
};
constexpr std::size_t KEY_COUNT = sizeof KEYS / sizeof KEYS[0];

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr int HEIGHTS[] = {25, 43, 50};
    const int rows = HEIGHTS[data[0] % 3];
    const std::size_t steps = std::min<std::size_t>((data[0] >> 2) % 48, size - 1);
    const std::string_view script(reinterpret_cast<const char*>(data + 1), steps);
    const std::string_view file(reinterpret_cast<const char*>(data + 1 + steps), size - 1 - steps);

    const std::filesystem::path path = fuzz_directory() / "RESULTS.TMP";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }

    platform::FixedClock clock(platform::make_local_time(1996, 3, 7));
    platform::HeadlessTerminal::Options options;
    options.rows = rows;
    options.idle_wait_limit = 200;
    platform::HeadlessTerminal term(clock, options);
    tui::Tui ui(term, clock);
    tui::wrap_off(ui);
    ui.hooks.background_job = [] { return true; };  // no clock; Alt+P is never typed
    for (char step : script) {
        const auto byte = static_cast<std::uint8_t>(step);
        if (byte < 0xC0) {
            term.key(KEYS[byte % KEY_COUNT]);
        } else {
            // A click in the scroll bar or on the shift mark, sometimes held for a while.
            const int row = 5 + byte % (rows - 4);
            term.mouse(byte & 1 ? 80 : 78, byte & 1 ? row : 5, platform::MOUSE_LEFT);
            if (byte & 2) term.advance(byte % 9);
            term.mouse(byte & 1 ? 80 : 78, byte & 1 ? row : 5, 0);
        }
    }
    term.key(tui::KEY_ESC);

    check(search::view_result_file(ui, 5, path, nullptr));
    const std::string status = trimmed(term.text_at(5, 1, 69));
    check(status.empty() || status == search::START_OF_LIST || status == search::END_OF_LIST ||
          status == search::COMPLETE_LIST || status == search::RESULT_LIMIT_MESSAGE);
    // Nothing was drawn above the status row.
    for (int col = 1; col <= 80; ++col)
        check(term.cell(4, col) == platform::Cell{});
    return 0;
}
