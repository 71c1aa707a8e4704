/*
 * Collects the files whose owner changed during a save and reports them in a box or on the
 * console. Both routes take the list from the files object and share the same two lines, so a
 * change reported on one is not repeated on the other.
 */
#include "app/owner_warnings.h"

#include <string>

#include "platform/private_files.h"
#include "platform/visible_text.h"
#include "tui/message_box.h"

namespace app {

tui::BoxLines owner_warning_lines(std::string_view name, std::string_view user) {
    return {std::string("^")
                .append(platform::visible_text(name))
                .append(" now belongs to ")
                .append(user)
                .append(":"),
            "^its earlier owner could not be kept."};
}

void show_owner_warnings(Program& program) {
    for (const std::string& name : program.files.take_owner_changes()) {
        tui::notice_box(*program.ui, owner_warning_lines(name, platform::user_name()));
    }
}

void print_owner_warnings(Program& program) {
    for (const std::string& name : program.files.take_owner_changes()) {
        std::string text;
        for (const std::string& line : owner_warning_lines(name, platform::user_name())) {
            // Drops the centring '^', then ends the first line with a space and the second with a
            // newline, giving one sentence.
            text += line.substr(1) + (text.empty() ? " " : "\n");
        }
        program.console.write(text);
    }
}

}  // namespace app
