#pragma once
// The plain console: text output before the full screen is set up and after it has been
// restored, and one key read (the configuration and missing-data-file prompts).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

namespace platform {

class Console {
  public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
    // A message about a problem, kept apart from the program's normal output (standard
    // error), so that standard output holds just what the program has always printed.
    virtual void write_error(std::string_view text) = 0;
    // Text colour of what follows (PC colours 0-15; 7 is the normal grey). A console that
    // shows no colours ignores it.
    virtual void set_text_colour(int colour) { (void)colour; }
    // Waits for one key and returns its PC key code (scan code * 256 + character):
    // KEY_ENTER, KEY_ESC, letters with their scan codes. End of input reads as Esc.
    virtual std::uint16_t read_key() = 0;
};

// Standard output and standard input; on a terminal the key is read in raw mode for just
// that one key, so no Enter is needed. Without a terminal, one byte of input is one key.
class StandardConsole final : public Console {
  public:
    void write(std::string_view text) override;
    void write_error(std::string_view text) override;
    // Bright white (15) as bold white on a terminal, 7 the terminal's normal; nothing is
    // sent when standard output is not a terminal.
    void set_text_colour(int colour) override;
    std::uint16_t read_key() override;
};

// For a console program that catches Ctrl-C itself (interrupt_request.h), as GLMSXLAT does:
// one key typed at standard input, without echo and taken whole (an arrow or a function key
// leaves nothing behind for the shell), as its character (0 for a key without one). nullopt
// when input has ended or Ctrl-C cut the wait. Without a console, one byte is one key.
std::optional<unsigned char> read_key_catching_interrupt();
// Reads and drops one key when one is waiting; never waits.
void discard_waiting_key();
// Whether standard error goes to a console (a terminal) rather than a file or a pipe.
bool standard_error_is_console();

// A console for tests: output is collected, keys come from a string of key codes.
class ScriptedConsole final : public Console {
  public:
    explicit ScriptedConsole(std::u16string keys = {}) : keys_(std::move(keys)) {}
    void write(std::string_view text) override { output_ += text; }
    void write_error(std::string_view text) override { errors_ += text; }
    std::uint16_t read_key() override {
        if (next_ >= keys_.size()) return KEY_ESC;
        return keys_[next_++];
    }
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

  private:
    std::u16string keys_;
    std::size_t next_ = 0;
    std::string output_;
    std::string errors_;
};

}  // namespace platform
