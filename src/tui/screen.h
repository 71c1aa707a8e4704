#pragma once
// The screen model every toolkit part shares: a text layer over the terminal's cell buffer
// (window, cursor, colours, text output, clearing, scrolling, cursor shape), the colour
// scheme, the stack of saved screen regions, boxes with shadows, labels, the top band and
// title, tones, and the taking over of the display at start-up.
//
// Coordinates are screen rows and columns from 1; the cursor is relative to the window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"

namespace tui {

struct Tui;

// --- colours and attributes ------------------------------------------------------------

inline constexpr std::uint8_t SHADOW_ATTR = 0x08;  // dark grey on black

// Colours of the start-up screen, of boxes and of titles.
inline constexpr std::int16_t BLACK = 0;
inline constexpr std::int16_t WHITE = 7;
inline constexpr std::int16_t BRIGHT_WHITE = 15;
inline constexpr std::int16_t BLINK = 16;  // added to a text colour: that colour blinking

// The cell attribute for a text colour (0-31, 16 and up blinking) on a background (0-7).
constexpr std::uint8_t make_attr(int text_colour, int background) {
    return static_cast<std::uint8_t>((text_colour & 0x0F) | ((background & 0x07) << 4) |
                                     ((text_colour & 0x10) ? 0x80 : 0));
}

// The program's colours; the initial values are the colour ones.
struct ColourScheme {
    std::int16_t band_fg = 4;
    std::int16_t band_bg = 3;
    std::int16_t header_fg = 14;
    std::int16_t header_bg = 4;
    std::int16_t heading_fg = 0;
    std::int16_t status_fg = 14;
    std::int16_t list_fg = 7;
    std::int16_t list_bg = 1;
    std::int16_t cursor_fg = 15;
    std::int16_t cursor_bg = 4;
    std::int16_t completed_fg = 12;
    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};
static_assert(sizeof(ColourScheme) == 22);

inline constexpr ColourScheme COLOUR_SCHEME{};
inline constexpr ColourScheme MONOCHROME_SCHEME{0, 7, 15, 0, 0, 9, 7, 0, 0, 7, 7};

// --- text layer state ------------------------------------------------------------------

// A saved text window, colours and cursor: window top, left, bottom, right, text colour,
// background colour, cursor row and column (relative to the window).
struct TextState {
    std::int16_t top = 1;
    std::int16_t left = 1;
    std::int16_t bottom = 25;
    std::int16_t right = 80;
    std::int16_t text_colour = 7;
    std::int16_t background = 0;
    std::int16_t cursor_row = 1;
    std::int16_t cursor_col = 1;
    friend bool operator==(const TextState&, const TextState&) = default;
};
static_assert(sizeof(TextState) == 16);

struct Rect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct TextPosition {
    int row = 1;
    int col = 1;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// Text cursor shapes (start scan line * 256 + end scan line); bit 0x2000 hides it.
inline constexpr std::uint16_t CURSOR_HIDDEN = 0x2000;
inline constexpr std::uint16_t CURSOR_UNDERLINE = 0x0607;
inline constexpr std::uint16_t CURSOR_BLOCK = 0x0007;
inline constexpr std::uint16_t CURSOR_MONO_UNDERLINE = 0x0B0C;
inline constexpr std::uint16_t CURSOR_MONO_BLOCK = 0x000C;

// The video modes the program accepts.
inline constexpr int VIDEO_MODE_COLOUR_TEXT = 3;
inline constexpr int VIDEO_MODE_MONO_TEXT = 7;

// A rectangle of cells copied off the screen, to be put back by screen_pop.
struct SavedRegion {
    Rect rect;
    std::vector<platform::Cell> cells;  // row after row; cells off the screen are not kept
};

struct ScreenState {
    // Screen size and video mode, read once from the terminal on first need.
    bool size_known = false;
    int screen_rows = 0;
    int screen_cols = 0;
    int video_mode = VIDEO_MODE_COLOUR_TEXT;

    // The text layer: window, colours, cursor (relative to the window), shape, wrapping.
    TextState text{};
    std::uint16_t cursor_shape = CURSOR_UNDERLINE;
    bool wrap = true;

    ColourScheme colours = COLOUR_SCHEME;

    // The saved-region stack, top at the back. region_cell_limit bounds the cells all saved
    // regions together may hold (memory); a push beyond it fails as when memory runs out.
    std::vector<SavedRegion> saved_regions;
    std::size_t region_cell_limit = SIZE_MAX;

