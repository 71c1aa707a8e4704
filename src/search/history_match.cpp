#include "search/history_match.h"

#include <string>

#include "search/history_lines.h"

namespace search {
namespace {

// Writes to the result file and notes the first failure, which ends the reading.
class ResultWriter {
  public:
    ResultWriter(platform::OutputFile& output, SearchFeedback& feedback)
        : output_(output), feedback_(feedback) {}

    bool put(std::string_view text) {
        if (failed_) return false;
        if (!output_.write(text) || !output_.ok()) {
            failed_ = true;
            feedback_.write_failed();
        }
        return !failed_;
    }
    bool failed() const { return failed_; }

  private:
    platform::OutputFile& output_;
    SearchFeedback& feedback_;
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

SearchResult finish(ResultWriter& out, SearchFeedback& feedback, SearchResult result,
                    std::string_view label) {
    feedback.done();
    result.summary = make_summary(result.matches, result.vehicle_lines, label);
    out.put(result.summary.line);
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
    for (; have_line && !out.failed(); have_line = reader.next(line)) {
        pacer.line_read();
        if (is_empty_line(line.text)) continue;
        if (starts_with(line.text, result_marker)) {
            // The summaries of the earlier searches: kept as they are, after the empty line.
            out.put(CRLF);
            out.put(line.text);
            reader.copy_rest([&](std::string_view bytes) { return out.put(bytes); });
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
    while (!out.failed() && reader.next(line)) {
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
