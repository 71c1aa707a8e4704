/*
 * Reads the settings file through LineReader and passes each line to apply_xlat_config_line, which
 * writes the value into the matching field of the caller's XlatConfig. A field whose key does not
 * turn up keeps what the caller had in it. The result sums key lines, so a key given twice counts
 * twice.
 */
#include "xlat/xlat_config.h"

#include <algorithm>

#include "platform/files.h"
#include "xlat/line_reader.h"

namespace xlat {

namespace {

constexpr std::size_t MAX_CONFIG_LINE = 254;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The size test must come first: std::equal reads key.size() characters of the line without
// checking its end.
bool starts_with_key(std::string_view line, std::string_view key) {
    return line.size() >= key.size() &&
           std::equal(key.begin(), key.end(), line.begin(),
                      [](char k, char l) { return upper(k) == upper(l); });
}

}  // namespace

int apply_xlat_config_line(std::string_view line, XlatConfig& config) {
    const std::pair<std::string_view, std::string*> keys[] = {
        {VEHICLE_FILE_KEY, &config.xlat_vehicle_file},
        {MOD_FILE_KEY, &config.xlat_mod_file},
        {LOOKUP_FILE_KEY, &config.xlat_lookup_file},
    };
    int count = 0;
    for (const auto& [key, value] : keys) {
        if (!starts_with_key(line, key)) continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) break;
        // For "DSLG GLMS file=     VEH.DAT" plus CR, the "=" is at 14, begin moves from 15 to 20
        // and end from 28 back to 27.
        std::size_t begin = equals + 1;
        while (begin < line.size() && is_blank(line[begin]))
            ++begin;
        // Trailing blanks (and the CR of a DOS line end) are no part of a file name.
        std::size_t end = line.size();
        // Stopping at begin lets an all-blank value become an empty string, which still replaces
        // the field and counts.
        while (end > begin && is_blank(line[end - 1]))
            --end;
        value->assign(line.substr(begin, end - begin));
        std::transform(value->begin(), value->end(), value->begin(), upper);
        ++count;
    }
    return count;
}

int read_xlat_config(const std::filesystem::path& directory, XlatConfig& config,
                     const std::function<bool()>& stop) {
    const std::unique_ptr<platform::InputFile> file =
        platform::Files(directory).open_read(XLAT_CONFIG_FILE_NAME);
    if (!file) return 0;
    LineReader reader(*file, stop);
    std::string line;
    int count = 0;
    for (;;) {
        LineReader::Result result = reader.next(line, MAX_CONFIG_LINE);
        // An error or a stop keeps the lines applied so far and their count.
        if (result == LineReader::Result::end || result == LineReader::Result::error ||
            result == LineReader::Result::stopped) {
            break;
        }
        count += apply_xlat_config_line(line, config);
        // The last piece carries text, so it is applied before the loop ends.
        if (result == LineReader::Result::final_piece) break;
    }
    return count;
}

}  // namespace xlat
