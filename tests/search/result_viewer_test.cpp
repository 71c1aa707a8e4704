// The result viewer as the clerk uses it: the status texts, the moves of every key, the
// shift of a history line, the scroll bar's clicks, printing, the line limit and leaving.

#include "search/result_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "search/result_reader.h"
#include "search/search_screen_fixture.h"
#include "search/standard_printer.h"
#include "support/recording_spooler.h"
#include "support/scratch_directory.h"
#include "tui/list_window.h"

namespace {

constexpr int TOP = 5;  // the status row; the pane is rows 6 to 25
constexpr int FIRST = 6;
constexpr int LAST = 25;
// The other zero key, to be told apart from platform::KEY_KEYPAD_0: of the two, only the keypad's
// leaves the viewer.
constexpr std::uint16_t MAIN_KEYBOARD_0 = 0x0B30;

std::string numbered_lines(int count) {
    std::string text;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "LINE %03d\r\n", i);
        text += line;
    }
    return text;
}

// A printer that keeps what it is sent.
struct RecordingPrinter final : search::StandardPrinter {
    std::uint8_t status = 0x90;  // not busy, selected
    std::string printed;
    bool opened = false;

    std::size_t byte_limit = SIZE_MAX;  // writes fail beyond it, as a printer switched off

    struct Device final : platform::OutputFile {
        // Refers to the printer's own string, so what was printed can still be read after the
        // viewer has dropped the device. The printer must outlive the device.
        std::string& out;
        std::size_t limit;
        bool failed = false;
        Device(std::string& o, std::size_t l) : out(o), limit(l) {}
        bool write(const void* data, std::size_t size) override {
            // A write that would pass the limit is refused whole, and the failure sticks: later
            // writes fail too, even short ones that would fit. The assignment inside the return
            // sets the flag and gives false.
            if (failed || out.size() + size > limit) return !(failed = true);
            out.append(static_cast<const char*>(data), size);
            return true;
        }
        bool ok() const override { return !failed; }
        bool sync() override { return !failed; }
        bool commit() override { return !failed; }
    };
    std::uint8_t first_port_status() override { return status; }
    std::unique_ptr<platform::OutputFile> open_device() override {
        opened = true;
        return std::make_unique<Device>(printed, byte_limit);
    }
};

struct ViewerFixture : search_test::SearchScreenFixture {
    testing_support::ScratchDirectory dir;
    RecordingPrinter printer;
    // What view() hands to the viewer. A test sets it to null for a machine without a printer, or
    // to a printer of its own, which must live until view() has returned.
    search::StandardPrinter* printer_in_use = &printer;

