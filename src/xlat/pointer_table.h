#pragma once
// The pointer table: one entry per line of the vehicle export, its key (the numeric value of
// the line's first seven characters) and the byte position where the line begins. Only the
// 8-byte entries are sorted; the lines stay in the export and are re-read by position.
//
// An entry packs both into one 64-bit value, the key (offset to be non-negative) above the
// position. Ordering entries by that value orders them by key and, for equal keys, by
// position, which is reading order, so any sort gives the stable order and no sort needs
// room beyond the table itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace xlat {

// The numeric value of the first seven characters, read as strtol reads a decimal: leading
// white space skipped, an optional sign, then digits up to the first non-digit; 0 without
// digits. The result lies between -999999 and 9999999.
std::int32_t parse_vehicle_key(std::string_view line);

class PointerTable {
  public:
    // Positions at or beyond this limit (1 TiB) cannot be held.
    static constexpr std::uint64_t MAX_OFFSET = std::uint64_t{1} << 40;

    void reserve(std::size_t entries) { entries_.reserve(entries); }
    // Adds the next line in reading order and notes whether the table is still in order.
    // False when the position cannot be held.
    bool add(std::int32_t key, std::uint64_t offset);

    std::size_t size() const { return entries_.size(); }
    std::int32_t key(std::size_t index) const;
    std::uint64_t offset(std::size_t index) const;

    bool already_sorted() const { return !first_out_of_order_.has_value(); }
    // The index of the first entry whose key is smaller than the one before it.
    std::size_t first_out_of_order() const { return first_out_of_order_.value_or(0); }

    // Sorts by key, equal keys in reading order, in place (heap sort). step() runs once per
    // entry; when it returns false the sort stops and the result is false (the table is then
    // left in no useful order).
    bool sort(const std::function<bool()>& step);

    // The binary search of the sorted table: lo = 0, hi = size; the midpoint is probed and
    // becomes the new lo or hi; the search stops when a midpoint repeats. The index of an
    // entry with the key, or nothing.
    std::optional<std::size_t> find(std::int32_t key) const;

  private:
    std::vector<std::uint64_t> entries_;
    std::optional<std::int32_t> previous_key_;
    std::optional<std::size_t> first_out_of_order_;
};

}  // namespace xlat
