#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class KRVScriptSpecifier;

// A four-character code: the first character in the most significant byte.
using KRVFourCharCode = quint32;

constexpr KRVFourCharCode KRVMakeFourCharCode(const char (&text)[5]) noexcept
{
    return (KRVFourCharCode(static_cast<unsigned char>(text[0])) << 24) |
           (KRVFourCharCode(static_cast<unsigned char>(text[1])) << 16) |
           (KRVFourCharCode(static_cast<unsigned char>(text[2])) << 8) |
           KRVFourCharCode(static_cast<unsigned char>(text[3]));
}
// The bytes of a plain value in the machine's byte order, as typed data carries numbers.
template <class T> QByteArray KRVMachineBytes(T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The four Latin-1 characters of a code ("cRGB").
QString KRVTextFromFourCharCode(KRVFourCharCode code);
// The code of a text of exactly four Latin-1 characters; none for any other text.
std::optional<KRVFourCharCode> KRVFourCharCodeFromText(const QString& text);

// An enumerated value as a property hands it out: scripts get it as an 'enum'.
struct KRVScriptEnumerated {
    KRVFourCharCode code = 0;
};
Q_DECLARE_METATYPE(KRVScriptEnumerated)

// The code of an enumerated value a script sent: the four characters of its text (as an
// 'enum' arrives), or the value itself; none for anything else.
std::optional<KRVFourCharCode> KRVEnumeratedCodeFromValue(const QVariant& value);

// One value passed between a script and the program: a four-character type and its value.
// Plain values are booleans ('bool'), 32- and 64-bit integers ('long', 'comp'), single and
// double reals ('sing', 'doub'), text ('utxt'), lists, records keyed by code, object
// specifiers ('obj ') and the null descriptor ('null'); any other type carries its bytes as
// they come ('cRGB', 'ldt ', 'enum', 'furl', 'cfst', ...).
//
// Lists and records index their items from 1, as scripts count. Everything that reaches a
// descriptor from outside is checked by isWithinLimits() before it is used.
class KRVScriptDescriptor {
public:
    using RecordItem = std::pair<KRVFourCharCode, KRVScriptDescriptor>;

    static constexpr KRVFourCharCode typeNull = KRVMakeFourCharCode("null");
    static constexpr KRVFourCharCode typeBoolean = KRVMakeFourCharCode("bool");
    static constexpr KRVFourCharCode typeInteger = KRVMakeFourCharCode("long");
    static constexpr KRVFourCharCode typeInteger64 = KRVMakeFourCharCode("comp");
    static constexpr KRVFourCharCode typeSingle = KRVMakeFourCharCode("sing");
    static constexpr KRVFourCharCode typeDouble = KRVMakeFourCharCode("doub");
    static constexpr KRVFourCharCode typeText = KRVMakeFourCharCode("utxt");
    static constexpr KRVFourCharCode typeList = KRVMakeFourCharCode("list");
    static constexpr KRVFourCharCode typeRecord = KRVMakeFourCharCode("reco");
    static constexpr KRVFourCharCode typeObjectSpecifier = KRVMakeFourCharCode("obj ");
    static constexpr KRVFourCharCode typeRGBColor = KRVMakeFourCharCode("cRGB");
    static constexpr KRVFourCharCode typeLongDateTime = KRVMakeFourCharCode("ldt ");
    static constexpr KRVFourCharCode typeEnumerated = KRVMakeFourCharCode("enum");
    static constexpr KRVFourCharCode typeFileURL = KRVMakeFourCharCode("furl");
    static constexpr KRVFourCharCode typeCFString = KRVMakeFourCharCode("cfst");
    static constexpr KRVFourCharCode typeData = KRVMakeFourCharCode("tdta");

    // Texts and data above this size are refused as outside input.
    static constexpr qsizetype maxBytes = qsizetype(64) * 1024 * 1024;

    // The null descriptor.
    KRVScriptDescriptor() = default;

    static KRVScriptDescriptor boolean(bool value);
    static KRVScriptDescriptor integer(qint32 value);
    static KRVScriptDescriptor integer64(qint64 value);
    static KRVScriptDescriptor single(float value);
    static KRVScriptDescriptor real(double value);
    static KRVScriptDescriptor text(const QString& value);
    static KRVScriptDescriptor list(QList<KRVScriptDescriptor> items = {});
    static KRVScriptDescriptor record(QList<RecordItem> items = {});
    static KRVScriptDescriptor specifier(std::shared_ptr<const KRVScriptSpecifier> specifier);
    // Bytes under a type of their own. The plain types above are refused (null answered):
    // their values are made by their own constructors.
    static KRVScriptDescriptor typedData(KRVFourCharCode type, const QByteArray& data);
    static KRVScriptDescriptor enumerated(KRVFourCharCode value);

    KRVFourCharCode descriptorType() const { return m_type; }
    bool isNull() const { return m_type == typeNull; }
    bool isList() const { return m_type == typeList; }
    bool isRecord() const { return m_type == typeRecord; }

    // The value coerced as scripts coerce: numbers, booleans and texts into one another (a
    // text must read wholly as the number), none where the value does not convert.
    std::optional<bool> booleanValue() const;
    std::optional<qint32> int32Value() const;
    std::optional<qint64> int64Value() const;
    std::optional<double> doubleValue() const;
    // Texts as they are; numbers as "%g"; 'cfst' and 'furl' data as text; none otherwise.
    std::optional<QString> stringValue() const;
    // The bytes of a typed-data descriptor; the value's machine form for plain numbers.
    QByteArray data() const;
    // The code of an 'enum' (or 'type') descriptor.
    std::optional<KRVFourCharCode> enumCodeValue() const;
    std::shared_ptr<const KRVScriptSpecifier> specifierValue() const;

    // The descriptor as the given type: itself when it has that type; 'list' and 'reco' of a
    // single value or an empty one; numbers and texts into one another; a list of three
    // numbers 0 to 65535 into 'cRGB'; a number into 'ldt '. None when it does not coerce.
    std::optional<KRVScriptDescriptor> coerced(KRVFourCharCode type) const;

    // List items or record items; 0 for anything else.
    qsizetype count() const;
    // Item 1 to count of a list or record (the null descriptor outside).
    KRVScriptDescriptor itemAt(qsizetype index) const;
    const QList<KRVScriptDescriptor>& listItems() const;
    const QList<RecordItem>& recordItems() const;
    // The record item under the keyword; the null descriptor when there is none.
    KRVScriptDescriptor itemForKeyword(KRVFourCharCode keyword) const;
    void appendItem(const KRVScriptDescriptor& item);
    void setItemForKeyword(KRVFourCharCode keyword, const KRVScriptDescriptor& item);

    // False for what outside input may not hold: a real that is NaN or infinite, nesting
    // deeper than the property-list bound, a text or data over maxBytes.
    bool isWithinLimits() const;

    // The form read back by the colour conversion: the type tag in quotes, then the items or
    // the value, as 'list'[65535, 0, 0, 32767].
    QString description() const;
    // The description for an error message: at most maxMessageCharacters of it, then "…" (a
    // refused value may be megabytes long).
    static constexpr qsizetype maxMessageCharacters = 200;
    QString shortDescription() const;

    friend bool operator==(const KRVScriptDescriptor& a, const KRVScriptDescriptor& b);

private:
    using Value = std::variant<std::monostate, bool, qint32, qint64, float, double, QString,
                               QByteArray, QList<KRVScriptDescriptor>, QList<RecordItem>,
                               std::shared_ptr<const KRVScriptSpecifier>>;
    KRVScriptDescriptor(KRVFourCharCode type, Value value) : m_type(type), m_value(std::move(value))
    {
    }
    bool isWithinLimits(int depth) const;

    KRVFourCharCode m_type = typeNull;
    Value m_value;
};

// A descriptor kept as it came, for a value whose meaning is its type (the gradient data of a
// fill), through key-value coding.
Q_DECLARE_METATYPE(KRVScriptDescriptor)
