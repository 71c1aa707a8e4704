// The win32 input mode of Windows terminals: each key event as the fields of the console's
// key record, mapped as the console's own records are (win32_input_records.h).

#include <algorithm>

#include "platform/key_decoder.h"
#include "platform/key_decoder_parts.h"
#include "platform/win32_input_records.h"

namespace platform {

// CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _ with the virtual key, the PC scan code, the character
// typed, 1 for a press, the control key state and the repeat count.
void KeyDecoder::win32_key(const CsiParams& p, std::vector<InputEvent>& out) {
    const auto field = [&p](std::size_t group, int fallback, int most) {
        return std::clamp(p.get(group, 0, fallback), 0, most);
    };
    win32_input::KeyRecord key;
    key.virtual_key = static_cast<std::uint16_t>(field(0, 0, 0xFFFF));
    key.scan = static_cast<std::uint16_t>(field(1, 0, 0xFFFF));
    key.ch = static_cast<char16_t>(field(2, 0, 0xFFFF));
    key.down = p.get(3, 0, 0) == 1;
    key.control_state = static_cast<std::uint32_t>(field(4, 0, 0xFFFF));
    key.repeat = static_cast<std::uint16_t>(field(5, 1, 0xFFFF));
    win32_input::take_key(key, flags_, out);
}

}  // namespace platform
