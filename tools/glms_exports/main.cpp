// glms_exports: writes made-up exports of the fleet system (the vehicle export and the
// modification export that GLMSXLAT reads) for tests, benchmarks and the demo.
//
//   glms_exports [options] VEHICLE_FILE [MOD_FILE]
//     --vehicles N          lines of the vehicle export (default 100)
//     --order sorted|reversed|shuffled
//     --duplicates N        lines repeating another line's vehicle number
//     --short N --long N    lines under 198 characters of data, and over 254
//     --no-final-line-end   leave the last line without its line end
//     --crlf                CR LF line ends
//     --include N,N,...     vehicle numbers that must be among them
//     --mods N              lines of the modification export (default 100)
//     --due SHARE           share of modifications still due (default 0.7)
//     --unknown SHARE       share naming a vehicle not in the export (default 0.05)
//     --seed N

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "export_generator.h"

namespace {

int usage() {
    std::fputs(
        "usage: glms_exports [--vehicles N] [--order sorted|reversed|shuffled] [--duplicates N]\n"
        "       [--short N] [--long N] [--no-final-line-end] [--crlf] [--include N,N,...]\n"
        "       [--mods N] [--due SHARE] [--unknown SHARE] [--seed N] VEHICLE_FILE [MOD_FILE]\n",
        stderr);
    return 2;
}

// Writes through a FILE, remembering any failure.
struct FileSink {
    std::FILE* file;
    bool ok = true;
    void operator()(const std::string& piece) {
        if (ok && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) ok = false;
    }
};

bool write_to(const char* name, auto&& write) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::perror(name);
        return false;
    }
    FileSink sink{file};
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    write(sink);
    bool ok = sink.ok && std::fclose(file) == 0;
    if (!ok) std::fprintf(stderr, "%s: write failed\n", name);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    glms_exports::VehicleExportOptions vehicles;
    glms_exports::ModExportOptions mods;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto count = [&]() {
            const char* text = value();
            return text ? std::strtoull(text, nullptr, 10) : 0ULL;
        };
        if (option == "--vehicles") {
            vehicles.vehicles = count();
        } else if (option == "--order") {
            const char* text = value();
            std::string order = text ? text : "";
            if (order == "sorted") {
                vehicles.order = glms_exports::Order::sorted;
            } else if (order == "reversed") {
                vehicles.order = glms_exports::Order::reversed;
            } else if (order == "shuffled") {
                vehicles.order = glms_exports::Order::shuffled;
            } else {
                return usage();
            }
        } else if (option == "--duplicates") {
            vehicles.duplicates = count();
        } else if (option == "--short") {
            vehicles.short_lines = count();
        } else if (option == "--long") {
            vehicles.long_lines = count();
        } else if (option == "--no-final-line-end") {
            vehicles.final_line_end = false;
        } else if (option == "--crlf") {
            vehicles.crlf = true;
        } else if (option == "--include") {
            const char* text = value();
            if (!text) return usage();
            for (char* end = nullptr; *text; text = *end ? end + 1 : end) {
                vehicles.include_numbers.push_back(
                    static_cast<std::uint32_t>(std::strtoul(text, &end, 10)));
                if (end == text) return usage();
            }
        } else if (option == "--mods") {
            mods.modifications = count();
        } else if (option == "--due") {
            const char* text = value();
            mods.due_share = text ? std::atof(text) : 0;
        } else if (option == "--unknown") {
            const char* text = value();
            mods.unknown_share = text ? std::atof(text) : 0;
        } else if (option == "--seed") {
            vehicles.seed = count();
            mods.seed = vehicles.seed + 1;
        } else if (!option.empty() && option[0] == '-') {
            return usage();
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty() || files.size() > 2) return usage();
    bool ok = write_to(files[0],
                       [&](FileSink& sink) { glms_exports::write_vehicle_export(vehicles, sink); });
    if (ok && files.size() == 2) {
        ok = write_to(files[1], [&](FileSink& sink) {
            glms_exports::write_mod_export(vehicles, mods, sink);
        });
    }
    return ok ? 0 : 1;
}
