#include "xlat/spinner.h"

#include <string_view>

namespace xlat {

namespace {
constexpr std::string_view FRAMES[] = {"|\b", "/\b", "\xC4\b", "\\\b"};
constexpr std::uint32_t TICKS_PER_MOVE = 5;
}  // namespace

void Spinner::show() {
    std::uint32_t now = console_.ticks();
    // Compared as a signed difference so the move keeps its pace when the counter wraps.
    if (started_ && static_cast<std::int32_t>(now - next_tick_) < 0) return;
    started_ = true;
    console_.err(FRAMES[index_]);
    next_tick_ = now + TICKS_PER_MOVE;
    index_ = (index_ + 1) % 4;
}

}  // namespace xlat
