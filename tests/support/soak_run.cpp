#include "support/soak_run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <span>
#include <sstream>

#include "app/main_screen.h"
#include "app/menu_tables.h"
#include "app/program.h"
#include "app/startup.h"
#include "config/config_text.h"
#include "config/configuration.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless_terminal.h"
#include "search/form_search.h"
#include "support/scratch_directory.h"
#include "tui/list_window.h"
#include "tui/tui.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using platform::Cell;
using platform::HeadlessTerminal;

// Thrown at the main loop when the events are used up; unwinds the program's run.
struct SoakFinished {};
// Thrown where a check fails.
struct SoakFailure {
    std::string what;
};

constexpr std::size_t TRAIL_LENGTH = 40;
// Events after the budget that may be spent getting back to the main loop (Esc and the like).
constexpr long WIND_DOWN_LIMIT = 5000;
// Device polls without a single wait: the program spins instead of sleeping.
constexpr long BUSY_POLL_LIMIT = 5'000'000;
// Program starts in a row that took no event: the program ends at once every time.
constexpr int IDLE_START_LIMIT = 3;

// Keys the program acts on somewhere: the main screen, menus, dialogs, forms, the viewers.
constexpr std::uint16_t PROGRAM_KEYS[] = {
    tui::KEY_ESC,       tui::KEY_ENTER,       tui::KEY_TAB,
    tui::KEY_SHIFT_TAB, tui::KEY_BACKSPACE,   tui::KEY_CTRL_BACKSPACE,
    tui::KEY_UP,        tui::KEY_DOWN,        tui::KEY_LEFT,
    tui::KEY_RIGHT,     tui::KEY_HOME,        tui::KEY_END,
    tui::KEY_PGUP,      tui::KEY_PGDN,        tui::KEY_INSERT,
    tui::KEY_DELETE,    tui::KEY_KEYPAD_PLUS, tui::KEY_KEYPAD_MINUS,
    tui::KEY_CTRL_LEFT, tui::KEY_CTRL_RIGHT,  tui::KEY_CTRL_C,
    tui::KEY_CTRL_V,    tui::KEY_F10,         tui::KEY_F1,
    tui::KEY_F2,        tui::KEY_F3,          tui::KEY_F4,
    tui::KEY_F5,        tui::KEY_F6,          tui::KEY_F7,
    tui::KEY_F8,        tui::KEY_F9,
};
// Alt with the menus' letters, the shortcuts' and the viewers'.
constexpr char ALT_LETTERS[] = "FESOCUXVPQ";
// Typed text: answers, field contents, searches.
constexpr char TYPED[] = "yYnNyn0123456789 /:-.ABCEFGHKLMNORSTVWXZabcdefghklmnorstuvw";

std::string hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

// Deterministic on every standard library: only the raw 64-bit output is used.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    bool chance(unsigned percent) { return below(100) < percent; }

  private:
    std::mt19937_64 engine_;
};

// Draws one random event onto the headless terminal's script and says what it was.
class EventSource {
  public:
    explicit EventSource(std::uint64_t seed) : dice_(seed) {}

    std::string next(HeadlessTerminal& term) {
        if (pending_release_) {
            pending_release_ = false;
            if (dice_.chance(85)) {
                term.mouse(release_col_, release_row_, 0);
                return "release " + std::to_string(release_col_) + "," +
                       std::to_string(release_row_);
            }
        }
        const auto roll = dice_.below(100);
        if (roll < 66) return key(term);
        if (roll < 84) return mouse(term);
        if (roll < 89) return shift(term);
        return ticks(term);
    }

    // Keys that lead back out of any dialog, for the end of the run.
    std::string wind_down(HeadlessTerminal& term) {
        constexpr std::uint16_t keys[] = {tui::KEY_ESC, tui::KEY_CTRL_C, tui::letter_key('n'),
                                          tui::KEY_ESC, tui::KEY_ENTER};
        const std::uint16_t code = keys[wind_down_step_++ % std::size(keys)];
        term.key(code);
        return "key " + hex4(code) + " (to end)";
    }

