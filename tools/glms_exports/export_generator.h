#pragma once
// Made-up exports of the fleet system for tests, benchmarks and the demo: the vehicle
// export (one line per vehicle in the 198-character layout of the lookup record) and the
// modification export (code, vehicle number, status "00" when still due). The same options
// and seed give the same bytes on every machine.
//
// Header-only, so tests, fuzzers and benchmarks use it without linking the tool.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace glms_exports {

enum class Order { sorted, reversed, shuffled };

struct VehicleExportOptions {
    std::size_t vehicles = 100;
    Order order = Order::sorted;
    std::uint64_t seed = 1;
    // Vehicle numbers that must be among them (the demo's shop log uses a few).
    std::vector<std::uint32_t> include_numbers;
    // Lines that repeat the number of another line (with different data).
    std::size_t duplicates = 0;
    // Lines with fewer than 198 characters of data, and with more than 254.
    std::size_t short_lines = 0;
    std::size_t long_lines = 0;
    bool final_line_end = true;
    bool crlf = false;  // CR LF line ends, as a file copied from a DOS disk
};

struct ModExportOptions {
    std::size_t modifications = 100;
    std::uint64_t seed = 2;
    // Share of lines still due (status "00"); the others get another status.
    double due_share = 0.7;
    // Share of lines whose vehicle is not in the vehicle export.
    double unknown_share = 0.05;
};

// Deterministic random numbers: the engine is fixed by the standard; the ranges are ours
// (distributions may differ between libraries).
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t below(std::uint64_t bound) { return bound ? engine_() % bound : 0; }
    std::string digits(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += static_cast<char>('0' + below(10));
        return text;
    }
    std::string letters(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += static_cast<char>('A' + below(26));
        return text;
    }
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(i)]);
    }

  private:
    std::mt19937_64 engine_;
};

inline std::string seven_digits(std::uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%07u", static_cast<unsigned>(number % 10000000));
    return text;
}

// A date of the lookup record: a year digit of the 1990s and a day of the year.
inline std::string julian_date(Random& random) {
    char text[8];
    std::snprintf(text, sizeof text, "%u%03u", static_cast<unsigned>(random.below(10)),
                  static_cast<unsigned>(1 + random.below(365)));
    return text;
}

// The 198 characters of one vehicle's line, fields at the lookup record's positions.
inline std::string vehicle_data(std::uint32_t number, Random& random) {
    std::string line(198, ' ');
    auto put = [&line](std::size_t at, const std::string& text) {
        line.replace(at, text.size(), text);
    };
    put(0, seven_digits(number));
    put(7, random.digits(6));    // finance number
    put(13, random.digits(2));   // make
    put(15, random.digits(2));   // model
    put(18, random.digits(3));   // location
    put(21, random.letters(2));  // station
    put(23, random.letters(8));  // carried, not read
    put(31, random.digits(4));   // fuel
    put(35, random.digits(1));
    put(36, random.digits(21));
    put(57, random.digits(3));  // oil
    put(60, random.digits(14));
    put(74, random.digits(6));  // mileage at the start of the fiscal year
    put(80, random.digits(6));  // mileage this accounting period
    put(86, random.letters(23));
    put(109, julian_date(random));  // last scheduled maintenance
    put(114, julian_date(random));  // next due
    put(118, random.digits(10));
    put(196, random.digits(2));  // function code
    return line;
}

