#pragma once
// The texts of the result files: CR LF text that begins with one or more header lines and
// ends with an empty line and one or more summary lines, every header and summary line
// beginning with the result marker.

#include <cstdint>
#include <string>
#include <string_view>

namespace search {

inline constexpr std::string_view result_marker = "  =======>";
inline constexpr std::string_view CRLF = "\r\n";
inline constexpr char NEW_RESULTS_NAME[] = "$$DSLG$$.TMP";
inline constexpr char LAST_RESULTS_NAME[] = "$$DSXX$$.TMP";

// What marks a group header line of the history file, and what the start date's header
// line must contain (the closeout writes "Completed on MM/DD/YY:").
inline constexpr std::string_view HEADER_WORD = "Completed";
inline constexpr std::string_view START_HEADER_WORD = "ompleted";

// The two words of the word search header that say what was searched.
struct SearchedWhat {
    std::string first;
    std::string second;
};
SearchedWhat searched_complete_file();
SearchedWhat searched_from(std::string_view start_date);
SearchedWhat searched_prior_results();

// "  =======>      ***  Searching Complete File for "WORD"  ***" and the line end.
std::string word_search_header(const SearchedWhat& what, std::string_view word);
// "  =======>      Date Search" and the line end.
std::string date_search_header();

// The search labels of the summaries: Search for "WORD" and Date Search 03/07/96:
std::string word_search_label(std::string_view word);
std::string date_search_label(std::string_view date);

// The summary of a search. The line, with its line end, is
// "  =======>   *** LABEL 3 Matches in 120 Records ***" or
// "  =======>       *** LABEL   Not Found   ***"; the search screen shows it from its 13th
// character (the "Matches" form) or its 17th (the "Not Found" form), without the line end.
struct Summary {
    std::string line;
    std::string display_text;
};
Summary make_summary(std::int64_t matches, std::int64_t vehicle_lines, std::string_view label);

}  // namespace search
