/*
 * Decides who may use a data directory by locking a file there and reading the note in it. Both
 * public entry points use the same two steps: attempt_lock tries for the file, and found turns the
 * outcome into a DirectoryState, writing our note if nobody was named. take_over_directory goes on
 * from a holder_gone result and repeats those steps when the old file has to be removed. Ownership
 * of the lock moves from the attempt into the DirectoryLock. lock_note and parse_lock_note share
 * the key names, so a key must change in both.
 */
#include "shoplog/directory_lock.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "shoplog/data_files.h"

namespace shoplog {
namespace {

// A holder that has just locked the file writes its note a moment later.
constexpr int NOTE_WAITS = 10;
// With NOTE_WAITS at 10, the pauses add up to about half a second at most.
constexpr std::chrono::milliseconds NOTE_WAIT{50};

void pause_briefly() {
    std::this_thread::sleep_for(NOTE_WAIT);
}

// The value of "key=" at the start of a line of the note, up to its line end.
std::optional<std::string> field(std::string_view note, std::string_view key) {
    std::size_t at = 0;
    while (at < note.size()) {
        std::size_t end = note.find('\n', at);
        if (end == std::string_view::npos) end = note.size();
        std::string_view line = note.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The length test comes first because it makes the index key.size() valid. Requiring '='
        // right after the key keeps "user" from matching a line such as "username=ANN".
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        at = end + 1;
    }
    return std::nullopt;
}

// The lock file takes the in-shop data file's read and write bits and group, so whoever
// may write the data may take the lock.
platform::LockFileOptions lock_options(const platform::Files& files,
                                       const config::ConfigRecord& config) {
    platform::LockFileOptions options;
    options.mode = platform::new_file_mode_like(files.resolve(data_file_name(config)));
    return options;
}

// A process number means something only on its own host, so a holder on another host is never
// judged gone here, nor is one whose note gave no process number.
bool is_gone(const LockHolder& holder, const LockHolder& me) {
    return holder.host == me.host && holder.process > 0 &&
           !platform::process_running(holder.process);
}

DirectoryLock found(platform::LockAttempt attempt, const LockHolder& me) {
    DirectoryLock directory;
    switch (attempt.outcome) {
        case platform::LockOutcome::locked:
            // Read before the move below, which leaves attempt.lock null.
            directory.holder = parse_lock_note(attempt.lock->previous_note());
            directory.lock = std::move(attempt.lock);
            // A note left in a free lock is not overwritten yet: the lock is kept and the old
            // holder stays named until take_over_directory is called.
            directory.state = directory.holder ? DirectoryState::holder_gone : DirectoryState::ours;
            // If our note cannot be written, the lock is given up and the directory reported as
            // unlocked, so the state ours implies that the file names us.
            if (directory.state == DirectoryState::ours &&
                !directory.lock->write_note(lock_note(me))) {
                directory.lock.reset();
                directory.state = DirectoryState::unlocked;
            }
            break;
        case platform::LockOutcome::held_elsewhere:
            directory.holder = parse_lock_note(attempt.holder_note);
            // A held lock whose note names nobody counts as in_use, with holder empty.
            directory.state = directory.holder && is_gone(*directory.holder, me)
                                  ? DirectoryState::holder_gone
                                  : DirectoryState::in_use;
            break;
        case platform::LockOutcome::unavailable:
            directory.state = DirectoryState::unlocked;
            break;
    }
    return directory;
}

platform::LockAttempt attempt_lock(const platform::Files& files,
                                   const config::ConfigRecord& config) {
    const std::filesystem::path path = files.resolve(LOCK_FILE_NAME);
    const platform::LockFileOptions options = lock_options(files, config);
    platform::LockAttempt attempt = platform::lock_file(path, options);
    for (int wait = 0;
         wait < NOTE_WAITS && attempt.outcome == platform::LockOutcome::held_elsewhere &&
         !parse_lock_note(attempt.holder_note);
         ++wait) {
        pause_briefly();
        // The retry is a full lock attempt, so if the holder let go during the pause, this call
        // can come back with the lock itself.
        attempt = platform::lock_file(path, options);
    }
    return attempt;
}

}  // namespace

std::string lock_note(const LockHolder& holder) {
    return "DSLG data directory lock\r\nuser=" + holder.user + "\r\nhost=" + holder.host +
           "\r\nprocess=" + std::to_string(holder.process) + "\r\nsince=" + holder.since + "\r\n";
}

std::optional<LockHolder> parse_lock_note(std::string_view note) {
    LockHolder holder;
    holder.user = field(note, "user").value_or("");
    holder.host = field(note, "host").value_or("");
    holder.since = field(note, "since").value_or("");
    if (auto process = field(note, "process")) {
        char* end = nullptr;
        const long value = std::strtol(process->c_str(), &end, 10);
        // The whole value must be a positive number; "12x" leaves process at 0, which stands for
        // unknown.
        if (end != process->c_str() && *end == '\0' && value > 0) holder.process = value;
    }
    // A start time alone names nobody, so "since" is not part of this test.
    if (holder.user.empty() && holder.host.empty() && holder.process == 0) return std::nullopt;
    return holder;
}

std::string holder_name_text(const std::optional<LockHolder>& holder) {
    if (!holder) return "another DSLG";
    std::string text = holder->user.empty() ? "someone" : holder->user;
    if (!holder->host.empty()) text += " on " + holder->host;
    if (holder->process > 0) text += ", process " + std::to_string(holder->process);
    return text;
}

DirectoryLock lock_data_directory(const platform::Files& files, const config::ConfigRecord& config,
                                  const LockHolder& me) {
    return found(attempt_lock(files, config), me);
}

bool take_over_directory(DirectoryLock& directory, const platform::Files& files,
                         const config::ConfigRecord& config, const LockHolder& me) {
    if (directory.state != DirectoryState::holder_gone)
        return directory.state == DirectoryState::ours;
    if (directory.lock) {
        if (directory.lock->write_note(lock_note(me))) {
            directory.state = DirectoryState::ours;
            directory.holder.reset();
            return true;
        }
        // Replacing the whole object drops the lock and the holder and leaves the state unlocked.
        directory = DirectoryLock{};
        return false;
    }
    // The lock still stands although its process is gone, so writing a note is not possible; the
    // file is removed and the next attempt starts on a new one.
    platform::remove_lock_file(files.resolve(LOCK_FILE_NAME));
    directory = found(attempt_lock(files, config), me);
    // What stands now is somebody else's: a new holder, not the one that was gone.
    if (directory.state == DirectoryState::holder_gone && directory.lock) {
        // Goes one level deep at most: with a lock in hand, the call takes the branch above, which
        // returns without another attempt. A holder_gone result without a lock is not retried and
        // gives false.
        return take_over_directory(directory, files, config, me);
    }
    return directory.state == DirectoryState::ours;
}

}  // namespace shoplog
