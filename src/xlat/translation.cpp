/*
 * Runs one translation from the configured exports to the lookup file and reports its progress on
 * the console. run() reads the configuration, opens the files, builds a table of keys and line
 * positions, sorts it and writes one record per entry in table order. Later steps rest on that
 * order: entry i of the table is record i of the lookup file, so a modification finds its record
 * by searching the table. The steps hand back an Outcome, and the first that is not done ends the
 * run before commit().
 */
#include "xlat/translation.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/private_files.h"
#include "platform/visible_text.h"
#include "vehicle/vehicle_master_record.h"
#include "xlat/line_reader.h"
#include "xlat/pointer_table.h"
#include "xlat/record_gatherer.h"
#include "xlat/spinner.h"
#include "xlat/xlat_config.h"

namespace xlat {

namespace {

using vehicle::MAX_MOD_CODES;
using vehicle::MOD_CODE_SIZE;
using vehicle::VEHICLE_DATA_SIZE;
using vehicle::VEHICLE_RECORD_SIZE;

constexpr std::string_view BANNER =
    "\nGLMS File Translation Utility\n"
    "Wexmoor GRG 45901\n"
    "\n";
constexpr std::string_view OK = "\tOK; ";
constexpr std::size_t MAX_EXPORT_LINE = 254;

// The modification export's fields.
constexpr std::size_t MOD_VEHICLE_OFFSET = 4;
constexpr std::size_t MOD_STATUS_OFFSET = 54;
constexpr std::string_view MOD_DUE_STATUS = "00";

// A step that returns failed has already told the user why; interrupted is reported later, by
// interrupted_end(). A step can also be done with nothing written, as when the modification file
// cannot be opened.
enum class Outcome { done, interrupted, failed };

class Translation {
  public:
    explicit Translation(const XlatSession& session)
        : session_(session),
          console_(session.console),
          spinner_(session.console),
          files_(session.directory) {}

    int run();

  private:
    int offer_default_config();
    bool open_files();
    Outcome build_pointer_table();
    Outcome sort_pointer_table();
    Outcome write_lookup_file();
    Outcome insert_modifications();
    Outcome add_modification(std::string_view code, std::string_view vehicle_number,
                             platform::InputFile& records);
    int interrupted_end();
    int failed_end();
    void report_lookup_file_kept();

    // Names come from GLMSDATA.CFG: shown with their control bytes made visible.
    void report_open_error(const std::string& name) {
        console_.out("Error opening file: " + platform::visible_text(name) + "\n");
    }
    // A read cut short by Ctrl-C can look like a failed one, so the interrupt is checked first and
    // no false read error is shown.
    Outcome report_read_error(const std::string& name) {
        if (interrupted()) return Outcome::interrupted;  // the read stopped for Ctrl-C
        console_.out("Error reading file: " + platform::visible_text(name) + "\n");
        return Outcome::failed;
    }
    Outcome report_write_error() {
        console_.out("Error writing file: " + platform::visible_text(config_.xlat_lookup_file) +
                     "\n");
        return Outcome::failed;
    }
    // The returned function holds this object's address, so whatever keeps it must not outlive the
    // Translation.
    std::function<bool()> stop() const {
        return [this] { return interrupted(); };
    }
    // A session without an interrupted function counts as never interrupted.
    bool interrupted() const { return session_.interrupted && session_.interrupted(); }

