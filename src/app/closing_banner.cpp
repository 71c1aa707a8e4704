/*
 * Builds two console texts as strings. The banner is also written here, between two colour
 * changes, while the missing-file notice is just returned for the caller to show.
 */
#include "app/closing_banner.h"

#include "kvdslg_version.h"

namespace app {

std::string closing_banner_text() {
    // The release's date and time where the original showed its build's.
    std::string text = "\r\n\r\n     *** KV DSLG ver " KVDSLG_VERSION "  ***\n      ";
    // Follows the six spaces that end the literal above, so the stamp is indented on its own line.
    text += KVDSLG_RELEASE_STAMP "\n";
    text +=
        "Kettle Valley Vehicle Maintenance Facility\r\n"
        "1450 Foundry Road\r\n"
        "Brookfield, OH 44403\r\n"
        "(330) 555-0142\r\n"
        "\r\n"
        "Kettle Valley Auxiliary Vehicle Maintenance Facility\r\n"
        "88 Depot Street\r\n"
        "Warren, OH 44483\r\n"
        "(330) 555-0178\r\n";
    return text;
}

void show_closing_banner(platform::Console& console) {
    console.set_text_colour(15);
    console.write(closing_banner_text());
    console.set_text_colour(7);
}

std::string history_file_missing_text() {
    std::string text;
    for (const char* line : {"The search data file cannot be found.", " ",
                             "\"DSLGDEL.DAT\" must be in the current working",
                             "directory. (Usually along with \"DSLG.EXE\")"}) {
        // The break goes before each line, not after it, so the text starts with a newline and
        // ends without one.
        text += "\n        ";
        text += line;
    }
    return text;
}

}  // namespace app
