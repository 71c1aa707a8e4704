#pragma once
// The result viewer: a pager for a result file below the search screen's top band. It keeps
// the file open and holds one length and start per line (at most MAX_RESULT_LINES lines,
// whatever the size of the file), so it steps back by seeking instead of rereading.
//
// The status line is the caller's top row; the pane is the rows below it to the bottom of
// the screen, columns 1 to 79, with the scroll bar in column 80. Keys: Up, Down, PgUp, PgDn,
// Home, End move; Left and Shift+Tab shift off, Right and Tab shift on (the shift drops
// columns 10 to 15 so that a history line's completion time comes into view); Alt+P prints
// the file to the standard printer device; Esc or the keypad's 0 leave.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "platform/printer_port.h"
#include "tui/tui.h"

namespace search {

inline constexpr char START_OF_LIST[] = "***  Start of List  ***";
inline constexpr char END_OF_LIST[] = "***  End of List  ***";
inline constexpr char COMPLETE_LIST[] = "***  Complete List is displayed  ***";
inline constexpr char READING_RESULT_FILE[] = "Reading Result File...";
inline constexpr char PRINTING_STATUS[] = "Please Wait...";
// Characters kept before the shift drops SHIFT_COLUMNS of them.
inline constexpr int SHIFT_KEPT = 9;
inline constexpr int SHIFT_COLUMNS = 6;
// The status text's last column and the shift mark's columns on the status row.
inline constexpr int STATUS_LAST_COLUMN = 69;
inline constexpr int SHIFT_MARK_COLUMN = 75;
inline constexpr int PANE_RIGHT = 79;
// Line feeds before and after a printed result file, and the piece size of the copy.
inline constexpr int PRINT_FEEDS = 4;
inline constexpr std::size_t PRINT_PIECE = 79;
// The I/O error bit of a parallel port's status byte.
inline constexpr std::uint8_t PRINTER_IO_ERROR = platform::PRINTER_IO_ERROR;

// The standard printer device the viewer prints to, straight and not through the print job.
class StandardPrinter {
  public:
    virtual ~StandardPrinter() = default;
    // The status byte of the first parallel port.
    virtual std::uint8_t first_port_status() = 0;
    // The device opened for raw writing; nullptr when it cannot be opened.
    virtual std::unique_ptr<platform::OutputFile> open_device() = 0;
};

// Shows the result file until Esc or the keypad's 0. True after a normal end, false when
// the file cannot be opened (nothing is drawn) or its line table cannot be had. Leaves the
// text window set to the pane, for the caller to clear. Without a printer (nullptr) Alt+P
// tells that printing is not available.
bool view_result_file(tui::Tui& ui, int top_row, const std::filesystem::path& path,
                      StandardPrinter* printer);

// What the pane shows of a line: a "COMPLETED" line (any case) as it is; with the shift on,
// any other line without its characters 10 to 15.
std::string shown_result_text(std::string_view line, bool shifted);

}  // namespace search
