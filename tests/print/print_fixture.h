#pragma once
// Small pieces the print tests share: a configuration with only what a form reads, a
// reporter that records what the writers show, and an in-memory spool that can fail.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "platform/files.h"
#include "print/form_output.h"
#include "shoplog/vehicle_line.h"

namespace print::testing {

struct ConfigFields {
    std::string_view tour1 = {}, tour2 = {}, tour3 = {};
    int top_margin = 0;
    int left_margin = 0;
    std::string_view city = {};
    std::string_view location = {};
};

inline config::ConfigRecord make_config(const ConfigFields& f) {
    config::ConfigRecord c;
    std::memset(&c, 0, sizeof c);
    shoplog::set_slot(c.tour_end_times[0], f.tour1);
    shoplog::set_slot(c.tour_end_times[1], f.tour2);
    shoplog::set_slot(c.tour_end_times[2], f.tour3);
    c.top_margin.set(f.top_margin);
    c.left_margin.set(f.left_margin);
    shoplog::set_slot(c.city_state_zip, f.city);
    shoplog::set_slot(c.grg_location, f.location);
    return c;
}

class RecordingReporter final : public FormReporter {
  public:
    void show_error(const FormMessage& message) override { errors.push_back(message); }
    void advance_busy() override { ++busy_steps; }
    std::vector<FormMessage> errors;
    int busy_steps = 0;
};

// A spool in memory; writes fail from the byte limit on, as on a full disk.
class MemorySpool final : public platform::OutputFile {
  public:
    explicit MemorySpool(std::size_t byte_limit = SIZE_MAX) : limit_(byte_limit) {}
    bool write(const void* data, std::size_t size) override {
        if (failed_ || bytes.size() + size > limit_) return !(failed_ = true);
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    bool ok() const override { return !failed_; }
    bool sync() override { return !failed_; }
    bool commit() override { return !failed_; }
    std::string bytes;

  private:
    std::size_t limit_;
    bool failed_ = false;
};

// Occurrences of a byte string in a stream.
inline int count_of(std::string_view stream, std::string_view what) {
    int n = 0;
    for (std::size_t at = stream.find(what); at != std::string_view::npos;
         at = stream.find(what, at + what.size()))
        ++n;
    return n;
}

}  // namespace print::testing
