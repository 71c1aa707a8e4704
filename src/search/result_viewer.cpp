/*
 * Shows a result file a page at a time: the file is opened, indexed once into a line table, and
 * then paged by a loop that draws the status, waits for a key and moves. The moves work on
 * line_index_, the next line to read, and on cursor_row_, the pane row reached by the last read or
 * draw. Going back from line_index_ by cursor_row_ lines gives the top line of the page, and the
 * moves rely on the two staying in step. Mouse clicks are turned into key codes first, so keys and
 * clicks share one path.
 */
#include "search/result_viewer.h"

#include <new>
#include <optional>
#include <string>

#include "platform/private_files.h"
#include "search/history_lines.h"
#include "search/result_reader.h"
#include "tui/auto_repeat.h"
#include "tui/help_box.h"
#include "tui/list_window.h"
#include "tui/scopes.h"

namespace search {
namespace {

constexpr std::string_view COMPLETED_PREFIX = "COMPLETED";
constexpr int COMPLETED_COLOUR = 7;
constexpr std::uint8_t HORIZONTAL_LINE = 0xC4;

const tui::BoxLines PRINTER_BUSY_LINES = {"Printer is busy!", "Please try later."};
const tui::Tones PRINTER_BUSY_TONES = {440, 330, 660};
const tui::BoxLines PRINTER_NOT_RESPONDING_LINES = {
    "^Printer not responding!", "Press <Esc>, check printer,", "and try again."};
const tui::BoxLines PRINTER_NOT_AVAILABLE_LINES = {
    "^Printing is not available!", "No standard printer device", "is set up for this program."};
const tui::Tones PRINTER_PROBLEM_TONES = {440, 550, 440};
const tui::BoxLines MEMORY_ERROR_TEXT = {"Memory error. Cannot load file viewer module",
                                         "Press any key..."};

// The status line: cleared in the band's colour, the text centred in black.
void show_viewer_status(tui::Tui& ui, int row, std::string_view text, bool blink) {
    const tui::TextStateScope saved(ui);
    tui::set_text_window(ui, row, 1, row, STATUS_LAST_COLUMN);
    tui::set_background_colour(ui, ui.screen.colours.band_bg);
    tui::clear_window(ui);
    if (!text.empty()) {
        tui::set_text_colour(ui, tui::BLACK + (blink ? tui::BLINK : 0));
        // Half of the unused columns go to the left: a text of 20 characters starts at column 30.
        tui::set_text_position(ui, 1, (80 - static_cast<int>(text.size())) / 2);
        tui::write_chars(ui, text);
    }
}

bool is_completed_line(std::string_view line) {
    // The size is tested first so that a short line is never taken for a header. Only the start of
    // the line counts and case does not: "Completed on 03/07/96:" matches, the same text after a
    // blank does not.
    return line.size() >= COMPLETED_PREFIX.size() &&
           equal_ignoring_case(line.substr(0, COMPLETED_PREFIX.size()), COMPLETED_PREFIX);
}

// One run of the viewer: the page on screen over the line table of the file.
class Viewer {
  public:
    // The reader and the path are kept by reference and must outlive the viewer. The printer may
    // be null, which print_result_file answers with a message.
    Viewer(tui::Tui& ui, int top_row, ResultFileReader& reader, const std::filesystem::path& path,
           StandardPrinter* printer)
        : ui_(ui), top_(top_row), reader_(reader), path_(path), printer_(printer) {}

    void run();

  private:
    // --- the file, line by line (next_result_line and the step back) --------------------
    // The byte length of the line read, 0 at the end line or beyond the table.
    int read_line() {
        // Beyond the table nothing changes, so line_text_ and at_end_ still describe the last line
        // really read.
        if (line_index_ >= reader_.line_count()) return 0;
        const std::size_t k = line_index_++;
        const int length = reader_.length(k);
        // The length counts the line end, so an empty line of text has length 2 for its CR LF and
        // is not mistaken for the end line. The index has moved past the end line by now, and
        // step_back can undo that like any other read.
        at_end_ = length == 0;
        line_text_ = length == 0 ? std::string() : reader_.line(k);
        return length;
    }
    void step_back(std::size_t lines) {
        // Stops at the first line however many lines are asked for. Any step taken clears at_end_,
        // without which fill_page would draw nothing.
        for (; lines > 0 && line_index_ > 0; --lines) {
            --line_index_;
            at_end_ = false;
        }
    }
    void rewind() {
        line_index_ = 0;
        at_end_ = false;
    }

