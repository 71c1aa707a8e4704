#pragma once
// A terminal that hands every call to another one: a base for test and benchmark terminals
// that watch or change a few calls (when the program waits, what a frame costs).

#include "platform/terminal.h"

namespace testing_support {

class ForwardingTerminal : public platform::Terminal {
  public:
    explicit ForwardingTerminal(platform::Terminal& inner) : inner_(inner) {}

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    int rows() const override { return inner_.rows(); }
    int cols() const override { return inner_.cols(); }
    bool monochrome() const override { return inner_.monochrome(); }
    std::span<platform::Cell> cells() override { return inner_.cells(); }
    void set_cursor(int row, int col, platform::CursorShape shape) override {
        inner_.set_cursor(row, col, shape);
    }
    void present() override { inner_.present(); }
    void wait_frame() override { inner_.wait_frame(); }
    bool key_waiting() override { return inner_.key_waiting(); }
    std::uint16_t read_key() override { return inner_.read_key(); }
    std::uint8_t shift_flags() override { return inner_.shift_flags(); }
    bool mouse_present() override { return inner_.mouse_present(); }
    platform::MouseState mouse_state() override { return inner_.mouse_state(); }
    void move_mouse(int col, int row) override { inner_.move_mouse(col, row); }
    void tone_start(unsigned frequency) override { inner_.tone_start(frequency); }
    void tone_stop() override { inner_.tone_stop(); }
    void wait_input(std::chrono::milliseconds timeout, int extra_fd) override {
        inner_.wait_input(timeout, extra_fd);
    }

  protected:
    platform::Terminal& inner_;
};

}  // namespace testing_support
