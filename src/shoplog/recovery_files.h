#pragma once
// Recovery files: the two line lists as they were in memory when a session ended without
// saving (the terminal went away, the program was told to stop). They lie beside the data
// files, in the same record formats: "DSLG.RCV" holds the in-shop lines (78-byte records,
// as the in-shop data file), "DSLGDV.RCV" the completed lines (83-byte records, as
// "DSLGDV.DAT"). The data files themselves are never written here.
//
// The pair is whole or absent: the completed file is written first and the in-shop file,
// written last, marks a complete pair; when either cannot be written, neither is left.
//
// A pair still waiting to be loaded is never written over: a later session's lists go to
// the next free pair of names, "DSLG.RC1" and "DSLGDV.RC1" up to "DSLG.RC9", in the same
// formats. Each pair is offered at the start, the earliest first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "shoplog/shop_log.h"

namespace shoplog {

inline constexpr char RECOVERY_IN_SHOP_FILE_NAME[] = "DSLG.RCV";
inline constexpr char RECOVERY_COMPLETED_FILE_NAME[] = "DSLGDV.RCV";

// The names of one pair: pair 0 is the two above, pair n (1 to 9) ends in ".RC<n>".
inline constexpr int RECOVERY_PAIRS = 10;
struct RecoveryPair {
    std::string in_shop;
    std::string completed;
};
RecoveryPair recovery_pair(int pair);

// Writes both lists to the first pair of recovery files of which neither file exists (each
// through a temporary and a rename, every write checked); the pair written. Nothing when
// every pair is taken or either file could not be written; then that pair is not left.
std::optional<RecoveryPair> write_recovery_files(const ShopLog& log, platform::Files& files);

// True when a complete pair of recovery files is there (pair -1: any of them).
bool recovery_files_exist(const platform::Files& files, int pair = -1);

// The complete pairs, the earliest kept first.
std::vector<int> waiting_recovery_pairs(const platform::Files& files);

// Makes the recovery files' lines the two lists (at most MAX_LINES records each count, a
// short record at the end is dropped) and clears data_saved: memory no longer matches the
// data files. False, with the lists unchanged, when the pair cannot be read.
bool load_recovery_files(ShopLog& log, const platform::Files& files, int pair = 0);

// Removes the temporaries of recovery files that runs which no longer live left half
// written (a run ended by force while it kept its lists).
void remove_stale_recovery_temporaries(platform::Files& files);

// Removes both files of the pair; true when neither is left.
bool discard_recovery_files(platform::Files& files, int pair = 0);

// What the program does at a request to end the session: unsaved lists go to the recovery
// files (a read-only program keeps nothing: its lists are another DSLG's data). True when
// nothing was unsaved or the files were written.
bool keep_unsaved_lists(const ShopLog& log, platform::Files& files);

}  // namespace shoplog
