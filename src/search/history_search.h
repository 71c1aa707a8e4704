#pragma once
// The history search screen's logic: the menu loop of Search Past DSLG (and of /S), with
// its search state, the start date, the chain of searches of the last results, and the two
// result files (created afresh for every search, the new one renamed over the last one
// after its results were shown, both deleted when the search is left).
//
// Everything drawn or asked goes through SearchScreen, which the toolkit's search screen
// implements; tests drive it with a script.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "search/history_match.h"
#include "search/result_paths.h"

namespace search {

inline constexpr char PLAIN_SEARCH_TITLE[] = " Searching Completed Vehicle File ";
inline constexpr char PRIOR_RESULTS_TITLE[] = " Search Prior Results ";
inline constexpr char SEARCHING_TITLE[] = " Searching... ";
inline constexpr char FILE_SEARCH_COMPLETE_TITLE[] = " File Search Complete... ";
inline constexpr char LAST_RESULTS_COMPLETE_TITLE[] = " Search of Last Results Complete... ";
inline constexpr char WORD_PROMPT[] = "Search for ";
inline constexpr int WORD_MAX_LENGTH = 16;
inline constexpr char DATE_PROMPT[] = "Enter date as mm/dd/yy: ";
inline constexpr char START_DATE_PROMPT[] = "Enter start date as mm/dd/yy: ";
inline constexpr int DATE_MAX_LENGTH = 8;
inline constexpr std::array<std::string_view, 2> INVALID_DATE_LINES = {
    "^Invalid date!", "^Press any key to continue..."};
inline constexpr std::array<std::string_view, 2> DATE_NOT_FOUND_LINES = {
    "^Date not found!", "^Press any key to continue..."};
// The help box shown when search_history returns 1.
inline constexpr std::array<std::string_view, 6> SEARCH_FILE_MISSING_LINES = {
    "The search data file cannot be found.",
    " ",
    "\"DSLGDEL.DAT\" must be in the current working",
    "directory. (Usually along with \"DSLG.EXE\")",
    "",
    "^Press Esc to return to menu...",
};
inline constexpr int INVALID_KEY_TONE = 440;

// What the menu's top band shows.
struct SearchMenuView {
    std::string title;     // PRIOR_RESULTS_TITLE in last-results mode, else search_title
    bool show_start_from;  // "Start from" is on the button bar
    bool show_use_last;    // "Use Last Results" is on the button bar
};

// The screen of the search. It is also the search's feedback (the "Please Wait..." box and
// the write-error help box).
class SearchScreen : public SearchFeedback {
  public:
    // Draws the top band, the title and the button bar.
    virtual void show_menu(const SearchMenuView& view) = 0;
    // Waits for a key with a character, or a click on a button; returns the character
    // (Esc is 27).
    virtual int wait_command() = 0;
    virtual void beep(int frequency) = 0;
    virtual void show_title(std::string_view title) = 0;
    // title_blink and SEARCHING_TITLE.
    virtual void show_searching() = 0;
    // The input dialogs; nullopt when the dialog did not end with Enter.
    // WORD_PROMPT, an empty field of WORD_MAX_LENGTH, letters in capitals.
    virtual std::optional<std::string> ask_word() = 0;
    // DATE_PROMPT or START_DATE_PROMPT, DATE_MAX_LENGTH, the date key hook installed for
    // the dialog only; the start date's field shows `current`, replaced by a first key.
    virtual std::optional<std::string> ask_date() = 0;
    virtual std::optional<std::string> ask_start_date(const std::string& current) = 0;
    // notice_box with the lines; waits for a key or a click.
    virtual void notice(std::array<std::string_view, 2> lines) = 0;
    // Shows the summary text centred with the viewer's button bar under it.
    virtual void show_summary(std::string_view text) = 0;
    // The top band with FILE_SEARCH_COMPLETE_TITLE (LAST_RESULTS_COMPLETE_TITLE for a
    // search of the last results), the viewer help, view_result_file on row 5, and the
    // text window cleared afterwards.
    virtual void view_results(const std::filesystem::path& result_file, bool last_results) = 0;
};

// The search state: fresh at every entry to the search screen.
struct HistorySearchState {
    bool use_last_results = false;
    std::string start_date;
    std::uint64_t start_offset = 0;
    std::string search_title = PLAIN_SEARCH_TITLE;
};

// The menu loop. Returns true when the user leaves (both result files are then deleted) and
// false when the history file is missing, or the input cannot be opened, or the new result
// file cannot be created (also when its name in TEMP is taken by a file or link not ours).
bool history_search_menu(SearchScreen& screen, const platform::Files& files,
                         std::string_view history_name, const ResultPaths& paths);

// Asks for the start date and finds its header; returns the new start offset and updates
// the state's start date and title.
std::uint64_t choose_start_date(SearchScreen& screen, const platform::Files& files,
                                std::string_view history_name, HistorySearchState& state);

}  // namespace search
