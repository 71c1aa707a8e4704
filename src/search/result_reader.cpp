#include "search/result_reader.h"

#include "search/history_lines.h"

namespace search {

ResultFileReader::ResultFileReader(std::unique_ptr<platform::InputFile> file)
    : file_(std::move(file)) {
    if (!file_ || !file_->seek(0)) {
        lengths_.push_back(0);
        starts_.push_back(0);
        end_met_ = true;
        return;
    }
    // The indexed part is at most MAX_RESULT_LINES * 89 bytes, so a small block serves.
    HistoryReader reader(*file_, 0, 64 * 1024);
    HistoryLine piece;
    std::uint64_t position = 0;
    while (lengths_.size() < MAX_RESULT_LINES && reader.next(piece)) {
        lengths_.push_back(static_cast<std::uint8_t>(piece.text.size()));
        starts_.push_back(static_cast<std::uint32_t>(piece.position));
        position = piece.end();
    }
    // The read that meets the end is one more line, of length 0; after the limit it is
    // made only when nothing follows.
    end_met_ = lengths_.size() < MAX_RESULT_LINES || !reader.next(piece);
    if (end_met_) {
        lengths_.push_back(0);
        starts_.push_back(static_cast<std::uint32_t>(position));
    }
    end_position_ = position;
}

std::string ResultFileReader::line(std::size_t k) {
    if (k >= lengths_.size() || lengths_[k] == 0) return {};
    std::string text(lengths_[k], '\0');
    if (!file_->seek(starts_[k])) return {};
    std::size_t got = 0;
    while (got < text.size()) {
        std::size_t n = file_->read(text.data() + got, text.size() - got);
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

}  // namespace search