    const XlatSession& session_;
    XlatConsole& console_;
    Spinner spinner_;
    // Exports are read only when they are regular files (never a FIFO or a device, which
    // could block or never end); the lookup file is written to a temporary beside it and
    // put in place when the run is complete (platform/files.h).
    platform::Files files_;
    XlatConfig config_;
    // Must not change once the lookup file is written, since its indexes then serve as record
    // numbers.
    PointerTable table_;
    std::unique_ptr<platform::InputFile> export_;
    // Null until open_files() succeeds in opening it; interrupted_end() uses that to tell whether
    // there is an unfinished file to drop.
    std::unique_ptr<platform::OutputFile> lookup_;
    // Counts due lines that were handled without an error, including those whose vehicle is not in
    // the table and those counted in dropped_modifications_.
    std::size_t due_modifications_ = 0;
    std::size_t dropped_modifications_ = 0;
};

int Translation::run() {
    console_.out(BANNER);
    if (read_xlat_config(session_.directory, config_, stop()) == 0) {
        // Ctrl-C during the configuration read must not be answered with the offer to create a
        // default file.
        if (interrupted()) return interrupted_end();
        return offer_default_config();
    }
    if (!open_files()) return EXIT_FAILED;

    Outcome outcome = build_pointer_table();
    if (outcome == Outcome::done) outcome = sort_pointer_table();
    if (outcome == Outcome::done) outcome = write_lookup_file();
    if (outcome == Outcome::done) {
        // The export is needed only until its lines have been copied; the modification step works
        // from the table and the records read back from the lookup file.
        export_.reset();
        outcome = insert_modifications();
    }
    if (outcome == Outcome::interrupted) return interrupted_end();
    if (outcome == Outcome::failed) return failed_end();
    // Commit comes after the modifications, so a run that fails or is interrupted in any earlier
    // step never replaces the existing lookup file.
    if (!lookup_->commit()) {
        lookup_.reset();
        report_write_error();
        report_lookup_file_kept();
        return EXIT_FAILED;
    }
    const bool owner_lost = !files_.take_owner_changes().empty();
    const std::string lookup_name = platform::visible_text(config_.xlat_lookup_file);
    if (owner_lost) {
        console_.out("Note: " + lookup_name + " now belongs to " + platform::user_name() +
                     "; its earlier owner could not be kept\n");
    }
    console_.out("\nData written to " + lookup_name + "\n");
    return EXIT_DONE;
}

int Translation::offer_default_config() {
    console_.out(
        "Cannot open configuration file GLMSDATA.CFG\n"
        "Press <ENTER> now to create a default file,\n"
        "or any other key to quit\n");
    int key = console_.read_key();
    // The -1 that read_key() gives when no key arrives also lands here, so an interrupted wait or
    // the end of input quits without creating a file.
    if (key != '\r' && key != '\n') return EXIT_FAILED;
    if (!files_.write_file(XLAT_CONFIG_FILE_NAME, DEFAULT_XLAT_CONFIG)) {
        report_open_error(XLAT_CONFIG_FILE_NAME);
        return EXIT_FAILED;
    }
    console_.out("Edit GLMSDATA.CFG if necessary and run program again\n");
    console_.discard_waiting_key();
    return EXIT_CONFIG_CREATED;
}

// The export is opened first, so when it is missing the lookup file's side is not touched. An
// empty name skips the opening and ends in the same error message as a file that cannot be opened.
bool Translation::open_files() {
    const std::string& export_name = config_.xlat_vehicle_file;
    if (!export_name.empty()) export_ = files_.open_read(export_name);
    if (!export_) {
        report_open_error(export_name);
        return false;
    }
    console_.out("GLMS Vehicle data file:\t\t" + platform::visible_text(export_name) + "\n");

    const std::string& lookup_name = config_.xlat_lookup_file;
    if (!lookup_name.empty()) {
        // A run killed while writing leaves its temporary; the next run removes it.
        files_.remove_stale_temporaries(lookup_name);
        // A refused replacement leaves lookup_ null and is reported below as an open error.
        if (files_.may_replace(lookup_name)) lookup_ = files_.write_atomic(lookup_name);
    }
    if (!lookup_) {
        report_open_error(lookup_name);
        return false;
    }
    console_.out("Destination data file:\t\t" + platform::visible_text(lookup_name) + "\n");
    return true;
}

Outcome Translation::build_pointer_table() {
    console_.out("\nCreating pointer table... ");
    // Lines of the export hold at least 198 characters and a line feed.
    table_.reserve(static_cast<std::size_t>(export_->size()) / (VEHICLE_DATA_SIZE + 1) + 1);
    LineReader reader(*export_, stop());
    std::string line;
    for (;;) {
        if (interrupted()) return Outcome::interrupted;
        // Taken before next(), which moves the position on to the following line; taken
        // afterwards, each key would be paired with the wrong line.
        std::uint64_t offset = reader.position();
        LineReader::Result result = reader.next(line, MAX_EXPORT_LINE);
        if (result == LineReader::Result::stopped) return Outcome::interrupted;
        if (result == LineReader::Result::error)
            return report_read_error(config_.xlat_vehicle_file);
        // Text after the last line feed ends the loop like the end of the file does, so an
        // unfinished last line gets no entry.
        if (result != LineReader::Result::line) break;
        // add() refuses only a position of 1 TiB or more, which is reported as a read error
        // because the line could not be found again.
        if (!table_.add(parse_vehicle_key(line), offset)) {
            return report_read_error(config_.xlat_vehicle_file);
        }
        spinner_.show();
    }
    console_.out(std::string(OK) + std::to_string(table_.size()) + " records\n");
    return Outcome::done;
}

Outcome Translation::sort_pointer_table() {
    // Equal neighbouring keys do not count as disorder: their positions already ascend, so the
    // packed entries do too and find() can work without a sort.
    if (table_.already_sorted()) {
        console_.out("File already sorted.");
        return Outcome::done;
    }
    // This counts the entries from the first break in order to the end, not those really out of
    // place: with 10 entries and the break at index 4 it shows 6.
    console_.out(std::to_string(table_.size() - table_.first_out_of_order()) +
                 " unsorted records.\nSorting record pointers...");
    bool sorted = table_.sort([this] {
        if (interrupted()) return false;
        spinner_.show();
        return true;
    });
    // sort() returns false only when the step above does, which happens only on an interrupt. The
    // table is then in no useful order, so the run must end here.
    if (!sorted) return Outcome::interrupted;
    console_.out(std::string(OK) + "\n");
    return Outcome::done;
}

Outcome Translation::write_lookup_file() {
    if (interrupted()) return Outcome::interrupted;
    console_.out("Writing output file... \t");
    // Records are gathered a block at a time (about 6 MB) and written in one piece. The
    // interrupted flag and the spinner are still served once per entry, as each entry
    // joins its block, so Ctrl-C takes effect within one block.
    constexpr std::size_t BLOCK_RECORDS = 32768;
    RecordGatherer gatherer(*export_, stop());
    std::vector<std::uint64_t> offsets;
    std::vector<char> records;
    // The last block takes what is left: 40000 entries make one block of 32768 and one of 7232. An
    // empty table skips the loop and leaves the file without records.
    for (std::size_t first = 0; first < table_.size(); first += BLOCK_RECORDS) {
        std::size_t count = std::min(BLOCK_RECORDS, table_.size() - first);
        offsets.clear();
        for (std::size_t i = first; i < first + count; ++i) {
            if (interrupted()) return Outcome::interrupted;
            offsets.push_back(table_.offset(i));
            spinner_.show();
        }
        records.resize(count * VEHICLE_RECORD_SIZE);
        // gather() keeps the order of the offsets, and blocks are written one after another, which
        // is what makes table index and record number agree.
        const Gathered gathered = gatherer.gather(offsets, records.data());
        if (gathered == Gathered::stopped) return Outcome::interrupted;
        if (gathered == Gathered::failed) return report_read_error(config_.xlat_vehicle_file);
        if (!lookup_->write(records.data(), records.size())) return report_write_error();
    }
    console_.out(std::string(OK) + std::to_string(table_.size()) + " records\n");
    return Outcome::done;
}

Outcome Translation::insert_modifications() {
    const std::string& mod_name = config_.xlat_mod_file;
    std::unique_ptr<platform::InputFile> mods;
    if (!mod_name.empty()) mods = files_.open_read(mod_name);
    const std::string shown_name = platform::visible_text(mod_name);
    // A missing or unnamed modification file is no failure: the run goes on to commit a lookup
    // file without modification codes.
    if (!mods) {
        console_.out("Cannot open " + shown_name + "; No modification info written\n");
        return Outcome::done;
    }
    console_.out("\nChecking for modifications...\nGLMS Modification file:\t\t" + shown_name +
                 "\n");
    // The records are read and changed through the file the lookup file was written with,
    // never opened again by name.
    const std::unique_ptr<platform::InputFile> records = lookup_->read_back();
    if (!records) return report_write_error();
    constexpr std::string_view marker = vehicle::MOD_INFO_MARKER;
    constexpr std::size_t marker_at = vehicle::MOD_INFO_MARKER_OFFSET;
    char first[VEHICLE_RECORD_SIZE];
    // The records were only just copied from the export, so a marker found here came in with the
    // export's own data. Nothing is added then, which keeps codes already in the records from
    // being entered twice.
    if (table_.size() > 0 && records->read_at(0, first, sizeof first) == sizeof first &&
        std::string_view(first + marker_at, marker.size()) == marker) {
        console_.out("Modification info already exists\n");
        return Outcome::done;
    }

    console_.out("Writing modification info... ");
    LineReader reader(*mods, stop());
    std::string line;
    for (;;) {
        // Unlike the export, a last line without a line feed is still used here; the loop ends
        // after handling it.
        LineReader::Result result = reader.next(line, MAX_EXPORT_LINE);
        if (result == LineReader::Result::end) break;
        if (result == LineReader::Result::stopped) return Outcome::interrupted;
        if (result == LineReader::Result::error) return report_read_error(mod_name);
        if (interrupted()) return Outcome::interrupted;
        std::string_view text(line);
        // The status takes characters 54 and 55, so a line needs at least 56. The length is tested
        // first because substr() throws when its start lies past the end; it also covers the
        // vehicle number at offset 4.
        if (text.size() >= MOD_STATUS_OFFSET + MOD_DUE_STATUS.size() &&
            text.substr(MOD_STATUS_OFFSET, MOD_DUE_STATUS.size()) == MOD_DUE_STATUS) {
            Outcome added = add_modification(
                text.substr(0, MOD_CODE_SIZE),
                text.substr(MOD_VEHICLE_OFFSET, vehicle::VEHICLE_NUMBER_SIZE), *records);
            if (added != Outcome::done) return added;
            ++due_modifications_;
        }
        spinner_.show();
        if (result == LineReader::Result::final_piece) break;
    }
    // An empty lookup file has no first record to carry the marker.
    if (table_.size() > 0 && !lookup_->write_at(marker_at, marker.data(), marker.size())) {
        return report_write_error();
    }
    console_.out(std::string(OK) + std::to_string(due_modifications_) + " modifications due\n");
    if (dropped_modifications_ > 0) {
        console_.out(std::to_string(dropped_modifications_) +
                     " modifications not written: more than 15 for one vehicle\n");
    }
    return Outcome::done;
}

// Adds one code to the record of its vehicle by reading the record, changing it in memory and
// writing it back whole. The code must hold at least MOD_CODE_SIZE characters, as the copy does
// not check its length.
Outcome Translation::add_modification(std::string_view code, std::string_view vehicle_number,
                                      platform::InputFile& records) {
    std::optional<std::size_t> index = table_.find(parse_vehicle_key(vehicle_number));
    // A modification for a vehicle that is not in the export is passed over without a message.
    if (!index) return Outcome::done;
    // Records have a fixed size of 200 bytes, so index 3 begins at byte 600. When several entries
    // share the key, only the one find() lands on gets the code.
    std::uint64_t position = static_cast<std::uint64_t>(*index) * VEHICLE_RECORD_SIZE;
    char record[VEHICLE_RECORD_SIZE];
    if (records.read_at(position, record, sizeof record) != sizeof record) {
        return report_write_error();
    }

    // Slots count from 1. A record without the tag gets the tag and the count 01 together, and its
    // code goes into slot 1.
    std::size_t slot = 1;
    char* tag = record + vehicle::MODS_TAG_OFFSET;
    char* count = record + vehicle::MODS_COUNT_OFFSET;
    if (std::string_view(tag, vehicle::MODS_TAG.size()) != vehicle::MODS_TAG) {
        std::memcpy(tag, "MODS01", 6);
    } else {
        // The count reads as a number the way the code before it was written; anything
        // that is not one counts as none.
        std::int32_t held = parse_vehicle_key(std::string_view(count, 2));
        // A count of "03" gives slot 4, while blanks or "00" read as 0 and give slot 1,
        // overwriting whatever stood there.
        slot = held > 0 ? static_cast<std::size_t>(held) + 1 : 1;
        // Checked before anything is changed, so a full record stays as it is. Returning done lets
        // the remaining modifications go on, and the dropped ones are reported in total at the
        // end.
        if (slot > MAX_MOD_CODES) {
            ++dropped_modifications_;
            return Outcome::done;
        }
        // The count is kept as two digits with a leading zero: slot 4 is stored as "04" and slot
        // 12 as "12".
        count[0] = static_cast<char>('0' + slot / 10);
        count[1] = static_cast<char>('0' + slot % 10);
    }
    std::memcpy(record + vehicle::MOD_CODES_OFFSET + MOD_CODE_SIZE * (slot - 1), code.data(),
                MOD_CODE_SIZE);
    // The next code for the same vehicle reads this record again and takes its slot from the count
    // written here, so the write cannot be put off until later.
    if (!lookup_->write_at(position, record, sizeof record)) return report_write_error();
    return Outcome::done;
}

// The new lookup file was never put in place, so the one of an earlier run is still whole
// and DSLG keeps its lookups. (The DOS program wrote in place and had to delete its
// partly written file.)
void Translation::report_lookup_file_kept() {
    const std::string name = platform::visible_text(config_.xlat_lookup_file);
    if (files_.exists(config_.xlat_lookup_file)) {
        console_.out(name + " is left as it was.\n");
    } else {
        console_.out("No " + name + " was written.\n");
    }
}

int Translation::interrupted_end() {
    // The carriage return goes back to the start of the line, so the message covers the spinner,
    // which is written to the same error output.
    console_.err("\rProcess interrupted... \t\t\n");
    export_.reset();
    if (!lookup_) return EXIT_FAILED;  // interrupted before the files were opened
    lookup_.reset();                   // removes the temporary
    report_lookup_file_kept();
    return EXIT_FAILED;
}

// The step that failed has already named the file and the error, so only the clean-up and the
// state of the lookup file remain. lookup_ is released before the report checks which file exists.
int Translation::failed_end() {
    export_.reset();
    lookup_.reset();
    report_lookup_file_kept();
    return EXIT_FAILED;
}

}  // namespace

int run_glmsxlat(const XlatSession& session) {
    try {
        Translation translation(session);
        return translation.run();
    } catch (const std::bad_alloc&) {
        // The Translation is already destroyed when this runs, its open files with it, so the
        // message has to go through the session's console.
        session.console.out("Memory allocation error\n");
        return EXIT_FAILED;
    }
}

}  // namespace xlat
