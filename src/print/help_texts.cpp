// The help texts, word for word as the program shows them.

#include "print/help_texts.h"

namespace print {

// The header declares these arrays without a size, so the closing nullptr is the only mark of
// where a list ends.
const char* const CLOSEOUT_PRINT_HELP[] = {
    "Print before closeout to make a paper copy of",
    "Form KV DSLG using the currently displayed data.",
    nullptr,
};

const char* const EXIT_PRINT_WAIT_HELP[] = {
    "When printing has finished, program will automatically exit.",
    "",
    "To avoid exiting, press any key after closing this HELP box.",
    nullptr,
};

// Each string is one box line, so sentences are wrapped by hand. The reset advice matters because
// stop_job abandons the port wherever the stream has got to.
const char* const CANCEL_PRINT_HELP[] = {
    "Select Yes to cancel the current print job.",
    "Remember to reset the printer before using",
    "it again. Most printers can be reset by",
    "turning them off and back on.",
    nullptr,
};

// With totals switched off, write_spool hands the form writer a null totals pointer.
const char* const PRINT_DIALOG_HELP[] = {
    "Form KV DSLG will be printed using the settings shown.",
    "To change settings, select Config from the Main Menu.",
    "",
    "The \"Print Daily Totals\" check box indicates whether",
    "totals will be printed on the form. Press any key or",
    "click on the box with the mouse to change.",
    nullptr,
};

// Source rows are not box lines here: the first row holds three entries, the second two and the
// nullptr.
const char* const TOTALS_HELP[] = {
    "These are the totals that appear at the", "top of form KV DSLG on page 1.",           "",
    "Subtotals by Tour are determined by the", "Tour End times set from the Config Menu.", nullptr,
};

}  // namespace print
