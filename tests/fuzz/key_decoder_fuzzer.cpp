// Random bytes through the terminal input decoder, in pieces of random sizes, with every
// option: it must never crash, hold back no more than one sequence's worth of bytes, and
// give only events that make sense.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    platform::KeyDecoderOptions options;
    options.utf8 = data[0] & 1;
    options.backspace_byte = (data[0] & 2) ? 0x08 : 0x7F;
    options.f10_as_alt = data[0] & 4;
    options.linux_console = data[0] & 8;
    options.modifiers_reported = data[0] & 16;
    platform::KeyDecoder decoder(options);
    std::vector<platform::InputEvent> out;
    std::size_t at = 1;
    while (at < size) {
        const std::size_t piece = 1 + data[at] % 16;
        ++at;
        const std::size_t n = std::min(piece, size - at);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), n), out);
        at += n;
        if (at < size && data[at - 1] == 0xFF) decoder.flush(out);
    }
    decoder.flush(out);
    if (decoder.holding()) std::abort();
    for (const platform::InputEvent& e : out) {
        if (e.kind == platform::InputEvent::Kind::key && e.code == 0) std::abort();
        if (e.kind == platform::InputEvent::Kind::mouse && (e.mouse.col < 1 || e.mouse.row < 1))
            std::abort();
    }
    return 0;
}
