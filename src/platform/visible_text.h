#pragma once
// Text from files (file names from GLMSDATA.CFG or the configuration) on its way to a
// console: a control byte in it would be obeyed by the terminal (an escape sequence can
// retitle the window or move the cursor), so every byte outside printable ASCII is shown
// instead: ^X for the C0 controls and DEL (^[ for ESC), \xHH for bytes of 128 and above.

#include <string>
#include <string_view>

namespace platform {

std::string visible_text(std::string_view text);

}  // namespace platform
