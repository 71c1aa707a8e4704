#pragma once
// The 550-byte configuration record of "KVDSLG.CFG", stored on disk exactly as held in
// memory: 16-bit little-endian integers, zero-padded NUL-terminated text fields, and a
// byte-sum checksum in the last two bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace config {

inline constexpr std::size_t CONFIG_RECORD_SIZE = 550;
inline constexpr char CONFIG_SIGNATURE[] = "KV DSLG Configuration qjt";
inline constexpr char CONFIG_FILE_NAME[] = "KVDSLG.CFG";

// A 16-bit little-endian integer held as two bytes, so the record has no padding and reads
// the same on any host.
struct Le16 {
    std::uint8_t bytes[2];

    constexpr std::int16_t get() const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    }
    constexpr std::uint16_t get_unsigned() const {
        return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    }
    constexpr void set(int value) {
        auto v = static_cast<std::uint16_t>(value);
        bytes[0] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(v >> 8);
    }
};
static_assert(sizeof(Le16) == 2);

struct ConfigRecord {
    char signature[30];
    Le16 printer_type;          // 0 not selected, 1 HP LaserJet, 2 Epson LQ
    Le16 top_margin;            // 1/100 inch, 0 to 100
    Le16 left_margin;           // 1/100 inch, 0 to 100
    Le16 prompt_for_paper;      // nonzero: ask for paper before each page
    Le16 printer_number;        // parallel port BIOS number: 0 lpt1, 1 lpt2, 2 lpt3
    char tour_end_times[3][5];  // each empty or four digits HHhh, 0000 to 2400
    char printer_port[5];       // "lpt1".."lpt3", "com1".."com4", "File"
    char print_file_name[68];
    char vehicle_export_name[68];
    char mods_export_name[68];
    char data_file_name[68];
    char history_file_name[68];
    char lookup_file_name[68];
    char city_state_zip[40];
    char grg_location[40];
    Le16 checksum;  // byte sum of offsets 0 to 547, modulo 65536
};

static_assert(sizeof(ConfigRecord) == CONFIG_RECORD_SIZE);
static_assert(offsetof(ConfigRecord, signature) == 0);
static_assert(offsetof(ConfigRecord, printer_type) == 30);
static_assert(offsetof(ConfigRecord, top_margin) == 32);
static_assert(offsetof(ConfigRecord, left_margin) == 34);
static_assert(offsetof(ConfigRecord, prompt_for_paper) == 36);
static_assert(offsetof(ConfigRecord, printer_number) == 38);
static_assert(offsetof(ConfigRecord, tour_end_times) == 40);
static_assert(offsetof(ConfigRecord, printer_port) == 55);
static_assert(offsetof(ConfigRecord, print_file_name) == 60);
static_assert(offsetof(ConfigRecord, vehicle_export_name) == 128);
static_assert(offsetof(ConfigRecord, mods_export_name) == 196);
static_assert(offsetof(ConfigRecord, data_file_name) == 264);
static_assert(offsetof(ConfigRecord, history_file_name) == 332);
static_assert(offsetof(ConfigRecord, lookup_file_name) == 400);
static_assert(offsetof(ConfigRecord, city_state_zip) == 468);
static_assert(offsetof(ConfigRecord, grg_location) == 508);
static_assert(offsetof(ConfigRecord, checksum) == 548);

// The printer the forms are written for. KVDSLG.CFG keeps it as a number (0 not selected,
// 1 HP LaserJet, 2 Epson LQ); these two are the only places that read or write it.
enum class PrinterType { not_selected, laser, dot_matrix };
constexpr PrinterType printer_type(const ConfigRecord& record) {
    switch (record.printer_type.get()) {
        case 1:
            return PrinterType::laser;
        case 2:
            return PrinterType::dot_matrix;
        default:
            return PrinterType::not_selected;
    }
}
constexpr void set_printer_type(ConfigRecord& record, PrinterType type) {
    record.printer_type.set(type == PrinterType::laser        ? 1
                            : type == PrinterType::dot_matrix ? 2
                                                              : 0);
}

}  // namespace config