    explicit ViewerFixture(const std::string& content = numbered_lines(50)) {
        dir.put("RESULTS.TMP", content);
    }
    // Runs until the viewer leaves, so the keys and clicks must be queued in term beforehand. If
    // they run out first, the terminal throws ScriptExhausted, and the call belongs inside
    // run_until_waiting().
    bool view() { return search::view_result_file(ui, TOP, dir / "RESULTS.TMP", printer_in_use); }
    // The keys, then Esc to leave.
    bool view_after(std::initializer_list<std::uint16_t> keys) {
        for (std::uint16_t k : keys)
            term.key(k);
        term.key(tui::KEY_ESC);
        return view();
    }
    // Reads columns 1 to 69 only, which keeps the shift mark from column 75 on out of the text,
    // and trims the blanks on both sides. On a blank row the first erase takes everything and the
    // second then starts at 0, so the result is an empty string.
    std::string status() const {
        std::string s = text(TOP, 1, 69);
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::string line_at(int row) const { return text(row, 1, 8); }
};

// The pane has 20 rows and the end line counts as a line. With 50 lines there are 51 entries, so
// End puts entry 51 - 20 = 31 on top, and PgUp from there gives 11. PgDn moves by whole pages
// instead, 0, 20, 40, and stops there with the end line in view, leaving rows below it blank.
TEST(ResultViewer, EveryKeyMovesThePageAndSetsTheStatus) {
    struct Case {
        const char* name;
        int lines;
        std::vector<std::uint16_t> keys;
        std::string status;
        std::string first_row;
        std::string last_row;
    };
    using namespace tui;
    const std::string blank(8, ' ');
    const std::vector<Case> cases = {
        {.name = "start",
         .lines = 50,
         .keys = {},
         .status = search::START_OF_LIST,
         .first_row = "LINE 000",
         .last_row = "LINE 019"},
        {.name = "End: the empty end line in the bottom row",
         .lines = 50,
         .keys = {KEY_END},
         .status = search::END_OF_LIST,
         .first_row = "LINE 031",
         .last_row = blank},
        {.name = "PgUp from the end clears the status",
         .lines = 50,
         .keys = {KEY_END, KEY_PGUP},
         .status = "",
         .first_row = "LINE 011",
         .last_row = "LINE 030"},
        {.name = "Home",
         .lines = 50,
         .keys = {KEY_END, KEY_HOME},
         .status = search::START_OF_LIST,
         .first_row = "LINE 000",
         .last_row = "LINE 019"},
        {.name = "Down",
         .lines = 50,
         .keys = {KEY_DOWN},
         .status = "",
         .first_row = "LINE 001",
         .last_row = "LINE 020"},
        {.name = "Up back to the top",
         .lines = 50,
         .keys = {KEY_DOWN, KEY_UP},
         .status = search::START_OF_LIST,
         .first_row = "LINE 000",
         .last_row = "LINE 019"},
        {.name = "Up at the top",
         .lines = 50,
         .keys = {KEY_UP},
         .status = search::START_OF_LIST,
         .first_row = "LINE 000",
         .last_row = "LINE 019"},
        {.name = "PgDn",
         .lines = 50,
         .keys = {KEY_PGDN},
         .status = "",
         .first_row = "LINE 020",
         .last_row = "LINE 039"},
        {.name = "PgDn to the end",
         .lines = 50,
         .keys = {KEY_PGDN, KEY_PGDN, KEY_PGDN},
         .status = search::END_OF_LIST,
         .first_row = "LINE 040",
         .last_row = blank},
        {.name = "PgDn at the end does nothing",
         .lines = 50,
         .keys = {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN},
         .status = search::END_OF_LIST,
         .first_row = "LINE 040",
         .last_row = blank},
        {.name = "Down to the last line",
         .lines = 22,
         .keys = {KEY_DOWN, KEY_DOWN},
         .status = "",
         .first_row = "LINE 002",
         .last_row = "LINE 021"},
        {.name = "Down once more leaves the empty end line",
         .lines = 22,
         .keys = {KEY_DOWN, KEY_DOWN, KEY_DOWN},
         .status = search::END_OF_LIST,
         .first_row = "LINE 003",
         .last_row = blank},
        {.name = "Down at the end does nothing",
         .lines = 22,
         .keys = {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
         .status = search::END_OF_LIST,
         .first_row = "LINE 003",
         .last_row = blank},
        {.name = "a page that fills the pane exactly is complete",
         .lines = 20,
         .keys = {},
         .status = search::COMPLETE_LIST,
         .first_row = "LINE 000",
         .last_row = "LINE 019"},
        {.name = "a complete list does not move",
         .lines = 5,
         .keys = {KEY_DOWN, KEY_PGDN, KEY_END, KEY_UP, KEY_PGUP},
         .status = search::COMPLETE_LIST,
         .first_row = "LINE 000",
         .last_row = blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that neither the scroll position nor queued keys carry
        // over.
        ViewerFixture f(numbered_lines(c.lines));
        for (std::uint16_t k : c.keys)
            f.term.key(k);
        f.term.key(KEY_ESC);
        EXPECT_TRUE(f.view());
        // The viewer leaves its last page on the screen when it returns, so these checks after Esc
        // still see where the keys led.
        EXPECT_EQ(f.status(), c.status);
        EXPECT_EQ(f.line_at(FIRST), c.first_row);
        EXPECT_EQ(f.line_at(LAST), c.last_row);
    }
}

TEST(ResultViewer, TheCompleteListStillShiftsAndTheEndOfTheFileIsOneEmptyLine) {
    ViewerFixture f(numbered_lines(3));
    f.view_after({});
    EXPECT_EQ(f.line_at(FIRST + 2), "LINE 002");
    EXPECT_EQ(f.line_at(FIRST + 3), std::string(8, ' '));

    // The first 10 characters stay, the next 6, EMP01 and its blank, drop out, and V100 moves from
    // column 17 to column 11.
    const std::string history_line = "STA1      EMP01 V100    1350";
    ViewerFixture shifted(history_line + "\r\n");
    shifted.view_after({tui::KEY_RIGHT});
    EXPECT_EQ(shifted.status(), search::COMPLETE_LIST);
    EXPECT_EQ(shifted.text(FIRST, 1, 22), "STA1      V100    1350");
}

TEST(ResultViewer, TheShiftDropsColumnsTenToFifteenOfHistoryLinesButNotOfHeaders) {
    // A history line: the 77 columns of the pane text, a blank, the completion time.
    std::string record = "STA1      EMP01 V100    ";
    // Dots fill the text up to column 77. The blank is then column 78 and the time columns 79 to
    // 82, so the unshifted pane, which ends at column 79, shows only the 1 of 1350.
    record.resize(77, '.');
    record += " 1350";
    const std::string header = "Completed on 03/07/96:";
    const std::string content = header + "\r\n" + record + "\r\n";

    // The pairs that shift and shift back prove that Left and Shift+Tab undo the shift. An empty
    // key list stands for the click on the mark.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        bool shifted;
    };
    const std::vector<Case> cases = {
        {.name = "Right", .keys = {tui::KEY_RIGHT}, .shifted = true},
        {.name = "Tab", .keys = {tui::KEY_TAB}, .shifted = true},
        {.name = "Right then Left", .keys = {tui::KEY_RIGHT, tui::KEY_LEFT}, .shifted = false},
        {.name = "Tab then Shift+Tab",
         .keys = {tui::KEY_TAB, tui::KEY_SHIFT_TAB},
         .shifted = false},
        {.name = "a click on the shift mark", .keys = {}, .shifted = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f(content);
        for (std::uint16_t k : c.keys)
            f.term.key(k);
        // Queued before the Esc, since the viewer takes its input in order and would have left
        // before a later click.
        if (c.keys.empty()) f.term.click(78, TOP);
        f.term.key(tui::KEY_ESC);
        f.view();

        // The header must read the same in both states, because only the history line below it
        // loses columns.
        EXPECT_EQ(f.text(FIRST, 1, 22), header);
        // The low four bits of a text attribute are the foreground colour; the background is left
        // out of the check.
        EXPECT_EQ(f.attr(FIRST, 1) & 0x0F, 7);
        if (c.shifted) {
            // The station field, then the blank before the vehicle number: six columns left.
            EXPECT_EQ(f.text(FIRST + 1, 1, 14), "STA1      V100");
            // Six columns to the left of 79 to 82, so the whole time comes into view.
            EXPECT_EQ(f.text(FIRST + 1, 73, 4), "1350");  // columns 79 to 82
            EXPECT_EQ(f.text(TOP, 75, 6), "    <─");
        } else {
            EXPECT_EQ(f.text(FIRST + 1, 1, 17), "STA1      EMP01 V");
            EXPECT_EQ(f.text(FIRST + 1, 75, 5), "... 1");  // cut at column 79
            EXPECT_EQ(f.text(TOP, 75, 6), "─>    ");
        }
        EXPECT_EQ(f.attr(TOP, 75), tui::make_attr(0, 7));
    }
}

// Each leaving key must also give the cursor back the shape it had before the viewer opened.
TEST(ResultViewer, EscAndTheKeypadZeroLeaveButTheMainKeyboardZeroDoesNot) {
    for (std::uint16_t key : {tui::KEY_ESC, platform::KEY_KEYPAD_0}) {
        ViewerFixture f;
        const std::uint16_t shape_before = f.ui.screen.cursor_shape;
        f.term.key(key);
        EXPECT_TRUE(f.view());
        EXPECT_EQ(f.ui.screen.cursor_shape, shape_before);
    }
    ViewerFixture f;
    f.term.key(MAIN_KEYBOARD_0);
    // Passes only if the viewer is still waiting when the script runs out: had the zero closed it,
    // view() would return and the expected exception would be absent.
    f.run_until_waiting([&] { f.view(); });
}

// The file must be found before anything is drawn. The whole screen is compared, so even a changed
// frame or status row would fail the test.
TEST(ResultViewer, AMissingFileDrawsNothing) {
    ViewerFixture f;
    const std::vector<platform::Cell> before = f.cells();
    EXPECT_FALSE(search::view_result_file(f.ui, TOP, f.dir / "NONE.TMP", &f.printer));
    EXPECT_EQ(f.cells(), before);
}

TEST(ResultViewer, ScrollBarClicksMoveAndAHeldArrowRepeatsUntilReleased) {
    // The scroll bar: up arrow row 6, PgUp row 7, PgDn row 24, down arrow row 25.
    struct Case {
        const char* name;
        int row;
        std::string first_row;
    };
    // At the start the thumb is on track row 20 * 18 / 50 + 1 = 8, screen row 14.
    const std::vector<Case> cases = {
        {"down arrow", 25, "LINE 001"},      {"PgDn row", 24, "LINE 020"},
        {"below the thumb", 20, "LINE 020"}, {"the thumb", 14, "LINE 000"},
        {"above the thumb", 10, "LINE 000"}, {"up arrow", 6, "LINE 000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f;
        f.term.click(80, c.row);
        f.term.key(tui::KEY_ESC);
        f.view();
        EXPECT_EQ(f.line_at(FIRST), c.first_row);
    }

    // From the end, one click on the up arrow moves up one line.
    ViewerFixture once;
    once.term.key(tui::KEY_END);
    once.term.click(80, FIRST);
    once.term.key(tui::KEY_ESC);
    once.view();
    EXPECT_EQ(once.line_at(FIRST), "LINE 030");

    // Held down for 12 ticks it keeps moving: one step at once (line 30 on top), the next
    // once more than 5 ticks have passed, then every second tick (ticks 6, 8, 10, 12), and
    // none after the release.
    ViewerFixture held;
    held.term.key(tui::KEY_END);
    held.term.mouse(80, FIRST, platform::MOUSE_LEFT);
    for (int tick = 0; tick < 12; ++tick)
        held.term.advance(1);
    held.term.mouse(80, FIRST, 0);
    // Long enough for several more repeats, so a release that went unnoticed would show as a line
    // above 26.
    held.term.advance(10);
    held.term.key(tui::KEY_ESC);
    held.view();
    EXPECT_EQ(held.line_at(FIRST), "LINE 026");
}

TEST(ResultViewer, TheLineLimitStopsTheViewWithItsMessage) {
    ViewerFixture f(numbered_lines(10050));
    f.view_after({tui::KEY_END});
    EXPECT_EQ(f.status(), search::RESULT_LIMIT_MESSAGE);
    EXPECT_EQ(f.text(FIRST, 1, 9), "LINE 9980");
    EXPECT_EQ(f.text(LAST, 1, 9), "LINE 9999");

    ViewerFixture down(numbered_lines(10050));
    down.view_after({tui::KEY_END, tui::KEY_DOWN, tui::KEY_PGDN});
    EXPECT_EQ(down.text(LAST, 1, 9), "LINE 9999");
}

TEST(ResultViewer, AltPPrintsTheFileBetweenLineFeedsOrTellsWhyNot) {
    const std::string content = numbered_lines(30);
    {
        ViewerFixture f(content);
        f.view_after({platform::alt_letter_key('P')});
        // The file goes out byte for byte, its CR and LF pairs included, with four line feeds
        // before it and four after it.
        EXPECT_EQ(f.printer.printed, "\n\n\n\n" + content + "\n\n\n\n");
        EXPECT_EQ(f.status(), "");                // cleared after printing
        EXPECT_EQ(f.line_at(FIRST), "LINE 000");  // the view is as it was
    }
    // text is the message expected on the screen, tones the sounds that go with it, and printed
    // what has reached the device by then. A busy printer has tones of its own, while the other
    // three troubles share one set.
    struct Case {
        const char* name;
        bool job_running;
        std::uint8_t status;
        bool no_printer;
        std::string text;
        std::vector<unsigned> tones;
        std::string printed;
        std::size_t byte_limit = SIZE_MAX;
    };
    // In the last case 4 line feeds and 79 bytes make 83, which fits into the 100; the next piece
    // would make 162 and is refused whole. The closing line feeds are missing from the printed
    // text too, as the device has already failed.
    const std::vector<Case> cases = {
        {.name = "a print job runs",
         .job_running = true,
         .status = 0x90,
         .no_printer = false,
         .text = "Printer is busy!",
         .tones = {440, 330, 660},
         .printed = "",
         .byte_limit = SIZE_MAX},
        {.name = "the port reports an error",
         .job_running = false,
         .status = 0x08,
         .no_printer = false,
         .text = "Printer not responding!",
         .tones = {440, 550, 440},
         .printed = "",
         .byte_limit = SIZE_MAX},
        {.name = "no printer device",
         .job_running = false,
         .status = 0x90,
         .no_printer = true,
         .text = "Printing is not available!",
         .tones = {440, 550, 440},
         .printed = "",
         .byte_limit = SIZE_MAX},
        // The copy goes in pieces of 79 bytes: the second piece finds the printer gone.
        {.name = "the printer fails on the way",
         .job_running = false,
         .status = 0x90,
         .no_printer = false,
         .text = "Printer not responding!",
         .tones = {440, 550, 440},
         .printed = "\n\n\n\n" + content.substr(0, 79),
         .byte_limit = 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerFixture f(content);
        f.ui.hooks.background_job = [&c] { return c.job_running; };
        f.printer.status = c.status;
        if (c.no_printer) f.printer_in_use = nullptr;
        f.printer.byte_limit = c.byte_limit;
        f.term.key(platform::alt_letter_key('P'));
        // No Esc is queued here: the viewer puts up its message and waits, and the script ends
        // there with the message still on the screen.
        f.run_until_waiting([&] { f.view(); });
        EXPECT_TRUE(f.shows(c.text));
        EXPECT_EQ(f.tone_frequencies(), c.tones);
        EXPECT_EQ(f.printer.printed, c.printed);
    }
}

// Three ways for the port to resolve, each with the same Alt-P: a file and a print queue named in
// PRINTERS.CFG, and no mapping at all, where the port's own device is tried.
TEST(ResultViewer, TheStandardPrinterIsWhatLpt1MapsTo) {
    const std::string content = numbered_lines(3);
    {
        ViewerFixture f(content);
        f.dir.put("PRINTERS.CFG", "lpt1 file " + (f.dir / "PRINTED.TXT").string() + "\n");
        platform::Files files(f.dir.path());
        search::PortStandardPrinter printer(f.ui, files, f.dir.path());
        f.printer_in_use = &printer;
        f.view_after({platform::alt_letter_key('P')});
        EXPECT_EQ(f.dir.get("PRINTED.TXT"), "\n\n\n\n" + content + "\n\n\n\n");
    }
    {
        // A queue port: the text goes to the spooler as one raw document.
        ViewerFixture f(content);
        f.dir.put("PRINTERS.CFG", "lpt1 queue Office_Laser\n");
        platform::Files files(f.dir.path());
        // Shared with the helper programs, so the test can still look at the documents after
        // printing.
        auto spooler = std::make_shared<testing_support::RecordingSpooler>();
        platform::HelperPrograms programs;
        programs.spooler = spooler;
        search::PortStandardPrinter printer(f.ui, files, f.dir.path(), programs);
        f.printer_in_use = &printer;
        f.view_after({platform::alt_letter_key('P')});
        // Stops here on a wrong count, as the lines below read documents[0].
        ASSERT_EQ(spooler->documents.size(), 1u);
        EXPECT_EQ(spooler->documents[0].printer, "Office_Laser");
        // Raw data is passed on as it is, so the bytes must equal those of the file port, line
        // feeds included.
        EXPECT_EQ(spooler->documents[0].datatype, "RAW");
        EXPECT_EQ(spooler->documents[0].bytes, "\n\n\n\n" + content + "\n\n\n\n");
        EXPECT_TRUE(spooler->documents[0].ended);
    }
    {
        // No lp device under the device root: the port cannot be opened.
        ViewerFixture f(content);
        platform::Files files(f.dir.path());
        search::PortStandardPrinter printer(f.ui, files, f.dir.path());
        f.printer_in_use = &printer;
        f.term.key(platform::alt_letter_key('P'));
        f.run_until_waiting([&] { f.view(); });
        EXPECT_TRUE(f.shows("Printer not responding!"));
    }
}

}  // namespace
