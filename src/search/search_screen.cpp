/*
 * Runs the history search on the text screen. The search_history overloads narrow from a
 * configuration record to a file name to a pair of result paths; the last one saves the screen,
 * builds a ToolkitSearchScreen and hands it to history_search_menu, which draws, asks and waits
 * through the SearchScreen interface. The menu and the summary build their button bars in the same
 * two members, so building one bar ends the life of the other's labels. Dialog answers come back
 * as optionals, where no value means that the user did not confirm.
 */
#include "search/search_screen.h"

#include <cstring>
#include <optional>

#include "platform/private_files.h"
#include "search/help_texts.h"
#include "shoplog/entry_validation.h"
#include "tui/field_editor.h"
#include "tui/help_box.h"
#include "tui/input_dialog.h"
#include "tui/progress.h"
#include "tui/scopes.h"

namespace search {
namespace {

constexpr int SEARCH_SCREEN_BACKGROUND = 1;  // blue
constexpr int MENU_TEXT_COLOUR = 7;
constexpr int ESC = 27;

// The prompt line of a one-field dialog: the dialog puts a blank and "[" after it.
std::string prompt_line(std::string_view prompt) {
    // Trailing blanks go because the dialog adds its own; a prompt of blanks only ends up empty,
    // and the empty test keeps back() off an empty view.
    while (!prompt.empty() && prompt.back() == ' ')
        prompt.remove_suffix(1);
    return std::string(prompt);
}

// A date field takes only digits, '/', '-' and control keys; anything else beeps and is
// dropped.
int date_key_hook(tui::Tui& ui, tui::Event& ev, char*, int, int) {
    // Marking the event as consumed is what drops the key; the return value is 0 either way.
    // Events that are not keys pass untouched.
    if (ev.ev_type == tui::EventType::key && shoplog::date_key_refused(ev.ev_code)) {
        tui::beep(ui, shoplog::REFUSED_KEY_TONE);
        ev.ev_type = tui::EventType::consumed;
    }
    return 0;
}

// Builds a bar whose labels point into storage, so storage must outlive the bar and stay unchanged
// while the bar is in use. The gap is part of the label: each button after the first gets
// BUTTON_GAP tabs in front, so the second label of a bar starts with two tabs and the first with
// none.
std::vector<tui::Button> bar_of(std::initializer_list<tui::Button> chosen,
                                std::vector<std::string>& storage) {
    storage.clear();
    storage.reserve(chosen.size());
    for (const tui::Button& button : chosen)
        storage.push_back((storage.empty() ? "" : std::string(BUTTON_GAP, '\t')) + button.label);
    // The label pointers are taken only after the last push_back, since a vector that grows moves
    // its strings, and a short string's characters can move with it.
    std::vector<tui::Button> buttons;
    std::size_t i = 0;
    for (const tui::Button& button : chosen)
        buttons.push_back({button.code, storage[i++].c_str()});
    buttons.push_back({0, nullptr});
    return buttons;
}

}  // namespace

std::vector<tui::Button> search_menu_buttons(const SearchMenuView& view,
                                             std::vector<std::string>& storage) {
    if (view.show_start_from && view.show_use_last)
        return bar_of({START_FROM_BUTTON, MATCH_WORD_BUTTON, MATCH_DATE_BUTTON, USE_LAST_BUTTON,
                       SEARCH_CANCEL_BUTTON},
                      storage);
    if (view.show_start_from)
        return bar_of(
            {START_FROM_BUTTON, MATCH_WORD_BUTTON, MATCH_DATE_BUTTON, SEARCH_CANCEL_BUTTON},
            storage);
    if (view.show_use_last)
        return bar_of({MATCH_WORD_BUTTON, MATCH_DATE_BUTTON, USE_LAST_BUTTON, SEARCH_CANCEL_BUTTON},
                      storage);
    return bar_of({MATCH_WORD_BUTTON, MATCH_DATE_BUTTON, SEARCH_CANCEL_BUTTON}, storage);
}

void ToolkitSearchScreen::show_menu(const SearchMenuView& view) {
    tui::pointer_hide(ui_);
    tui::set_cursor_shape(ui_, tui::CURSOR_HIDDEN);
    ui_.events.help_context = HISTORY_SEARCH_HELP;
    tui::draw_top_band(ui_, 1, 1, 5, 80);
    tui::set_text_colour(ui_, MENU_TEXT_COLOUR);
    tui::set_background_colour(ui_, ui_.screen.colours.header_bg);
    tui::set_text_window(ui_, 2, 2, 4, 79);
    tui::clear_window(ui_);
    tui::show_title(ui_, view.title);
    tui::set_text_window(ui_, 2, 2, 3, 79);
    buttons_ = search_menu_buttons(view, label_storage_);
    tui::draw_button_bar(ui_, buttons_.data());
}

int ToolkitSearchScreen::wait_command() {
    tui::pointer_show(ui_);
    tui::Event ev;
    int command = 0;
    // Zero means no command yet: a key whose low byte is 0 and a click that hits no button both
    // keep the loop waiting. A button yields its own code, so a click on Match Word returns 'M',
    // as its key does.
    while (command == 0) {
        const tui::EventType type = tui::wait_event(ui_, ev);
        if (type == tui::EventType::quit) {
            // The program ends: leave the search and let the main loop see the event.
            tui::push_event(ui_, ev);
            command = ESC;
        } else if (type == tui::EventType::key) {
            command = ev.ev_code & 0xFF;
        } else if (type == tui::EventType::mouse) {
            command = tui::button_hit(ui_, ev.ev_col, ev.ev_row, ev.ev_buttons).value_or(0);
        }
    }
    tui::pointer_hide(ui_);
    return command;
}

void ToolkitSearchScreen::beep(int frequency) {
    tui::beep(ui_, static_cast<unsigned>(frequency));
}

void ToolkitSearchScreen::show_title(std::string_view title) {
    tui::show_title(ui_, title);
}

void ToolkitSearchScreen::show_searching() {
    tui::set_cursor_shape(ui_, tui::CURSOR_HIDDEN);
    ui_.screen.title_blink = true;
    tui::show_title(ui_, SEARCHING_TITLE);
}

std::optional<std::string> ToolkitSearchScreen::ask(std::string_view prompt, int max_length,
                                                    const std::string& preset, std::uint16_t flags,
                                                    bool date) {
    // The extra byte keeps the text terminated: copy moves at most max_length characters and adds
    // no terminator, so with a limit of 8 a preset of 10 loses its last 2 and byte 8 stays zero.
    std::vector<char> buffer(static_cast<std::size_t>(max_length) + 1, '\0');
    preset.copy(buffer.data(), static_cast<std::size_t>(max_length));
    int result = tui::DIALOG_CANCELLED;
    {
        // The hook lives only in this block, so it is gone once the dialog has returned and does
        // not filter keys typed elsewhere; without the date flag it is not installed.
        std::optional<tui::FieldKeyHookScope> hook;
        if (date) hook.emplace(ui_, date_key_hook);
        result = tui::text_input_dialog(ui_, -1, -1, {prompt_line(prompt)}, buffer.data(),
                                        max_length, flags);
    }
    if (result != tui::DIALOG_CONFIRMED) return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> ToolkitSearchScreen::ask_word() {
    return ask(WORD_PROMPT, WORD_MAX_LENGTH, "", tui::FF_UPPER, false);
}

std::optional<std::string> ToolkitSearchScreen::ask_date() {
    return ask(DATE_PROMPT, DATE_MAX_LENGTH, "", tui::FF_UPPER, true);
}

std::optional<std::string> ToolkitSearchScreen::ask_start_date(const std::string& current) {
    return ask(START_DATE_PROMPT, DATE_MAX_LENGTH, current, tui::FF_UPPER | tui::FF_PRESELECT,
               true);
}

void ToolkitSearchScreen::notice(std::array<std::string_view, 2> lines) {
    tui::notice_box(ui_, {std::string(lines[0]), std::string(lines[1])});
}

void ToolkitSearchScreen::show_summary(std::string_view text) {
    // The clear covers rows 2 and 3, so it has to come before the buttons, which go on row 3
    // alone.
    tui::set_text_window(ui_, 2, 3, 3, 79);
    tui::set_text_colour(ui_, ui_.screen.colours.header_fg);
    tui::set_background_colour(ui_, ui_.screen.colours.header_bg);
    tui::clear_window(ui_);
    tui::print_centred(ui_, text);
    tui::set_text_window(ui_, 3, 2, 3, 79);
    buttons_ = bar_of({VIEWER_MENU_BUTTON, VIEWER_PRINT_BUTTON}, label_storage_);
    tui::draw_button_bar(ui_, buttons_.data());
}

void ToolkitSearchScreen::view_results(const std::filesystem::path& result_file,
                                       bool last_results) {
    tui::draw_top_band(ui_, 1, 1, 5, 80);
    tui::show_title(ui_, last_results ? LAST_RESULTS_COMPLETE_TITLE : FILE_SEARCH_COMPLETE_TITLE);
    ui_.events.help_context = RESULT_VIEWER_HELP;
    // The status line takes row 5, the band's bottom row, and the pane starts on row 6. The viewer
    // leaves the text window on that pane, so the clear below wipes the list and not the band.
    view_result_file(ui_, RESULT_VIEWER_TOP_ROW, result_file, printer_);
    tui::clear_window(ui_);
}

void ToolkitSearchScreen::step() {
    tui::please_wait(ui_, 1);
}

void ToolkitSearchScreen::done() {
    tui::please_wait(ui_, 0);
}

void ToolkitSearchScreen::write_failed() {
    tui::help_box(ui_, tui::BoxLines(WRITE_ERROR_LINES.begin(), WRITE_ERROR_LINES.end()));
}

bool search_history(tui::Tui& ui, const platform::Files& files, std::string_view history_name,
                    const ResultPaths& paths, StandardPrinter* printer) {
    // The scopes end in reverse order, on an exception too: the saved rows come back first, then
    // the text state, and the hiding of the pointer ends last, when the screen is whole.
    const tui::PointerHidden hidden(ui);
    const tui::TextStateScope saved(ui);
    const int last_row = tui::screen_rows(ui);
    // The empty entry of a push refused for want of memory is taken off again as well.
    const tui::SavedRegionScope screen_saved(ui, tui::Rect{2, 1, last_row, 80});
    tui::set_text_window(ui, 2, 1, last_row, 80);
    tui::set_background_colour(ui, SEARCH_SCREEN_BACKGROUND);
    tui::clear_window(ui);

    ToolkitSearchScreen screen(ui, printer);
    return history_search_menu(screen, files, history_name, paths);
}

bool search_history(tui::Tui& ui, const platform::Files& files, std::string_view history_name,
                    StandardPrinter* printer) {
    // The pair stays this search's own until the search screen closes.
    const ClaimedResultPaths claimed =
        claim_result_paths(platform::environment_value("TEMP"), files.directory());
    return search_history(ui, files, history_name, claimed.paths, printer);
}

bool search_history(tui::Tui& ui, const platform::Files& files, const config::ConfigRecord& config,
                    StandardPrinter* printer) {
    // The slot is read no further than its end, terminated or not.
    const std::string_view name(config.history_file_name,
                                strnlen(config.history_file_name, sizeof config.history_file_name));
    return search_history(ui, files, name, printer);
}

}  // namespace search
