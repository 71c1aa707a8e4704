/*
 * Builds the header, label and summary texts of the result files as plain strings, with no state
 * and no file access. A label made here for a word or a date is meant to be handed to
 * make_summary, which wraps it in the counts or the "Not Found" form.
 */
#include "search/result_format.h"

namespace search {
namespace {

// The marker left-aligned in a field of the width, as "%-*s" would give it.
std::string padded_marker(std::size_t width) {
    // The marker has 10 characters, so a width of 16 adds 6 blanks and 12 adds 2; a marker wider
    // than the field would be kept whole.
    std::string text(result_marker);
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

SearchedWhat searched_complete_file() {
    return {"Complete", "File"};
}
SearchedWhat searched_from(std::string_view start_date) {
    return {"from", std::string(start_date)};
}
SearchedWhat searched_prior_results() {
    return {"Prior", "Results"};
}

std::string word_search_header(const SearchedWhat& what, std::string_view word) {
    std::string line = padded_marker(16);
    line += "***  Searching ";
    line += what.first;
    line += ' ';
    line += what.second;
    line += " for \"";
    line += word;
    line += "\"  ***";
    line += CRLF;
    return line;
}

std::string date_search_header() {
    std::string line = padded_marker(16);
    line += "Date Search";
    line += CRLF;
    return line;
}

std::string word_search_label(std::string_view word) {
    std::string label = "Search for \"";
    label += word;
    label += '"';
    return label;
}

std::string date_search_label(std::string_view date) {
    std::string label = "Date Search ";
    label += date;
    label += ':';
    return label;
}

Summary make_summary(std::int64_t matches, std::int64_t vehicle_lines, std::string_view label) {
    std::string text;
    std::size_t shown_from;
    // shown_from equals the padded width of its branch, so the displayed text starts at the blank
    // before the asterisks. The two must be changed together, or the screen would show part of the
    // marker or lose part of the text.
    if (matches > 0) {
        text = padded_marker(12);
        shown_from = 12;
        text += " *** ";
        text += label;
        text += ' ' + std::to_string(matches) + " Matches in " + std::to_string(vehicle_lines) +
                " Records ***";
    } else {
        text = padded_marker(16);
        shown_from = 16;
        text += " *** ";
        text += label;
        text += "   Not Found   ***";
    }
    return {text + std::string(CRLF), text.substr(shown_from)};
}

}  // namespace search