    // --- drawing -------------------------------------------------------------------------
    void set_pane_window() {
        // Rows are counted from the one below the status line: with top_ 5 on a screen of 25 rows,
        // rows_ is 20 and the pane covers screen rows 6 to 25.
        tui::set_text_window(ui_, top_ + 1, 1, rows_ + top_, PANE_RIGHT);
        tui::set_text_colour(ui_, ui_.screen.colours.header_fg);
        tui::set_background_colour(ui_, ui_.screen.colours.list_bg);
    }
    // The last line read, on a pane row.
    void draw_line_at(int row) {
        cursor_row_ = row;
        // The window is narrowed to this one row so that the clearing spares the rest of the page.
        // set_pane_window at the end brings back the full pane and its colours, including after a
        // header line drawn in its own colour.
        tui::set_text_window(ui_, top_ + row, 1, top_ + row, PANE_RIGHT);
        tui::clear_window(ui_);
        if (is_completed_line(line_text_)) tui::set_text_colour(ui_, COMPLETED_COLOUR);
        tui::write_chars(ui_, shown_result_text(line_text_, shifted_));
        set_pane_window();
    }
    void fill_page() {
        set_pane_window();
        tui::clear_window(ui_);
        cursor_row_ = 1;
        for (int row = 1; row <= rows_; ++row) {
            // The end line is read and drawn as a blank row before this stops the loop, so it
            // counts in cursor_row_ like a line of text.
            if (at_end_ || line_index_ >= MAX_RESULT_LINES) break;
            read_line();
            draw_line_at(row);
        }
    }
    void show_status(std::string_view text, bool blink = false) {
        show_viewer_status(ui_, top_, text, blink);
    }
    void show_shift_mark() {
        const tui::TextStateScope saved(ui_);
        tui::set_text_window(ui_, top_, SHIFT_MARK_COLUMN, top_, tui::SCROLL_BAR_COLUMN);
        tui::set_text_colour(ui_, tui::BLACK);
        tui::set_background_colour(ui_, tui::WHITE);
        const std::string line(1, static_cast<char>(HORIZONTAL_LINE));
        // Both marks are six characters wide, so each one overwrites the other completely.
        tui::write_chars(ui_, shifted_ ? "    <" + line : line + ">    ");
    }
    void show_scroll_bar() {
        set_pane_window();
        // The thumb's row is kept because viewer_click compares later clicks with it.
        thumb_row_ = tui::draw_scroll_bar(ui_, static_cast<int>(reader_.last_line_index()),
                                          static_cast<int>(line_index_));
        tui::set_text_position(ui_, cursor_row_, 1);
    }

    // --- input ---------------------------------------------------------------------------
    int next_key();
    int viewer_click(const tui::Event& ev) const;
    void print_result_file();

    // --- the moves -----------------------------------------------------------------------
    void move(int key, int page_lines);

    tui::Tui& ui_;
    int top_;
    ResultFileReader& reader_;
    const std::filesystem::path& path_;
    StandardPrinter* printer_;

