#include "support/UserDefaultsGuard.h"

#include <gtest/gtest.h>

#include <memory>

namespace tralm::test {

UserDefaultsGuard::UserDefaultsGuard() : m_state(pf::UserDefaults::standardUserDefaults().state())
{
}

UserDefaultsGuard::~UserDefaultsGuard()
{
    pf::UserDefaults::standardUserDefaults().restoreState(m_state);
}

namespace {

// The test object is made after OnTestStart and destroyed before OnTestEnd, so the guard
// spans the fixture's set-up and tear-down too.
class UserDefaultsGuardListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_guard = std::make_unique<UserDefaultsGuard>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_guard.reset(); }

private:
    std::unique_ptr<UserDefaultsGuard> m_guard;
};

} // namespace

bool guardUserDefaultsInEveryTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new UserDefaultsGuardListener);
    return true;
}

} // namespace tralm::test