    // A frame passes in the start-up animation, or a key ends it.
    std::string frame(HeadlessTerminal& term) {
        if (dice_.chance(90)) {
            const int count = 1 + static_cast<int>(dice_.below(20));
            term.frames(count);
            return "frames " + std::to_string(count);
        }
        return key(term);
    }

  private:
    std::string key(HeadlessTerminal& term) {
        const auto roll = dice_.below(100);
        std::uint16_t code;
        std::uint8_t shift = 0;
        if (roll < 40) {
            code = PROGRAM_KEYS[dice_.below(std::size(PROGRAM_KEYS))];
        } else if (roll < 52) {
            code = tui::alt_letter_key(ALT_LETTERS[dice_.below(std::size(ALT_LETTERS) - 1)]);
            shift = platform::SHIFT_ALT;
        } else if (roll < 55) {
            code = tui::alt_letter_key(static_cast<char>('A' + dice_.below(26)));
            shift = platform::SHIFT_ALT;
        } else if (roll < 97) {
            code = platform::key_for_char(TYPED[dice_.below(std::size(TYPED) - 1)]);
        } else {
            code = static_cast<std::uint16_t>(dice_.below(0x10000));  // anything at all
        }
        term.key(code, shift);
        return "key " + hex4(code) + (shift ? " alt" : "");
    }

    std::string mouse(HeadlessTerminal& term) {
        const auto where = dice_.below(100);
        int row;
        int col = 1 + static_cast<int>(dice_.below(80));
        if (where < 15) {
            row = app::MENU_BAR_ROW;
            col = 1 + static_cast<int>(dice_.below(50));
        } else if (where < 22) {
            row = 1;  // the clock, the title and the HELP hint
        } else if (where < 37) {
            row = 6 + static_cast<int>(dice_.below(20));
            col = 80;  // the panes' scroll bars
        } else if (where < 70) {
            row = 6 + static_cast<int>(dice_.below(20));  // the panes' lines
        } else {
            row = 1 + static_cast<int>(dice_.below(25));  // anywhere: dialogs, buttons
        }
        const auto button = dice_.below(100);
        unsigned buttons = 0;
        if (button < 60) {
            buttons = platform::MOUSE_LEFT;
        } else if (button < 72) {
            buttons = platform::MOUSE_RIGHT;
        } else if (button < 75) {
            buttons = platform::MOUSE_LEFT | platform::MOUSE_RIGHT;
        }
        term.mouse(col, row, buttons);
        if (buttons != 0) {
            pending_release_ = true;
            release_col_ = col;
            release_row_ = row;
        }
        return "mouse " + std::to_string(col) + "," + std::to_string(row) + " buttons " +
               std::to_string(buttons);
    }

    std::string shift(HeadlessTerminal& term) {
        constexpr std::uint8_t states[] = {0,
                                           0,
                                           platform::SHIFT_LEFT,
                                           platform::SHIFT_RIGHT,
                                           platform::SHIFT_ALT,
                                           platform::SHIFT_CTRL,
                                           platform::SHIFT_LEFT | platform::SHIFT_CTRL};
        const std::uint8_t flags = states[dice_.below(std::size(states))];
        term.shift(flags);
        return "shift " + hex4(flags);
    }

    std::string ticks(HeadlessTerminal& term) {
        const auto roll = dice_.below(100);
        std::uint32_t count;
        if (roll < 80) {
            count = 1 + static_cast<std::uint32_t>(dice_.below(6));
        } else if (roll < 98) {
            count = 18 + static_cast<std::uint32_t>(dice_.below(400));  // seconds
        } else {
            count = 18 * 60 * (1 + static_cast<std::uint32_t>(dice_.below(240)));  // hours
        }
        term.advance(count);
        return "ticks " + std::to_string(count);
    }

