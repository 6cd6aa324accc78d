#include "platform/FileReplacement.h"

#include <QSaveFile>

namespace pf {

bool replaceFileContents(const QString& path, const QByteArray& bytes, QString& reason)
{
    reason.clear();
    QSaveFile file(path);
    // Unbuffered, so that each write reaches the disk at once: a disk that fills up takes part
    // of a write and says nothing, and only the next write brings the cause. The commit that
    // follows a failed write would forget it, so it is kept from here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            reason = step < 0 ? file.errorString()
                              : QStringLiteral("only %1 of %2 bytes could be written")
                                    .arg(written)
                                    .arg(bytes.size());
            file.cancelWriting();
            return false;
        }
        written += step;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace pf
