#include "support/UserDefaultsGuard.h"

// The commands read the application delegate, which registers its table of defaults when
// it is first made, and the tests change the selection preference: every test of the folder
// starts from the preferences the run found.
namespace {
[[maybe_unused]] const bool booleanCommandTestsGuardUserDefaults =
    tralm::test::guardUserDefaultsInEveryTest();
} // namespace
