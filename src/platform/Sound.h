#pragma once

#include "platform/HookScope.h"

#include <QString>

#include <functional>

namespace pf {

// The few named sounds the program plays ("shutter" when a snapshot is taken): the bundle's
// "sounds/<name>.wav", played without waiting. A build without the multimedia module, or a
// name with no file, plays nothing and goes on. A hook in place is called with the name
// instead, so that tests can tell what would be heard.
void playSound(const QString& name);
using SoundHook = std::function<void(const QString& name)>;
// Puts the hook in place (an empty one restores the sound) and answers the one it replaces.
SoundHook setSoundHook(SoundHook hook);
using SoundHookScope = HookScope<SoundHook, &setSoundHook>;

} // namespace pf
