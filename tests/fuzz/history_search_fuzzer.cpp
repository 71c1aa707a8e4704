// Random history files through the word search, the date search, the start date search
// and the result viewer's line table. The first input byte picks the search word's length;
// the word is taken from the input itself so that it sometimes matches.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../search/memory_files.h"
#include "search/history_match.h"
#include "search/result_reader.h"

namespace {

struct Quiet : search::SearchFeedback {};

// A failed check stops the fuzzer with the input that broke it.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t word_length = data[0] % 20;
    std::string history(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string word = history.substr(0, std::min(word_length, history.size()));
    Quiet quiet;

    search::WordSearch what;
    what.word = word;
    what.use_last_results = (data[0] & 0x80) != 0;
    search_test::MemoryInput input(history, 1 + data[0] % 97);
    search_test::MemoryOutput output;
    search::SearchResult words = search::match_word_search(input, output, what, quiet);
    check(words.matches <= words.vehicle_lines);
    check(!words.write_failed);
    // Header lines first, the summary last.
    check(output.bytes().starts_with(search::result_marker));
    check(output.bytes().ends_with(words.summary.line));

    // The result file is itself a valid input for a search of the last results.
    search_test::MemoryInput again(output.bytes());
    search_test::MemoryOutput narrowed;
    what.use_last_results = true;
    search::match_word_search(again, narrowed, what, quiet);

    search_test::MemoryInput dated(history);
    search_test::MemoryOutput by_date;
    search::SearchResult dates = search::match_date_search(dated, by_date, "03/07/96", quiet);
    check(dates.matches <= dates.vehicle_lines);

    search_test::MemoryInput start(history);
    auto position = search::find_start_position(start, word.empty() ? "03/07/96" : word, quiet);
    check(!position || *position < history.size());

    search::ResultFileReader reader(std::make_unique<search_test::MemoryInput>(history, 61));
    check(reader.line_count() >= 1 && reader.line_count() <= search::MAX_RESULT_LINES + 1);
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < reader.line_count(); ++k) {
        check(reader.length(k) <= 89);
        check(reader.start(k) == total);
        total += reader.length(k);
        check(reader.line(k).size() <= reader.length(k));
    }
    check(total == reader.end_position());
    check(!reader.end_met() || total == history.size());
    return 0;
}
