#pragma once

// A scene a benchmark program builds once and shares between its benchmarks. Scenes hold
// widgets, pixmaps and fonts, which must go before the application object does; a function
// static would be destroyed after main returns, with the application already gone. So the
// entry destroys every shared scene between running the benchmarks and leaving main.

#include <functional>

namespace benchsupport {

// Runs `release` once the benchmarks have run, while the application object still exists.
void releaseBeforeExit(std::function<void()> release);
// Runs and forgets every release registered so far, newest first.
void releaseSharedScenes();

template <class Scene> Scene& sharedScene()
{
    static Scene* const scene = [] {
        auto* made = new Scene;
        releaseBeforeExit([made] { delete made; });
        return made;
    }();
    return *scene;
}

} // namespace benchsupport
