#include "platform/screen_scroll.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

namespace platform {
namespace {

// A run of differing cells costs a cursor move besides its cells.
constexpr int MOVE_COST = 5;
// Unchanged cells up to this many between two changes are sent again, not jumped over.
constexpr int REWRITTEN_GAP = 3;
// Only the few shifts that the most rows agree on are weighed.
constexpr std::size_t SHIFTS_WEIGHED = 3;

std::span<const Cell> row_of(std::span<const Cell> cells, int cols, int row) {
    return cells.subspan(static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols),
                         static_cast<std::size_t>(cols));
}

static_assert(sizeof(Cell) == 2, "a row's cells are hashed as bytes");

std::size_t row_hash(std::span<const Cell> row) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(row.data()), row.size_bytes()));
}

// A row sent whole: a move and every cell.
int whole_row_cost(const ShownRows& shown) {
    return MOVE_COST + shown.cols;
}

// The bytes that bring the display's row `from` to the frame's row `to`, roughly.
int row_cost(const ShownRows& shown, std::span<const Cell> frame, int to, int from) {
    if (shown.stale[static_cast<std::size_t>(from - 1)]) return whole_row_cost(shown);
    const auto want = row_of(frame, shown.cols, to);
    const auto have = row_of(shown.cells, shown.cols, from);
    if (same_cells(want, have)) return 0;
    int cost = 0;
    int since_change = -1;  // cells since the last differing one; -1 before the first
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == have[i]) {
            if (since_change >= 0) ++since_change;
            continue;
        }
        if (since_change < 0 || since_change > REWRITTEN_GAP)
            cost += MOVE_COST;
        else
            cost += since_change;
        ++cost;
        since_change = 0;
    }
    return cost;
}

struct Candidate {
    RowScroll scroll;
    int gain = 0;  // bytes saved by the rows, before the scroll's own cost
};

// The block that a scroll by `lines` (either way) saves most on, by the largest sum of
// per-row gains against `cost_in_place[r]`, row r's cost without a scroll. Rows are walked
// in the direction the content moves, so that both ways are the same problem: index i
// stands for row at(i), and the content of at(i + n) arrives at at(i).
Candidate best_block(const ShownRows& shown, std::span<const Cell> frame,
                     const std::vector<int>& cost_in_place, int lines) {
    const int rows = shown.rows;
    const int n = std::abs(lines);
    const bool up = lines > 0;
    auto at = [&](int i) { return up ? i : rows + 1 - i; };
    std::vector<int> in_place(static_cast<std::size_t>(rows) + 1);
    for (int i = 1; i <= rows; ++i)
        in_place[static_cast<std::size_t>(i)] = cost_in_place[static_cast<std::size_t>(at(i))];
    // scrolled_in[i]: the gain of rows 1..i when they are scrolled in (negative).
    std::vector<int> scrolled_in(static_cast<std::size_t>(rows) + 1, 0);
    for (int i = 1; i <= rows; ++i)
        scrolled_in[static_cast<std::size_t>(i)] = scrolled_in[static_cast<std::size_t>(i - 1)] +
                                                   in_place[static_cast<std::size_t>(i)] -
                                                   whole_row_cost(shown);
    Candidate best;
    int moved_sum = 0;  // gains of the moved rows 1..e
    int lowest = 0;     // the lowest moved_sum before the block's first row
    int lowest_at = 0;
    for (int e = 1; e + n <= rows; ++e) {
        moved_sum +=
            in_place[static_cast<std::size_t>(e)] - row_cost(shown, frame, at(e), at(e + n));
        const int gain = moved_sum - lowest + scrolled_in[static_cast<std::size_t>(e + n)] -
                         scrolled_in[static_cast<std::size_t>(e)];
        if (gain > best.gain) {
            const int first = at(lowest_at + 1);
            const int last = at(e + n);
            best.gain = gain;
            best.scroll = RowScroll{std::min(first, last), std::max(first, last), lines};
        }
        if (moved_sum < lowest) {
            lowest = moved_sum;
            lowest_at = e;
        }
    }
    return best;
}

