#include "platform/console_terminal_win32.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_cells.h"
#include "platform/end_request.h"
#include "platform/end_request_win32.h"
#include "platform/win32_input_records.h"

namespace platform {
namespace {

constexpr auto FRAME_PERIOD = std::chrono::microseconds(16'667);  // 60 Hz
// While the program works without sleeping, at most one frame a tick reaches the console.
constexpr auto WORK_FRAME_PERIOD = std::chrono::microseconds(54'925);
// A tone sounds in slices of one tick, so that it stops within a tick of tone_stop().
constexpr DWORD TONE_SLICE_MS = 55;
constexpr unsigned LOWEST_TONE = 37;  // what Beep accepts
constexpr unsigned HIGHEST_TONE = 32767;
// The size the console is made when it is smaller than the program needs: the PC's screen.
constexpr int ENLARGED_ROWS = 25;
constexpr std::size_t RECORDS_AT_ONCE = 64;
// Input modes while the program runs: window and mouse events, no quick-edit (a click is the
// program's, not a selection), no processed input (Ctrl+C is a key), no line editing or echo.
constexpr DWORD PROGRAM_INPUT_MODE =
    ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;

bool env_quiet() {
    const char* quiet = std::getenv("DSLG_QUIET");
    return quiet != nullptr && *quiet != '\0' && std::strcmp(quiet, "0") != 0;
}

// The console that is open, for the ways out that skip destructors.
std::atomic<ConsoleTerminal*> active_console{nullptr};

void give_back_active() noexcept {
    if (ConsoleTerminal* console = active_console.load()) console->give_back();
}

LONG WINAPI on_fault(EXCEPTION_POINTERS*) {
    give_back_active();
    return EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int sig) {
    give_back_active();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_ways_out() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(give_back_active);
    ::SetUnhandledExceptionFilter(on_fault);
    std::signal(SIGABRT, on_abort);
}

HANDLE open_console(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

void close_handle(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

bool window_size(HANDLE buffer, int& rows, int& cols) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(buffer, &info)) return false;
    cols = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

}  // namespace

ConsoleTerminal::ConsoleTerminal(ConsoleTerminalOptions options) : options_(options) {}

ConsoleTerminal::~ConsoleTerminal() {
    close();
    {
        std::lock_guard lock(tone_mutex_);
        tone_quit_ = true;
    }
    tone_changed_.notify_all();
    if (tone_thread_.joinable()) tone_thread_.join();
}

std::unique_ptr<Terminal> make_system_terminal() {
    ConsoleTerminalOptions options;
    options.quiet = env_quiet();
    return std::make_unique<ConsoleTerminal>(options);
}

// --- opening and closing -----------------------------------------------------------------

// The program's buffer gets exactly the window's size (no scroll bars), at least 80 columns
// and 24 rows: a smaller window is made 80 x 25 where the screen has room for it.
bool ConsoleTerminal::size_buffer() {
    int rows = 0;
    int cols = 0;
    if (!window_size(buffer_, rows, cols)) return false;
    const bool small = rows < SMALLEST_ROWS || cols < SMALLEST_COLUMNS;
    const int want_cols = std::max(cols, SMALLEST_COLUMNS);
    const int want_rows = small ? std::max(rows, ENLARGED_ROWS) : rows;
    // The window may never be larger than the buffer: shrink the window to fit both sizes,
    // set the buffer, then open the window to the whole buffer.
    const SMALL_RECT fits{0, 0, static_cast<SHORT>(std::min(cols, want_cols) - 1),
                          static_cast<SHORT>(std::min(rows, want_rows) - 1)};
    ::SetConsoleWindowInfo(buffer_, TRUE, &fits);
    ::SetConsoleScreenBufferSize(
        buffer_, COORD{static_cast<SHORT>(want_cols), static_cast<SHORT>(want_rows)});
    const SMALL_RECT whole{0, 0, static_cast<SHORT>(want_cols - 1),
                           static_cast<SHORT>(want_rows - 1)};
    ::SetConsoleWindowInfo(buffer_, TRUE, &whole);
    if (!window_size(buffer_, rows_, cols_)) return false;
    if (small && (rows_ < SMALLEST_ROWS || cols_ < SMALLEST_COLUMNS)) {
        // Could not be enlarged: report what the user's console has.
        rows_ = rows;
        cols_ = cols;
        return false;
    }
    // What the window shows is the buffer, from its first row and column.
    ::SetConsoleScreenBufferSize(buffer_,
                                 COORD{static_cast<SHORT>(cols_), static_cast<SHORT>(rows_)});
    return rows_ >= SMALLEST_ROWS && cols_ >= SMALLEST_COLUMNS;
}

bool ConsoleTerminal::open() {
    if (open_) return true;
    rows_ = cols_ = 0;
    refusal_.clear();
    in_ = open_console(L"CONIN$");
    user_buffer_ = open_console(L"CONOUT$");
    if (in_ == INVALID_HANDLE_VALUE || user_buffer_ == INVALID_HANDLE_VALUE ||
        !::GetConsoleMode(in_, &original_input_mode_)) {
        refusal_ = "There is no console to run in.";
        close_handle(in_);
        close_handle(user_buffer_);
        return false;
    }
    buffer_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) {
        window_size(user_buffer_, rows_, cols_);
        close_handle(in_);
        close_handle(user_buffer_);
        return false;
    }
    // The window's size belongs to the console, not to a buffer: the new buffer is sized
    // while it shows.
    install_ways_out();
    active_console = this;
    ::SetConsoleActiveScreenBuffer(buffer_);
    if (!size_buffer()) {
        if (rows_ == 0) window_size(user_buffer_, rows_, cols_);
        give_back();
        close_handle(buffer_);
        close_handle(in_);
        close_handle(user_buffer_);
        active_console = nullptr;
        return false;
    }
    ::SetConsoleMode(buffer_, 0);  // no wrap at the end of a row, no processed output
    ::SetConsoleMode(in_, PROGRAM_INPUT_MODE);
    ::FlushConsoleInputBuffer(in_);

    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), Cell{});
    shown_.assign(cells_.size(), Cell{});
    shown_known_ = false;
    cursor_ = CursorState{};
    cursor_known_ = false;
    input_ = InputQueue{};
    flags_ = 0;
    too_small_ = false;
    open_ = true;
    if (!options_.quiet && !tone_thread_.joinable())
        tone_thread_ = std::thread([this] { tone_loop(); });
    last_frame_ = Clock::now();
    present();
    return true;
}

void ConsoleTerminal::give_back() noexcept {
    if (user_buffer_ != INVALID_HANDLE_VALUE) ::SetConsoleActiveScreenBuffer(user_buffer_);
    if (in_ != INVALID_HANDLE_VALUE) ::SetConsoleMode(in_, original_input_mode_);
}

void ConsoleTerminal::close() {
    if (!open_) return;
    tone_stop();
    give_back();
    open_ = false;
    active_console = nullptr;
    close_handle(buffer_);
    close_handle(in_);
    close_handle(user_buffer_);
}

// --- output ------------------------------------------------------------------------------

void ConsoleTerminal::set_cursor(int row, int col, CursorShape shape) {
    cursor_ = CursorState{row, col, shape};
}

void ConsoleTerminal::present() {
    if (!open_ || too_small_ || end_request::pending()) return;
    last_present_ = Clock::now();
    if (!shown_known_) {
        // Everything is written: the cells shown are taken as unlike every cell.
        for (std::size_t i = 0; i < cells_.size(); ++i)
            shown_[i] = Cell{static_cast<std::uint8_t>(~cells_[i].ch), cells_[i].attr};
    }
    std::vector<CHAR_INFO> row_cells;
    for (const console_cells::RowSpan& span :
         console_cells::changed_spans(shown_, cells_, rows_, cols_)) {
        const std::size_t start =
            static_cast<std::size_t>(span.row) * static_cast<std::size_t>(cols_);
        row_cells.clear();
        for (int col = span.first; col <= span.last; ++col) {
            const console_cells::ConsoleCell cell =
                console_cells::console_cell(cells_[start + static_cast<std::size_t>(col)]);
            CHAR_INFO info{};
            info.Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
            info.Attributes = cell.attributes;
            row_cells.push_back(info);
        }
        SMALL_RECT area{static_cast<SHORT>(span.first), static_cast<SHORT>(span.row),
                        static_cast<SHORT>(span.last), static_cast<SHORT>(span.row)};
        const COORD size{static_cast<SHORT>(row_cells.size()), 1};
        if (::WriteConsoleOutputW(buffer_, row_cells.data(), size, COORD{0, 0}, &area)) {
            std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(start + span.first),
                      cells_.begin() + static_cast<std::ptrdiff_t>(start + span.last + 1),
                      shown_.begin() + static_cast<std::ptrdiff_t>(start + span.first));
        }
    }
    shown_known_ = true;

