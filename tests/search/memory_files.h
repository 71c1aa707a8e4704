#pragma once
// Files held in memory for the search tests and the fuzzer: an input that may hand out its
// bytes in short reads, and an output that collects bytes and can fail like a full disk.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/files.h"

namespace search_test {

class MemoryInput final : public platform::InputFile {
  public:
    // Each read hands out at most max_read bytes (to exercise short reads).
    explicit MemoryInput(std::string bytes, std::size_t max_read = SIZE_MAX)
        : bytes_(std::move(bytes)), max_read_(max_read) {}

    std::size_t read(void* buffer, std::size_t size) override {
        std::size_t n = std::min({size, max_read_, bytes_.size() - position_});
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    bool seek(std::uint64_t position) override {
        if (position > bytes_.size()) return false;
        position_ = static_cast<std::size_t>(position);
        return true;
    }
    std::uint64_t size() override { return bytes_.size(); }
    std::optional<std::uint64_t> position() override { return position_; }

  private:
    std::string bytes_;
    std::size_t max_read_;
    std::size_t position_ = 0;
};

class MemoryOutput final : public platform::OutputFile {
  public:
    // Writes fail from the byte limit on, as on a full disk.
    explicit MemoryOutput(std::size_t byte_limit = SIZE_MAX) : byte_limit_(byte_limit) {}

    bool write(const void* data, std::size_t size) override {
        if (failed_) return false;
        if (bytes_.size() + size > byte_limit_) {
            failed_ = true;
            return false;
        }
        bytes_.append(static_cast<const char*>(data), size);
        return true;
    }
    bool ok() const override { return !failed_; }
    bool sync() override { return !failed_; }
    bool commit() override { return !failed_; }
    const std::string& bytes() const { return bytes_; }

  private:
    std::size_t byte_limit_;
    bool failed_ = false;
    std::string bytes_;
};

}  // namespace search_test