    Dice dice_;
    bool pending_release_ = false;
    int release_col_ = 0;
    int release_row_ = 0;
    unsigned wind_down_step_ = 0;
};

// The program's display: the headless terminal, with a random event added to its script
// whenever the program waits and the script is empty, and the main loop's checks run at
// each of the main loop's waits.
class SoakTerminal final : public platform::Terminal {
  public:
    SoakTerminal(HeadlessTerminal& inner, std::uint64_t seed, long budget, SoakReport& report)
        : inner_(inner), source_(seed), budget_(budget), report_(report) {}

    // Set while a program runs: is it waiting in its main loop, and the checks to make then.
    std::function<bool()> at_main_loop;
    std::function<void()> check_main_loop;

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    int rows() const override { return inner_.rows(); }
    int cols() const override { return inner_.cols(); }
    bool monochrome() const override { return inner_.monochrome(); }
    std::span<Cell> cells() override { return inner_.cells(); }
    void set_cursor(int row, int col, platform::CursorShape shape) override {
        inner_.set_cursor(row, col, shape);
    }
    void present() override { inner_.present(); }
    void wait_frame() override {
        polls_ = 0;
        if (inner_.script_done() && !inner_.key_waiting()) {
            deliver(report_.events < budget_ ? source_.frame(inner_) : source_.wind_down(inner_));
        }
        inner_.wait_frame();
    }
    bool key_waiting() override {
        count_poll();
        return inner_.key_waiting();
    }
    std::uint16_t read_key() override { return inner_.read_key(); }
    std::uint8_t shift_flags() override {
        count_poll();
        return inner_.shift_flags();
    }
    bool mouse_present() override { return inner_.mouse_present(); }
    platform::MouseState mouse_state() override {
        count_poll();
        return inner_.mouse_state();
    }
    void move_mouse(int col, int row) override { inner_.move_mouse(col, row); }
    void tone_start(unsigned frequency) override { inner_.tone_start(frequency); }
    void tone_stop() override { inner_.tone_stop(); }

    void wait_input(std::chrono::milliseconds timeout, int extra_fd) override {
        polls_ = 0;
        const bool main_loop = at_main_loop && at_main_loop();
        if (main_loop && inner_.script_done()) {
            ++report_.main_loop_checks;
            if (check_main_loop) check_main_loop();
            if (report_.events >= budget_) throw SoakFinished{};
        }
        // While a tone sounds the time passes on its own (the keys typed then are dropped).
        if (inner_.script_done() && !inner_.key_waiting() && !inner_.tone_sounding()) {
            if (report_.events < budget_) {
                deliver(source_.next(inner_));
            } else {
                if (++wind_down_ > WIND_DOWN_LIMIT) {
                    throw SoakFailure{"the program did not come back to the main loop"};
                }
                deliver(source_.wind_down(inner_));
            }
        }
        inner_.wait_input(timeout, extra_fd);
    }

    long show_from = 0;

  private:
    void deliver(std::string what) {
        ++report_.events;
        if (show_from > 0 && report_.events >= show_from) {
            for (const std::string& row : inner_.screen_text())
                std::printf("  |%s|\n", row.c_str());
            std::printf("event %ld: %s\n", report_.events, what.c_str());
        }
        report_.trail.push_back(std::to_string(report_.events) + ": " + std::move(what));
        if (report_.trail.size() > TRAIL_LENGTH) report_.trail.erase(report_.trail.begin());
    }
    void count_poll() {
        if (++polls_ > BUSY_POLL_LIMIT) throw SoakFailure{"the program polls without waiting"};
    }