    if (cursor_known_ && cursor_ == cursor_shown_) return;
    const int percent = console_cells::cursor_percent(cursor_.shape);
    CONSOLE_CURSOR_INFO info{};
    info.dwSize = static_cast<DWORD>(percent > 0 ? percent : 25);
    info.bVisible = percent > 0 ? TRUE : FALSE;
    ::SetConsoleCursorInfo(buffer_, &info);
    if (percent > 0) {
        const COORD at{static_cast<SHORT>(std::clamp(cursor_.col, 1, cols_) - 1),
                       static_cast<SHORT>(std::clamp(cursor_.row, 1, rows_) - 1)};
        ::SetConsoleCursorPosition(buffer_, at);
    }
    cursor_shown_ = cursor_;
    cursor_known_ = true;
}

void ConsoleTerminal::present_when_due() {
    if (Clock::now() - last_present_ >= WORK_FRAME_PERIOD) present();
}

// The user made the window smaller than the program's screen: a notice asks for the size back
// and nothing typed is acted on until then (the clerk cannot see what it would act on).
void ConsoleTerminal::take_size_change() {
    int rows = 0;
    int cols = 0;
    if (!window_size(buffer_, rows, cols)) return;
    // The console may have resized the buffer with its window: it is the program's size again.
    ::SetConsoleScreenBufferSize(buffer_,
                                 COORD{static_cast<SHORT>(cols_), static_cast<SHORT>(rows_)});
    const bool small = rows < rows_ || cols < cols_;
    if (small) {
        show_size_notice();
        input_.drop_all();
    }
    too_small_ = small;
    shown_known_ = false;
    cursor_known_ = false;
}

