#pragma once
// Two clerks and one data directory. The interactive DSLG holds the directory's lock while
// it runs (shoplog/directory_lock.h); a second DSLG says who holds it and opens it read-only
// or ends; a holder that is gone is taken over after a question. Where no lock can be had,
// or another program saved the data files anyway (the lock file removed, a program that
// takes no locks), every save first compares the files with what this DSLG last read or
// wrote and lets the clerk choose.

#include "app/program.h"

namespace app {

// Before the data files are read: takes the lock when it is free. A directory held by
// another DSLG, or by one that is gone, is read read-only until the clerk has decided.
void lock_directory_at_start(Program& program);

enum class DirectoryDecision {
    go_on,  // the lists are this DSLG's to change, or the clerk chose to look only
    leave,  // the clerk chose to exit
};

// With the screen up, before the recovery offer: asks about a directory that another DSLG
// holds (read only or exit) or whose holder is gone (take over, read only or exit). A
// directory taken over is read again, with what a save left half done put right.
DirectoryDecision settle_directory_access(Program& program);

// The notice that a command that would change or save something is refused in a read-only
// DSLG, naming who holds the directory.
void refuse_in_read_only(Program& program);

// Before Save, the closeout or Exit's save write the data files: when another program
// changed them since this DSLG read or wrote them, the clerk chooses to reload theirs (the
// own unsaved lists kept in the recovery files for Load at the next start), to save anyway,
// or to cancel. True when the save may go on.
bool may_write_data_files(Program& program);

}  // namespace app
