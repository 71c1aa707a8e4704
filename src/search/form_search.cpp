/*
 * Asks for a text, looks for it in the formatted lines of both panes and moves the selection to
 * the first match in search order. The lines are formatted once into plain strings; the search
 * runs on those and returns a pane and an index, which the command turns into a pane switch and
 * list steps. The highlight comes last because it paints at the cursor row those steps leave
 * behind.
 */
#include "search/form_search.h"

#include <array>

#include "search/help_texts.h"
#include "shoplog/entry_validation.h"
#include "shoplog/line_format.h"
#include "tui/input_dialog.h"
#include "tui/message_box.h"
#include "tui/scopes.h"

namespace search {
namespace {

bool holds(const std::string& line, std::string_view text) {
    return line.find(text) != std::string::npos;
}

// Text i belongs to list line i, so an index found in the texts also serves as the list index.
std::vector<std::string> pane_texts(const shoplog::LineList& list) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(list.count));
    for (int i = 0; i < list.count; ++i)
        texts.push_back(shoplog::format_line(list[i]));
    return texts;
}

// The dialog with the previous text preselected; nullopt when cancelled or blank.
std::optional<std::string> ask_find_text(tui::Tui& ui, const std::string& previous) {
    // std::string::copy adds no terminator; the extra zeroed byte ends the text even when all 17
    // characters are used.
    std::array<char, FIND_TEXT_MAX_LENGTH + 1> buffer{};
    previous.copy(buffer.data(), FIND_TEXT_MAX_LENGTH);
    int result = tui::DIALOG_CANCELLED;
    {
        const tui::HelpContextScope help(ui, FORM_SEARCH_HELP);
        result = tui::text_input_dialog(ui, -1, -1, {FORM_SEARCH_PROMPT}, buffer.data(),
                                        FIND_TEXT_MAX_LENGTH, tui::FF_UPPER | tui::FF_PRESELECT);
    }
    std::string text(buffer.data());
    // A blank entry counts as a cancel, so the caller returns before it replaces the remembered
    // text.
    if (result != tui::DIALOG_CONFIRMED || shoplog::text_is_blank(text)) return std::nullopt;
    return text;
}

void highlight(tui::Tui& ui, const tui::ListWindow& pane, const std::string& line,
               const std::string& text) {
    const tui::TextStateScope saved(ui);
    const tui::PointerHidden hidden(ui);
    tui::set_text_window(ui, pane.lw_top, pane.lw_left, pane.lw_bottom, pane.lw_right);
    tui::set_text_colour(ui, FOUND_TEXT_COLOUR);
    tui::set_background_colour(ui, FOUND_BACKGROUND);
    for (std::size_t offset : occurrences(line, text)) {
        tui::set_text_position(ui, pane.lw_cursor_row, static_cast<int>(offset) + 1);
        tui::write_text(ui, text);
    }
}

}  // namespace

std::optional<FormMatch> find_in_form(const std::vector<std::string>& active_texts, int selected,
                                      const std::vector<std::string>& other_texts,
                                      std::string_view text) {
    const int active_count = static_cast<int>(active_texts.size());
    for (int i = selected + 1; i < active_count; ++i)
        if (holds(active_texts[static_cast<std::size_t>(i)], text)) return FormMatch{false, i};
    for (std::size_t i = 0; i < other_texts.size(); ++i)
        if (holds(other_texts[i], text)) return FormMatch{true, static_cast<int>(i)};
    for (int i = 0; i <= selected && i < active_count; ++i)
        if (holds(active_texts[static_cast<std::size_t>(i)], text)) return FormMatch{false, i};
    return std::nullopt;
}

std::vector<std::size_t> occurrences(std::string_view line, std::string_view text) {
    std::vector<std::size_t> found;
    // An empty text would be found at the same offset forever, since each search resumes
    // text.size() further on. Finds do not overlap: "AA" in "AAAA" gives 0 and 2.
    if (text.empty()) return found;
    for (std::size_t at = line.find(text); at != std::string_view::npos;
         at = line.find(text, at + text.size()))
        found.push_back(at);
    return found;
}

void search_current_form(tui::Tui& ui, const shoplog::ShopLog& log, FormPanes panes,
                         FormSearchState& state) {
    tui::show_title(ui, FORM_SEARCH_TITLE);
    std::optional<std::string> text = ask_find_text(ui, state.find_text);
    if (!text) return;
    // Stored before the search, so a text that is not found is offered again as well.
    state.find_text = *text;

    const bool upper_active = panes.active_list == &panes.in_shop;
    const shoplog::LineList& active_lines = upper_active ? log.in_shop_lines : log.completed_lines;
    const shoplog::LineList& other_lines = upper_active ? log.completed_lines : log.in_shop_lines;
    std::vector<std::string> active_texts = pane_texts(active_lines);
    std::vector<std::string> other_texts = pane_texts(other_lines);
    const int selected = active_texts.empty() ? -1 : panes.active_list->lw_index;

    std::optional<FormMatch> match = find_in_form(active_texts, selected, other_texts, *text);
    if (!match) {
        tui::notice_box(ui, {"^\"" + *text + "\" was not found"});
        return;
    }

    // Bound to the window itself and not to the active_list pointer, so it stays the same pane
    // when the switch changes that pointer.
    tui::ListWindow& pane =
        match->other_pane ? (upper_active ? panes.completed : panes.in_shop) : *panes.active_list;
    if (match->other_pane) {
        panes.switch_pane();
        // The other pane has lines (one matched), so the switch made it active.
        panes.active_list = &pane;
    }
    // One step at a time, so the pane scrolls as the steps require.
    while (pane.lw_index != match->index) {
        const int before = pane.lw_index;
        tui::list_update(ui, pane, match->index < before ? tui::ListOp::up : tui::ListOp::down);
        // A step that leaves the index unchanged ends the loop, which would otherwise never
        // finish.
        if (pane.lw_index == before) break;
    }
    const std::string& line = match->other_pane
                                  ? other_texts[static_cast<std::size_t>(match->index)]
                                  : active_texts[static_cast<std::size_t>(match->index)];
    highlight(ui, pane, line, *text);
}

}  // namespace search