void ConsoleTerminal::show_size_notice() {
    char text[80];
    const int length =
        std::snprintf(text, sizeof text, "Please enlarge the window to %dx%d", cols_, rows_);
    std::vector<CHAR_INFO> row(static_cast<std::size_t>(cols_));
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i].Char.UnicodeChar = i < static_cast<std::size_t>(length) ? text[i] : L' ';
        row[i].Attributes = 0x07;
    }
    SMALL_RECT area{0, 0, static_cast<SHORT>(cols_ - 1), 0};
    ::WriteConsoleOutputW(buffer_, row.data(), COORD{static_cast<SHORT>(cols_), 1}, COORD{0, 0},
                          &area);
    const COORD home{0, 0};
    ::SetConsoleWindowInfo(buffer_, TRUE, &area);
    ::SetConsoleCursorPosition(buffer_, home);
}

// --- input -------------------------------------------------------------------------------

bool ConsoleTerminal::pump(std::chrono::milliseconds timeout) {
    if (!open_) return false;
    HANDLE handles[2] = {in_, static_cast<HANDLE>(end_request::wake_event())};
    const DWORD count = handles[1] != nullptr ? 2 : 1;
    const DWORD wait = static_cast<DWORD>(std::max<std::int64_t>(timeout.count(), 0));
    const DWORD ready = ::WaitForMultipleObjects(count, handles, FALSE, wait);
    if (ready == WAIT_OBJECT_0) {
        take_records();
        return true;
    }
    if (ready == WAIT_OBJECT_0 + 1) return true;
    if (ready == WAIT_FAILED) end_request::record_hangup();  // the console has gone
    return false;
}

