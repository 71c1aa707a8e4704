// The stack of saved screen regions and shading: direct copies of cells, without the text
// layer, so that closing a box restores the screen at once.

#include <algorithm>
#include <cassert>
#include <new>

#include "tui/tui.h"

namespace tui {
namespace {

inline constexpr unsigned REGION_ERROR_TONE = 880;

// The part of a rectangle that lies on the screen; empty (top > bottom) when none does.
Rect clip_to_screen(Tui& ui, int top, int left, int bottom, int right) {
    ensure_screen_size(ui);
    return Rect{std::max(top, 1), std::max(left, 1), std::min(bottom, ui.screen.screen_rows),
                std::min(right, ui.screen.screen_cols)};
}

std::size_t cell_count(const Rect& r) {
    if (r.top > r.bottom || r.left > r.right) return 0;
    return static_cast<std::size_t>(r.bottom - r.top + 1) *
           static_cast<std::size_t>(r.right - r.left + 1);
}

std::size_t cells_saved(const ScreenState& s) {
    std::size_t total = 0;
    for (const SavedRegion& region : s.saved_regions)
        total += region.cells.size();
    return total;
}

}  // namespace

bool screen_push(Tui& ui, int top, int left, int bottom, int right) {
    const Rect rect = clip_to_screen(ui, top, left, bottom, right);
    const std::size_t count = cell_count(rect);
    ScreenState& s = ui.screen;
    SavedRegion region{rect, {}};
    bool saved = count <= s.region_cell_limit - std::min(s.region_cell_limit, cells_saved(s));
    if (saved) {
        try {
            region.cells.reserve(count);
        } catch (const std::bad_alloc&) {
            saved = false;
        }
    }
    if (!saved) {
        // Nothing is saved, but an empty entry keeps the caller's later screen_pop paired
        // with this push instead of taking down a region saved earlier.
        region.rect = Rect{1, 1, 0, 0};
        s.saved_regions.push_back(std::move(region));
        beep(ui, REGION_ERROR_TONE);
        return false;
    }
    for (int r = rect.top; r <= rect.bottom; ++r) {
        for (int c = rect.left; c <= rect.right; ++c)
            region.cells.push_back(cell_at(ui, r, c));
    }
    s.saved_regions.push_back(std::move(region));
    return true;
}

void screen_pop(Tui& ui) {
    ScreenState& s = ui.screen;
    if (s.saved_regions.empty()) {
        beep(ui, REGION_ERROR_TONE);
        return;
    }
    const SavedRegion& region = s.saved_regions.back();
    std::size_t i = 0;
    for (int r = region.rect.top; r <= region.rect.bottom; ++r) {
        for (int c = region.rect.left; c <= region.rect.right; ++c) {
            cell_at(ui, r, c) = region.cells[i++];
        }
    }
    s.saved_regions.pop_back();
}

std::size_t saved_region_depth(const Tui& ui) {
    return ui.screen.saved_regions.size();
}

void check_region_depth([[maybe_unused]] const Tui& ui, [[maybe_unused]] std::size_t expected) {
    assert(saved_region_depth(ui) == expected && "saved-region pushes and pops do not pair");
}

void shade_cells(Tui& ui, int top, int left, int bottom, int right) {
    const Rect rect = clip_to_screen(ui, top, left, bottom, right);
    for (int r = rect.top; r <= rect.bottom; ++r) {
        for (int c = rect.left; c <= rect.right; ++c)
            cell_at(ui, r, c).attr = SHADOW_ATTR;
    }
}

}  // namespace tui
