/*
 * Runs the search screen as a loop in which a pass opens one input and one new result file, waits
 * for a command and acts on it. The input is the history file, or the results of the previous
 * search when use_last_results is set, so searches can be chained to narrow a result. The state
 * lives in the menu function and is lost when it returns; choosing a start date changes it for the
 * passes that follow. After a search the files are closed, the results viewed and the new file
 * renamed to the last one, in that order.
 */
#include "search/history_search.h"

#include <memory>

#include "platform/private_files.h"
#include "shoplog/dates.h"

namespace search {
namespace {

constexpr int ESC = 27;

// PLAIN_SEARCH_TITLE already ends in a space, so none is added before the word: 03/07/96 gives "
// Searching Completed Vehicle File from 03/07/96 ".
std::string title_from(std::string_view start_date) {
    return std::string(PLAIN_SEARCH_TITLE) + "from " + std::string(start_date) + " ";
}

// The files one pass of the menu holds open.
struct OpenFiles {
    std::unique_ptr<platform::InputFile> input;
    std::unique_ptr<platform::OutputFile> new_results;

    // Closes both; false when the last of the result file could not be written.
    bool close() {
        input.reset();
        // The commit must come before the reset, as it alone tells whether the results were
        // written. With no result file open the answer is true, so a second call does no harm.
        bool written = !new_results || new_results->commit();
        new_results.reset();
        return written;
    }
};

}  // namespace

std::uint64_t choose_start_date(SearchScreen& screen, const platform::Files& files,
                                std::string_view history_name, HistorySearchState& state) {
    std::optional<std::string> entered = screen.ask_start_date(state.start_date);
    // Leaving the dialog drops an earlier start date too: the 0 returned puts the next word search
    // back at the beginning of the file.
    if (!entered) {
        state.start_date.clear();
        state.search_title = PLAIN_SEARCH_TITLE;
        return 0;
    }
    std::string date = *entered;
    std::optional<std::array<std::string_view, 2>> message;
    std::uint64_t position = 0;
    if (!shoplog::validate_full_date(date)) {
        message = INVALID_DATE_LINES;
    } else {
        screen.show_searching();
        std::unique_ptr<platform::InputFile> history = files.open_read(history_name);
        std::optional<std::uint64_t> found;
        if (history) found = find_start_position(*history, date, screen);
        if (found) {
            position = *found;
            state.start_date = date;
        } else if (history) {
            message = DATE_NOT_FOUND_LINES;
        }
        // A history file that cannot be opened leaves no start date, as a cancel would.
        if (!history) state.start_date.clear();
    }
    // An invalid date and a date not found both end as a cancel does, with no start date, but
    // after a notice.
    if (message) {
        screen.show_title("");
        position = 0;
        state.start_date.clear();
        screen.notice(*message);
    }
    state.search_title = position != 0 ? title_from(state.start_date) : PLAIN_SEARCH_TITLE;
    return position;
}

bool history_search_menu(SearchScreen& screen, const platform::Files& files,
                         std::string_view history_name, const ResultPaths& paths) {
    HistorySearchState state;
    if (!files.exists(history_name)) return false;

    OpenFiles open;
    for (;;) {
        // Every continue below comes back here, so the files of the previous pass are let go
        // before the same names are opened again.
        open.close();
        screen.show_menu(
            {state.use_last_results ? PRIOR_RESULTS_TITLE : state.search_title,
             !state.use_last_results,
             !state.use_last_results && platform::private_file_exists(paths.last_results)});
        open.input = state.use_last_results ? platform::open_private_for_reading(paths.last_results)
                                            : files.open_read(history_name);
        if (!open.input) return false;
        open.new_results = platform::create_private_file(paths.new_results);
        if (!open.new_results) {
            open.close();
            return false;
        }

        int key = screen.wait_command();
        bool searched = false;
        bool write_failure_shown = false;
        switch (key) {
            case ESC:
                // Esc goes up one level at a time: from the last results to the complete file, and
                // only from there out of the screen.
                if (state.use_last_results) {
                    state.use_last_results = false;
                    continue;
                }
                open.close();
                platform::remove_private_file(paths.new_results);
                platform::remove_private_file(paths.last_results);
                return true;
            case '1':
            case 'M':
            case 'm': {
                // The offset was found in the history file and means nothing in a result file, so
                // a search of the last results gets no seek.
                if (!state.use_last_results) open.input->seek(state.start_offset);
                std::optional<std::string> word = screen.ask_word();
                if (!word) continue;
                screen.show_searching();
                SearchResult result =
                    match_word_search(*open.input, *open.new_results,
                                      {*word, state.use_last_results, state.start_date}, screen);
                screen.show_summary(result.summary.display_text);
                searched = true;
                write_failure_shown = result.write_failed;
                break;
            }
            case '2':
            case 'D':
            case 'd': {
                screen.show_title(PLAIN_SEARCH_TITLE);
                std::optional<std::string> date = screen.ask_date();
                if (!date) continue;
                if (!shoplog::validate_full_date(*date)) {
                    screen.notice(INVALID_DATE_LINES);
                    continue;
                }
                screen.show_searching();
                SearchResult result =
                    match_date_search(*open.input, *open.new_results, *date, screen);
                screen.show_summary(result.summary.display_text);
                searched = true;
                write_failure_shown = result.write_failed;
                break;
            }
            case '3':
            case 'L':
            case 'l':
                if (platform::private_file_exists(paths.last_results))
                    state.use_last_results = true;
                continue;
            case 'S':
            case 's':
                // choose_start_date opens the history file itself, so this pass gives up its own
                // files first; the next pass opens both again.
                open.close();
                state.start_offset = choose_start_date(screen, files, history_name, state);
                continue;
            default:
                screen.beep(INVALID_KEY_TONE);
                continue;
        }
        if (!searched) continue;

        // Show the results; they then become the last results.
        // A failure the search met has had its box already.
        if (!open.close() && !write_failure_shown) screen.write_failed();
        // The flag is copied before it is cleared because the viewer must still be told which kind
        // of search this was. Once cleared, the next search reads the complete file unless L is
        // chosen again.
        bool last_results = state.use_last_results;
        state.use_last_results = false;
        screen.view_results(paths.new_results, last_results);
        // The old results may have been this search's input, so they are removed only after it is
        // closed. The rename then lets L search within what was just shown.
        platform::remove_private_file(paths.last_results);
        platform::rename_private_file(paths.new_results, paths.last_results);
    }
}

}  // namespace search