// The vehicle numbers, ascending; distinct but for the duplicates asked for.
inline std::vector<std::uint32_t> vehicle_numbers(const VehicleExportOptions& options) {
    Random random(options.seed ^ 0x5eed);
    std::vector<std::uint32_t> included(options.include_numbers);
    std::sort(included.begin(), included.end());
    included.erase(std::unique(included.begin(), included.end()), included.end());
    std::size_t unique =
        options.vehicles > options.duplicates ? options.vehicles - options.duplicates : 0;
    unique = std::min<std::size_t>(std::max(unique, included.size()), 8999999);
    std::vector<std::uint32_t> numbers(included);
    // One number from each of unique + 1 equal windows of 1000000..9999999, skipping the
    // windows whose number is already included, so all are distinct.
    std::uint64_t step = std::max<std::uint64_t>(1, 8999999 / (unique + 1));
    for (std::uint64_t n = 1000000; numbers.size() < unique && n <= 9999999; n += step) {
        auto number =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(n + random.below(step), 9999999));
        if (std::binary_search(included.begin(), included.end(), number)) continue;
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    std::size_t distinct = numbers.size();
    for (std::size_t i = 0; i < options.duplicates && distinct > 0; ++i) {
        numbers.push_back(numbers[random.below(distinct)]);
    }
    std::stable_sort(numbers.begin(), numbers.end());
    return numbers;
}

// Writes the vehicle export; `append` receives the bytes piece by piece.
template <typename Append>
void write_vehicle_export(const VehicleExportOptions& options, Append&& append) {
    Random random(options.seed);
    std::vector<std::uint32_t> numbers = vehicle_numbers(options);
    if (options.order == Order::reversed) std::reverse(numbers.begin(), numbers.end());
    if (options.order == Order::shuffled) random.shuffle(numbers);
    std::vector<char> shape(numbers.size(), 'n');
    for (std::size_t i = 0; i < options.short_lines && i < shape.size(); ++i)
        shape[i] = 's';
    for (std::size_t i = 0; i < options.long_lines && options.short_lines + i < shape.size(); ++i) {
        shape[options.short_lines + i] = 'l';
    }
    random.shuffle(shape);
    const char* line_end = options.crlf ? "\r\n" : "\n";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::string line = vehicle_data(numbers[i], random);
        if (shape[i] == 's') line.resize(7 + random.below(190));
        if (shape[i] == 'l') line += random.letters(60 + random.below(200));
        append(line);
        if (i + 1 < numbers.size() || options.final_line_end) append(std::string(line_end));
    }
}

inline std::string vehicle_export(const VehicleExportOptions& options) {
    std::string text;
    write_vehicle_export(options, [&text](const std::string& piece) { text += piece; });
    return text;
}

// One modification line: code, vehicle number, a description, status at bytes 54-55.
inline std::string mod_line(const std::string& code, const std::string& vehicle_number,
                            const std::string& status, Random& random) {
    std::string line(64, ' ');
    line.replace(0, 4, code.substr(0, 4));
    line.replace(4, 7, vehicle_number.substr(0, 7));
    line.replace(12, 30, random.letters(30));
    line.replace(44, 6, random.digits(6));
    line.replace(54, 2, status.substr(0, 2));
    return line;
}

template <typename Append>
void write_mod_export(const VehicleExportOptions& vehicles, const ModExportOptions& options,
                      Append&& append) {
    Random random(options.seed);
    std::vector<std::uint32_t> numbers = vehicle_numbers(vehicles);
    for (std::size_t i = 0; i < options.modifications; ++i) {
        std::string code = random.letters(1) + random.digits(3);
        bool unknown = numbers.empty() || random.below(1000) < options.unknown_share * 1000;
        std::string number = unknown
                                 ? seven_digits(static_cast<std::uint32_t>(random.below(1000000)))
                                 : seven_digits(numbers[random.below(numbers.size())]);
        bool due = random.below(1000) < options.due_share * 1000;
        std::string status = due ? "00" : (random.below(2) ? "10" : "99");
        append(mod_line(code, number, status, random) + (vehicles.crlf ? "\r\n" : "\n"));
    }
}

inline std::string mod_export(const VehicleExportOptions& vehicles,
                              const ModExportOptions& options) {
    std::string text;
    write_mod_export(vehicles, options, [&text](const std::string& piece) { text += piece; });
    return text;
}

}  // namespace glms_exports
