/*
 * Reads matrices and vectors from a text stream, mostly echoing each number as it is accepted. All
 * readers take tokens through one strict parser and stop at the first one it refuses, answering
 * false. Entries stored before that point keep their new values, so a false answer can leave a
 * partly filled container.
 */
#include "geometry/KRVNumericConsole.h"

#include "platform/NumberText.h"

#include <QTextStream>

#include <charconv>
#include <optional>
#include <string>

namespace {

// The next white-space separated token read whole as a decimal number (as "%lf" reads it,
// but a token with trailing junk is refused rather than half read).
std::optional<double> readNumber(QTextStream& in)
{
    QString token;
    in >> token;
    // An empty token means the input has run out.
    if (token.isEmpty())
        return std::nullopt;
    const std::string text = token.toStdString();
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // A number outside the double range, such as 1e999, is refused here as well.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

QString echoed(double value)
{
    // A text longer than five characters keeps its full length, because rightJustified does not
    // truncate by default.
    return pf::formatFixed(value, 2).rightJustified(5) + QLatin1Char('\t');
}

bool readAndEcho(KRVDoubleVector& v, int n, QTextStream& in, QTextStream& out)
{
    for (int i = 1; i <= n; ++i) {
        const std::optional<double> value = readNumber(in);
        if (!value) {
            // Ends the half-written echo line before giving up.
            out << '\n';
            return false;
        }
        v[i] = *value;
        out << echoed(*value);
    }
    out << '\n';
    return true;
}

} // namespace

bool KRVReadAndPrintMatrix3(KRVDoubleMatrix& m, QChar name, QTextStream& in, QTextStream& out)
{
    Q_ASSERT(m.covers(1, 3));
    out << "Matrix " << name << ":\n";
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const std::optional<double> value = readNumber(in);
            if (!value) {
                out << '\n';
                return false;
            }
            m[i][j] = *value;
            out << echoed(*value);
        }
        out << '\n';
    }
    return true;
}

bool KRVReadAndPrintVector3(KRVDoubleVector& v, QChar name, QTextStream& in, QTextStream& out)
{
    return KRVReadAndPrintVector(v, name, 3, in, out);
}

bool KRVReadAndPrintVector(KRVDoubleVector& v, QChar name, int n, QTextStream& in, QTextStream& out)
{
    // For n below 1 this holds trivially; the heading and an empty line are written and the answer
    // is true.
    Q_ASSERT(v.covers(1, n));
    out << "Vector " << name << ":\n";
    return readAndEcho(v, n, in, out);
}

bool KRVReadVector(KRVDoubleVector& v, int nl, int nh, QTextStream& in)
{
    Q_ASSERT(v.covers(nl, nh));
    // Reads silently and honours any lower bound, unlike the echoing readers, which start at 1.
    for (int i = nl; i <= nh; ++i) {
        const std::optional<double> value = readNumber(in);
        if (!value)
            return false;
        v[i] = *value;
    }
    return true;
}