void ConsoleTerminal::take_records() {
    INPUT_RECORD records[RECORDS_AT_ONCE];
    for (;;) {
        DWORD waiting = 0;
        if (!::GetNumberOfConsoleInputEvents(in_, &waiting)) {
            end_request::record_hangup();
            return;
        }
        if (waiting == 0) return;
        DWORD got = 0;
        if (!::ReadConsoleInputW(in_, records, RECORDS_AT_ONCE, &got)) {
            end_request::record_hangup();
            return;
        }
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& r = records[i];
            if (r.EventType == KEY_EVENT) {
                const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
                const win32_input::KeyRecord key{.down = k.bKeyDown != FALSE,
                                                 .repeat = k.wRepeatCount,
                                                 .virtual_key = k.wVirtualKeyCode,
                                                 .scan = k.wVirtualScanCode,
                                                 .ch = static_cast<char16_t>(k.uChar.UnicodeChar),
                                                 .control_state = k.dwControlKeyState};
                win32_input::take_key(key, flags_, events_);
            } else if (r.EventType == MOUSE_EVENT) {
                const MOUSE_EVENT_RECORD& m = r.Event.MouseEvent;
                const win32_input::MouseRecord mouse{.x = m.dwMousePosition.X,
                                                     .y = m.dwMousePosition.Y,
                                                     .buttons = m.dwButtonState,
                                                     .event_flags = m.dwEventFlags};
                if (const auto state = win32_input::mouse_state(mouse))
                    events_.push_back({.kind = InputEvent::Kind::mouse, .mouse = *state});
            } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                take_size_change();
            }
        }
        for (const InputEvent& e : events_) {
            if (!too_small_) input_.take(e);
        }
        events_.clear();
    }
}

bool ConsoleTerminal::key_waiting() {
    pump(std::chrono::milliseconds(0));
    return input_.key_waiting();
}

std::uint16_t ConsoleTerminal::read_key() {
    if (!key_waiting()) return 0;
    return input_.read_key();
}

std::uint8_t ConsoleTerminal::shift_flags() {
    pump(std::chrono::milliseconds(0));
    return input_.shift_flags();
}

MouseState ConsoleTerminal::mouse_state() {
    pump(std::chrono::milliseconds(0));
    return input_.mouse_state();
}

void ConsoleTerminal::move_mouse(int col, int row) {
    // The console's pointer is the system's and cannot be moved: the position is taken as
    // the pointer's own, so the move is not reported back as a motion.
    input_.place_pointer(col, row);
}

// --- waiting -----------------------------------------------------------------------------

void ConsoleTerminal::wait_input(std::chrono::milliseconds timeout, int) {
    if (!open_) return;
    // Input already waiting: the program goes on working at once, so the screen is written
    // only when a frame is due; a wait that sleeps writes it first.
    pump(std::chrono::milliseconds(0));
    if (input_.anything_queued() || end_request::pending()) {
        present_when_due();
        return;
    }
    present();
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // Records that make no input (a key's release, focus) let the wait go on.
        if (pump(std::max(left, std::chrono::milliseconds(0))) && input_.anything_queued()) return;
        if (end_request::pending() || left.count() <= 0) return;
        present();  // a size change may have asked for a redraw
    }
}

void ConsoleTerminal::wait_frame() {
    // With a key waiting the frames follow each other at once: none of them would stay on
    // screen, so only the last reaches the console.
    if (open_) {
        pump(std::chrono::milliseconds(0));
        if (input_.any_key_queued()) return;
    }
    present();
    if (!open_) return;
    auto next = last_frame_ + FRAME_PERIOD;
    const auto now = Clock::now();
    if (next < now) next = now;
    while (!input_.any_key_queued() && Clock::now() < next) {
        pump(std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()));
        if (end_request::pending()) break;
    }
    last_frame_ = std::max(next, Clock::now() - FRAME_PERIOD);
}

// --- tones -------------------------------------------------------------------------------

void ConsoleTerminal::tone_start(unsigned frequency) {
    if (options_.quiet || !open_) return;
    {
        std::lock_guard lock(tone_mutex_);
        tone_frequency_ = std::clamp(frequency, LOWEST_TONE, HIGHEST_TONE);
    }
    tone_changed_.notify_all();
}

void ConsoleTerminal::tone_stop() {
    {
        std::lock_guard lock(tone_mutex_);
        if (tone_frequency_ == 0) return;
        tone_frequency_ = 0;
    }
    tone_changed_.notify_all();
}

// Beep blocks until its length has passed, so it runs here, a slice at a time while the
// tone lasts; the program goes on meanwhile, as the PC's speaker sounded by itself.
void ConsoleTerminal::tone_loop() {
    std::unique_lock lock(tone_mutex_);
    for (;;) {
        tone_changed_.wait(lock, [this] { return tone_quit_ || tone_frequency_ != 0; });
        if (tone_quit_) return;
        const unsigned frequency = tone_frequency_;
        lock.unlock();
        ::Beep(frequency, TONE_SLICE_MS);
        lock.lock();
    }
}

}  // namespace platform
