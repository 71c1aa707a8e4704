/*
 * Cuts bytes fed in chunks of any size into lines and sorts each into closeout header, record or
 * damage. feed finds the line ends and keeps an unfinished line in carry_; line strips the CR and
 * splits at NUL bytes; take_piece judges each piece. A header sets closeout_, which dates the
 * records after it, so bytes must come in file order. finish must follow the last feed, or a last
 * line without a newline is lost.
 */
#include "history/history_reader.h"

#include <cstring>

namespace history {
namespace {

// A line longer than this is damage whatever it holds; of it only the last bytes are kept.
constexpr std::size_t MAX_CARRY = 1024;
constexpr std::size_t KEPT_TAIL = 128;

// The columns between the fields, which a record line always has blank.
constexpr std::size_t SEPARATORS[] = {9, 15, 23, 26, 34, 39, 45, 51, 56, 60, 77};

std::string with_length(const char* what, std::uint64_t length) {
    return std::string(what) + " (" + std::to_string(length) + " characters)";
}

}  // namespace

bool parse_header(std::string_view text, Date& date) {
    if (text.size() != HEADER_WIDTH || text.substr(0, HEADER_START.size()) != HEADER_START ||
        text.back() != ':')
        return false;
    const auto parsed = parse_full_date(text.substr(HEADER_START.size(), 8));
    if (!parsed) return false;
    date = *parsed;
    return true;
}

// The length is tested first so that the column reads stay in bounds. What the fields hold is not
// looked at.
bool is_record_line(std::string_view text) {
    if (text.size() != RECORD_LINE_WIDTH) return false;
    for (std::size_t column : SEPARATORS)
        if (text[column] != ' ') return false;
    return true;
}

void PartialLine::append(std::string_view bytes) {
    // length counts the erased bytes too, so a damage report can give the line's true length.
    length += bytes.size();
    text.append(bytes);
    if (text.size() > MAX_CARRY) {
        // With 1000 bytes carried and 100 more, the first 972 go and 128 stay, while length says
        // 1100.
        text.erase(0, text.size() - KEPT_TAIL);
        cut = true;
    }
}

void HistoryReader::feed(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                  : bytes.size();
        const std::string_view part = bytes.substr(pos, end - pos);
        // A line that lies wholly within these bytes is passed on without a copy; just one that
        // spans calls goes through carry_.
        if (!found || carry_.length > 0) {
            carry_.append(part);
            if (!found) return;
            finish();
        } else {
            line(part, false);
        }
        pos = end + 1;
    }
}

void HistoryReader::finish() {
    // Input that ends in a newline leaves nothing here, so no extra line is counted and a second
    // call does nothing.
    if (carry_.length == 0) return;
    line(carry_.text, carry_.cut);
    // Reset only after line(), which reads both the carried text and carry_.length.
    carry_ = PartialLine{};
}

void HistoryReader::line(std::string_view text, bool cut) {
    // Empty lines count too, so the numbers match the file's.
    ++line_number_;
    std::uint64_t length = cut ? carry_.length : text.size();
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
        --length;
    }
    if (text.empty()) return;  // an empty line holds nothing to lose
    if (std::memchr(text.data(), '\0', text.size()) == nullptr) {
        const std::string reason = take_piece(text, cut, length);
        if (!reason.empty()) sink_.damaged(line_number_, reason);
        return;
    }
    // Good pieces between NUL bytes still count as headers or records; the line is reported once,
    // with the first piece's reason.
    std::string first_reason;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == '\0')
            ++pos;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\0')
            ++end;
        if (end > pos) {
            // Only a piece at the very start of the kept tail has lost its beginning; those after
            // a NUL are whole.
            const bool piece_cut = cut && pos == 0;
            std::string reason =
                take_piece(text.substr(pos, end - pos), piece_cut, piece_cut ? length : end - pos);
            if (first_reason.empty()) first_reason = std::move(reason);
        }
        pos = end;
    }
    sink_.damaged(line_number_, first_reason.empty() ? "NUL bytes" : "NUL bytes, " + first_reason);
}

std::string HistoryReader::take_piece(std::string_view piece, bool cut, std::uint64_t length) {
    Date date;
    // A cut tail is not tried as a whole line: it might fit by chance while being just the end of
    // a longer one.
    if (!cut) {
        if (parse_header(piece, date)) {
            closeout_ = date;
            have_date_ = true;
            return {};
        }
        if (is_record_line(piece)) {
            if (have_date_) {
                sink_.record(HistoryRecord{closeout_, line_number_, piece});
            } else if (earlier_closeout_) {
                sink_.record_of_earlier_closeout(HistoryRecord{{}, line_number_, piece});
            } else {
                return std::string(RECORD_BEFORE_ANY_HEADER);
            }
            return {};
        }
    }
    // A closeout cut off in the middle of a line, then the next one's header after it.
    const std::size_t at = piece.rfind(HEADER_START);
    // Position 0 of an uncut piece was already tried above; in a cut one a header may begin right
    // at the tail's start.
    if (at != std::string_view::npos && (at > 0 || cut) && parse_header(piece.substr(at), date)) {
        closeout_ = date;
        have_date_ = true;
        // The new date holds from here on, though the line is reported. The length covers just the
        // torn part: 40 characters before a header give 40.
        return with_length("torn line before a header", length - (piece.size() - at));
    }
    if (!cut && piece.substr(0, HEADER_START.size()) == HEADER_START) return "damaged header";
    if (cut || piece.size() > RECORD_LINE_WIDTH) return with_length("line too long", length);
    if (piece.size() < RECORD_LINE_WIDTH) return with_length("torn line", length);
    // Only pieces of exactly the record width get here, so some separator column was not blank.
    return "fields out of place";
}

}  // namespace history
