#include "history/csv_rows.h"

#include <array>
#include <cstring>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/cp437.h"

namespace history {
namespace {

// Per code page 437 byte: its UTF-8 bytes and their number, and whether the byte makes a
// line take the careful path (not printable ASCII, or a comma or quote that needs quoting).
struct ByteTable {
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<bool, 256> special{};
    ByteTable() {
        for (int b = 0; b < 256; ++b) {
            std::string text;
            platform::cp437::append_utf8(text, static_cast<std::uint8_t>(b));
            for (std::size_t i = 0; i < text.size() && i < 3; ++i)
                utf8[b][i] = text[i];
            utf8[b][3] = static_cast<char>(text.size());
            special[b] = b < 0x20 || b >= 0x7F || b == ',' || b == '"';
        }
    }
};
const ByteTable table;

bool looks_like_formula(char first) {
    return first == '=' || first == '+' || first == '-' || first == '@';
}

// A field of a line that holds no special byte: copied as it stands.
char* write_plain(char* out, std::string_view text) {
    if (!text.empty() && looks_like_formula(text.front())) *out++ = '\'';
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Any field: quoted when it holds a comma or a quote, every byte in UTF-8.
char* write_text(char* out, std::string_view text) {
    bool quote = false;
    for (char c : text)
        quote = quote || c == ',' || c == '"';
    if (quote) *out++ = '"';
    if (!text.empty() && looks_like_formula(text.front())) *out++ = '\'';
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x20 && b < 0x7F) {
            *out++ = c;
            if (c == '"') *out++ = '"';
        } else {
            const auto& utf8 = table.utf8[b];
            for (int i = 0; i < utf8[3]; ++i)
                *out++ = utf8[i];
        }
    }
    if (quote) *out++ = '"';
    return out;
}

void write_year(char* out, int year) {
    out[0] = static_cast<char>('0' + (year / 1000) % 10);
    out[1] = static_cast<char>('0' + (year / 100) % 10);
    out[2] = static_cast<char>('0' + (year / 10) % 10);
    out[3] = static_cast<char>('0' + year % 10);
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// Whether any byte of the word is zero (exact for the word as a whole).
constexpr std::uint64_t has_zero_byte(std::uint64_t w) {
    return (w - ONES) & ~w & HIGHS;
}

// Whether the line holds only printable ASCII without commas and quotes: the common line,
// whose fields are copied as they stand. Eight bytes at a time.
bool is_plain(std::string_view line) {
    std::uint64_t bad = 0;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + i, 8);
        bad |= w & HIGHS;                         // 0x80 and above
        bad |= (w - 0x20 * ONES) & ~w & HIGHS;    // below 0x20
        bad |= has_zero_byte(w ^ (0x7F * ONES));  // DEL
        bad |= has_zero_byte(w ^ (',' * ONES));
        bad |= has_zero_byte(w ^ ('"' * ONES));
    }
    for (; i < line.size(); ++i)
        bad |= table.special[static_cast<std::uint8_t>(line[i])] ? 1 : 0;
    return bad == 0;
}

// The length of a slot of up to 16 bytes without the blanks that pad it on the right.
// The 16 bytes from text must be readable.
std::size_t trimmed_length(const char* text, std::size_t width) {
#ifdef __SSE2__
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const unsigned blanks =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    const unsigned filled = ~blanks & ((1u << width) - 1);
    return filled == 0 ? 0 : 32 - static_cast<std::size_t>(__builtin_clz(filled));
#else
    while (width > 0 && text[width - 1] == ' ')
        --width;
    return width;
#endif
}

// A field of a plain line: the whole slot is copied (the row has room) and the blanks that
// pad it are then left off.
template <Field F>
char* plain_field(char* out, const char* line) {
    constexpr FieldColumns columns = FIELD_COLUMNS[static_cast<std::size_t>(F)];
    const char* text = line + columns.start;
    std::size_t n;
    if constexpr (columns.start + 16 <= RECORD_LINE_WIDTH) {
        n = trimmed_length(text, columns.width);
    } else {
        n = columns.width;
        while (n > 0 && text[n - 1] == ' ')
            --n;
    }
    if constexpr (F == Field::days_in_shop) {
        while (n > 0 && *text == ' ') {
            ++text;
            --n;
        }
    }
    if constexpr (F == Field::completion_time) {
        if (n == 3 && text[0] == '0' && text[1] == '0' && text[2] == '0') n = 0;
    }
    if (looks_like_formula(*text) && n > 0) *out++ = '\'';
    std::memcpy(out, text, columns.width);
    out += n;
    *out++ = ',';
    return out;
}

}  // namespace

char* CsvRowWriter::write_date(char* out, std::string_view text) const {
    if (text.size() == 5 && text[2] == '/' && digit(text[0]) && digit(text[1]) && digit(text[3]) &&
        digit(text[4])) {
        const int month = (text[0] - '0') * 10 + (text[1] - '0');
        const int day = (text[3] - '0') * 10 + (text[4] - '0');
        const bool year_before =
            month > closeout_.month || (month == closeout_.month && day > closeout_.day);
        const int year = year_before ? closeout_.year - 1 : closeout_.year;
        if (day >= 1 && day <= days_in_month(year, month)) {
            std::memcpy(out, year_before ? year_before_text_ : year_text_, 4);
            out[4] = '-';
            out[5] = text[0];
            out[6] = text[1];
            out[7] = '-';
            out[8] = text[3];
            out[9] = text[4];
            return out + 10;
        }
    }
    return nullptr;
}

std::size_t CsvRowWriter::write(char* const start, const HistoryRecord& record) {
    if (record.closeout != closeout_ || closeout_text_[0] == 0) {
        closeout_ = record.closeout;
        write_iso_date(closeout_text_, closeout_);
        closeout_text_[10] = ',';
        write_year(year_text_, closeout_.year);
        write_year(year_before_text_, closeout_.year - 1);
    }
    char* out = start;
    std::memcpy(out, closeout_text_, sizeof closeout_text_);
    out += sizeof closeout_text_;

    if (is_plain(record.text)) {
        const char* line = record.text.data();
        out = plain_field<Field::station>(out, line);
        out = plain_field<Field::employee>(out, line);
        out = plain_field<Field::vehicle>(out, line);
        out = plain_field<Field::service_code>(out, line);
        out = plain_field<Field::spare_vehicle>(out, line);
        out = plain_field<Field::work_order_number>(out, line);
        for (Field date : {Field::work_order_date, Field::date_in_shop}) {
            const std::size_t column = FIELD_COLUMNS[static_cast<std::size_t>(date)].start;
            const std::string_view slot = record.text.substr(column, 5);
            char* const end = write_date(out, slot);
            if (end) {
                out = end;
            } else {
                std::string_view text = slot;
                while (!text.empty() && text.back() == ' ')
                    text.remove_suffix(1);
                out = write_plain(out, text);
            }
            *out++ = ',';
        }
        out = plain_field<Field::time_in_shop>(out, line);
        out = plain_field<Field::days_in_shop>(out, line);
        out = plain_field<Field::reason>(out, line);
        out = plain_field<Field::completion_time>(out, line) - 1;
    } else {
        for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
            const auto field = static_cast<Field>(i);
            if (i > 0) *out++ = ',';
            const std::string_view text = record.field(field);
            char* const date = field == Field::work_order_date || field == Field::date_in_shop
                                   ? write_date(out, text)
                                   : nullptr;
            out = date ? date : write_text(out, text);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<std::size_t>(out - start);
}

}  // namespace history
