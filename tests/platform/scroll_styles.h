#pragma once
// Display styles that differ only in the ways a terminal can scroll, for the screen writer's
// tests.

#include "platform/screen_diff.h"

namespace platform::testing {

// A region with SU and SD (by_count) or with index and reverse index (index), or
// insert and delete line; a style with none of them can only send the rows again.
inline DisplayStyle scroll_style(bool region, bool by_count, bool index, bool insert_delete) {
    DisplayStyle style;
    style.scroll_region = region;
    style.scroll_by_count = by_count;
    style.insert_delete_lines = insert_delete;
    if (!index) style.index_line = style.reverse_index_line = "";
    return style;
}

}  // namespace platform::testing
