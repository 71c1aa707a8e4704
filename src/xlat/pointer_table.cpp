/*
 * Packs each line's key and byte position into one 64-bit number, so that sorting plain integers
 * sorts the table. parse_vehicle_key() supplies keys, add() collects entries in reading order, and
 * key() and offset() unpack them. find() relies on ascending entries, so sort() must have finished
 * first unless already_sorted() holds.
 */
#include "xlat/pointer_table.h"

#include <algorithm>

namespace xlat {

namespace {

constexpr int OFFSET_BITS = 40;
constexpr std::uint64_t OFFSET_MASK = (std::uint64_t{1} << OFFSET_BITS) - 1;
constexpr std::int32_t KEY_BIAS = 999999;  // the most negative key a 7-character text holds

bool is_strtol_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t parse_vehicle_key(std::string_view line) {
    std::string_view text = line.substr(0, 7);
    std::size_t i = 0;
    while (i < text.size() && is_strtol_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return negative ? -value : value;
}

bool PointerTable::add(std::int32_t key, std::uint64_t offset) {
    if (offset >= MAX_OFFSET) return false;
    if (previous_key_ && *previous_key_ > key && !first_out_of_order_) {
        first_out_of_order_ = entries_.size();
    }
    previous_key_ = key;
    // The bias keeps the key from going negative in the upper bits: -999999 becomes 0 and 9999999
    // becomes 10999998, which fits the 24 bits above the position.
    auto biased = static_cast<std::uint64_t>(static_cast<std::int64_t>(key) + KEY_BIAS);
    entries_.push_back(biased << OFFSET_BITS | offset);
    return true;
}

std::int32_t PointerTable::key(std::size_t index) const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(entries_[index] >> OFFSET_BITS) -
                                     KEY_BIAS);
}

std::uint64_t PointerTable::offset(std::size_t index) const {
    return entries_[index] & OFFSET_MASK;
}

bool PointerTable::sort(const std::function<bool()>& step) {
    // Heap sort: in place, and one entry leaves the heap per step, so the caller can show
    // progress and stop between entries.
    auto first = entries_.begin();
    auto last = entries_.end();
    std::make_heap(first, last);
    while (last != first) {
        if (!step()) return false;
        std::pop_heap(first, last);
        --last;
    }
    return true;
}

std::optional<std::size_t> PointerTable::find(std::int32_t key) const {
    std::size_t lo = 0;
    std::size_t hi = entries_.size();
    std::optional<std::size_t> previous;
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        // With lo = 3 and hi = 4 the midpoint is 3 again and lo cannot advance, so without this
        // test a missing key would loop forever. Among equal keys the result is whichever is
        // probed first: three equal entries give index 1, not 0.
        if (previous == mid) return std::nullopt;
        std::int32_t probe = this->key(mid);
        if (probe == key) return mid;
        if (probe < key) {
            lo = mid;
        } else {
            hi = mid;
        }
        previous = mid;
    }
    return std::nullopt;
}

}  // namespace xlat
