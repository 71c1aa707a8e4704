#pragma once
// Rows that moved between two frames: the blocks of whole rows that a scroll of the
// terminal brings into place, found by comparing each row of the next frame with the rows
// the display shows above and below it. Pure: cells in, scrolls out.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/terminal.h"

namespace platform {

// Rows top to bottom (from 1) whose content moves `lines` rows within the block: up when
// positive, down when negative. The rows that scroll in at the other end are blank in a
// colour that depends on the terminal, so they are not known after the scroll.
struct RowScroll {
    int top = 0;
    int bottom = 0;
    int lines = 0;
    friend bool operator==(const RowScroll&, const RowScroll&) = default;
};

// What the display shows: rows * cols cells, and per row whether it is known at all.
struct ShownRows {
    int rows = 0;
    int cols = 0;
    std::vector<Cell> cells;
    std::vector<std::uint8_t> stale;  // 1 where the row's content is not known
};

// Whether two runs of cells are the same, compared as bytes.
bool same_cells(std::span<const Cell> a, std::span<const Cell> b);

// How many cells of `frame` differ from what the display shows (stale rows: every cell).
// Each of them takes at least a byte to send.
std::size_t differing_cells(const ShownRows& shown, std::span<const Cell> frame);

// Moves the rows of `shown` as the terminal does for the scroll; the rows scrolled in
// become stale.
void apply_row_scroll(ShownRows& shown, RowScroll scroll);

// The scrolls (at most `most`, each applied after the ones before it) that leave fewer
// bytes to send for `frame` than they cost. `cost_of` gives the bytes a scroll itself
// takes; the bytes of a row are estimated from its differing cells. Stale rows count as
// sent whole.
std::vector<RowScroll> find_row_scrolls(const ShownRows& shown, std::span<const Cell> frame,
                                        const std::function<int(const RowScroll&)>& cost_of,
                                        int most = 4);

}  // namespace platform
