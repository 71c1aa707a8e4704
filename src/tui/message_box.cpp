// Boxes of text lines, message boxes and the button bar.

#include "tui/message_box.h"

#include <algorithm>
#include <cctype>

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

constexpr char CENTRE_MARK = '^';
constexpr char TITLE_MARK = '\t';
constexpr char TONE_MARK = '\a';
constexpr char HOT_KEY_MARK = '`';
constexpr char HIDDEN_KEY_MARK = '~';

constexpr int NORMAL_COLUMN = 3;  // window column of plain lines: frame, blank, text
// A tone byte counts tens of hertz: byte 77 sounds 770 Hz, and the highest byte, 255, gives 2550
// Hz.
constexpr unsigned TONE_STEP_HZ = 10;

bool starts_with(const std::string& line, char c) {
    return !line.empty() && line.front() == c;
}

// Writes one shown line on a window row: centred when the text starts with '^'.
void write_box_line(Tui& ui, int row, int width, std::string_view text) {
    // The box is width + 4 columns wide, and columns count from 1. With width 20 and a text of 4,
    // (20 - 4 + 7) / 2 gives column 11, which leaves 10 columns on either side.
    if (!text.empty() && text.front() == CENTRE_MARK) {
        text.remove_prefix(1);
        set_text_position(ui, row, (width - static_cast<int>(text.size()) + 7) / 2);
    } else {
        set_text_position(ui, row, NORMAL_COLUMN);
    }
    write_chars(ui, text);
}

// The body of message_box: the bar on the row above the bottom frame, then a wait for a
// button's key or a click on it.
int button_wait(Tui& ui, const Button* buttons) {
    // Shrinking the window to the one row above the bottom frame makes draw_button_bar, which uses
    // the window's last row, put the bar there and not on the frame.
    const Rect box = get_text_window(ui);
    set_text_window(ui, box.bottom - 1, box.left, box.bottom - 1, box.right);
    draw_button_bar(ui, buttons);
    Event ev;
    for (;;) {
        const EventType type = wait_event(ui, ev);
        if (type == EventType::key) {
            // Esc is tested before the button keys, so it gives 0 even when a button has Esc as
            // its hidden key. A click on that button returns the button's own code, so callers
            // must expect both.
            if (ev.ev_code == KEY_ESC) return 0;
            // A character sits in the low byte. Keys without one, such as KEY_F2 (0x3C00), keep
            // their full code and so cannot equal a button key, which is at most 255.
            const int key = (ev.ev_code & 0xFF) ? (ev.ev_code & 0xFF) : ev.ev_code;
            for (const Button* b = buttons; b->label; ++b) {
                const std::optional<int> k = button_key(*b);
                if (!k) continue;
                // Only a typed lower-case letter is folded: 'y' matches a 'Y' mark, but a
                // lower-case mark is not matched by the capital.
                if (*k == key || (key >= 'a' && key <= 'z' && key - 'a' + 'A' == *k))
                    return b->code;
            }
        } else if (type == EventType::mouse) {
            if (const auto code = button_hit(ui, ev.ev_col, ev.ev_row, ev.ev_buttons)) return *code;
        }
    }
}

// A null table gives no lines; otherwise a null pointer ends it.
BoxLines lines_of(HelpText lines) {
    BoxLines out;
    for (HelpText p = lines; p && *p; ++p)
        out.emplace_back(*p);
    return out;
}

}  // namespace

BoxText parse_box_lines(const BoxLines& lines, const Tones& tones) {
    BoxText text;
    for (const std::string& line : lines) {
        if (!starts_with(line, TONE_MARK)) {
            text.lines.push_back(line);
            continue;
        }
        text.min_width = std::max(text.min_width, line.size());
        // The cast to unsigned char keeps bytes above 127 from turning negative where char is
        // signed.
        for (char c : std::string_view(line).substr(1))
            text.tones.push_back(static_cast<unsigned char>(c) * TONE_STEP_HZ);
    }
    text.tones.insert(text.tones.end(), tones.begin(), tones.end());
    return text;
}

int text_box(Tui& ui, int row, int col, const BoxText& text, const BoxBody& body) {
    const BoxLines& lines = text.lines;
    ensure_screen_size(ui);
    const TextStateScope saved(ui);
    const std::uint16_t shape = set_cursor_shape(ui, CURSOR_HIDDEN);
    set_text_colour(ui, BLACK);
    set_background_colour(ui, WHITE);

    const bool titled = !lines.empty() && starts_with(lines.front(), TITLE_MARK);
    // n is the distance from the top frame row to the bottom one. A title lies on the frame
    // itself, so a title with three lines and three untitled lines both give n = 4, a box of five
    // rows.
    int n = (titled ? 0 : 1) + static_cast<int>(lines.size());
    int width = static_cast<int>(text.min_width);
    // Markup bytes count in the width too, so a marked line can make the box slightly wider than
    // its visible text.
    for (const std::string& line : lines)
        width = std::max(width, static_cast<int>(line.size()));
    // On 25 rows n = 4 gives row 11, so the box covers 11 to 15. On 80 columns width 20 gives
    // column 29, so it covers 29 to 52 with 28 columns free on both sides.
    if (row == -1) row = (screen_rows(ui) - n + 1) / 2;
    if (col == -1) col = (screen_cols(ui) - width) / 2 - 1;
    int result = 0;
    {
        const BoxScope box(ui, Rect{row, col, row + n, col + width + 3});
        int window_row = titled ? 1 : 2;
        for (const std::string& line : lines) {
            std::string_view shown = line;
            // Only the TAB is taken off here; write_box_line then sees a following '^', which is
            // how a title gets centred.
            if (starts_with(line, TITLE_MARK)) shown.remove_prefix(1);
            write_box_line(ui, window_row++, width, shown);
        }
        for (unsigned hz : text.tones)
            beep(ui, hz);
        // Calling an empty std::function would throw, so without a body the box is drawn, sounds
        // its tones and closes with 0.
        if (body) result = body(ui);
    }
    set_cursor_shape(ui, shape);
    return result;
}

