#include "scripting/KRVSortedFilesCommand.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/PropertyList.h"
#include "scripting/KRVScriptConversions.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

enum class ValueKind { Dated, Text, Number, Other, Missing };

ValueKind kindOf(const QVariant& value)
{
    if (!value.isValid())
        return ValueKind::Missing;
    if (value.typeId() == QMetaType::QVariantMap)
        return ValueKind::Dated;
    if (value.typeId() == QMetaType::QString)
        return ValueKind::Text;
    if (KRVIsNumberValue(value) || value.typeId() == QMetaType::Bool)
        return ValueKind::Number;
    return ValueKind::Other;
}

// The digits a text is read by: non-digits trimmed from both ends, then the leading digits,
// without leading zeros.
QString leadingDigits(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && !text[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < text.size() && text[end].isDigit())
        ++end;
    QString digits = text.mid(start, end - start);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

template <class T> int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Invalid dates first.
int compareDates(const QVariant& a, const QVariant& b)
{
    const QDateTime da = a.toMap().value(KRVDatedValueDateKey).toDateTime();
    const QDateTime db = b.toMap().value(KRVDatedValueDateKey).toDateTime();
    if (!da.isValid() || !db.isValid())
        return order(da.isValid(), db.isValid());
    return order(da, db);
}

// Integer parts; a number that is none (NaN) reads 0.
double integerPart(const QVariant& value)
{
    const double number = std::trunc(value.toDouble());
    return std::isnan(number) ? 0.0 : number;
}

} // namespace

QString KRVFilePathOfScriptDescriptor(const KRVScriptDescriptor& file)
{
    const std::optional<QString> text = file.stringValue();
    if (!text)
        return QString();
    if (file.descriptorType() == KRVScriptDescriptor::typeFileURL) {
        const QUrl url(*text);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    if (file.descriptorType() == KRVScriptDescriptor::typeText ||
        file.descriptorType() == KRVScriptDescriptor::typeCFString)
        return *text;
    return QString();
}

std::optional<QByteArray> KRVReadDocumentValueFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > KRVDocumentValueFileMaxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    QByteArray bytes = file.read(KRVDocumentValueFileMaxBytes + 1);
    if (bytes.size() > KRVDocumentValueFileMaxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QVariant KRVDocumentValueFromFile(const QString& path, const QString& key)
{
    const std::optional<QByteArray> bytes = KRVReadDocumentValueFile(path);
    if (!bytes)
        return QVariant();
    QString error;
    const QVariant root = pf::PropertyList::read(*bytes, error);
    if (root.typeId() != QMetaType::QVariantList)
        return QVariant();
    const QVariant stored = root.toList().value(0);
    if (stored.typeId() != QMetaType::QVariantMap)
        return QVariant();
    return KRVDocument::documentValueUnarchivedFromDictionary(stored.toMap(), error).value(key);
}

int KRVCompareDocumentValues(const QVariant& a, const QVariant& b)
{
    const ValueKind kind = kindOf(a);
    if (kind != kindOf(b))
        return order(int(kind), int(kindOf(b)));
    switch (kind) {
    case ValueKind::Dated:
        return compareDates(a, b);
    case ValueKind::Text: {
        const QString da = leadingDigits(a.toString());
        const QString db = leadingDigits(b.toString());
        // Digit strings without leading zeros: the longer is the larger.
        return da.size() != db.size() ? order(da.size(), db.size()) : order(da, db);
    }
    case ValueKind::Number:
        return order(integerPart(a), integerPart(b));
    default:
        return 0;
    }
}

int KRVCompareFilesByDocumentValue(const QString& a, const QString& b, const QString& key)
{
    return KRVCompareDocumentValues(KRVDocumentValueFromFile(a, key),
                                    KRVDocumentValueFromFile(b, key));
}

QString KRVSortedFilesCommand::keyOfCompareData(KRVFourCharCode code)
{
    if (code == KRVMakeFourCharCode("DWnb"))
        return KRVDraughtingNumberKey;
    for (int i = 1; i <= KRVDocumentDatedValueCount; ++i)
        if (code == KRVMakeFourCharCode("DAt0") + KRVFourCharCode(i))
            return KRVDocumentDatedValueKey(i);
    return QString();
}

KRVScriptDescriptor KRVSortedFilesCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                        pf::KeyValueCoding&)
{
    const KRVScriptDescriptor direct = command.directParameter();
    const KRVScriptDescriptor compareData = command.argument(QStringLiteral("compareData"));
    if (direct.isNull() || compareData.isNull())
        return {};
    std::optional<KRVFourCharCode> code = compareData.enumCodeValue();
    if (!code)
        if (const auto number = compareData.int64Value();
            number && *number >= 0 && *number <= 0xFFFFFFFFLL)
            code = KRVFourCharCode(*number);
    const QString key = code ? keyOfCompareData(*code) : QString();

    struct File {
        KRVScriptDescriptor descriptor;
        QVariant value;
    };
    std::vector<File> files;
    const qsizetype count = direct.isList() ? direct.count() : 1;
    for (qsizetype i = 1; i <= count; ++i) {
        const KRVScriptDescriptor item = direct.isList() ? direct.itemAt(i) : direct;
        files.push_back({item, key.isEmpty() ? QVariant()
                                             : KRVDocumentValueFromFile(
                                                   KRVFilePathOfScriptDescriptor(item), key)});
    }
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return KRVCompareDocumentValues(a.value, b.value) < 0;
    });
    KRVScriptDescriptor sorted = KRVScriptDescriptor::list();
    for (const File& file : files)
        sorted.appendItem(file.descriptor);
    return sorted;
}
