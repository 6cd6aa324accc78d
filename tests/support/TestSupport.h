#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tralm::test {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs python3 with the given script text and standard input; nullopt when the
// machine has no python3 (callers skip their test then).
std::optional<ProcessResult> runPython(const QString& script, const QByteArray& input = {},
                                       const QStringList& args = {});

// A directory of the repository's source tree (for bundle/ and fixtures).
QString sourcePath(const QString& relative);

} // namespace tralm::test
