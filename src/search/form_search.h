#pragma once
// Find in Current DSLG: a word or number among the lines of both panes. The search starts
// after the selected line of the active pane, goes on through the other pane and ends with
// the selected line itself; the line found becomes the selection, its pane the active one,
// and every occurrence of the text in it is highlighted until the pane redraws that line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shoplog/shop_log.h"
#include "tui/list_window.h"
#include "tui/tui.h"

namespace search {

inline constexpr char FORM_SEARCH_TITLE[] = " Search this DSLG ";
inline constexpr char FORM_SEARCH_PROMPT[] = "Search for:";  // the field's label adds " ["
inline constexpr int FIND_TEXT_MAX_LENGTH = 17;
// The highlight of an occurrence: bright white on light grey.
inline constexpr int FOUND_TEXT_COLOUR = 15;
inline constexpr int FOUND_BACKGROUND = 7;

// What the command keeps for the whole run: the last text searched for, offered again.
struct FormSearchState {
    std::string find_text;
};

// Where the text was found: in the active pane or the other one, and the line's index.
struct FormMatch {
    bool other_pane = false;
    int index = 0;
    friend bool operator==(const FormMatch&, const FormMatch&) = default;
};

// The search order over the pane texts: the active pane's lines after `selected`, the other
// pane from first to last, then the active pane from its first line up to and including
// `selected`. An exact, case-sensitive substring test. nullopt when no line holds the text.
std::optional<FormMatch> find_in_form(const std::vector<std::string>& active_texts, int selected,
                                      const std::vector<std::string>& other_texts,
                                      std::string_view text);

// The offsets (from 0) of every occurrence of the text in a line, left to right, each search
// resuming just after the end of the previous occurrence.
std::vector<std::size_t> occurrences(std::string_view line, std::string_view text);

// The two panes of the main screen and which one has the focus. switch_pane is the main
// screen's pane switch: it makes the other pane active_list when that pane has lines.
struct FormPanes {
    tui::ListWindow& in_shop;
    tui::ListWindow& completed;
    tui::ListWindow*& active_list;
    std::function<void()> switch_pane;
};

// Command 301. Asks for the text (the previous one preselected), searches, and either
// selects and highlights the line found or shows the "was not found" notice.
void search_current_form(tui::Tui& ui, const shoplog::ShopLog& log, FormPanes panes,
                         FormSearchState& state);

}  // namespace search
