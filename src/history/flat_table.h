#pragma once
// A hash table of 64-bit keys (never 0) with open addressing: one probe into a flat array
// for most lookups, which the report makes once or twice per record. Grows at half full.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace history {

template <typename Value>
class FlatTable {
  public:
    FlatTable() : slots_(64) {}

    // The value of the key, made when new. Valid until the next insertion.
    Value& operator[](std::uint64_t key) {
        std::size_t i = index(key);
        while (slots_[i].first != 0) {
            if (slots_[i].first == key) return slots_[i].second;
            i = (i + 1) & (slots_.size() - 1);
        }
        if (2 * (used_ + 1) > slots_.size()) {
            grow();
            return (*this)[key];
        }
        ++used_;
        slots_[i].first = key;
        return slots_[i].second;
    }

    // Calls f(key, value) for every entry, in no particular order.
    template <typename F>
    void for_each(F&& f) const {
        for (const auto& [key, value] : slots_)
            if (key != 0) f(key, value);
    }

    std::size_t size() const { return used_; }

  private:
    std::size_t index(std::uint64_t key) const {
        // Fibonacci hashing: the top bits of the product, as many as the table has.
        const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<std::pair<std::uint64_t, Value>> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (auto& [key, value] : old)
            if (key != 0) (*this)[key] = std::move(value);
    }

    std::vector<std::pair<std::uint64_t, Value>> slots_;
    std::size_t used_ = 0;
};

}  // namespace history
