#include "shoplog/interrupted_session.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/end_request.h"
#include "shoplog/data_files.h"
#include "shoplog/recovery_files.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

constexpr tui::Button OK_BUTTON[] = {
    {tui::KEY_ENTER, "~\r <`E`n`t`e`r> OK "},
    {0, nullptr},
};

// "on 12/26/26 at 04:31:07" of a file's modification time; empty when it has none.
std::string when_written(const platform::Files& files, std::string_view name) {
    const std::optional<std::tm> t = files.modification_time(name);
    if (!t) return {};
    char text[64];
    std::snprintf(text, sizeof text, "on %02d/%02d/%02d at %02d:%02d:%02d", t->tm_mon + 1,
                  t->tm_mday, (t->tm_year % 100 + 100) % 100, t->tm_hour, t->tm_min, t->tm_sec);
    return text;
}

std::int64_t modified_ns(const platform::Files& files, std::string_view name) {
    const std::optional<platform::FileIdentity> id = files.identity(name);
    return id ? id->modified_ns : 0;
}

}  // namespace

tui::BoxLines recovery_question(const platform::Files& files, std::string_view data_file_name,
                                int pair, int waiting) {
    tui::BoxLines lines{RECOVERY_TITLE, RECOVERY_QUESTION_1};
    const RecoveryPair names = recovery_pair(pair);
    // The in-shop recovery file is written last: its time is when the pair was complete.
    const std::string kept = when_written(files, names.in_shop);
    if (!kept.empty()) lines.push_back("^They were kept " + kept + ".");
    if (waiting > 1) {
        lines.push_back(std::string("^")
                            .append(std::to_string(waiting))
                            .append(" sessions were kept; this is the earliest."));
    }
    // The later of the two data files, when it is later than the pair.
    std::int64_t latest_ns = modified_ns(files, names.in_shop);
    std::string_view latest;
    for (const std::string_view name : {data_file_name, std::string_view(COMPLETED_FILE_NAME)}) {
        if (const std::int64_t ns = modified_ns(files, name); ns > latest_ns) {
            latest_ns = ns;
            latest = name;
        }
    }
    if (!latest.empty()) {
        lines.push_back("^Warning: the data files were saved after that,");
        lines.push_back(std::string("^")
                            .append(when_written(files, latest))
                            .append("; Load puts the kept lists in their place."));
    }
    lines.push_back(RECOVERY_QUESTION_2);
    return lines;
}

RecoveryChoice offer_recovery(tui::Tui& ui, ShopLog& log, platform::Files& files,
                              std::string_view data_file_name) {
    remove_stale_recovery_temporaries(files);
    // A lone file is what is left of a pair that could not be finished: of no use.
    for (int pair = 0; pair < RECOVERY_PAIRS; ++pair)
        if (!recovery_files_exist(files, pair)) discard_recovery_files(files, pair);
    // Each pair in turn, the earliest first. One pair is loaded at most: the lists are then
    // that pair's, and the later pairs wait for the next start.
    const std::vector<int> pairs = waiting_recovery_pairs(files);
    RecoveryChoice choice = RecoveryChoice::none;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int waiting = static_cast<int>(pairs.size() - i);
        const int answer = tui::message_box(
            ui, -1, -1, recovery_question(files, data_file_name, pairs[i], waiting),
            RECOVERY_BUTTONS);
        if (answer == 'L') {
            if (load_recovery_files(log, files, pairs[i])) {
                discard_recovery_files(files, pairs[i]);
                return RecoveryChoice::loaded;
            }
            tui::message_box(ui, -1, -1, {RECOVERY_TITLE, RECOVERY_UNREADABLE}, OK_BUTTON);
            choice = RecoveryChoice::kept;
        } else if (answer == 'D') {
            discard_recovery_files(files, pairs[i]);
            if (choice == RecoveryChoice::none) choice = RecoveryChoice::discarded;
        } else {
            choice = RecoveryChoice::kept;
        }
    }
    return choice;
}

void end_session_if_requested(tui::Tui& ui, const ShopLog& log, platform::Files& files,
                              const std::function<void()>& stop_work) {
    if (!platform::end_request::pending()) return;
    // Nothing can be shown any more when this fails: the terminal is most likely gone.
    keep_unsaved_lists(log, files);
    if (stop_work) stop_work();
    tui::restore_video_mode(ui);
    platform::end_request::end_by_signal();
}

}  // namespace shoplog
