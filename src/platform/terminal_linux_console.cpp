/*
 * Asks the Linux console driver through ioctl for what its byte stream does not carry, and
 * translates the answers into the PC flags of terminal.h. Nothing is kept between calls, and a
 * refused request comes back as false.
 */
#include "platform/terminal_linux_console.h"

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/terminal.h"

namespace platform {

bool is_linux_console(int fd) {
    char type = 0;
    return ::ioctl(fd, KDGKBTYPE, &type) == 0;
}

std::uint8_t pc_modifiers_of_console_state(std::uint8_t state) {
    std::uint8_t flags = 0;
    if (state & (1u << KG_SHIFTL)) flags |= SHIFT_LEFT;
    if (state & (1u << KG_SHIFTR)) flags |= SHIFT_RIGHT;
    // The side-less Shift bit counts as left Shift only when neither side is reported: state 0x01
    // gives left, 0x21 right alone.
    if ((state & (1u << KG_SHIFT)) && !(flags & (SHIFT_LEFT | SHIFT_RIGHT))) flags |= SHIFT_LEFT;
    if (state & ((1u << KG_CTRL) | (1u << KG_CTRLL) | (1u << KG_CTRLR))) flags |= SHIFT_CTRL;
    if (state & (1u << KG_ALT)) flags |= SHIFT_ALT;
    return flags;
}

std::uint8_t pc_locks_of_console_leds(std::uint8_t leds) {
    std::uint8_t flags = 0;
    if (leds & LED_SCR) flags |= SHIFT_SCROLL_LOCK;
    if (leds & LED_NUM) flags |= SHIFT_NUM_LOCK;
    if (leds & LED_CAP) flags |= SHIFT_CAPS_LOCK;
    return flags;
}

bool read_console_shift_state(int fd, std::uint8_t& modifiers, std::uint8_t& locks) {
    char arg = 6;  // TIOCLINUX subcode 6: the shift state
    if (::ioctl(fd, TIOCLINUX, &arg) != 0) return false;
    // The call has overwritten the subcode in arg with the state byte.
    modifiers = pc_modifiers_of_console_state(static_cast<std::uint8_t>(arg));
    char leds = 0;
    // Unreadable lights give no locks, but the modifiers still count.
    locks = ::ioctl(fd, KDGKBLED, &leds) == 0
                ? pc_locks_of_console_leds(static_cast<std::uint8_t>(leds & 0x07))
                : 0;
    return true;
}

bool console_tone(int fd, unsigned frequency, unsigned longest_ms) {
    // KDMKTONE: the PIT divisor in the low 16 bits, the length in ms in the high 16.
    unsigned long arg = 0;
    // 440 Hz for 1000 ms gives divisor 2711 and the argument 0x03E80A97. At 0 Hz the argument
    // stays 0, which stops the tone.
    if (frequency > 0) {
        const unsigned long divisor = 1193180ul / frequency;
        arg = (static_cast<unsigned long>(longest_ms & 0xFFFF) << 16) | (divisor & 0xFFFF);
    }
    return ::ioctl(fd, KDMKTONE, arg) == 0;
}

}  // namespace platform
