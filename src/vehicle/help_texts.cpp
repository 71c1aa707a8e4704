// The help texts, word for word as the program shows them.

#include "vehicle/help_texts.h"

namespace vehicle {

const char* const LOOKUP_HELP[] = {
    "This information taken from the GLMS System.",
    nullptr,
};

}  // namespace vehicle
