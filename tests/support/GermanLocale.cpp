#include "support/GermanLocale.h"

#include <gtest/gtest.h>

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

// LOCPATH points glibc at the build tree only for this one lookup: left set, it
// would hide the machine's own locales from later setlocale calls, among them the
// one restored afterwards.
void setGermanFromBuildTree()
{
    const bool hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
    const QByteArray locPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", TRALM_LOCALE_DIR);
    std::setlocale(LC_ALL, germanName);
    if (hadLocPath)
        qputenv("LOCPATH", locPath);
    else
        qunsetenv("LOCPATH");
}

} // namespace

GermanLocale::GermanLocale()
    : m_savedCLocale(std::setlocale(LC_ALL, nullptr)), m_savedQtLocale(QLocale())
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setGermanFromBuildTree();
    if (!writesDecimalComma())
        ADD_FAILURE() << "the C library could not switch to " << germanName << " from "
                      << TRALM_LOCALE_DIR << " (the build compiles it there with localedef)";
}

GermanLocale::~GermanLocale()
{
    std::setlocale(LC_ALL, m_savedCLocale.constData());
    QLocale::setDefault(m_savedQtLocale);
}

} // namespace tralm::test
