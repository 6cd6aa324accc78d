/*
 * Judges an output file once it is written: one check reads the end of a PDF, the other looks for
 * a system limit that explains a short file.
 */
#include "platform/WrittenFileChecks.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace pf {

bool isWholePdf(const QByteArray& pdf)
{
    const QByteArray tail = pdf.right(1024).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    // The number lies between the 9 letters of "startxref" and the 5 characters of "%%EOF":
    // "startxref 416 %%EOF" gives 416, and the bytes at 416 must then read "xref".
    bool number = false;
    const qlonglong offset =
        tail.mid(start + 9, tail.size() - 5 - start - 9).trimmed().toLongLong(&number);
    return number && offset >= 0 && offset < pdf.size() && pdf.mid(offset, 4) == "xref";
}

std::optional<QString> reasonFileWasCutOff(const QString& path, qint64 size)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(size) >= limit.rlim_cur)
        return QString::fromLocal8Bit(std::strerror(EFBIG));
    // f_bavail counts blocks of f_frsize bytes, so their product is compared in bytes.
    constexpr unsigned long long nearlyFull = 64 * 1024;
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < nearlyFull)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return std::nullopt;
}

} // namespace pf