    HeadlessTerminal& inner_;
    EventSource source_;
    long budget_;
    SoakReport& report_;
    long wind_down_ = 0;
    long polls_ = 0;
};

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The demo lines; every other time a nearly full shop of them, so adding meets the limit.
void put_lines(const ScratchDirectory& dir, const fs::path& demo, bool full_shop, Dice& dice) {
    const std::string in_shop = read_bytes(demo / "DSLG.DAT");
    const std::string completed = read_bytes(demo / "DSLGDV.DAT");
    std::string lines = in_shop;
    if (full_shop) {
        const std::size_t wanted = shoplog::MAX_LINES - 3 + dice.below(4);
        lines.clear();
        for (std::size_t i = 0; i < wanted; ++i) {
            const std::size_t record = i % (in_shop.size() / shoplog::IN_SHOP_RECORD_SIZE);
            lines +=
                in_shop.substr(record * shoplog::IN_SHOP_RECORD_SIZE, shoplog::IN_SHOP_RECORD_SIZE);
        }
    }
    write_bytes(dir / "DSLG.DAT", lines);
    write_bytes(dir / "DSLGDV.DAT", completed);
}

int lines_in(const ScratchDirectory& dir, const char* name, std::size_t record_size) {
    std::error_code ec;
    const auto size = fs::file_size(dir / name, ec);
    return ec ? 0 : static_cast<int>(size / record_size);
}

void set_up_directory(const ScratchDirectory& dir, const fs::path& source, platform::Files& files) {
    for (const char* name : {"VEH.DAT", "GLMSDATA.CFG", "VEHICLE.TXT", "MODS.TXT"}) {
        fs::copy_file(source / "data/demo" / name, dir / name);
    }
    for (const auto& entry : fs::directory_iterator(source / "data/templates")) {
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    }
    // Printing goes to a file; the ports point into an empty device folder.
    config::ConfigRecord record;
    config::set_default_configuration(record);
    record.printer_type.set(1);
    config::set_field_text(record.printer_port, "File");
    config::save_configuration(record, files);
    fs::create_directory(dir / "dev");
}

void fail(const std::string& what) {
    throw SoakFailure{what};
}

std::string cell_text(const Cell& c) {
    char text[16];
    std::snprintf(text, sizeof text, "'%c' %02X", c.ch >= 0x20 && c.ch < 0x7F ? c.ch : '?', c.attr);
    return text;
}

void check_lists(app::Program& program, SoakReport& report) {
    const shoplog::ShopLog& log = program.shop_log;
    const app::MainScreenState& s = program.main_screen;
    struct Pane {
        const char* name;
        const shoplog::LineList& lines;
        const tui::ListWindow& window;
    };
    for (const Pane& pane :
         {Pane{.name = "in-shop", .lines = log.in_shop_lines, .window = s.in_shop_window},
          Pane{.name = "completed", .lines = log.completed_lines, .window = s.completed_window}}) {
        const int count = pane.lines.count;
        if (count < 0 || count > shoplog::MAX_LINES) {
            fail(std::string(pane.name) + " list holds " + std::to_string(count) + " lines");
        }
        for (int i = 0; i < count; ++i) {
            if (!pane.lines.lines[static_cast<std::size_t>(i)]) {
                fail(std::string(pane.name) + " line " + std::to_string(i) + " is missing");
            }
        }
        if (tui::list_count(pane.window) != count) {
            fail(std::string(pane.name) + " pane counts " +
                 std::to_string(tui::list_count(pane.window)) + " lines, its list holds " +
                 std::to_string(count));
        }
        if (count > 0 && (pane.window.lw_index < 0 || pane.window.lw_index >= count)) {
            fail(std::string(pane.name) + " pane's cursor is on line " +
                 std::to_string(pane.window.lw_index) + " of " + std::to_string(count));
        }
    }
    report.most_in_shop = std::max(report.most_in_shop, log.in_shop_lines.count);
    report.most_completed = std::max(report.most_completed, log.completed_lines.count);
}

