#pragma once

#include "platform/UserDefaults.h"

#include <QString>

// Sets the user default "speedyLiveMagnify" for its lifetime, then removes it.
struct SpeedyLiveMagnify {
    explicit SpeedyLiveMagnify(bool on)
    {
        pf::UserDefaults::standardUserDefaults().setBool(on, key);
    }
    ~SpeedyLiveMagnify() { pf::UserDefaults::standardUserDefaults().setObject({}, key); }
    const QString key = QStringLiteral("speedyLiveMagnify");
};
