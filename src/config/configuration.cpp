/*
 * Keeps the configuration record and its file in step. Loading reads the bytes, then checks
 * length, signature and checksum in that order; a missing file yields defaults that pass the same
 * checks, while a rejected one needs the user's consent before defaults replace it. The checksum
 * has to be computed after the last change to the fields, so saving stores it anew.
 */
#include "config/configuration.h"

#include <cstring>
#include <string_view>

#include "platform/key_codes.h"

namespace config {
namespace {

constexpr std::size_t CHECKSUM_OFFSET = offsetof(ConfigRecord, checksum);

// The record was zeroed first, so the text stays terminated and zero-padded.
template <std::size_t N>
void copy_text(char (&slot)[N], std::string_view text) {
    std::memcpy(slot, text.data(), text.size() < N ? text.size() : N - 1);
}

bool signature_matches(const ConfigRecord& record) {
    // Compared as zero-terminated texts, never past the slot: a slot without terminator
    // is longer than the signature and so does not match.
    const std::size_t length = strnlen(record.signature, sizeof record.signature);
    // Bytes behind the terminator play no part here, but they do count in the checksum.
    return std::string_view(record.signature, length) == std::string_view(CONFIG_SIGNATURE);
}

}  // namespace

std::uint16_t configuration_checksum(const ConfigRecord& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    // 548 bytes of 255 add up to 139740, which needs more than 16 bits; the return value wraps
    // that to 8668.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < CHECKSUM_OFFSET; ++i)
        sum += bytes[i];
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

void set_default_configuration(ConfigRecord& record) {
    // Tour end times, city and location are not set below and stay empty through this.
    std::memset(&record, 0, sizeof record);
    copy_text(record.signature, CONFIG_SIGNATURE);
    set_printer_type(record, PrinterType::not_selected);
    record.top_margin.set(25);
    record.left_margin.set(25);
    record.prompt_for_paper.set(0);
    record.printer_number.set(0);
    copy_text(record.printer_port, "lpt1");
    copy_text(record.print_file_name, "KVDSLG.PTF");
    copy_text(record.vehicle_export_name, "VEHICLE.DAT");
    copy_text(record.mods_export_name, "MODS.DAT");
    copy_text(record.data_file_name, "DSLG.DAT");
    copy_text(record.history_file_name, "DSLGDEL.DAT");
    copy_text(record.lookup_file_name, "VEH.DAT");
    record.checksum.set(configuration_checksum(record));
}

bool save_configuration(ConfigRecord& record, platform::Files& files) {
    // The dialogs change fields without touching the checksum, so the stored one may be stale.
    record.checksum.set(configuration_checksum(record));
    return files.write_file(
        CONFIG_FILE_NAME, std::string_view(reinterpret_cast<const char*>(&record), sizeof record));
}

bool load_configuration(ConfigRecord& record, platform::Files& files, platform::Console& console) {
    std::memset(&record, 0, sizeof record);
    bool valid = true;
    if (auto bytes = files.read_all(CONFIG_FILE_NAME, sizeof record)) {
        std::memcpy(&record, bytes->data(), bytes->size());
        valid = bytes->size() == sizeof record;
    } else {
        set_default_configuration(record);
    }
    valid = valid && signature_matches(record);
    // Read unsigned, because a sum such as 40000 would come back from get() as -25536 and never
    // match.
    valid = valid && configuration_checksum(record) == record.checksum.get_unsigned();
    if (valid) return true;

    console.write(INVALID_CONFIGURATION_PROMPT);
    // On refusal the record still holds the rejected contents.
    if (console.read_key() != platform::KEY_ENTER) return false;
    set_default_configuration(record);
    save_configuration(record, files);  // a failed write is not reported; the run goes on
    return true;
}

}  // namespace config