// Everything a redraw changes besides the cells, kept so that the check leaves the program
// exactly as it was.
class RedrawGuard {
  public:
    RedrawGuard(app::Program& program, HeadlessTerminal& display)
        : program_(program),
          display_(display),
          cells_(display.cells().begin(), display.cells().end()),
          screen_(program.ui->screen),
          bar_(program.ui->menu_bar),
          mouse_(program.ui->events.mouse),
          in_shop_(program.main_screen.in_shop_window),
          completed_(program.main_screen.completed_window),
          cursor_row_(display.cursor_row()),
          cursor_col_(display.cursor_col()),
          cursor_shape_(display.cursor_shape()) {}
    ~RedrawGuard() {
        tui::Tui& ui = *program_.ui;
        std::copy(cells_.begin(), cells_.end(), display_.cells().begin());
        ui.screen = screen_;
        ui.menu_bar = bar_;
        ui.events.mouse = mouse_;
        program_.main_screen.in_shop_window = in_shop_;
        program_.main_screen.completed_window = completed_;
        display_.set_cursor(cursor_row_, cursor_col_, cursor_shape_);
    }
    RedrawGuard(const RedrawGuard&) = delete;
    RedrawGuard& operator=(const RedrawGuard&) = delete;

    const std::vector<Cell>& shown() const { return cells_; }
    const tui::MenuBar& bar() const { return bar_; }

  private:
    app::Program& program_;
    HeadlessTerminal& display_;
    std::vector<Cell> cells_;
    tui::ScreenState screen_;
    tui::MenuBar bar_;
    tui::MouseTracking mouse_;
    tui::ListWindow in_shop_;
    tui::ListWindow completed_;
    int cursor_row_;
    int cursor_col_;
    platform::CursorShape cursor_shape_;
};

std::vector<Cell> row_cells(std::span<const Cell> cells, int row, int cols) {
    const auto from = cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * cols;
    return std::vector<Cell>(from, from + cols);
}

// The form date and its label at the start of the header row: "MM/DD" and 12 characters.
constexpr int FORM_DATE_FIRST_COL = 2;
constexpr int FORM_DATE_CHARS = 18;

std::string form_date_span(const std::vector<Cell>& row) {
    std::string text;
    for (int col = FORM_DATE_FIRST_COL; col < FORM_DATE_FIRST_COL + FORM_DATE_CHARS; ++col)
        text += static_cast<char>(row[static_cast<std::size_t>(col - 1)].ch);
    return text;
}

// What one run of the program has shown at its main loop checks so far.
struct RunHistory {
    // The form dates (with their labels) the header showed: the header is drawn again only by
    // a command, so after midnight it may show an earlier day until then.
    std::vector<std::string> form_dates;
    // The texts Find in Current DSLG looked for, the latest last: a search that finds nothing
    // leaves the highlight of an earlier one.
    std::vector<std::string> find_texts;
};

constexpr std::size_t FIND_TEXTS_KEPT = 8;

// Rows that may legitimately differ from a plain redraw, each with the states it may show.
using RowChoices = std::map<int, std::vector<std::vector<Cell>>>;

// The pane's cursor line with every occurrence of the found text in bright white on light
// grey, as Find in Current DSLG leaves it until the line is drawn again.
void add_found_text_row(RowChoices& choices, const tui::ListWindow& w,
                        const std::vector<Cell>& redrawn, int cols, const std::string& found) {
    if (found.empty() || tui::list_count(w) == 0 || !w.lw_format) return;
    const int row = w.lw_top + w.lw_cursor_row - 1;
    std::vector<Cell> lit = row_cells(redrawn, row, cols);
    const std::string line = w.lw_format(w.lw_index);
    for (std::size_t offset : search::occurrences(line, found)) {
        for (std::size_t k = 0; k < found.size(); ++k) {
            const int col = w.lw_left + static_cast<int>(offset + k);
            if (col > w.lw_right) break;
            lit[static_cast<std::size_t>(col - 1)] =
                Cell{static_cast<std::uint8_t>(found[k]),
                     static_cast<std::uint8_t>(search::FOUND_BACKGROUND << 4 |
                                               search::FOUND_TEXT_COLOUR)};
        }
    }
    choices[row].push_back(std::move(lit));
}