    // One-shot: the next show_title draws its text blinking.
    bool title_blink = false;
};

// --- screen size -----------------------------------------------------------------------

// Reads the screen size and video mode from the terminal the first time it is called.
void ensure_screen_size(Tui& ui);
int screen_rows(Tui& ui);
int screen_cols(Tui& ui);
// The cell at a screen position; the position must be on the screen.
platform::Cell& cell_at(Tui& ui, int row, int col);
bool on_screen(Tui& ui, int row, int col);

// --- text layer ------------------------------------------------------------------------

// Sets the window (corners in reversed order are swapped, clipped to the screen) and puts
// the cursor on its row 1, column 1.
void set_text_window(Tui& ui, int top, int left, int bottom, int right);
Rect get_text_window(Tui& ui);
// Clamped to the window's rows and columns.
void set_text_position(Tui& ui, int row, int col);
TextPosition get_text_position(Tui& ui);
// Return the previous value.
int set_text_colour(Tui& ui, int colour);
int text_colour(Tui& ui);
int set_background_colour(Tui& ui, int colour);
int background_colour(Tui& ui);
// Writes at the cursor in the current colours; the cursor advances. Characters beyond the
// window's right edge are not shown. '\n' goes to column 1 of the next row, scrolling the
// window up on its last row.
void write_text(Tui& ui, std::string_view text);
// Writes every byte as its glyph, control characters included.
void write_chars(Tui& ui, std::string_view text);
// Blanks in the current background; the cursor goes to row 1, column 1.
void clear_window(Tui& ui);
void clear_screen(Tui& ui);
// One line; the freed line is blank in the current background.
void scroll_window_up(Tui& ui);
void scroll_window_down(Tui& ui);
// Returns the previous shape; CURSOR_HIDDEN hides the cursor.
std::uint16_t set_cursor_shape(Tui& ui, std::uint16_t shape);
void wrap_off(Tui& ui);
// Gives the display back as it was before the program started.
void restore_video_mode(Tui& ui);

TextState save_text_state(Tui& ui);
void save_text_state(Tui& ui, TextState& state);
void restore_text_state(Tui& ui, const TextState& state);

// --- saved regions, boxes, labels ------------------------------------------------------

// True when the rectangle was saved; false (after an 880 Hz tone) when memory ran out.
bool screen_push(Tui& ui, int top, int left, int bottom, int right);
// Puts the most recently saved rectangle back and drops it; 880 Hz when nothing is saved.
void screen_pop(Tui& ui);
// The number of saved regions; the main loop checks it is 0 while it waits.
std::size_t saved_region_depth(const Tui& ui);
// Debug builds stop here when the saved regions are not `expected` deep: a box, menu or
// hint that was opened and not closed (or closed twice). Nothing in release builds.
void check_region_depth(const Tui& ui, std::size_t expected);

void shade_cells(Tui& ui, int top, int left, int bottom, int right);
// The shadow of a box: two columns right of it and one row below, offset by one row.
void draw_shadow(Tui& ui, int top, int left, int bottom, int right);
// Clears the rectangle and frames it with single lines; leaves the window set to it.
void draw_frame(Tui& ui, int top, int left, int bottom, int right);
// Saves the box with its shadow, shades, frames; the window is the box and the mouse
// pointer is hidden. Close with one screen_pop.
void open_box(Tui& ui, int top, int left, int bottom, int right);

// Hot-key letters: bright white, or underline (1) in monochrome video mode.
int hot_key_colour(Tui& ui);
// Writes a label with its marks ('`' hot key, '~' hidden key, TAB skips a column) and
// returns the number of columns it occupied.
int print_label(Tui& ui, std::string_view text);
// Centred on the cursor's row of the window.
void print_centred(Tui& ui, std::string_view text);

// The top band on row top and the frame of a header area.
void draw_top_band(Tui& ui, int top, int left, int bottom, int right);
// The operation title in the top band.
void show_title(Tui& ui, std::string_view text);

// A two-tick tone; frequencies outside 50..15000 Hz do nothing. Keys typed meanwhile are lost.
void beep(Tui& ui, unsigned frequency);

// --- start-up --------------------------------------------------------------------------

inline constexpr int EXIT_VIDEO_MODE_NOT_SUPPORTED = 3;
inline constexpr std::string_view VIDEO_MODE_NOT_SUPPORTED = "Video mode not supported\n";

// What the program shows while it starts: drawn on the cleared screen (white on black, no
// wrapping) with the pointer hidden.
using StartPicture = std::function<void(Tui&)>;

// Takes over the display, shows the caller's start-up picture and fixes the colour scheme
// (the monochrome one on a monochrome display); the pointer is then shown at the top left.
// Returns 0; on an unsuitable display writes "Video mode not supported" to the console, draws
// nothing and returns EXIT_VIDEO_MODE_NOT_SUPPORTED, which the caller makes the program's
// exit status.
int init_screen(Tui& ui, platform::Console& console, const StartPicture& start_picture = {});

}  // namespace tui
