#include "support/UserDefaultsGuard.h"

// Many tests here reach the application delegate, which registers its table of defaults when
// it is first made, while the preset-value tests read the preferences as the run found them:
// every test of the folder starts from those, whatever ran before it.
namespace {
[[maybe_unused]] const bool resourceTestsGuardUserDefaults =
    tralm::test::guardUserDefaultsInEveryTest();
} // namespace
