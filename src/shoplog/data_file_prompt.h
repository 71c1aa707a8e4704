#pragma once
// Loading the data files at start and at File Reopen, with what the console says: a missing
// in-shop file asks whether to go on with a new one, a failed allocation is reported.

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shoplog/data_files.h"
#include "shoplog/shop_log.h"

namespace shoplog {

inline constexpr char MISSING_DATA_FILE_PROMPT[] =
    "Cannot open DSLG.DAT data file. This file must be in the\n"
    "current directory.\n\n"
    "If you continue, a new data file will be created.\n\n"
    "Press <ESC> to exit now or any other key to continue.\n";

inline constexpr char ALLOCATION_FAILURE_MESSAGE[] = "\rError allocating memory\n{ read_file() }";

enum class ReadResult {
    loaded,         // go on (also after the user chose to continue without an in-shop file)
    user_quit,      // Esc at the missing-file prompt: the program ends with status 0
    out_of_memory,  // the message is shown: the program ends with status 1
};

// load_data_files; a missing in-shop file shows the prompt on the console and waits for a
// key: Esc gives user_quit, any other key an empty in-shop list.
ReadResult read_file(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                     platform::Console& console);

// reload_data_files, with the same prompt should the in-shop file go while it is read.
ReadResult reload_files(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                        platform::Console& console, platform::Clock& clock);

}  // namespace shoplog
