#pragma once

#include <utility>

namespace pf {

// Puts a hook in place through its setter for the scope's lifetime, and the one it replaced
// back after: the presenters of alerts and file panels that tests answer without a window.
template <class Hook, Hook (*Set)(Hook)>
class HookScope {
public:
    explicit HookScope(Hook hook) : m_previous(Set(std::move(hook))) {}
    ~HookScope() { Set(std::move(m_previous)); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Hook m_previous;
};

} // namespace pf
