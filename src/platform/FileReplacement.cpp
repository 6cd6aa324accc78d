#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

// The new file of "plan.vexo" is ".plan.vexo.tralm-save-" and six letters or digits: hidden,
// and of a form no one gives a file of their own, so that removing leftovers never takes one.
const QString newFileMarker = QStringLiteral(".tralm-save-");
constexpr qsizetype randomLength = 6;
// A journal entry names one path; anything longer is no entry of ours.
constexpr qint64 longestNotedPath = 4096;

QString& journalFolder()
{
    static QString folder;
    return folder;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString randomText()
{
    static const char characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (qsizetype i = 0; i < randomLength; ++i)
        text += QLatin1Char(characters[QRandomGenerator::global()->bounded(62)]);
    return text;
}

bool isLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// Whether the file name is one the writer gives its new files, for a target name of at least
// one character.
bool isNewFileName(QStringView name)
{
    const qsizetype marker = name.size() - randomLength - newFileMarker.size();
    if (marker < 2 || !name.startsWith(u'.') ||
        name.mid(marker, newFileMarker.size()) != newFileMarker)
        return false;
    const QStringView random = name.right(randomLength);
    return std::all_of(random.begin(), random.end(), isLetterOrDigit);
}

// Removes the writer's file at the path unless a write holds it locked; a link, a file of
// another user or anything but a plain file is left alone. False while a write holds it.
bool removeUnlessBusy(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool busy = false;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            busy = true;
        } else {
            // Still the file opened under that name, not a new one made since.
            struct stat named {};
            if (::lstat(native.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
                named.st_ino == opened.st_ino)
                ::unlink(native.constData());
        }
    }
    ::close(fd);
    return !busy;
}

// Notes the new file in the journal; the entry's path, or empty when there is no journal (or
// it cannot be written: the write goes on without it).
QString noteInJournal(const QString& newPath)
{
    const QString folder = journalFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString entry = QDir(folder).filePath(
        QStringLiteral("%1-%2").arg(::getpid()).arg(newPath.right(randomLength)));
    QFile file(entry);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QFile::encodeName(newPath)) < 0)
        return QString();
    return entry;
}

// Makes the new file beside `target`, locked; its descriptor, or -1 with errno set.
int makeNewFile(const QFileInfo& target, QString& newPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        newPath = target.absolutePath() + QStringLiteral("/.") + target.fileName() + newFileMarker +
                  randomText();
        const QByteArray native = QFile::encodeName(newPath);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // Another program removing leftovers may have taken the file between its making and
        // the lock: then it is no longer under its name, and another is made.
        struct stat opened {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(native.constData(), &named) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool writeWhole(int fd, const QByteArray& bytes, QString& reason)
{
    for (qint64 written = 0; written < bytes.size();) {
        const ssize_t step =
            ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        // A disk that fills up takes part of a write and says nothing: the next write brings
        // the cause.
        if (step <= 0) {
            reason = step < 0 ? systemReason(errno)
                              : QStringLiteral("only %1 of %2 bytes could be written")
                                    .arg(written)
                                    .arg(bytes.size());
            return false;
        }
        written += step;
    }
    if (::fsync(fd) != 0) {
        reason = systemReason(errno);
        return false;
    }
    return true;
}

} // namespace

void setReplacementJournal(const QString& folder)
{
    journalFolder() = folder;
}

QString replacementJournal()
{
    return journalFolder();
}

void removeLeftoverReplacements()
{
    const QString folder = journalFolder();
    if (folder.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString noted = QFile::decodeName(file.read(longestNotedPath));
        file.close();
        const QFileInfo leftover(noted);
        // An entry naming anything but a file of the writer's own name is dropped untouched.
        const bool ours = leftover.isAbsolute() && isNewFileName(leftover.fileName());
        if (!ours || removeUnlessBusy(noted))
            QFile::remove(entry.filePath());
    }
}

bool replaceFileContents(const QString& path, const QByteArray& bytes, QString& reason)
{
    reason.clear();
    removeLeftoverReplacements();
    QFileInfo target(path);
    for (int depth = 0; depth < 128 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (target.isDir()) {
        reason = systemReason(EISDIR);
        return false;
    }
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    struct stat old {};
    const bool replacing = ::stat(finalPath.constData(), &old) == 0;
    if (replacing && ::access(finalPath.constData(), W_OK) != 0) {
        reason = systemReason(errno);
        return false;
    }

    QString newPath;
    const int fd = makeNewFile(target, newPath);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    const QString entry = noteInJournal(newPath);
    const QByteArray native = QFile::encodeName(newPath);
    bool done = writeWhole(fd, bytes, reason);
    if (done && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        reason = systemReason(errno);
        done = false;
    }
    if (done && ::rename(native.constData(), finalPath.constData()) != 0) {
        reason = systemReason(errno);
        done = false;
    }
    if (!done)
        ::unlink(native.constData());
    ::close(fd);
    if (!entry.isEmpty())
        QFile::remove(entry);
    return done;
}

} // namespace pf