    int rows_ = 0;  // viewer_rows
    // The next line to read, which is one past the last line read.
    std::size_t line_index_ = 0;
    bool at_end_ = false;  // the last read met the end of the file
    std::string line_text_;
    bool shifted_ = false;
    // Set once by run when the whole file fits on the first page; it turns off the moves but not
    // the shift or the printing.
    bool complete_ = false;
    int cursor_row_ = 1;  // the pane row of the last line drawn, or where the cursor was put
    int thumb_row_ = 0;
    tui::AutoRepeat repeat_;
};

// Gives the key a left click stands for, or 0 when it hits neither the shift mark nor an active
// part of the scroll bar. The bar's end rows move by a line, the rows next to them by a page.
int Viewer::viewer_click(const tui::Event& ev) const {
    if (ev.ev_buttons != platform::MOUSE_LEFT) return 0;
    const int last_row = top_ + rows_;
    if (ev.ev_row == top_ && ev.ev_col >= SHIFT_MARK_COLUMN)
        return shifted_ ? tui::KEY_LEFT : tui::KEY_RIGHT;
    if (ev.ev_col != tui::SCROLL_BAR_COLUMN || ev.ev_row <= top_ || ev.ev_row > last_row) return 0;
    if (ev.ev_row == top_ + 1) return tui::KEY_UP;
    if (ev.ev_row == last_row) return tui::KEY_DOWN;
    if (ev.ev_row == top_ + 2) return tui::KEY_PGUP;
    if (ev.ev_row == last_row - 1) return tui::KEY_PGDN;
    // Between the end rows the side of the thumb decides: with top_ 5 and thumb_row_ 7 the thumb
    // is on screen row 13, so row 10 pages up, row 16 pages down and row 13 does nothing.
    const int thumb = top_ + thumb_row_ + 1;
    if (ev.ev_row == thumb) return 0;
    return ev.ev_row > thumb ? tui::KEY_PGDN : tui::KEY_PGUP;
}

int Viewer::next_key() {
    // The pointer is shown only during the wait, so that the drawing done between two keys does
    // not run over it.
    tui::pointer_show(ui_);
    tui::Event ev;
    const tui::EventType type = tui::wait_event(ui_, ev);
    tui::pointer_hide(ui_);
    if (type == tui::EventType::quit) {
        // The end of the program: leave the viewer and let the loops above see it.
        tui::push_event(ui_, ev);
        return tui::KEY_ESC;
    }
    if (type == tui::EventType::key) return ev.ev_code;
    if (type != tui::EventType::mouse) return 0;
    int key = viewer_click(ev);
    if (key != 0) {
        // auto_repeat_step sets the pace of a repeated click. An accepted click is pushed back on
        // the queue, so the next call meets it again and the move can go on.
        if (!tui::auto_repeat_step(ui_, repeat_)) return 0;
        tui::push_event(ui_, ev);
        return key;
    }
    // A mouse event away from the mark and the bar ends the repeat, so the next click there starts
    // a new one.
    repeat_.deadline = 0;
    return tui::button_hit(ui_, ev.ev_col, ev.ev_row, ev.ev_buttons).value_or(0);
}

void Viewer::print_result_file() {
    if (tui::background_job_running(ui_)) {  // the print job has the printer
        tui::help_box(ui_, PRINTER_BUSY_LINES, PRINTER_BUSY_TONES);
        return;
    }
    if (!printer_) {
        tui::help_box(ui_, PRINTER_NOT_AVAILABLE_LINES, PRINTER_PROBLEM_TONES);
        return;
    }
    if (printer_->first_port_status() & PRINTER_IO_ERROR) {
        tui::help_box(ui_, PRINTER_NOT_RESPONDING_LINES, PRINTER_PROBLEM_TONES);
        return;
    }
    show_status(PRINTING_STATUS, true);
    std::unique_ptr<platform::OutputFile> device = printer_->open_device();
    std::unique_ptr<platform::InputFile> file = platform::open_private_for_reading(path_);
    if (!device) {
        // A device that cannot be opened does not respond either; saying nothing would
        // pass the failure off as a print.
        show_status("");
        tui::help_box(ui_, PRINTER_NOT_RESPONDING_LINES, PRINTER_PROBLEM_TONES);
        return;
    }
    const std::string feeds(PRINT_FEEDS, '\n');
    // From here on written is the one record of failure: once a write fails, the copying stops and
    // the closing feeds are left out.
    bool written = device->write(feeds);
    char piece[PRINT_PIECE];
    while (written && file) {
        const std::size_t n = file->read(piece, sizeof piece);
        if (n == 0) break;
        written = device->write(piece, n);
    }
    if (written) written = device->write(feeds);
    // The commit stands first so that it is made even after a failed write; the print counts as
    // delivered only when both succeeded.
    const bool delivered = device->commit() && written;
    show_status("");
    // A print that failed on the way is said so, not passed off as done.
    if (!delivered) tui::help_box(ui_, PRINTER_NOT_RESPONDING_LINES, PRINTER_PROBLEM_TONES);
}

void Viewer::move(int key, int page_lines) {
    const auto rows = static_cast<std::size_t>(rows_);
    set_pane_window();
    switch (key) {
        case tui::KEY_HOME:
            rewind();
            show_status(START_OF_LIST);
            fill_page();
            break;
        case tui::KEY_UP:
            step_back(static_cast<std::size_t>(page_lines));
            cursor_row_ = 1;
            if (line_index_ > 0) {
                tui::scroll_window_down(ui_);
                step_back(1);
            }
            read_line();
            draw_line_at(1);
            show_status(line_index_ <= 1 ? START_OF_LIST : "");
            break;
        case tui::KEY_DOWN: {
            if (at_end_ || line_index_ >= MAX_RESULT_LINES) break;
            // Reads past the lines already shown below the cursor row, then the line below
            // the page.
            int r = page_lines;
            int length = 0;
            // After a move up the cursor is on row 1, so the lines already on screen are read over
            // without drawing. With 20 rows and page_lines 1, twenty reads reach the line below
            // the page; with page_lines 20, one read does.
            while (r <= rows_) {
                length = read_line();
                ++r;
                if (length == 0) break;
            }
            // If the end line turns up while r is still within the page, it is already on screen
            // and nothing scrolls. If it lies just below, the pane scrolls and its row stays
            // blank.
            if (r > rows_) tui::scroll_window_up(ui_);
            cursor_row_ = std::min(r, rows_);
            if (length != 0) {
                draw_line_at(cursor_row_);
                show_status("");
            }
            break;
        }
        case tui::KEY_PGUP:
            step_back(static_cast<std::size_t>(page_lines) + rows);
            show_status(line_index_ == 0 ? START_OF_LIST : "");
            fill_page();
            break;
        case tui::KEY_PGDN: {
            if (at_end_ || line_index_ >= MAX_RESULT_LINES) break;
            int r = page_lines;
            bool end_met = false;
            // Reads over the rest of the page when the cursor is not on its last row, so that
            // fill_page starts with the line below it. If the end line is met on the way it is
            // already visible, and the page stays as it is.
            while (r < rows_) {
                if (read_line() == 0) {
                    end_met = true;
                    break;
                }
                ++r;
            }
            if (!end_met) {
                fill_page();
                show_status("");
            } else {
                // r counts the lines before the end line, which therefore stands on the next row.
                cursor_row_ = std::min(r + 1, rows_);
            }
            break;
        }
        case tui::KEY_END:
            if (at_end_) break;
            // Past the end line, or past the last line indexed when the table is full.
            line_index_ = reader_.end_met() ? reader_.last_line_index() + 1 : reader_.line_count();
            step_back(rows);
            fill_page();
            show_status("");
            break;
        default:
            break;
    }
}

void Viewer::run() {
    const std::uint16_t cursor_shape = tui::set_cursor_shape(ui_, tui::CURSOR_HIDDEN);
    rows_ = tui::screen_rows(ui_) - top_;
    set_pane_window();
    tui::clear_window(ui_);
    fill_page();
    // The end line itself need not have been read: 20 lines of text on 20 rows leave line_index_
    // at 20, which is the end line's number, and the list is complete.
    const bool nothing_follows = reader_.end_met() && line_index_ >= reader_.last_line_index();
    complete_ = nothing_follows;
    if (!complete_) show_status(START_OF_LIST);

    for (;;) {
        // Taken before the key is handled, because the moves change cursor_row_ while they still
        // need the old page's count.
        const int page_lines = cursor_row_;
        // The order matters, as a complete list may also have met the end. When none of these
        // holds, the status set by the last move stays.
        if (complete_) {
            show_status(COMPLETE_LIST);
        } else if (at_end_) {
            show_status(END_OF_LIST);
        } else if (line_index_ >= MAX_RESULT_LINES) {
            show_status(RESULT_LIMIT_MESSAGE);
        }
        show_scroll_bar();
        show_shift_mark();

        const int key = next_key();
        if (key == tui::KEY_ESC || key == platform::KEY_KEYPAD_0) break;
        bool shift = shifted_;
        switch (key) {
            case tui::KEY_LEFT:
            case tui::KEY_SHIFT_TAB:
                shift = false;
                break;
            case tui::KEY_RIGHT:
            case tui::KEY_TAB:
                shift = true;
                break;
            case platform::alt_letter_key('P'):
                print_result_file();
                continue;
            default:
                break;
        }
        if (shift != shifted_) {
            shifted_ = shift;
            // The same page is drawn again in the new form, so the index first returns to its top
            // line.
            step_back(static_cast<std::size_t>(page_lines));
            fill_page();
            continue;
        }
        if (!complete_) move(key, page_lines);
    }
    tui::set_cursor_shape(ui_, cursor_shape);
    tui::pointer_hide(ui_);
    set_pane_window();
}

// Read once, the line table of the file; nullopt when there is no memory for it.
std::optional<ResultFileReader> index_file(tui::Tui& ui, int top_row,
                                           std::unique_ptr<platform::InputFile> file) {
    show_viewer_status(ui, top_row, READING_RESULT_FILE, true);
    tui::please_wait(ui, 1);
    std::optional<ResultFileReader> reader;
    // The line table grows while the file is read and may run out of memory. The exception is
    // caught here so that the waiting box is taken down on this path too, and the caller gets an
    // empty optional.
    try {
        reader.emplace(std::move(file));
    } catch (const std::bad_alloc&) {
        reader.reset();
    }
    tui::please_wait(ui, 0);
    return reader;
}

void show_memory_error(tui::Tui& ui) {
    const tui::TextStateScope saved(ui);
    tui::set_text_colour(ui, tui::WHITE);
    tui::set_background_colour(ui, tui::BLACK);
    tui::draw_frame(ui, 1, 15, 4, 65);
    // The text window lies inside the frame and has two rows, one for each line of the message.
    tui::set_text_window(ui, 2, 18, 3, 62);
    tui::write_text(ui, MEMORY_ERROR_TEXT[0] + "\n" + MEMORY_ERROR_TEXT[1]);
    tui::wait_key_or_click(ui);
}

}  // namespace

std::string shown_result_text(std::string_view line, bool shifted) {
    // A NUL ends the text shown, as it ends the line buffer's text.
    line = line.substr(0, line.find('\0'));
    // Header lines are shown unshifted, so they stay readable whichever way the page is turned.
    if (!shifted || is_completed_line(line)) return std::string(line);
    std::string text(line.substr(0, SHIFT_KEPT));
    // A line that ends within the columns left out shows only its kept part; without the size
    // test, substr would throw for a line shorter than its start.
    if (line.size() > SHIFT_KEPT + SHIFT_COLUMNS) text += line.substr(SHIFT_KEPT + SHIFT_COLUMNS);
    return text;
}

bool view_result_file(tui::Tui& ui, int top_row, const std::filesystem::path& path,
                      StandardPrinter* printer) {
    std::unique_ptr<platform::InputFile> file = platform::open_private_for_reading(path);
    if (!file) return false;
    std::optional<ResultFileReader> reader = index_file(ui, top_row, std::move(file));
    // False is returned for a file that cannot be opened as well as for lack of memory, but only
    // the second has already been told to the user.
    if (!reader) {
        show_memory_error(ui);
        return false;
    }
    Viewer viewer(ui, top_row, *reader, path, printer);
    viewer.run();
    return true;
}

}  // namespace search