// Draws the main screen and both panes again and compares every cell with what was shown.
// Some rows may legitimately show one of a few states: the title row the main title or the
// version title (it stays after Ctrl+V until the next title); the menu bar plain, with its
// hot letters lit (Alt held) or with an item selected as well (the bar opened by Alt); the
// header with any form date this run has shown; a pane's cursor line with a text found.
void check_full_redraw(app::Program& program, HeadlessTerminal& display, RunHistory& history) {
    tui::Tui& ui = *program.ui;
    app::MainScreenState& s = program.main_screen;
    const int cols = display.cols();
    const RedrawGuard guard(program, display);
    const std::vector<Cell>& shown = guard.shown();
    const std::span<Cell> cells = display.cells();

    app::draw_main_screen(program);
    tui::list_update(ui, s.in_shop_window, tui::ListOp::redraw);
    tui::list_update(ui, s.completed_window, tui::ListOp::redraw);
    const std::vector<Cell> redrawn(cells.begin(), cells.end());

    RowChoices choices;
    const std::vector<Cell> header = row_cells(redrawn, app::HEADER_ROW, cols);
    const std::string today = form_date_span(header);
    if (std::find(history.form_dates.begin(), history.form_dates.end(), today) ==
        history.form_dates.end()) {
        history.form_dates.push_back(today);
    }
    for (const std::string& date : history.form_dates) {
        std::vector<Cell> earlier = header;
        for (int i = 0; i < FORM_DATE_CHARS; ++i)
            earlier[static_cast<std::size_t>(FORM_DATE_FIRST_COL - 1 + i)].ch =
                static_cast<std::uint8_t>(date[static_cast<std::size_t>(i)]);
        choices[app::HEADER_ROW].push_back(std::move(earlier));
    }

    tui::show_title(ui, app::VERSION_TITLE);
    choices[1].push_back(row_cells(cells, 1, cols));

    ui.menu_bar.selected = guard.bar().selected;
    tui::draw_menu_bar(ui, true);
    choices[app::MENU_BAR_ROW].push_back(row_cells(cells, app::MENU_BAR_ROW, cols));
    tui::highlight_bar_item(ui);
    choices[app::MENU_BAR_ROW].push_back(row_cells(cells, app::MENU_BAR_ROW, cols));

    const std::string& find_text = program.form_search.find_text;
    if (!find_text.empty() &&
        (history.find_texts.empty() || history.find_texts.back() != find_text)) {
        std::erase(history.find_texts, find_text);
        history.find_texts.push_back(find_text);
        if (history.find_texts.size() > FIND_TEXTS_KEPT)
            history.find_texts.erase(history.find_texts.begin());
    }
    for (const std::string& found : history.find_texts) {
        for (const tui::ListWindow* w : {&s.in_shop_window, &s.completed_window})
            add_found_text_row(choices, *w, redrawn, cols, found);
    }

    std::string diff;
    int listed = 0;
    for (int row = 1; row <= display.rows() && listed < 12; ++row) {
        const std::vector<Cell> now = row_cells(shown, row, cols);
        const std::vector<Cell> plain = row_cells(redrawn, row, cols);
        if (now == plain) continue;
        const auto other = choices.find(row);
        if (other != choices.end() &&
            std::find(other->second.begin(), other->second.end(), now) != other->second.end()) {
            continue;
        }
        for (int col = 1; col <= cols && listed < 12; ++col) {
            const std::size_t i = static_cast<std::size_t>(col - 1);
            if (now[i] == plain[i]) continue;
            diff += " (row " + std::to_string(row) + " col " + std::to_string(col) + ": " +
                    cell_text(now[i]) + " shown, " + cell_text(plain[i]) + " redrawn)";
            ++listed;
        }
    }
    if (!diff.empty()) fail("the screen differs from a full redraw:" + diff);
}

