// Any initial text, width, flags and run of keys and clicks through the field editor, with
// and without a hook that rewrites the text: the text always ends within max_len, the bytes
// after the buffer are never touched, and the screen outside the field row is left alone.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_terminal.h"
#include "tui/field_editor.h"
#include "tui/tui.h"

namespace {

// A script pair picks from this table by its value byte modulo the table's length, so values 16
// and 38 both give F9, the key the hook answers. Adding or reordering entries changes what a saved
// input replays.
constexpr std::uint16_t KEYS[] = {
    tui::KEY_ESC,
    tui::KEY_ENTER,
    tui::KEY_TAB,
    tui::KEY_SHIFT_TAB,
    tui::KEY_BACKSPACE,
    tui::KEY_CTRL_BACKSPACE,
    tui::KEY_UP,
    tui::KEY_DOWN,
    tui::KEY_LEFT,
    tui::KEY_RIGHT,
    tui::KEY_HOME,
    tui::KEY_END,
    tui::KEY_INSERT,
    tui::KEY_DELETE,
    tui::KEY_CTRL_LEFT,
    tui::KEY_CTRL_RIGHT,
    tui::KEY_F9,
    platform::letter_key('a'),
    platform::KEY_SPACE,
    platform::key_code(0x02, '1'),
    platform::key_code(0x33, ','),
    platform::key_code(0x0C, '-'),
};
constexpr int ROW = 5;
constexpr int COL = 20;
constexpr std::size_t GUARD = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int max_len = 1 + data[0] % 40;
    const std::uint16_t flags = data[1] & 0x7F;
    const bool with_hook = data[2] & 0x80;
    std::size_t pos = 3;

    platform::FixedClock clock(platform::make_local_time(1996, 1, 22));
    platform::HeadlessTerminal::Options options;
    options.idle_wait_limit = 2;
    platform::HeadlessTerminal term(clock, options);
    tui::Tui ui(term, clock);
    ui.hooks.background_job = [] { return true; };  // no clock drawn on row 1

    // The buffer, then guard bytes that must stay as they are.
    std::vector<char> buffer(static_cast<std::size_t>(max_len) + 1 + GUARD, '\x5A');
    // The low six bits ask for up to 63 bytes, which may be more than the field holds. All of them
    // are consumed, but at most max_len are copied: with max_len 10 and initial 30, ten bytes go
    // in, the zero lands at index 10 and the script starts at data[33].
    const std::size_t initial = std::min<std::size_t>(data[2] & 0x3F, size - pos);
    std::memcpy(buffer.data(), data + pos, std::min<std::size_t>(initial, max_len));
    buffer[std::min<std::size_t>(initial, max_len)] = '\0';
    pos += initial;

    for (; pos + 1 < size; pos += 2) {
        const std::uint8_t kind = data[pos];
        const std::uint8_t value = data[pos + 1];
        if (kind < 0xC0) {
            term.key(KEYS[value % std::size(KEYS)], kind & 0x03);
        } else if (kind < 0xE0) {
            term.key(static_cast<std::uint16_t>((kind & 0x1F) << 8 | value));
        } else {
            // Columns reach three cells beyond each end of the field, and an odd kind clicks the
            // row below it.
            term.click(COL - 3 + value % (max_len + 6), ROW + (kind & 1));
        }
    }
    term.key(tui::KEY_ESC);

    if (with_hook) {
        tui::set_field_key_hook(
            ui, [max_len](tui::Tui& u, tui::Event& ev, char* text, int, int limit) {
                if (limit != max_len) __builtin_trap();
                if (ev.ev_type != tui::EventType::key || ev.ev_code != tui::KEY_F9) return 0;
                // The nines fill all limit bytes before the terminator cuts them short, so
                // non-zero bytes stay behind it. A limit of 7 gives three nines, a limit of 1 an
                // empty text.
                std::memset(text, '9', static_cast<std::size_t>(limit));
                text[limit / 2] = '\0';
                tui::Event end;
                end.ev_type = tui::EventType::key;
                end.ev_code = tui::KEY_HOME;
                tui::push_event(u, end);
                return 1;
            });
    }

    tui::set_text_position(ui, ROW, COL);
    // Cells are stored row by row from index 0 while rows count from 1, so this copies row 4,
    // indexes 240 to 319, before the editor can draw.
    const std::vector<platform::Cell> row_above(term.cells().begin() + (ROW - 2) * 80,
                                                term.cells().begin() + (ROW - 1) * 80);
    // Running out of scripted input also ends a run; the checks below then apply to the buffer and
    // screen as they were left.
    try {
        const int result = tui::edit_field(ui, buffer.data(), max_len, flags);
        if (result < tui::FIELD_PREV || result > tui::FIELD_ACCEPT) __builtin_trap();
    } catch (const platform::ScriptExhausted&) {
    }
    if (std::strlen(buffer.data()) > static_cast<std::size_t>(max_len)) __builtin_trap();
    for (std::size_t i = static_cast<std::size_t>(max_len) + 1; i < buffer.size(); ++i) {
        if (buffer[i] != '\x5A') __builtin_trap();
    }
    if (!std::equal(row_above.begin(), row_above.end(), term.cells().begin() + (ROW - 2) * 80))
        __builtin_trap();
    return 0;
}
