#include "platform/console_cells.h"

#include "platform/cp437.h"

namespace platform::console_cells {

ConsoleCell console_cell(Cell cell) {
    // Every glyph of the code page is in Unicode's first plane: one UTF-16 unit.
    return ConsoleCell{static_cast<char16_t>(cp437::to_unicode(cell.ch)), cell.attr};
}

std::vector<RowSpan> changed_spans(std::span<const Cell> shown, std::span<const Cell> next,
                                   int rows, int cols) {
    std::vector<RowSpan> spans;
    for (int row = 0; row < rows; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols);
        int first = -1;
        int last = -1;
        for (int col = 0; col < cols; ++col) {
            if (shown[start + static_cast<std::size_t>(col)] ==
                next[start + static_cast<std::size_t>(col)])
                continue;
            if (first < 0) first = col;
            last = col;
        }
        if (first >= 0) spans.push_back(RowSpan{row, first, last});
    }
    return spans;
}

int cursor_percent(CursorShape shape) {
    switch (shape) {
        case CursorShape::underline:
            return 15;  // the two scan lines of the PC's underline cursor
        case CursorShape::block:
            return 100;
        case CursorShape::hidden:
            break;
    }
    return 0;
}

}  // namespace platform::console_cells
