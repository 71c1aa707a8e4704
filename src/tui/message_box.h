#pragma once
// Boxes of text lines over the screen (text_box, notice_box, message_box) and the button bar
// with its keyboard and mouse selection.
//
// Box lines use a small markup, decided by their first byte: '^' centres the rest; TAB is
// not shown (then '^' may follow) and, on the first line, puts the line on the top frame as
// a title. Any other line is written from the normal column. A box's tones are given beside
// its lines; the older form of a tone line inside the text (BEL, then each tone as a byte of
// Hz / 10) is still read, by parse_box_lines alone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tui/events.h"

namespace tui {

struct Tui;

// The lines of a box, in order.
using BoxLines = std::vector<std::string>;
// Tones a box sounds once its lines are drawn, one after the other, in Hz.
using Tones = std::vector<unsigned>;

// What a box shows and sounds.
struct BoxText {
    BoxLines lines;  // without tone lines
    Tones tones;
    // A tone line of the text counts in the box's width, as it always has, though it shows
    // nothing: its length is kept here.
    std::size_t min_width = 0;
};
// Reads lines that may hold tone lines (BEL, then one byte of Hz / 10 per tone): the
// tones of every tone line in order, then `tones`; the other lines as they are.
BoxText parse_box_lines(const BoxLines& lines, const Tones& tones = {});
// What runs while a box is shown; its result is the box's result.
using BoxBody = std::function<int(Tui&)>;

// A button: the code message_box returns when it is chosen and a label in the marks of
// print_label ('`' hot key, '~' hidden key, TAB a one-column gap). The key of a button is
// the character after the first hot-key or hidden-key mark. Tables end with a null label.
struct Button {
    std::uint16_t code;
    const char* label;
};

inline constexpr int MAX_BUTTONS = 10;

inline constexpr Button YES_NO_BUTTONS[] = {
    {'Y', " `Yes "},
    {'N', "\t\t\t `No "},
    {0, nullptr},
};
inline constexpr Button YES_NO_CANCEL_BUTTONS[] = {
    {'Y', " `Yes "},
    {'N', "\t\t\t `No "},
    {27, "\t\t\t~\x1b <`E`s`c> Cancel "},
    {0, nullptr},
};
inline constexpr Button OK_CANCEL_BUTTONS[] = {
    {KEY_ENTER, "~\r <`E`n`t`e`r> OK "},
    {KEY_ESC, "\t\t\t~\x1b <`E`s`c> Cancel "},
    {0, nullptr},
};

// The one button bar on screen: the most recently drawn one.
struct ButtonBar {
    bool active = false;
    int count = 0;
    std::uint16_t codes[MAX_BUTTONS] = {};
    int widths[MAX_BUTTONS] = {};
    std::string text;  // the labels without their marks, TABs kept
    int row = 0;
    int left = 0;
    int end = 0;  // first column after the bar
    bool mouse_released = true;
};

// Sizes, places (row or col -1 centres), frames and fills a box, runs body while it is
// shown, then restores the screen, the cursor shape and the text state. Returns the body's
// result.
// The tones sound after the lines are drawn, before the body runs.
int text_box(Tui& ui, int row, int col, const BoxText& text, const BoxBody& body);
int text_box(Tui& ui, int row, int col, const BoxLines& lines, const BoxBody& body);
int text_box(Tui& ui, int row, int col, HelpText lines, const BoxBody& body);
// A centred box that stays until a key or a click.
void notice_box(Tui& ui, const BoxLines& lines, const Tones& tones = {});
// A box with a button bar under the lines: the code of the chosen button, or 0 for Esc.
int message_box(Tui& ui, int row, int col, const BoxLines& lines, const Button* buttons,
                const Tones& tones = {});

// Draws the buttons centred on the last row of the text window, in the inverse of its
// background, and registers them for button_hit. Returns the number of buttons drawn.
int draw_button_bar(Tui& ui, const Button* buttons);
// The code of the button of the registered bar pressed at a screen cell, if any. A press
// counts once: a release must be seen before the next press chooses again.
std::optional<int> button_hit(Tui& ui, int col, int row, unsigned buttons);
// Builds the bar's displayed text (labels without marks) and returns its length.
int label_plain_text(Tui& ui, const Button* buttons);

// The key of a button (the character after its first '`' or '~'), if it has one.
std::optional<int> button_key(const Button& button);

}  // namespace tui