void check_main_loop(app::Program& program, HeadlessTerminal& display, RunHistory& history,
                     SoakReport& report) {
    check_lists(program, report);
    const std::size_t depth = tui::saved_region_depth(*program.ui);
    if (depth != 0) fail(std::to_string(depth) + " saved regions open at the main loop");
    check_full_redraw(program, display, history);
}

}  // namespace

SoakReport run_soak(const SoakOptions& options) {
    SoakReport report;
    ScratchDirectory dir;
    platform::Files files(dir.path());
    platform::FixedClock clock(platform::make_local_time(1996, 3, 10, 9, 0));
    HeadlessTerminal::Options display;
    display.idle_wait_limit = 1 << 30;  // only tones make idle waits; the events never end
    HeadlessTerminal inner(clock, display);
    SoakTerminal term(inner, options.seed, options.events, report);
    term.show_from = options.show_from;
    Dice refill_dice(options.seed ^ 0x5EEDF00Dull);
    const fs::path demo = options.source_dir / "data/demo";
    set_up_directory(dir, options.source_dir, files);
    put_lines(dir, demo, false, refill_dice);

    int idle_starts = 0;
    try {
        for (;;) {
            // Now and then, and whenever the lists have run nearly empty, the next start
            // is on fresh lines: the demo lines, or a nearly full shop of them.
            const int lines_left = lines_in(dir, "DSLG.DAT", shoplog::IN_SHOP_RECORD_SIZE) +
                                   lines_in(dir, "DSLGDV.DAT", shoplog::COMPLETED_RECORD_SIZE);
            if (report.program_runs > 0 && (lines_left < 3 || refill_dice.chance(25))) {
                put_lines(dir, demo, report.refills % 2 == 0, refill_dice);
                ++report.refills;
            }
            platform::ScriptedConsole console;
            app::Program program(clock, console, files, &term);
            program.device_root = dir / "dev";
            term.at_main_loop = [&program] {
                return program.ui && program.ui->events.main_loop_waiting &&
                       !program.ui->help.help_open;
            };
            RunHistory history;
            term.check_main_loop = [&program, &inner, &history, &report] {
                check_main_loop(program, inner, history, report);
            };
            ++report.program_runs;
            const long events_before = report.events;
            const int status = app::run_program(program, std::nullopt);
            term.at_main_loop = nullptr;
            term.check_main_loop = nullptr;
            if (status != app::EXIT_NORMAL) {
                fail("the program ended with status " + std::to_string(status) +
                     "; console: " + console.output());
            }
            idle_starts = report.events == events_before ? idle_starts + 1 : 0;
            if (idle_starts >= IDLE_START_LIMIT) {
                fail("the program ends at once on every start; console: " + console.output());
            }
        }
    } catch (const SoakFinished&) {
    } catch (const SoakFailure& failure) {
        report.failure = failure.what;
        report.screen = inner.screen_text();
    }
    term.at_main_loop = nullptr;
    term.check_main_loop = nullptr;
    return report;
}

std::string describe(const SoakOptions& options, const SoakReport& report) {
    std::string text =
        "soak seed " + std::to_string(options.seed) + ": " + std::to_string(report.events) +
        " events, " + std::to_string(report.main_loop_checks) + " main-loop checks, " +
        std::to_string(report.program_runs) + " program runs, " + std::to_string(report.refills) +
        " refills, at most " + std::to_string(report.most_in_shop) + " in shop and " +
        std::to_string(report.most_completed) + " completed";
    if (report.failure.empty()) return text;
    text += "\nFAILED: " + report.failure +
            "\nreplay: DSLG_SOAK_SEED=" + std::to_string(options.seed) +
            " DSLG_SOAK_EVENTS=" + std::to_string(options.events) + "\nlast events:";
    for (const std::string& event : report.trail)
        text += "\n  " + event;
    text += "\nthe screen:";
    for (const std::string& row : report.screen)
        text += "\n  |" + row + "|";
    return text;
}

}  // namespace testing_support
