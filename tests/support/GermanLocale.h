#pragma once

#include <QByteArray>
#include <QLocale>

namespace tralm::test {

// For the life of the object, Qt's default locale is German and, when the
// machine can provide it, so is the C library's (decimal comma in printf and
// strtod). A de_DE.UTF-8 that is not installed is compiled once per process
// with localedef into a temporary directory named by LOCPATH.
class GermanLocale {
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // True when the C library now writes 0.5 as "0,5".
    bool cLibraryIsGerman() const { return m_cLibraryIsGerman; }

private:
    QByteArray m_savedCLocale;
    QLocale m_savedQtLocale;
    bool m_cLibraryIsGerman = false;
};

} // namespace tralm::test
