// Any bytes as KVDSLG.CFG: loading either accepts a record whose checksum holds, or asks;
// a refusal leaves the file as it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "fuzz_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::Files files(fuzz_directory());
    if (!files.write_file("KVDSLG.CFG", bytes)) __builtin_trap();
    platform::ScriptedConsole console(u"\x011B");
    config::ConfigRecord record;
    if (config::load_configuration(record, files, console)) {
        if (!console.output().empty()) __builtin_trap();
        if (config::configuration_checksum(record) != record.checksum.get_unsigned()) {
            __builtin_trap();
        }
    } else if (files.read_all("KVDSLG.CFG") != bytes) {
        __builtin_trap();
    }
    return 0;
}
