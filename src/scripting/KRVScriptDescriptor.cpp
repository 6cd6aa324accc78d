#include "scripting/KRVScriptDescriptor.h"

#include "platform/NumberText.h"
#include "platform/PropertyList.h"
#include "scripting/KRVScriptSpecifier.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>

QString KRVTextFromFourCharCode(KRVFourCharCode code)
{
    const char bytes[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return QString::fromLatin1(bytes, 4);
}

std::optional<KRVFourCharCode> KRVEnumeratedCodeFromValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<KRVScriptEnumerated>())
        return value.value<KRVScriptEnumerated>().code;
    if (value.typeId() == QMetaType::QString)
        return KRVFourCharCodeFromText(value.toString());
    return std::nullopt;
}

std::optional<KRVFourCharCode> KRVFourCharCodeFromText(const QString& text)
{
    if (text.size() != 4)
        return std::nullopt;
    KRVFourCharCode code = 0;
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        code = (code << 8) | c.unicode();
    }
    return code;
}

namespace {

bool isPlainType(KRVFourCharCode type)
{
    using D = KRVScriptDescriptor;
    switch (type) {
    case D::typeNull:
    case D::typeBoolean:
    case D::typeInteger:
    case D::typeInteger64:
    case D::typeSingle:
    case D::typeDouble:
    case D::typeText:
    case D::typeList:
    case D::typeRecord:
    case D::typeObjectSpecifier:
        return true;
    default:
        return false;
    }
}

// The whole text as a number (blanks around it allowed); none for anything else.
std::optional<double> numberFromText(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

KRVScriptDescriptor KRVScriptDescriptor::boolean(bool value)
{
    return {typeBoolean, value};
}
KRVScriptDescriptor KRVScriptDescriptor::integer(qint32 value)
{
    return {typeInteger, value};
}
KRVScriptDescriptor KRVScriptDescriptor::integer64(qint64 value)
{
    return {typeInteger64, value};
}
KRVScriptDescriptor KRVScriptDescriptor::single(float value)
{
    return {typeSingle, value};
}
KRVScriptDescriptor KRVScriptDescriptor::real(double value)
{
    return {typeDouble, value};
}
KRVScriptDescriptor KRVScriptDescriptor::text(const QString& value)
{
    return {typeText, value};
}
KRVScriptDescriptor KRVScriptDescriptor::list(QList<KRVScriptDescriptor> items)
{
    return {typeList, std::move(items)};
}
KRVScriptDescriptor KRVScriptDescriptor::record(QList<RecordItem> items)
{
    return {typeRecord, std::move(items)};
}
KRVScriptDescriptor
KRVScriptDescriptor::specifier(std::shared_ptr<const KRVScriptSpecifier> specifier)
{
    if (!specifier)
        return {};
    return {typeObjectSpecifier, std::move(specifier)};
}
KRVScriptDescriptor KRVScriptDescriptor::typedData(KRVFourCharCode type, const QByteArray& data)
{
    if (isPlainType(type))
        return {};
    return {type, data};
}
KRVScriptDescriptor KRVScriptDescriptor::enumerated(KRVFourCharCode value)
{
    return typedData(typeEnumerated, KRVMachineBytes(value));
}

std::optional<bool> KRVScriptDescriptor::booleanValue() const
{
    if (auto* b = std::get_if<bool>(&m_value))
        return *b;
    const auto number = doubleValue();
    if (auto* text = std::get_if<QString>(&m_value)) {
        const QString t = text->trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("no"))
            return false;
        // A text reads as a boolean only when it is 0 or 1.
        if (!number || (*number != 0 && *number != 1))
            return std::nullopt;
    }
    if (number)
        return *number != 0;
    return std::nullopt;
}

std::optional<qint32> KRVScriptDescriptor::int32Value() const
{
    const auto number = doubleValue();
    if (!number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*number);
}

std::optional<qint64> KRVScriptDescriptor::int64Value() const
{
    if (auto* i = std::get_if<qint64>(&m_value))
        return *i;
    const auto number = doubleValue();
    // 2^63 itself is out of range: compare against the first double beyond it.
    if (!number || *number < -9223372036854775808.0 || *number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(*number);
}

std::optional<double> KRVScriptDescriptor::doubleValue() const
{
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return v ? 1.0 : 0.0;
            else if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, qint64> ||
                               std::is_same_v<T, float> || std::is_same_v<T, double>) {
                if (!std::isfinite(double(v)))
                    return std::nullopt;
                return double(v);
            } else if constexpr (std::is_same_v<T, QString>)
                return numberFromText(v);
            else
                return std::nullopt;
        },
        m_value);
}

