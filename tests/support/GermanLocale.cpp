#include "support/GermanLocale.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace tralm::test {

namespace {

constexpr const char* germanName = "de_DE.UTF-8";

bool writesDecimalComma()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::strcmp(text, "0,5") == 0;
}

// Compiles de_DE.UTF-8 into a directory that lives as long as the process and
// points LOCPATH at it; false when localedef or its sources are missing.
bool compileGermanLocale()
{
    static QTemporaryDir directory;
    static const bool compiled = [] {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (!directory.isValid() || localedef.isEmpty())
            return false;
        const QString target = directory.filePath(QString::fromLatin1(germanName));
        QProcess process;
        process.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                  QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
        process.waitForFinished(60000);
        if (!QDir(target).exists())
            return false;
        qputenv("LOCPATH", QFile::encodeName(directory.path()));
        return true;
    }();
    return compiled;
}

} // namespace

GermanLocale::GermanLocale()
    : m_savedCLocale(std::setlocale(LC_ALL, nullptr)), m_savedQtLocale(QLocale())
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!std::setlocale(LC_ALL, germanName) && compileGermanLocale())
        std::setlocale(LC_ALL, germanName);
    m_cLibraryIsGerman = writesDecimalComma();
}

GermanLocale::~GermanLocale()
{
    std::setlocale(LC_ALL, m_savedCLocale.constData());
    QLocale::setDefault(m_savedQtLocale);
}

} // namespace tralm::test
