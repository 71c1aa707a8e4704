#pragma once
// Helpers of the GLMSXLAT tests: a scratch directory, a console that records, and vehicle
// lines of the export layout (xlat_child.h: the real program run as a child process).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xlat/console.h"

namespace xlat_test {

namespace fs = std::filesystem;

class ScratchDirectory {
  public:
    // A new directory of its own under the system's temporary directory.
    ScratchDirectory() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (;;) {
            path_ = fs::temp_directory_path() / ("glmsxlat-test-" + std::to_string(random()));
            if (fs::create_directory(path_)) return;
        }
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::optional<std::string> read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

  private:
    fs::path path_;
};

// Records the program's text; keys come from a script; every tick request moves time on by
// one tick, so the spinner moves every fifth call.
class RecordingConsole final : public xlat::XlatConsole {
  public:
    void out(std::string_view text) override { output += text; }
    void err(std::string_view text) override { errors += text; }
    int read_key() override {
        if (keys.empty()) return -1;
        int key = keys.front();
        keys.pop_front();
        return key;
    }
    void discard_waiting_key() override {
        if (!keys.empty()) keys.pop_front();
    }
    std::uint32_t ticks() override { return now++; }

    std::string output;
    std::string errors;
    std::deque<int> keys;
    std::uint32_t now = 0;
};

inline std::string config_text(const std::string& vehicles = "VEHICLE.TXT",
                               const std::string& mods = "MODS.TXT",
                               const std::string& lookup = "VEH.DAT") {
    return "S/36 vehicle file=  " + vehicles + "\r\nS/36 mod file=      " + mods +
           "\r\nDSLG GLMS file=     " + lookup + "\r\n";
}

// 198 characters of a vehicle's data: its number and a fill that tells lines apart.
inline std::string vehicle_data(const std::string& number, char fill) {
    return number + std::string(198 - number.size(), fill);
}

// The record GLMSXLAT writes for that data.
inline std::string record(const std::string& data) {
    return data + "\r\n";
}

// A modification line: code, vehicle number and status at bytes 54-55.
inline std::string mod_line(const std::string& code, const std::string& number,
                            const std::string& status) {
    std::string line(60, ' ');
    line.replace(0, 4, code);
    line.replace(4, 7, number);
    line.replace(54, 2, status);
    return line + "\n";
}

// The record's modification fields, bytes 128 to 193.
inline std::string mods_of(const std::string& record) {
    return record.substr(128, 66);
}

}  // namespace xlat_test
