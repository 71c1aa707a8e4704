/*
 * Decides whether this DSLG may change the data directory, at three moments: when the lock is
 * tried at the start, when the clerk answers a box, and before a save. The outcome is kept in
 * program.directory and in shop_log.read_only. lock_directory_at_start must run before
 * settle_directory_access, which acts on the state the first one stored. may_write_data_files does
 * not look at the lock: it goes by the files themselves, and may replace the lists in memory.
 */
#include "app/directory_access.h"

#include <cstdio>
#include <string>

#include "app/file_commands.h"
#include "shoplog/data_file_prompt.h"
#include "shoplog/data_files.h"
#include "shoplog/pane_updates.h"
#include "shoplog/recovery_files.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace app {
namespace {

using shoplog::DirectoryState;

// The longest holder text a box line shows (names of users and hosts can be long).
constexpr std::size_t HOLDER_TEXT_WIDTH = 64;

// The first member is the answer that settle_directory_access compares with, so the letters here
// and the tests there must change together. An entry with a null label closes each of these
// arrays.
constexpr tui::Button READ_ONLY_OR_EXIT_BUTTONS[] = {
    {'R', " `Read only "},
    {'X', "\t\t\t E`xit "},
    {0, nullptr},
};
constexpr tui::Button TAKE_OVER_BUTTONS[] = {
    {'T', " `Take over "},
    {'R', "\t\t\t `Read only "},
    {'X', "\t\t\t E`xit "},
    {0, nullptr},
};
constexpr tui::Button CHANGED_FILES_BUTTONS[] = {
    {'R', " `Reload "},
    {'S', "\t\t\t `Save anyway "},
    {27, "\t\t\t~\x1b <`E`s`c> Cancel "},
    {0, nullptr},
};

shoplog::LockHolder this_dslg(Program& program) {
    const platform::ProcessIdentity me = platform::this_process();
    const std::tm now = program.clock.local_time();
    char since[80];
    // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 are shown as 12 and 2026.
    std::snprintf(since, sizeof since, "%02d/%02d/%04d %02d:%02d:%02d", now.tm_mon + 1, now.tm_mday,
                  now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    return {me.user, me.host, me.process, since};
}

std::string centred(std::string text) {
    // The text is cut before the "^" goes on, so the result can be 65 bytes long: the mark does
    // not count towards the width.
    if (text.size() > HOLDER_TEXT_WIDTH) text.resize(HOLDER_TEXT_WIDTH);
    return "^" + text;
}

// "ANN on SHOP-PC, process 1234," and, when known, "since 12/26/2026 04:30:00" and the
// punctuation that ends the sentence.
void add_holder_lines(tui::BoxLines& lines, const std::optional<shoplog::LockHolder>& holder,
                      const char* end) {
    // With a time known, the name line ends in a comma and the closing punctuation moves to the
    // time line; otherwise it closes the name line. The holder is tested first because the
    // optional may be empty.
    const bool since = holder && !holder->since.empty();
    lines.push_back(centred(shoplog::holder_name_text(holder) + (since ? "," : end)));
    if (since) lines.push_back(centred("since " + holder->since + end));
}

// After the clerk chose to take the directory over: the lists again, with repairs.
bool read_again_as_holder(Program& program) {
    shoplog::ShopLog& log = program.shop_log;
    log.read_only = false;
    log.data_saved = true;
    log.day_offset = 0;
    // The flags are set before this call, which works on the same log. Of its results,
    // out_of_memory alone counts as failure.
    return shoplog::reload_files(log, program.config, program.files, program.console,
                                 program.clock) != shoplog::ReadResult::out_of_memory;
}

int ask_in_use(Program& program) {
    tui::BoxLines lines{"\t Data Directory in Use ", "^This data directory is in use by"};
    add_holder_lines(lines, program.directory.holder, ".");
    lines.push_back("^");
    lines.push_back("^Open it read only (look, find, search, print),");
    lines.push_back("^or exit?");
    return tui::message_box(*program.ui, -1, -1, lines, READ_ONLY_OR_EXIT_BUTTONS);
}

int ask_take_over(Program& program) {
    tui::BoxLines lines{"\t Data Directory Lock ", "^This data directory was in use by"};
    add_holder_lines(lines, program.directory.holder, ";");
    lines.push_back("^that DSLG no longer holds it.");
    lines.push_back("^");
    lines.push_back("^Take the directory over?");
    return tui::message_box(*program.ui, -1, -1, lines, TAKE_OVER_BUTTONS);
}

}  // namespace

void lock_directory_at_start(Program& program) {
    program.directory =
        shoplog::lock_data_directory(program.files, program.config, this_dslg(program));
    const DirectoryState state = program.directory.state;
    // The unlocked state is left writable: without a lock, may_write_data_files is what notices
    // another program's save.
    program.shop_log.read_only =
        state == DirectoryState::in_use || state == DirectoryState::holder_gone;
}

DirectoryDecision settle_directory_access(Program& program) {
    shoplog::DirectoryLock& directory = program.directory;
    // Each turn asks according to the current state. A take-over that fails comes round again, and
    // if the state has become in_use by then, the next box offers no take-over.
    for (;;) {
        int answer = 0;
        switch (directory.state) {
            case DirectoryState::ours:
            case DirectoryState::unlocked:
                return DirectoryDecision::go_on;
            case DirectoryState::in_use:
                answer = ask_in_use(program);
                break;
            case DirectoryState::holder_gone:
                answer = ask_take_over(program);
                break;
        }
        if (answer == 'R') {
            // Looking only: a free lock is not kept from the next DSLG that comes.
            directory.lock.reset();
            program.shop_log.read_only = true;
            return DirectoryDecision::go_on;
        }
        // Exit ends here, and so does an answer that is neither R nor T. The in_use box has no T
        // button, so it does not lead to the take-over.
        if (answer != 'T') return DirectoryDecision::leave;
        // Another DSLG may have been quicker: then what it found is asked about again.
        if (shoplog::take_over_directory(directory, program.files, program.config,
                                         this_dslg(program))) {
            if (!read_again_as_holder(program)) {
                // Tells this ending apart from the clerk's own exit, which leaves the status as it
                // was.
                program.main_screen.exit_status = 1;
                return DirectoryDecision::leave;
            }
            return DirectoryDecision::go_on;
        }
    }
}

void refuse_in_read_only(Program& program) {
    const std::optional<shoplog::LockHolder>& holder = program.directory.holder;
    std::string text = "\t Read Only \n^This DSLG only looks at the data directory:\n";
    text += centred("it is in use by " + shoplog::holder_name_text(holder) + ".") + "\n";
    text += "^Nothing can be changed or saved here.";
    shoplog::show_notice(*program.ui, text);
}

bool may_write_data_files(Program& program) {
    shoplog::ShopLog& log = program.shop_log;
    // Holds the name of the changed file for the box; when it is empty, the save goes on without a
    // question.
    const std::optional<std::string> changed =
        shoplog::data_file_changed_elsewhere(log, program.config, program.files);
    if (!changed) return true;
    const int answer = tui::message_box(
        *program.ui, -1, -1,
        {"\t Data Files Changed ", centred(*changed + " was saved by another program"),
         "^after this DSLG read or saved it.", "^",
         "^Reload: load theirs; your unsaved changes are kept",
         "^in the recovery files for Load at the next start.",
         "^Save anyway: yours replace theirs."},
        CHANGED_FILES_BUTTONS);
    if (answer == 'S') return true;
    if (answer != 'R') return false;
    // Read now, because data_saved is set to true further down, before the last notice needs to
    // know.
    const bool had_changes = !log.data_saved;
    // A pair kept earlier and not yet loaded would be overwritten: those lists would be lost.
    if (had_changes && shoplog::recovery_files_exist(program.files)) {
        shoplog::show_notice(*program.ui,
                             "\t Data Files Changed \n^Changes kept earlier still wait in the "
                             "recovery files\n^for Load, so nothing was reloaded.");
        return false;
    }
    // Must come before reopen_files, which loads the other program's lists into the same log. When
    // the writing fails, the function returns before the reload, with data_saved still false.
    if (had_changes && !shoplog::write_recovery_files(log, program.files)) {
        shoplog::show_notice(*program.ui,
                             "\t Data Files Changed \n^Your changes could not be kept in the "
                             "recovery files,\n^so nothing was reloaded.");
        return false;
    }
    // Memory then matches the files again (unless the day counts move on as they load).
    log.data_saved = true;
    reopen_files(program);
    if (had_changes) {
        shoplog::show_notice(*program.ui,
                             std::string("\t Data Files Changed \n^Their lists are loaded. Your "
                                         "changes are kept in\n^") +
                                 shoplog::RECOVERY_IN_SHOP_FILE_NAME + " and " +
                                 shoplog::RECOVERY_COMPLETED_FILE_NAME +
                                 "; the next start of DSLG\n^here offers to load them.");
    }
    // False after a reload too: the caller's save is given up, and exit_command goes back to the
    // program instead of quitting.
    return false;
}

}  // namespace app
