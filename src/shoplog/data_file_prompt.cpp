/*
 * Turns the outcome of loading the data files into what the program does next, using the console
 * when there is something to ask or report. read_file and reload_files differ in the loader they
 * call; both hand its status to answer, which maps it to a ReadResult.
 */
#include "shoplog/data_file_prompt.h"

#include "platform/key_codes.h"

namespace shoplog {
namespace {

ReadResult answer(LoadStatus status, platform::Console& console) {
    switch (status) {
        case LoadStatus::loaded:
            break;
        case LoadStatus::in_shop_missing:
            console.write(MISSING_DATA_FILE_PROMPT);
            if (console.read_key() == platform::KEY_ESC) return ReadResult::user_quit;
            // The loader emptied the in-shop list before it found the file missing, so going on
            // starts with no in-shop lines.
            break;
        case LoadStatus::out_of_memory:
            console.write(ALLOCATION_FAILURE_MESSAGE);
            return ReadResult::out_of_memory;
    }
    return ReadResult::loaded;
}

}  // namespace

ReadResult read_file(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                     platform::Console& console) {
    return answer(load_data_files(log, config, files), console);
}

ReadResult reload_files(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                        platform::Console& console, platform::Clock& clock) {
    return answer(reload_data_files(log, config, files, clock), console);
}

}  // namespace shoplog