std::optional<QString> KRVScriptDescriptor::stringValue() const
{
    switch (m_type) {
    case typeText:
        return std::get<QString>(m_value);
    case typeBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    case typeInteger:
        return QString::number(std::get<qint32>(m_value));
    case typeInteger64:
        return QString::number(std::get<qint64>(m_value));
    case typeSingle:
    case typeDouble:
        if (auto number = doubleValue())
            return pf::formatGeneral(*number);
        return std::nullopt;
    case typeCFString:
    case typeFileURL:
        return QString::fromUtf8(std::get<QByteArray>(m_value));
    default:
        return std::nullopt;
    }
}

QByteArray KRVScriptDescriptor::data() const
{
    return std::visit(
        [](const auto& v) -> QByteArray {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>)
                return v;
            else if constexpr (std::is_same_v<T, QString>)
                return v.toUtf8();
            else if constexpr (std::is_arithmetic_v<T>)
                return KRVMachineBytes(v);
            else
                return QByteArray();
        },
        m_value);
}

std::optional<KRVFourCharCode> KRVScriptDescriptor::enumCodeValue() const
{
    if (m_type != typeEnumerated && m_type != KRVMakeFourCharCode("type"))
        return std::nullopt;
    const QByteArray& bytes = std::get<QByteArray>(m_value);
    if (bytes.size() != sizeof(KRVFourCharCode))
        return std::nullopt;
    KRVFourCharCode code;
    std::memcpy(&code, bytes.constData(), sizeof code);
    return code;
}

std::shared_ptr<const KRVScriptSpecifier> KRVScriptDescriptor::specifierValue() const
{
    if (auto* s = std::get_if<std::shared_ptr<const KRVScriptSpecifier>>(&m_value))
        return *s;
    return nullptr;
}

