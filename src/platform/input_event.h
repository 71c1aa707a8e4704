#pragma once
// One piece of keyboard, mouse or terminal input as the input decoders make it.

#include <cstdint>

#include "platform/terminal.h"

namespace platform {

struct InputEvent {
    enum class Kind : std::uint8_t {
        key,                // code; flags held while it waits; flags_after once it is read
        shift,              // the shift flags became `flags`
        mouse,              // the pointer is now `mouse`
        kitty_flags,        // the terminal speaks the kitty protocol; value: its flags
        mode_report,        // answer to a mode query: mode `mode` is in state `value`
        device_attributes,  // the answer to the primary device attributes query
    };
    Kind kind = Kind::key;
    std::uint16_t code = 0;
    std::uint8_t flags = 0;
    std::uint8_t flags_after = 0;
    MouseState mouse{};
    int mode = 0;
    int value = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace platform
