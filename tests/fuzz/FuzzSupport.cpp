#include "FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QVariantList>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

namespace fuzz {

void failCheck(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

void writeInputFile(const QString& path, const QByteArray& input)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(),
          "the input is written", path);
}

QByteArray bytesOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QString describe(const QVariant& v)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.metaType().name()),
                                        v.toString().left(60));
}

// Compares two values, remembering which pairs of lists and maps were found
// equal: values read from lists with shared references share their containers,
// and each shared pair is then walked once instead of at every reference.
class Comparison {
public:
    QString difference(const QVariant& a, const QVariant& b, const QString& path)
    {
        if (a.metaType() != b.metaType())
            return path + QStringLiteral(": ") + describe(a) + QStringLiteral(" vs ") + describe(b);
        switch (a.typeId()) {
        case QMetaType::QVariantList: {
            const QVariantList x = a.toList();
            const QVariantList y = b.toList();
            if (x.size() != y.size())
                return path + QStringLiteral(": lengths %1 vs %2").arg(x.size()).arg(y.size());
            // Shared lists are equal without a walk.
            if (x.constData() == y.constData() ||
                !firstMeeting(x.constData(), y.constData(), x.size()))
                return {};
            for (qsizetype i = 0; i < x.size(); ++i) {
                QString d = difference(x[i], y[i], path + QStringLiteral("[%1]").arg(i));
                if (!d.isEmpty())
                    return d;
            }
            return {};
        }
        case QMetaType::QVariantMap: {
            const QVariantMap x = a.toMap();
            const QVariantMap y = b.toMap();
            if (x.keys() != y.keys())
                return path + QStringLiteral(": keys differ");
            if (x.isEmpty() || !firstMeeting(&x.cbegin().value(), &y.cbegin().value(), x.size()))
                return {};
            for (auto it = x.cbegin(); it != x.cend(); ++it) {
                QString d = difference(it.value(), y.value(it.key()), path + u'.' + it.key());
                if (!d.isEmpty())
                    return d;
            }
            return {};
        }
        case QMetaType::Double: {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return std::memcmp(&x, &y, sizeof x) == 0 ? QString()
                                                      : path + QStringLiteral(": reals");
        }
        case QMetaType::Float: {
            const float x = a.toFloat();
            const float y = b.toFloat();
            return std::memcmp(&x, &y, sizeof x) == 0 ? QString()
                                                      : path + QStringLiteral(": reals");
        }
        default:
            return a == b ? QString()
                          : path + QStringLiteral(": ") + describe(a) + QStringLiteral(" vs ") +
                                describe(b);
        }
    }

private:
    // Whether the containers whose elements live at x and y, `size` each, are
    // met for the first time. Once their walk began they count as equal: the
    // first difference ends the whole comparison. Both values outlive the
    // comparison, so no address is taken over by another container.
    bool firstMeeting(const void* x, const void* y, qsizetype size)
    {
        return m_walked.insert({x, y, size}).second;
    }

    std::set<std::tuple<const void*, const void*, qsizetype>> m_walked;
};

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Warnings about bad input are expected by the thousand; fatal ones are not.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        std::abort();
    }
}

} // namespace

QString difference(const QVariant& a, const QVariant& b)
{
    return Comparison().difference(a, b, QStringLiteral("$"));
}

} // namespace fuzz

// One application object on Qt's offscreen platform, for the code that draws, measures
// text or takes drops in a widget, made before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TRALM_FUZZ_VERBOSE"))
        qInstallMessageHandler(fuzz::quiet);
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}
