#pragma once
// The turning progress figure: a bar, a slash, a box-drawing line (code page 437 byte 0xC4)
// and a backslash, each written with a backspace so the figure turns in one place. It moves
// at most once every 5 ticks (about a quarter of a second); the first call moves it.

#include <cstdint>

#include "xlat/console.h"

namespace xlat {

class Spinner {
  public:
    explicit Spinner(XlatConsole& console) : console_(console) {}
    // Called once per line or entry of every long loop.
    void show();

  private:
    XlatConsole& console_;
    bool started_ = false;
    std::uint32_t next_tick_ = 0;
    int index_ = 0;
};

}  // namespace xlat
