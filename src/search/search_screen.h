#pragma once
// The history search on the toolkit: the search screen below its top band, with the button
// bar of the menu, the dialogs of the word, the date and the start date, the "Please Wait..."
// box while a search reads, the summary and the result viewer.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "platform/files.h"
#include "search/history_search.h"
#include "search/result_viewer.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace search {

inline constexpr int RESULT_VIEWER_TOP_ROW = 5;

// The search menu's buttons; each button's code is the character its key gives.
inline constexpr tui::Button START_FROM_BUTTON = {'S', " `Start from "};
inline constexpr tui::Button MATCH_WORD_BUTTON = {'M', " `Match Word "};
inline constexpr tui::Button MATCH_DATE_BUTTON = {'D', " Match `Date "};
inline constexpr tui::Button USE_LAST_BUTTON = {'L', " Use `Last Results "};
inline constexpr tui::Button SEARCH_CANCEL_BUTTON = {27, "~\x1b <`E`s`c> Cancel "};
// The summary's button bar: back to the menu and print.
inline constexpr tui::Button VIEWER_MENU_BUTTON = {tui::KEY_ESC, "~\x1b <`E`s`c> or `0 for Menu "};
inline constexpr tui::Button VIEWER_PRINT_BUTTON = {platform::alt_letter_key('P'),
                                                    " <`A`l`t-`P> to Print "};
// The blank columns between two buttons of a bar: two, so that all five buttons of the menu
// fit in the 78 columns of the band.
inline constexpr int BUTTON_GAP = 2;

// The menu's buttons for the state, in bar order, with the gaps; ends with a null label.
// The labels live in `storage`.
std::vector<tui::Button> search_menu_buttons(const SearchMenuView& view,
                                             std::vector<std::string>& storage);

class ToolkitSearchScreen final : public SearchScreen {
  public:
    ToolkitSearchScreen(tui::Tui& ui, StandardPrinter* printer) : ui_(ui), printer_(printer) {}

    void show_menu(const SearchMenuView& view) override;
    int wait_command() override;
    void beep(int frequency) override;
    void show_title(std::string_view title) override;
    void show_searching() override;
    std::optional<std::string> ask_word() override;
    std::optional<std::string> ask_date() override;
    std::optional<std::string> ask_start_date(const std::string& current) override;
    void notice(std::array<std::string_view, 2> lines) override;
    void show_summary(std::string_view text) override;
    void view_results(const std::filesystem::path& result_file, bool last_results) override;

    void step() override;
    void done() override;
    void write_failed() override;

  private:
    std::optional<std::string> ask(std::string_view prompt, int max_length,
                                   const std::string& preset, std::uint16_t flags, bool date);

    tui::Tui& ui_;
    StandardPrinter* printer_;
    std::vector<std::string> label_storage_;
    std::vector<tui::Button> buttons_;
};

// Search Past DSLG (command 302) and the /S mode: the search screen over rows 2 to the last
// row, the menu loop, and the screen put back. Returns true when the user left the search,
// false when the history file is missing or a file of the search could not be opened or
// created (the caller then shows SEARCH_FILE_MISSING_LINES). The result files lie in TEMP when it
// names a directory, else in the files' directory; the overloads without paths claim a pair
// no other search uses (claim_result_paths) for as long as the screen is open.
bool search_history(tui::Tui& ui, const platform::Files& files, std::string_view history_name,
                    const ResultPaths& paths, StandardPrinter* printer);
bool search_history(tui::Tui& ui, const platform::Files& files, std::string_view history_name,
                    StandardPrinter* printer);
// The history file the configuration names.
bool search_history(tui::Tui& ui, const platform::Files& files, const config::ConfigRecord& config,
                    StandardPrinter* printer);

}  // namespace search