int text_box(Tui& ui, int row, int col, const BoxLines& lines, const BoxBody& body) {
    return text_box(ui, row, col, parse_box_lines(lines), body);
}

int text_box(Tui& ui, int row, int col, HelpText lines, const BoxBody& body) {
    return text_box(ui, row, col, lines_of(lines), body);
}

void notice_box(Tui& ui, const BoxLines& lines, const Tones& tones) {
    text_box(ui, -1, -1, parse_box_lines(lines, tones), [](Tui& u) {
        wait_key_or_click(u);
        return 0;
    });
}

int message_box(Tui& ui, int row, int col, const BoxLines& lines, const Button* buttons,
                const Tones& tones) {
    BoxText text = parse_box_lines(lines, tones);
    text.lines.emplace_back();  // the button bar's row and the row above it
    text.lines.emplace_back();
    return text_box(ui, row, col, text, [buttons](Tui& u) { return button_wait(u, buttons); });
}

std::optional<int> button_key(const Button& button) {
    // The first mark decides: for the Cancel label the hidden Esc character is the key, and the
    // marked letters after it are not looked at. A mark at the very end of a label means no key.
    for (const char* p = button.label; p && *p; ++p) {
        if (*p != HOT_KEY_MARK && *p != HIDDEN_KEY_MARK) continue;
        if (p[1] == '\0') return std::nullopt;
        return static_cast<unsigned char>(p[1]);
    }
    return std::nullopt;
}

// Each character kept here stands for one screen column, which lets button_hit use a column offset
// as an index. YES_NO_BUTTONS gives 5 + 7 = 12 characters, three of them TABs. The text is also
// stored in ui.button_bar.
int label_plain_text(Tui& ui, const Button* buttons) {
    std::string text;
    for (const Button* b = buttons; b && b->label; ++b) {
        for (const char* p = b->label; *p; ++p) {
            if (*p == HOT_KEY_MARK) continue;
            if (*p == HIDDEN_KEY_MARK) {
                if (p[1] == '\0') break;
                ++p;
                continue;
            }
            text.push_back(*p);
        }
    }
    ui.button_bar.text = text;
    return static_cast<int>(text.size());
}

int draw_button_bar(Tui& ui, const Button* buttons) {
    ButtonBar& bar = ui.button_bar;
    bar.active = true;
    const TextStateScope saved(ui);
    if (background_colour(ui) == WHITE) {
        set_text_colour(ui, WHITE);
        set_background_colour(ui, BLACK);
    } else {
        set_text_colour(ui, BLACK);
        set_background_colour(ui, WHITE);
    }
    const int length = label_plain_text(ui, buttons);
    const Rect window = get_text_window(ui);
    // The column is relative to the window and starts at 1: a 24-column window and 12 characters
    // give 7, leaving 6 free on each side.
    const int column = (window.right - window.left + 1 - length) / 2 + 1;
    set_text_position(ui, window.bottom - window.top + 1, column);

    {
        const PointerHidden hidden(ui);
        bar.count = 0;
        for (const Button* b = buttons; b && b->label && bar.count < MAX_BUTTONS; ++b) {
            bar.codes[bar.count] = b->code;
            bar.widths[bar.count] = print_label(ui, b->label);
            ++bar.count;
        }
    }

    // From here on the place is kept in screen coordinates, because button_hit compares it with
    // the mouse cell and not with a window position.
    bar.left = window.left + column - 1;
    bar.end = bar.left + length;
    bar.row = window.bottom;
    return bar.count;
}

std::optional<int> button_hit(Tui& ui, int col, int row, unsigned buttons) {
    ButtonBar& bar = ui.button_bar;
    if (!(buttons & platform::MOUSE_LEFT)) {
        bar.mouse_released = true;
        return std::nullopt;
    }
    if (!bar.mouse_released) return std::nullopt;
    // The press is used up even when it misses the bar, so holding the button down and sliding
    // onto a label chooses nothing.
    bar.mouse_released = false;
    if (!bar.active || row != bar.row || col < bar.left || col >= bar.end) return std::nullopt;
    const int offset = col - bar.left;
    // Gap TABs count in the width of the button that follows them, yet a click on one selects
    // nothing.
    if (static_cast<std::size_t>(offset) >= bar.text.size() || bar.text[offset] == '\t')
        return std::nullopt;
    int sum = 0;
    // The first running total above the offset names the button. With widths 5 and 7, offset 9
    // passes 5, falls below 12 and picks the second.
    for (int i = 0; i < bar.count; ++i) {
        sum += bar.widths[i];
        if (sum > offset) {
            bar.mouse_released = true;
            return bar.codes[i];
        }
    }
    return std::nullopt;
}

}  // namespace tui
