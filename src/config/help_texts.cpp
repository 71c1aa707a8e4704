// The help texts, word for word as the program shows them.

#include "config/help_texts.h"

namespace config {

// The closing nullptr is the only mark of the end, since the header declares the array without a
// size; add lines before it. Continuation lines start with 14 blanks to stand under the text that
// follows the keyword.
const char* const CONFIG_MENU_HELP[] = {
    "Port:         Select printer connection or print to file.",
    "",
    "Type:         Printer type. Epson LQ & HP Laserjet supported.",
    "",
    "Margins:      Margins used to print form, in hundredths of",
    "              an inch. (No effect on laser printers.)",
    "",
    "Feed:         Prompt to insert paper for single-sheet printing.",
    "",
    "City:         Will be printed in top left block of KV DSLG.",
    "",
    "Location:     Printed in GRG Location block of KV DSLG.",
    "",
    "Tour End:     Set times used to calculate daily tour totals.",
    "",
    "Save:         Write current configuration to disk.",
    nullptr,
};

}  // namespace config
