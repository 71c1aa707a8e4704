// The help texts, word for word as the program shows them.

#include "search/help_texts.h"

namespace search {

// The header declares the arrays without a size, so the closing nullptr is what marks their end; a
// new line must go before it. An empty string is a blank line in the box and ends nothing.
const char* const HISTORY_SEARCH_HELP[] = {
    "To search for a word or number in the completed vehicle",
    "file, select Match Word. To find all vehicles completed",
    "on a given date, select Match Date.",
    "",
    "If the search returns a large number of matches, it",
    "can be narrowed by selecting Use Last Results and",
    "searching for another match.",
    "",
    "Use Start From to set a beginning date for starting the",
    "search. This will also reduce the search time. (This date",
    "has no effect when searching for dates or last results.)",
    nullptr,
};

const char* const RESULT_VIEWER_HELP[] = {
    "Use cursor keys or scroll bar to view search",
    "results if they fill more than one screen.",
    "",
    "Completion times, if recorded, appear to the",
    "right of the Reason column. Shift the display",
    "with the Left & Right arrow keys to view the",
    "completion times.",
    "",
    "Press Esc to return to the Search Menu.",
    nullptr,
};

// ask_find_text makes this the help context for the text dialog; the scope there ends as soon as
// the dialog returns.
const char* const FORM_SEARCH_HELP[] = {
    "Enter an item to search",
    "for in the current DSLG",
    nullptr,
};

}  // namespace search