// The shifts by which rows of the frame are found elsewhere on the display, those that
// the most rows agree on first.
std::vector<int> likely_shifts(const ShownRows& shown, std::span<const Cell> frame) {
    const int rows = shown.rows;
    std::vector<int> changed;
    for (int r = 1; r <= rows; ++r) {
        if (shown.stale[static_cast<std::size_t>(r - 1)] ||
            !same_cells(row_of(frame, shown.cols, r), row_of(shown.cells, shown.cols, r)))
            changed.push_back(r);
    }
    std::vector<int> shifts;
    if (changed.empty()) return shifts;
    std::vector<std::size_t> have(static_cast<std::size_t>(rows));
    for (int q = 1; q <= rows; ++q)
        have[static_cast<std::size_t>(q - 1)] = row_hash(row_of(shown.cells, shown.cols, q));
    std::map<int, int> votes;
    for (const int r : changed) {
        const auto want = row_of(frame, shown.cols, r);
        const std::size_t h = row_hash(want);
        for (int q = 1; q <= rows; ++q) {
            const std::size_t qi = static_cast<std::size_t>(q - 1);
            if (q == r || shown.stale[qi] || have[qi] != h) continue;
            if (same_cells(want, row_of(shown.cells, shown.cols, q))) ++votes[q - r];
        }
    }
    std::vector<std::pair<int, int>> ranked(votes.begin(), votes.end());
    std::ranges::stable_sort(ranked,
                             [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [shift, count] : ranked) {
        if (shifts.size() == SHIFTS_WEIGHED) break;
        shifts.push_back(shift);
    }
    return shifts;
}

}  // namespace

bool same_cells(std::span<const Cell> a, std::span<const Cell> b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

std::size_t differing_cells(const ShownRows& shown, std::span<const Cell> frame) {
    std::size_t count = 0;
    for (int r = 1; r <= shown.rows; ++r) {
        const auto want = row_of(frame, shown.cols, r);
        const auto have = row_of(shown.cells, shown.cols, r);
        if (shown.stale[static_cast<std::size_t>(r - 1)]) {
            count += want.size();
        } else if (!same_cells(want, have)) {
            for (std::size_t i = 0; i < want.size(); ++i)
                count += want[i] == have[i] ? 0 : 1;
        }
    }
    return count;
}

void apply_row_scroll(ShownRows& shown, RowScroll scroll) {
    const int n = std::abs(scroll.lines);
    if (n == 0 || scroll.top < 1 || scroll.bottom > shown.rows || scroll.bottom - scroll.top < n)
        return;
    const auto cols = static_cast<std::size_t>(shown.cols);
    auto row_start = [&](int row) {
        return shown.cells.begin() +
               static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row - 1) * cols);
    };
    auto stale = [&](int row) -> std::uint8_t& {
        return shown.stale[static_cast<std::size_t>(row - 1)];
    };
    if (scroll.lines > 0) {
        std::copy(row_start(scroll.top + n), row_start(scroll.bottom + 1), row_start(scroll.top));
        for (int r = scroll.top; r + n <= scroll.bottom; ++r)
            stale(r) = stale(r + n);
        for (int r = scroll.bottom - n + 1; r <= scroll.bottom; ++r)
            stale(r) = 1;
    } else {
        std::copy_backward(row_start(scroll.top), row_start(scroll.bottom - n + 1),
                           row_start(scroll.bottom + 1));
        for (int r = scroll.bottom; r - n >= scroll.top; --r)
            stale(r) = stale(r - n);
        for (int r = scroll.top; r < scroll.top + n; ++r)
            stale(r) = 1;
    }
}

std::vector<RowScroll> find_row_scrolls(const ShownRows& shown, std::span<const Cell> frame,
                                        const std::function<int(const RowScroll&)>& cost_of,
                                        int most) {
    std::vector<RowScroll> scrolls;
    const std::size_t size = static_cast<std::size_t>(std::max(shown.rows, 0)) *
                             static_cast<std::size_t>(std::max(shown.cols, 0));
    if (shown.rows < 2 || shown.cells.size() != size ||
        shown.stale.size() != static_cast<std::size_t>(shown.rows) || frame.size() < size)
        return scrolls;
    frame = frame.first(size);
    ShownRows after = shown;
    while (static_cast<int>(scrolls.size()) < most) {
        Candidate best;
        int best_net = 0;
        const std::vector<int> shifts = likely_shifts(after, frame);
        if (shifts.empty()) break;
        std::vector<int> in_place(static_cast<std::size_t>(after.rows) + 1);
        for (int r = 1; r <= after.rows; ++r)
            in_place[static_cast<std::size_t>(r)] = row_cost(after, frame, r, r);
        for (const int shift : shifts) {
            const Candidate c = best_block(after, frame, in_place, shift);
            if (c.gain <= 0) continue;
            const int net = c.gain - cost_of(c.scroll);
            if (net > best_net) {
                best_net = net;
                best = c;
            }
        }
        if (best_net <= 0) break;
        scrolls.push_back(best.scroll);
        apply_row_scroll(after, best.scroll);
    }
    return scrolls;
}

}  // namespace platform
