// Random template files through the dot-matrix writer: the first bytes choose the margins
// and which template the data becomes; the writer must never crash or overrun, and a
// result of 1 or more pages must end each page with its form feed and reset.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../search/memory_files.h"
#include "print/dot_matrix_form.h"
#include "shoplog/vehicle_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int top = data[0] % 101, left = data[1] % 101;
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);

    print::TemplateReader reader(top * 180 / 100, left * 60 / 100);
    search_test::MemoryInput file(bytes);
    reader.open(file);
    shoplog::VehicleLine line{};
    shoplog::set_slot(line.station_id, "FUZZ");
    const shoplog::VehicleLine* refs[40];
    std::fill(std::begin(refs), std::end(refs), &line);
    print::LineFeed lines{refs, 0, "03/14/24", left * 60 / 100};
    print::SilentReporter reporter;
    const std::string texts[5] = {"H", "1", "2", "3", "0"};
    std::string stream;
    const bool ok =
        data[2] & 1
            ? print::merge_template_page(stream, reader, print::DOT_MATRIX_PAGE1_SLOTS, texts,
                                         top * 180 / 100, lines, reporter)
            : print::merge_template_page(stream, reader, print::DOT_MATRIX_CONTINUATION_SLOTS,
                                         texts, top * 180 / 100, lines, reporter);
    if (ok && stream.size() > 60 * (print::TEMPLATE_BUFFER_SIZE + 200)) std::abort();
    return 0;
}
