#pragma once

#include "platform/UserDefaults.h"

namespace tralm::test {

// Puts the application's preferences back, when it goes, as they were when it was made: their
// registration domain and their stored values. The shared application delegate registers its
// table of defaults once, when something first asks for it; without a guard the test that
// happened to make it would leave that table to every test after it.
class UserDefaultsGuard {
public:
    UserDefaultsGuard();
    ~UserDefaultsGuard();
    UserDefaultsGuard(const UserDefaultsGuard&) = delete;
    UserDefaultsGuard& operator=(const UserDefaultsGuard&) = delete;

private:
    pf::UserDefaults::State m_state;
};

// Wraps every test of the executable in a UserDefaultsGuard, so that each one starts from the
// preferences the run started with, whatever ran before it. Call before the tests run; a test
// folder whose tests reach the application delegate does it from a static initialiser.
bool guardUserDefaultsInEveryTest();

} // namespace tralm::test
