#pragma once
// The two data files of the form: the in-shop file (the configured data_file_name,
// 78-byte records) and the completed file "DSLGDV.DAT" (83-byte records). Both are plain
// sequences of raw records, at most MAX_LINES of them count; a short record at the end is
// discarded. Saves go through a temporary file and a rename, so a failed save leaves the
// previous file whole. What the console asks when the in-shop file is missing is in
// data_file_prompt.h.

#include <optional>
#include <string>
#include <string_view>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shoplog/shop_log.h"

namespace shoplog {

inline constexpr char COMPLETED_FILE_NAME[] = "DSLGDV.DAT";

enum class LoadStatus {
    loaded,
    in_shop_missing,  // the completed list is loaded, the in-shop list empty
    out_of_memory,
};

// How save_files shows itself; the screen belongs to the caller.
class DataFileReporter {
  public:
    virtual ~DataFileReporter() = default;
    // " Please Wait. Saving %d records... " in the top band.
    virtual void show_title(std::string_view title) = 0;
    // The "Error writing to file " box for that name, waiting for a key.
    virtual void show_write_error(std::string_view name) = 0;
};

// The name a save writes a data file under before it puts the pair in place: the name
// with its extension replaced by ".SAV" ("DSLG.DAT" -> "DSLG.SAV", "DSLGDV.DAT" ->
// "DSLGDV.SAV"). Loading puts a whole pending pair left by a killed run in place first,
// drops a partial one and removes the temporaries killed saves left.
std::string pending_save_name(std::string_view name);

// The configured in-shop data file name (never read past its slot).
std::string data_file_name(const config::ConfigRecord& config);

// Loads both lists from the data files (they must be empty). A missing completed file
// leaves that list empty; a missing in-shop file leaves that one empty and says so. Sets
// last_saved_stamp from the in-shop file and files_seen from the files read. A read-only
// shop log only reads: a save a killed run left half done stays for the holder.
LoadStatus load_data_files(ShopLog& log, const config::ConfigRecord& config,
                           platform::Files& files);

// Writes both lists, shows a write error for each file that could not be written (the
// other is still written). Sets data_saved only when both files were written whole; returns
// that. A read-only shop log writes nothing and returns false.
bool save_files(ShopLog& log, const config::ConfigRecord& config, platform::Files& files,
                DataFileReporter& reporter);

// File Reopen, the data part: drops both lists and, when the in-shop file exists, loads
// them again and recomputes the day counts with the current day offset (clearing
// data_saved when a count changed). The panes are reset by the caller.
LoadStatus reload_data_files(ShopLog& log, const config::ConfigRecord& config,
                             platform::Files& files, platform::Clock& clock);

// The name of the first data file (the in-shop file, then the completed file) that is not
// the file this program last read or wrote (another program saved it, or made or removed
// it); nullopt when both are as they were seen.
std::optional<std::string> data_file_changed_elsewhere(const ShopLog& log,
                                                       const config::ConfigRecord& config,
                                                       const platform::Files& files);

// "MM/DD/YY HH:MM:SS" of the file's modification time, as the directory of the original
// system holds it (two-digit year, even seconds); nullopt when the file does not exist.
std::optional<std::string> file_time_stamp(const platform::Files& files, std::string_view name);

// True when none of the first 78 bytes is an ASCII letter, digit or punctuation mark.
bool line_is_blank(const VehicleLine& line);

// The in-shop lines whose days_in_shop reads as more than zero.
int count_in_shop(const ShopLog& log);

// Drops every line of a list.
void clear_lines(LineList& list);

}  // namespace shoplog
