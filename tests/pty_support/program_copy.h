#pragma once
// Tests that switch to another user (nobody) cannot run a program from the build tree when
// the checkout sits in a private directory (a home of mode 0700). They run a copy in a
// directory every user can reach; the copies are removed when the test program ends.

#include <string>

namespace testing_support {

// The path of a copy of `program` that any user can run; made once per program. The
// program's own path when no copy can be made (the caller then fails as before).
std::string program_copy_for_any_user(const std::string& program);

}  // namespace testing_support
