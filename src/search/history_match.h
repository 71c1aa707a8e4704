#pragma once
// The two history searches, Match Word and Match Date, and the search for a start date's
// position. They read the input (the history file, or the last result file for a search
// of the last results) from its current position and write a complete result file: the
// header lines, the lines found, an empty line and the summary lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "search/result_format.h"

namespace search {

inline constexpr std::array<std::string_view, 2> WRITE_ERROR_LINES = {
    "An error occurred while writing to a temporary",
    "file. Search results may be incomplete.",
};

// The feedback a search gives while it reads. The screen shows the "Please Wait..." box and
// the write-error help box; tests record or ignore them.
class SearchFeedback {
  public:
    virtual ~SearchFeedback() = default;
    // Called as lines are read: the first call opens the "Please Wait..." box, later calls
    // advance it and run the idle work. Called for the first line and then once every
    // FEEDBACK_LINES lines, so the box keeps moving without a call per line.
    virtual void step() {}
    // Closes the "Please Wait..." box (nothing when it is not open).
    virtual void done() {}
    // A write to the result file failed: the help box of WRITE_ERROR_LINES.
    virtual void write_failed() {}
};

inline constexpr std::uint64_t FEEDBACK_LINES = 256;

struct WordSearch {
    std::string word;               // matched exactly, case-sensitive
    bool use_last_results = false;  // the input is the last result file
    std::string start_date;         // MM/DD/YY when the search starts at a date, else empty
};

struct SearchResult {
    std::int64_t matches = 0;
    std::int64_t vehicle_lines = 0;
    bool write_failed = false;
    Summary summary;
};

// Every line that contains the word, each under its group header.
SearchResult match_word_search(platform::InputFile& input, platform::OutputFile& output,
                               const WordSearch& search, SearchFeedback& feedback);

// Every vehicle of the groups whose header contains the date (MM/DD/YY, as
// validate_full_date leaves it), under one header line.
SearchResult match_date_search(platform::InputFile& input, platform::OutputFile& output,
                               std::string_view date, SearchFeedback& feedback);

// The position of the first line that contains both "ompleted" and the date, read from the
// input's start; nullopt when no line does.
std::optional<std::uint64_t> find_start_position(platform::InputFile& input, std::string_view date,
                                                 SearchFeedback& feedback);

}  // namespace search
