#pragma once
// Output to a file descriptor through one large buffer. The first failed write sticks: every
// later write is dropped, and ok() tells at the end.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace history {

class OutputBuffer {
  public:
    explicit OutputBuffer(int fd, std::size_t capacity = 1 << 20);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Room for at least n more bytes at out(); n must not exceed the capacity.
    char* reserve(std::size_t n) {
        if (capacity_ - used_ < n) flush();
        return buffer_.get() + used_;
    }
    void commit(std::size_t n) { used_ += n; }
    void write(std::string_view text);

    bool flush();
    bool ok() const { return error_ == 0; }
    // The errno of the first failure.
    int error() const { return error_; }

  private:
    void write_out(const char* data, std::size_t size);

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace history
