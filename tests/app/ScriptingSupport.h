#pragma once

#include "app/KRVApplication.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVTableForScriptController.h"

#include <gtest/gtest.h>

// Sends script commands to the application as a client of the bus would.
struct ScriptRunner {
    // How the last table panel closed lives as long as the process; a runner starts as a
    // freshly launched application does, before any panel has closed, whatever ran before it.
    ScriptRunner() { KRVTableForScriptController::setReturnCode(0); }

    KRVApplication application;
    int errorNumber = 0;
    QString errorText;

    KRVScriptDescriptor run(const QString& name, const KRVScriptDescriptor& direct = {},
                            const QMap<QString, KRVScriptDescriptor>& arguments = {},
                            const QString& client = QStringLiteral(":1.7"))
    {
        KRVScriptCommand command(name, direct, arguments);
        command.setClient(client);
        KRVScriptDescriptor result = command.execute(application);
        errorNumber = command.scriptErrorNumber();
        errorText = command.scriptErrorString();
        return result;
    }

    static KRVScriptDescriptor ref(const QString& path)
    {
        QString error;
        auto specifier = KRVScriptSpecifier::fromPath(path, error);
        EXPECT_TRUE(specifier) << error.toStdString();
        return KRVScriptDescriptor::specifier(specifier);
    }

    // The value of a property path, through get.
    KRVScriptDescriptor get(const QString& path) { return run(QStringLiteral("get"), ref(path)); }
    void set(const QString& path, const KRVScriptDescriptor& value)
    {
        run(QStringLiteral("set"), ref(path), {{QStringLiteral("to"), value}});
    }
};
