#include "platform/system_log.h"

#include <string>

#include "platform/visible_text.h"

namespace platform::system_log {
namespace {

std::function<void(std::string_view)>& test_sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

}  // namespace

void problem(std::string_view text) {
    // A control byte from a configured name would reach whoever reads the log.
    const std::string line = visible_text(text);
    if (test_sink()) {
        test_sink()(line);
        return;
    }
    write_to_system(line);
}

void capture_for_tests(std::function<void(std::string_view)> sink) {
    test_sink() = std::move(sink);
}

}  // namespace platform::system_log
