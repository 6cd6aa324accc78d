#pragma once

#include "app/KRVAppDelegate.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

#include <memory>

namespace apptest {

// An application delegate over preferences of its own, in a file of a temporary directory with
// the application's table registered: what it changes, no other test process reads.
struct PrivateDelegate {
    QTemporaryDir directory;
    QString settingsPath = directory.filePath(QStringLiteral("preferences.ini"));
    pf::UserDefaults defaults{settingsPath};
    std::unique_ptr<KRVAppDelegate> delegate;

    PrivateDelegate()
    {
        KRVAppDelegate::initializeUserDefault(defaults);
        delegate = std::make_unique<KRVAppDelegate>(defaults);
    }
    KRVAppDelegate* operator->() { return delegate.get(); }
};

} // namespace apptest
