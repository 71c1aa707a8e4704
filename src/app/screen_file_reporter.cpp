/*
 * Puts the title of a save and its write errors on the toolkit's screen; an error holds the caller
 * until someone answers it.
 */
#include "app/screen_file_reporter.h"

#include <string>

#include "tui/scopes.h"

namespace app {

void ScreenFileReporter::show_title(std::string_view title) {
    tui::show_title(ui_, title);
    tui::pointer_show(ui_);
}

void ScreenFileReporter::show_write_error(std::string_view name) {
    const tui::TextStateScope saved(ui_);
    {
        const tui::PointerHidden hidden(ui_);
        tui::set_text_window(ui_, 2, 10, 4, 70);
        tui::set_text_colour(ui_, tui::BRIGHT_WHITE);
        tui::set_background_colour(ui_, tui::BLACK);
        tui::clear_window(ui_);
        tui::write_text(ui_, "Error writing to file " + std::string(name) + "\nPress any Key...");
    }
    tui::Event ev;
    for (;;) {
        const tui::EventType type = tui::wait_event(ui_, ev);
        // Events of other types are read and dropped; quit ends the wait too, so a closing program
        // is not held up by the message.
        if (type == tui::EventType::key || type == tui::EventType::quit) break;
    }
}

}  // namespace app
