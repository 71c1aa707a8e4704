// Any bytes as the two exports of GLMSXLAT: the run must succeed and write one whole record
// per line of the vehicle export, in stable key order, each line's data kept in the bytes
// the modification pass does not touch; a second run on its own output must give it back
// unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_directory.h"
#include "xlat/pointer_table.h"
#include "xlat/translation.h"

namespace {

class SilentConsole final : public xlat::XlatConsole {
  public:
    void out(std::string_view) override {}
    void err(std::string_view) override {}
    int read_key() override { return -1; }
    void discard_waiting_key() override {}
    std::uint32_t ticks() override { return 0; }
};

void write(const std::string& name, std::string_view bytes) {
    std::ofstream out(fuzz_directory() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) __builtin_trap();
}

std::string read(const std::string& name) {
    std::ifstream in(fuzz_directory() / name, std::ios::binary);
    if (!in) __builtin_trap();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

int run(const char* config) {
    write("GLMSDATA.CFG", config);
    SilentConsole console;
    return xlat::run_glmsxlat({fuzz_directory(), console, nullptr});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the rest between the vehicle and the modification export.
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = bytes.size() * data[0] / 255;
    const std::string_view vehicles = bytes.substr(0, split);
    write("VEHICLE.TXT", vehicles);
    write("MODS.TXT", bytes.substr(split));

    check(run("S/36 vehicle file=VEHICLE.TXT\nS/36 mod file=MODS.TXT\nDSLG GLMS file=VEH.DAT\n") ==
          0);
    const std::string lookup = read("VEH.DAT");

    // The model: each line's data cut to 254, its CR line end dropped, cut or padded to 198.
    std::vector<std::pair<std::int32_t, std::string>> lines;
    for (std::size_t at = 0, end; (end = vehicles.find('\n', at)) != std::string_view::npos;
         at = end + 1) {
        std::string line(vehicles.substr(at, std::min<std::size_t>(end - at, 254)));
        if (!line.empty() && line.back() == '\r' && line.size() <= 199) line.pop_back();
        line.resize(198, ' ');
        lines.emplace_back(xlat::parse_vehicle_key(line), line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    check(lookup.size() == 200 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view record(lookup.data() + 200 * i, 200);
        const std::string& line = lines[i].second;
        check(record.substr(0, 128) == std::string_view(line).substr(0, 128));
        check(std::string(record.substr(194)) == line.substr(194) + "\r\n");
        std::string_view tag = record.substr(128, 4);
        if (i > 0 && tag == "MODS" && line.substr(128, 4) != "MODS") {
            std::string_view count = record.substr(132, 2);
            check(count >= "01" && count <= "15");
        }
    }

    // Its own output as the vehicle export: nothing changes.
    check(run("S/36 vehicle file=VEH.DAT\nS/36 mod file=MODS.TXT\nDSLG GLMS file=AGAIN.DAT\n") ==
          0);
    if (!lines.empty()) check(read("AGAIN.DAT") == lookup);
    return 0;
}
