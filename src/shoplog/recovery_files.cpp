/*
 * Keeps unsaved lists on disk when a session ends and brings them back later. keep_unsaved_lists
 * decides whether writing is needed, and write_recovery_files takes the first free pair.
 * Afterwards waiting_recovery_pairs finds the complete pairs, load_recovery_files reads one, and
 * discard_recovery_files deletes it, which loading does not do. The names come from recovery_pair,
 * and the files' presence is what tells which pairs are in use.
 */
#include "shoplog/recovery_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "shoplog/line_records.h"

namespace shoplog {
namespace {

// The whole records of a file as zero-filled full-size lines; nullopt when it cannot be read.
std::optional<LineList> read_records(const platform::Files& files, std::string_view name,
                                     std::size_t record_size) {
    auto bytes = files.read_all(name, MAX_LINES * record_size);
    if (!bytes) return std::nullopt;
    LineList list;
    append_records(list, *bytes, record_size);
    return list;
}

// A single leftover file makes the pair taken, though recovery_files_exist does not count it as
// complete.
bool pair_free(const platform::Files& files, const RecoveryPair& names) {
    return !files.exists(names.in_shop) && !files.exists(names.completed);
}

std::int64_t kept_ns(const platform::Files& files, const RecoveryPair& names) {
    const std::optional<platform::FileIdentity> id = files.identity(names.in_shop);
    // Without an identity the time is 0, which sorts the pair ahead of those with later times.
    return id ? id->modified_ns : 0;
}

}  // namespace

RecoveryPair recovery_pair(int pair) {
    if (pair == 0) return {RECOVERY_IN_SHOP_FILE_NAME, RECOVERY_COMPLETED_FILE_NAME};
    const std::string extension = ".RC" + std::to_string(pair);
    return {"DSLG" + extension, "DSLGDV" + extension};
}

std::optional<RecoveryPair> write_recovery_files(const ShopLog& log, platform::Files& files) {
    for (int pair = 0; pair < RECOVERY_PAIRS; ++pair) {
        RecoveryPair names = recovery_pair(pair);
        if (!pair_free(files, names)) continue;
        if (write_records(log.completed_lines, COMPLETED_RECORD_SIZE, files, names.completed) &&
            write_records(log.in_shop_lines, IN_SHOP_RECORD_SIZE, files, names.in_shop)) {
            return names;
        }
        // Removes a completed file left when the in-shop write failed. Both names were free
        // before, so no earlier pair is lost; no further pair is tried.
        discard_recovery_files(files, pair);
        return std::nullopt;
    }
    return std::nullopt;
}

bool recovery_files_exist(const platform::Files& files, int pair) {
    // The nested call passes only pairs from 0 up, so this branch is not entered again.
    if (pair < 0) return !waiting_recovery_pairs(files).empty();
    const RecoveryPair names = recovery_pair(pair);
    return files.is_regular_file(names.in_shop) && files.is_regular_file(names.completed);
}

std::vector<int> waiting_recovery_pairs(const platform::Files& files) {
    std::vector<int> pairs;
    for (int pair = 0; pair < RECOVERY_PAIRS; ++pair)
        if (recovery_files_exist(files, pair)) pairs.push_back(pair);
    // The stable sort keeps pairs with equal times in number order.
    std::stable_sort(pairs.begin(), pairs.end(), [&](int a, int b) {
        return kept_ns(files, recovery_pair(a)) < kept_ns(files, recovery_pair(b));
    });
    return pairs;
}

bool load_recovery_files(ShopLog& log, const platform::Files& files, int pair) {
    const RecoveryPair names = recovery_pair(pair);
    auto in_shop = read_records(files, names.in_shop, IN_SHOP_RECORD_SIZE);
    auto completed = read_records(files, names.completed, COMPLETED_RECORD_SIZE);
    // Both files are read before either list is replaced, so a failure on the second leaves the
    // log unchanged.
    if (!in_shop || !completed) return false;
    log.in_shop_lines = std::move(*in_shop);
    log.completed_lines = std::move(*completed);
    log.data_saved = false;
    return true;
}

void remove_stale_recovery_temporaries(platform::Files& files) {
    for (int pair = 0; pair < RECOVERY_PAIRS; ++pair) {
        const RecoveryPair names = recovery_pair(pair);
        files.remove_stale_temporaries(names.in_shop);
        files.remove_stale_temporaries(names.completed);
    }
}

bool discard_recovery_files(platform::Files& files, int pair) {
    const RecoveryPair names = recovery_pair(pair);
    for (const std::string& name : {names.in_shop, names.completed}) {
        if (files.exists(name)) files.remove(name);
    }
    // Looks at the files again, so a removal that failed shows up as false.
    return pair_free(files, names);
}

bool keep_unsaved_lists(const ShopLog& log, platform::Files& files) {
    // The order matters: the write is reached only when the log is not read-only and has unsaved
    // changes.
    return log.read_only || log.data_saved || write_recovery_files(log, files).has_value();
}

}  // namespace shoplog