std::optional<KRVScriptDescriptor> KRVScriptDescriptor::coerced(KRVFourCharCode type) const
{
    if (type == m_type)
        return *this;
    switch (type) {
    case typeList:
        if (m_type == typeNull)
            return list();
        return list({*this});
    case typeRecord:
        if (m_type == typeNull || (m_type == typeList && listItems().isEmpty()))
            return record();
        return std::nullopt;
    case typeText:
        if (auto text = stringValue())
            return KRVScriptDescriptor::text(*text);
        return std::nullopt;
    case typeBoolean:
        if (auto b = booleanValue())
            return boolean(*b);
        return std::nullopt;
    case typeInteger:
        if (auto i = int32Value())
            return integer(*i);
        return std::nullopt;
    case typeInteger64:
        if (auto i = int64Value())
            return integer64(*i);
        return std::nullopt;
    case typeDouble:
        if (auto d = doubleValue())
            return real(*d);
        return std::nullopt;
    case typeSingle:
        if (auto d = doubleValue(); d && std::abs(*d) <= std::numeric_limits<float>::max())
            return single(float(*d));
        return std::nullopt;
    case typeRGBColor: {
        if (m_type != typeList || listItems().size() != 3)
            return std::nullopt;
        QByteArray bytes;
        for (const KRVScriptDescriptor& item : listItems()) {
            const auto component = item.int32Value();
            if (!component || *component < 0 || *component > 65535)
                return std::nullopt;
            bytes += KRVMachineBytes(quint16(*component));
        }
        return typedData(typeRGBColor, bytes);
    }
    case typeLongDateTime:
        if (m_type == typeText)
            return std::nullopt;
        if (auto seconds = int64Value())
            return typedData(typeLongDateTime, KRVMachineBytes(*seconds));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

qsizetype KRVScriptDescriptor::count() const
{
    if (m_type == typeList)
        return listItems().size();
    if (m_type == typeRecord)
        return recordItems().size();
    return 0;
}

KRVScriptDescriptor KRVScriptDescriptor::itemAt(qsizetype index) const
{
    if (index < 1 || index > count())
        return {};
    if (m_type == typeList)
        return listItems().at(index - 1);
    return recordItems().at(index - 1).second;
}

const QList<KRVScriptDescriptor>& KRVScriptDescriptor::listItems() const
{
    static const QList<KRVScriptDescriptor> none;
    if (auto* items = std::get_if<QList<KRVScriptDescriptor>>(&m_value))
        return *items;
    return none;
}

const QList<KRVScriptDescriptor::RecordItem>& KRVScriptDescriptor::recordItems() const
{
    static const QList<RecordItem> none;
    if (auto* items = std::get_if<QList<RecordItem>>(&m_value))
        return *items;
    return none;
}

KRVScriptDescriptor KRVScriptDescriptor::itemForKeyword(KRVFourCharCode keyword) const
{
    for (const RecordItem& item : recordItems())
        if (item.first == keyword)
            return item.second;
    return {};
}

void KRVScriptDescriptor::appendItem(const KRVScriptDescriptor& item)
{
    if (auto* items = std::get_if<QList<KRVScriptDescriptor>>(&m_value))
        items->append(item);
}

void KRVScriptDescriptor::setItemForKeyword(KRVFourCharCode keyword,
                                            const KRVScriptDescriptor& item)
{
    auto* items = std::get_if<QList<RecordItem>>(&m_value);
    if (!items)
        return;
    for (RecordItem& existing : *items)
        if (existing.first == keyword) {
            existing.second = item;
            return;
        }
    items->append({keyword, item});
}

bool KRVScriptDescriptor::isWithinLimits() const
{
    return isWithinLimits(0);
}

bool KRVScriptDescriptor::isWithinLimits(int depth) const
{
    if (depth > pf::PropertyList::maxDepth)
        return false;
    return std::visit(
        [depth](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return std::isfinite(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v.size() <= maxBytes / 2;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return v.size() <= maxBytes;
            else if constexpr (std::is_same_v<T, QList<KRVScriptDescriptor>>) {
                for (const KRVScriptDescriptor& item : v)
                    if (!item.isWithinLimits(depth + 1))
                        return false;
                return true;
            } else if constexpr (std::is_same_v<T, QList<RecordItem>>) {
                for (const RecordItem& item : v)
                    if (!item.second.isWithinLimits(depth + 1))
                        return false;
                return true;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const KRVScriptSpecifier>>) {
                int levels = depth;
                for (const KRVScriptSpecifier* s = v.get(); s; s = s->containerSpecifier().get())
                    if (++levels > pf::PropertyList::maxDepth)
                        return false;
                return true;
            } else
                return true;
        },
        m_value);
}

QString KRVScriptDescriptor::description() const
{
    QString text = QLatin1Char('\'') + KRVTextFromFourCharCode(m_type) + QLatin1Char('\'');
    if (m_type == typeList) {
        QStringList items;
        for (const KRVScriptDescriptor& item : listItems())
            items << item.stringValue().value_or(item.description());
        return text + QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    if (m_type == typeRecord) {
        QStringList items;
        for (const RecordItem& item : recordItems())
            items << KRVTextFromFourCharCode(item.first) + QLatin1Char(':') +
                         item.second.stringValue().value_or(item.second.description());
        return text + QLatin1Char('{') + items.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    if (auto value = stringValue())
        return text + QLatin1Char('(') + *value + QLatin1Char(')');
    if (auto s = specifierValue())
        return text + QLatin1Char('(') + s->path() + QLatin1Char(')');
    if (m_type == typeNull)
        return text;
    return text + QLatin1Char('<') + QString::fromLatin1(data().toHex()) + QLatin1Char('>');
}

bool operator==(const KRVScriptDescriptor& a, const KRVScriptDescriptor& b)
{
    if (a.m_type != b.m_type)
        return false;
    if (auto sa = a.specifierValue()) {
        auto sb = b.specifierValue();
        return sb && *sa == *sb;
    }
    return a.m_value == b.m_value;
}

QString KRVScriptDescriptor::shortDescription() const
{
    const QString text = description();
    if (text.size() <= maxMessageCharacters)
        return text;
    return text.left(maxMessageCharacters) + QChar(0x2026);
}
