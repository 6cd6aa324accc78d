#pragma once

#include <QByteArray>
#include <QLocale>

namespace tralm::test {

// For the life of the object, Qt's default locale and the C library's are
// German (decimal comma in printf and strtod). The C library's comes from the
// de_DE.UTF-8 the build compiles into the build tree; a test that cannot switch
// to it fails rather than passing without having checked anything.
class GermanLocale {
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    QByteArray m_savedCLocale;
    QLocale m_savedQtLocale;
};

} // namespace tralm::test
