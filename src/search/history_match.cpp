#include "search/history_match.h"

#include <string>

#include "search/history_lines.h"

namespace search {
namespace {

// What the search writes, gathered into large writes. Each write reaches the file whole or
// not at all (private_files.h) and is made between two lines, so the file always ends after a
// whole line. The counts of the search are noted at every write that succeeded; at the first
// failure they go back to those, so the summary counts exactly the lines in the file, and the
// reading stops there.
class ResultWriter {
  public:
    ResultWriter(platform::OutputFile& output, SearchFeedback& feedback)
        : output_(output), feedback_(feedback) {}

    void put(std::string_view text) {
        if (!failed_) held_ += text;
    }
    // Between two lines: writes what is held once it is large. False once a write failed.
    bool write_if_large(SearchResult& counts) {
        return held_.size() < WRITE_SIZE ? !failed_ : write(counts);
    }
    // Writes all that is held; counts become those of the file when that fails.
    bool write(SearchResult& counts) {
        if (!failed_ && !held_.empty() && (!output_.write(held_) || !output_.ok())) {
            failed_ = true;
            feedback_.write_failed();
        }
        held_.clear();
        if (failed_) {
            counts.matches = written_.matches;
            counts.vehicle_lines = written_.vehicle_lines;
        } else {
            written_ = counts;
        }
        return !failed_;
    }
    bool failed() const { return failed_; }

  private:
    // Small enough that a full disk loses little of what would still have fitted (the lines
    // of a write that fails are not kept), large enough that a search that matches nearly
    // every line is not slowed by a call per line.
    static constexpr std::size_t WRITE_SIZE = 2048;

    platform::OutputFile& output_;
    SearchFeedback& feedback_;
    std::string held_;
    SearchResult written_;
    bool failed_ = false;
};

constexpr std::size_t HISTORY_BLOCK = 1 << 20;

// Steps the feedback for the first line and every FEEDBACK_LINES lines after it.
class FeedbackPacer {
  public:
    explicit FeedbackPacer(SearchFeedback& feedback) : feedback_(feedback) {}
    void line_read() {
        if (lines_++ % FEEDBACK_LINES == 0) feedback_.step();
    }
    // A reader of the input that also steps the feedback before every read of the file: the
    // box is up before the first read, and keeps moving while a slow file is read.
    HistoryReader reader_of(platform::InputFile& input) {
        return HistoryReader(input, 0, HISTORY_BLOCK, [this] { feedback_.step(); });
    }

  private:
    SearchFeedback& feedback_;
    std::uint64_t lines_ = 0;
};

bool is_empty_line(std::string_view line) {
    return !line.empty() && (line[0] == '\r' || line[0] == '\n');
}

// The results found are written first; the summary then counts what is in the file.
SearchResult finish(ResultWriter& out, SearchFeedback& feedback, SearchResult result,
                    std::string_view label) {
    const bool results_written = out.write(result);
    feedback.done();
    result.summary = make_summary(result.matches, result.vehicle_lines, label);
    if (results_written) {
        out.put(result.summary.line);
        out.write(result);
    }
    result.write_failed = out.failed();
    return result;
}

}  // namespace

SearchResult match_word_search(platform::InputFile& input, platform::OutputFile& output,
                               const WordSearch& search, SearchFeedback& feedback) {
    ResultWriter out(output, feedback);
    FeedbackPacer pacer(feedback);
    HistoryReader reader = pacer.reader_of(input);
    HistoryLine line;
    bool have_line = reader.next(line);

    SearchedWhat what = searched_complete_file();
    if (search.use_last_results) {
        // The header lines of the earlier searches come first, oldest first.
        while (have_line && starts_with(line.text, result_marker)) {
            out.put(line.text);
            have_line = reader.next(line);
        }
        what = searched_prior_results();
    } else if (!search.start_date.empty()) {
        what = searched_from(search.start_date);
    }
    out.put(word_search_header(what, search.word));

    OccurrenceFinder header_word(HEADER_WORD);
    OccurrenceFinder word(search.word);
    std::string group_header;
    bool header_pending = false;
    bool summaries_copied = false;
    SearchResult result;
    for (; have_line && out.write_if_large(result); have_line = reader.next(line)) {
        pacer.line_read();
        if (is_empty_line(line.text)) continue;
        if (starts_with(line.text, result_marker)) {
            // The summaries of the earlier searches: kept as they are, after the empty line.
            out.put(CRLF);
            out.put(line.text);
            reader.copy_rest([&](std::string_view bytes) {
                out.put(bytes);
                return true;
            });
            summaries_copied = true;
            break;
        }
        bool is_header = header_word.contains(reader, line);
        if (is_header && !equal_ignoring_case(line.text, group_header)) {
            group_header.assign(line.text);
            header_pending = true;
            continue;
        }
        if (!is_header) ++result.vehicle_lines;
        if (word.contains(reader, line)) {
            if (header_pending) {
                out.put(group_header);
                header_pending = false;
            }
            if (!equal_ignoring_case(line.text, group_header)) {
                out.put(line.text);
                ++result.matches;
            }
        }
    }
    // Exactly one empty line stands before the summaries, also when the earlier results
    // had lost theirs.
    if (!summaries_copied) out.put(CRLF);
    return finish(out, feedback, result, word_search_label(search.word));
}

SearchResult match_date_search(platform::InputFile& input, platform::OutputFile& output,
                               std::string_view date, SearchFeedback& feedback) {
    ResultWriter out(output, feedback);
    FeedbackPacer pacer(feedback);
    HistoryReader reader = pacer.reader_of(input);
    out.put(date_search_header());

    OccurrenceFinder header_word(HEADER_WORD);
    OccurrenceFinder date_text(date);
    bool in_group = false;
    SearchResult result;
    HistoryLine line;
    while (out.write_if_large(result) && reader.next(line)) {
        pacer.line_read();
        if (is_empty_line(line.text) || starts_with(line.text, result_marker)) continue;
        bool is_header = header_word.contains(reader, line);
        if (!is_header) ++result.vehicle_lines;
        bool has_date = date_text.contains(reader, line);
        if (!in_group) {
            if (has_date) {
                in_group = true;
                // The date's header is written once, however often the date was closed out.
                if (result.matches == 0) out.put(line.text);
            }
        } else if (has_date) {
            continue;
        } else if (is_header) {
            in_group = false;
        } else {
            out.put(line.text);
            ++result.matches;
        }
    }
    out.put(CRLF);
    return finish(out, feedback, result, date_search_label(date));
}

std::optional<std::uint64_t> find_start_position(platform::InputFile& input, std::string_view date,
                                                 SearchFeedback& feedback) {
    FeedbackPacer pacer(feedback);
    if (!input.seek(0)) return std::nullopt;
    HistoryReader reader = pacer.reader_of(input);
    OccurrenceFinder header_word(START_HEADER_WORD);
    OccurrenceFinder date_text(date);
    HistoryLine line;
    std::optional<std::uint64_t> found;
    while (reader.next(line)) {
        pacer.line_read();
        bool has_header_word = header_word.contains(reader, line);
        bool has_date = date_text.contains(reader, line);
        if (has_header_word && has_date) {
            found = line.position;
            break;
        }
    }
    feedback.done();
    return found;
}

}  // namespace search
