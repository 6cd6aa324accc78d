/*
 * Translates script values to D-Bus values and back. Values with a direct D-Bus counterpart travel
 * bare; the others travel as a structure (sv) of a four-character type and its content. Going out,
 * KRVDBusValueFromScriptDescriptor switches on the descriptor's type and calls itself for list and
 * record items. Coming in, a Reader goes down through variants, arrays, maps and typed structures,
 * counting depth, and the first failure ends the reading with its reason in the caller's error
 * string. The two directions mirror each other, so a change to the form of one type has to be made
 * in both.
 */
#include "scriptbus/KRVScriptBusCoding.h"

#include "platform/PropertyList.h"
#include "scripting/KRVScriptSpecifier.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QScopeGuard>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Builds the (sv) pair that readArgument recognises by its signature. An enumeration with the code
// "abcd", for example, goes out as ("enum", "abcd").
QVariant typedValue(KRVFourCharCode type, const QVariant& inner)
{
    QDBusArgument argument;
    argument.beginStructure();
    argument << KRVTextFromFourCharCode(type) << QDBusVariant(inner);
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// Writes a specifier as a map a{sv} with the entries "form", "key", "seld" and "from", the last
// holding the container's map in the same shape. Element 2 of "items" inside a thing named "A"
// becomes form "indx", key "items", seld 2, from {form "name", seld "A", and the container's own
// key}. readSpecifier takes it apart again.
QVariant specifierValue(const KRVScriptSpecifier& specifier)
{
    QVariantMap map;
    switch (specifier.form()) {
    case KRVScriptSpecifier::Form::Property:
        // A property is found by its key alone, so there is no "seld" entry.
        map.insert(QStringLiteral("form"), QStringLiteral("prop"));
        break;
    case KRVScriptSpecifier::Form::Index:
        map.insert(QStringLiteral("form"), QStringLiteral("indx"));
        // Sent as a signed 64-bit number, so an index counted from the end, such as -1, keeps its
        // sign.
        map.insert(QStringLiteral("seld"), QVariant(qlonglong(specifier.selector().toLongLong())));
        break;
    case KRVScriptSpecifier::Form::Name:
        map.insert(QStringLiteral("form"), QStringLiteral("name"));
        map.insert(QStringLiteral("seld"), specifier.selector().toString());
        break;
    case KRVScriptSpecifier::Form::UniqueID:
        map.insert(QStringLiteral("form"), QStringLiteral("ID  "));
        map.insert(QStringLiteral("seld"), specifier.selector().toString());
        break;
    }
    map.insert(QStringLiteral("key"), specifier.key());
    QDBusArgument argument;
    // Key and value types are named explicitly because D-Bus needs the element signature when the
    // container is opened, before an entry is written.
    argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        argument.beginMapEntry();
        argument << it.key() << QDBusVariant(it.value());
        argument.endMapEntry();
    }
    // The outermost object has no container, and the missing "from" is what ends the chain for the
    // reader.
    if (specifier.containerSpecifier()) {
        argument.beginMapEntry();
        argument << QStringLiteral("from")
                 << QDBusVariant(specifierValue(*specifier.containerSpecifier()));
        argument.endMapEntry();
    }
    argument.endMap();
    return QVariant::fromValue(argument);
}

// One reading of one value. It holds a reference to the caller's error string, so that string must
// outlive it.
struct Reader {
    QString& error;

    std::optional<KRVScriptDescriptor> fail(const QString& why)
    {
        // The first reason is kept, as it is the one nearest the fault. A string that already
        // holds text when the reading starts therefore hides the new reason.
        if (error.isEmpty())
            error = why;
        return std::nullopt;
    }

    // A variant's content, unwrapped.
    static QVariant unwrapped(const QVariant& value)
    {
        // Takes off one layer only; read deals with a variant inside a variant.
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            return value.value<QDBusVariant>().variant();
        return value;
    }

    // Turns one D-Bus value into a descriptor. Basic types are mapped here, and whatever Qt leaves
    // as a QDBusArgument goes to readArgument, which comes back here for its items with a greater
    // depth.
    std::optional<KRVScriptDescriptor> read(const QVariant& wrapped, int depth)
    {
        // The data comes from another process, so its nesting is bounded here to keep the
        // recursion from using up the stack.
        if (depth > pf::PropertyList::maxDepth)
            return fail(QStringLiteral("the value is nested too deeply"));
        const QVariant value = unwrapped(wrapped);
        // A second variant layer counts as a level, so a long chain of variants holding variants
        // also runs into the depth limit.
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            return read(value, depth + 1);
        if (value.metaType() == QMetaType::fromType<QDBusArgument>())
            return readArgument(value.value<QDBusArgument>(), depth);
        switch (value.typeId()) {
        case QMetaType::Bool:
            return KRVScriptDescriptor::boolean(value.toBool());
        // These types fit a 32-bit signed integer, the largest unsigned one being 65535.
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
            return KRVScriptDescriptor::integer(value.toInt());
        // An unsigned 32-bit number can reach 4294967295, past the largest int of 2147483647, so
        // it is widened instead of going with the smaller types above.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return KRVScriptDescriptor::integer64(value.toLongLong());
        case QMetaType::ULongLong:
            // Script integers are signed: 9223372036854775807 still passes, and one more is
            // refused because it would turn negative.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return fail(QStringLiteral("an integer is too large"));
            return KRVScriptDescriptor::integer64(value.toLongLong());
        case QMetaType::Double:
            return KRVScriptDescriptor::real(value.toDouble());
        case QMetaType::QString:
            return KRVScriptDescriptor::text(value.toString());
        case QMetaType::QByteArray:
            return KRVScriptDescriptor::typedData(KRVScriptDescriptor::typeData,
                                                  value.toByteArray());
        // Qt delivers an array of strings as a QStringList and not as a QDBusArgument, so it does
        // not reach the array case of readArgument.
        case QMetaType::QStringList: {
            KRVScriptDescriptor list = KRVScriptDescriptor::list();
            for (const QString& text : value.toStringList())
                list.appendItem(KRVScriptDescriptor::text(text));
            return list;
        }
        default:
            // Types such as object paths and signatures end here.
            return fail(QStringLiteral("a value of the D-Bus type %1 has no script value")
                            .arg(QString::fromLatin1(value.typeName())));
        }
    }

    // Reads a container that is still in wire form. Arrays become lists, maps become records, and
    // a structure must be a typed value. Taking an element moves the reading position on, so the
    // order of the calls has to follow the data.
    std::optional<KRVScriptDescriptor> readArgument(const QDBusArgument& argument, int depth)
    {
        switch (argument.currentType()) {
        case QDBusArgument::ArrayType: {
            KRVScriptDescriptor list = KRVScriptDescriptor::list();
            argument.beginArray();
            // Closed on every way out: an open array keeps the reader it began.
            const auto close = qScopeGuard([&argument] { argument.endArray(); });
            while (!argument.atEnd()) {
                auto item = read(argument.asVariant(), depth + 1);
                if (!item)
                    return std::nullopt;
                list.appendItem(*item);
            }
            return list;
        }
        case QDBusArgument::MapType: {
            KRVScriptDescriptor record = KRVScriptDescriptor::record();
            argument.beginMap();
            const auto close = qScopeGuard([&argument] { argument.endMap(); });
            while (!argument.atEnd()) {
                argument.beginMapEntry();
                const QVariant key = argument.asVariant();
                const QVariant item = argument.asVariant();
                // Closed before the checks below, so that a return from them leaves just the map
                // for the guard to close.
                argument.endMapEntry();
                const auto keyword = KRVFourCharCodeFromText(key.toString());
                // The key's type is checked besides its text: an integer key 1234 would otherwise
                // pass as a string of four characters.
                if (key.typeId() != QMetaType::QString || !keyword)
                    return fail(QStringLiteral("a record key must be four characters: \"%1\"")
                                    .arg(key.toString()));
                auto descriptor = read(item, depth + 1);
                if (!descriptor)
                    return std::nullopt;
                record.setItemForKeyword(*keyword, *descriptor);
            }
            return record;
        }
        case QDBusArgument::StructureType: {
            // Tested before the structure is opened, since the extraction below expects exactly a
            // string and a variant. A bare (qqq) is refused here too; a colour has to come inside
            // ("cRGB", ...).
            if (argument.currentSignature() != QLatin1String("(sv)"))
                return fail(QStringLiteral("a typed value must be (sv), not %1")
                                .arg(argument.currentSignature()));
            QString typeText;
            QDBusVariant inner;
            argument.beginStructure();
            argument >> typeText >> inner;
            argument.endStructure();
            const auto type = KRVFourCharCodeFromText(typeText);
            if (!type)
                return fail(QStringLiteral("a type must be four characters: \"%1\"").arg(typeText));
            // The typed value counts as a level of its own, and readTyped passes that depth on
            // unchanged.
            return readTyped(*type, inner.variant(), depth + 1);
        }
        default:
            return fail(QStringLiteral("a value of the D-Bus signature %1 has no script value")
                            .arg(argument.currentSignature()));
        }
    }

    // Builds a descriptor of the named type from the content of an (sv) pair. Types with a fixed
    // layout demand one exact D-Bus type, the plain script types are read as usual and then
    // coerced, and an unknown type is taken as raw bytes.
    std::optional<KRVScriptDescriptor> readTyped(KRVFourCharCode type, const QVariant& inner,
                                                 int depth)
    {
        const QVariant value = unwrapped(inner);
        switch (type) {
        case KRVMakeFourCharCode("null"):
            // The content is ignored; the writing side puts an empty string there because the
            // structure must hold something.
            return KRVScriptDescriptor();
        case KRVMakeFourCharCode("cRGB"): {
            if (value.metaType() != QMetaType::fromType<QDBusArgument>())
                return fail(QStringLiteral("an RGB colour must be (qqq)"));
            const QDBusArgument argument = value.value<QDBusArgument>();
            if (argument.currentSignature() != QLatin1String("(qqq)"))
                return fail(QStringLiteral("an RGB colour must be (qqq)"));
            // The three components are stored as 6 bytes in the machine's own byte order, which is
            // how the writing side copies them out again.
            quint16 components[3];
            argument.beginStructure();
            argument >> components[0] >> components[1] >> components[2];
            argument.endStructure();
            return KRVScriptDescriptor::typedData(
                type, QByteArray(reinterpret_cast<const char*>(components), sizeof components));
        }
        case KRVMakeFourCharCode("ldt "): {
            // Exactly a signed 64-bit number: a 32-bit one is refused and not widened, so a client
            // has to state the type when it sends.
            if (value.typeId() != QMetaType::LongLong)
                return fail(QStringLiteral("a long date time must be x"));
            const qint64 seconds = value.toLongLong();
            return KRVScriptDescriptor::typedData(
                type, QByteArray(reinterpret_cast<const char*>(&seconds), sizeof seconds));
        }
        case KRVMakeFourCharCode("enum"):
        case KRVMakeFourCharCode("type"): {
            // Converted first, but used only after the next test has also made sure that the value
            // was a string and not, say, a number with four digits.
            const auto enumerated = KRVFourCharCodeFromText(value.toString());
            if (value.typeId() != QMetaType::QString || !enumerated)
                return fail(QStringLiteral("an enumeration must be four characters"));
            // The code is stored as the bytes of the integer in the machine's own order, not as
            // its four letters.
            KRVFourCharCode bytes = *enumerated;
            return KRVScriptDescriptor::typedData(
                type, QByteArray(reinterpret_cast<const char*>(&bytes), sizeof bytes));
        }
        case KRVMakeFourCharCode("furl"):
        case KRVMakeFourCharCode("cfst"):
            if (value.typeId() != QMetaType::QString)
                return fail(QStringLiteral("a file or text must be s"));
            // The text is stored as UTF-8 bytes under the given type; the writing side sends such
            // a descriptor as a string again.
            return KRVScriptDescriptor::typedData(type, value.toString().toUtf8());
        case KRVMakeFourCharCode("obj "): {
            auto specifier = readSpecifier(value, depth);
            if (!specifier)
                return std::nullopt;
            return KRVScriptDescriptor::specifier(specifier);
        }
        // Naming a plain type lets a client ask for one that D-Bus cannot express, such as "sing",
        // as D-Bus has no single-precision number. The content is read by its wire type first, and
        // a coercion that fails is an error.
        case KRVMakeFourCharCode("bool"):
        case KRVMakeFourCharCode("long"):
        case KRVMakeFourCharCode("comp"):
        case KRVMakeFourCharCode("sing"):
        case KRVMakeFourCharCode("doub"):
        case KRVMakeFourCharCode("utxt"):
        case KRVMakeFourCharCode("list"):
        case KRVMakeFourCharCode("reco"): {
            // Same depth as here, because readArgument has already counted this level.
            auto plain = read(value, depth);
            if (!plain)
                return std::nullopt;
            auto coerced = plain->coerced(type);
            if (!coerced)
                return fail(
                    QStringLiteral("the value is no %1").arg(KRVTextFromFourCharCode(type)));
            return coerced;
        }
        default:
            // The counterpart of the writer's default case: a type without a form of its own
            // passes through as its code and an array of bytes.
            if (value.typeId() != QMetaType::QByteArray)
                return fail(
                    QStringLiteral("the data of %1 must be ay").arg(KRVTextFromFourCharCode(type)));
            return KRVScriptDescriptor::typedData(type, value.toByteArray());
        }
    }

    // An index as a whole number: an integer, or a real or text without a fraction. A real
    // is never rounded to the element next to it.
    static std::optional<long> wholeIndex(const QVariant& selector)
    {
        double number = 0;
        // Tested first, as the integer conversion further down would accept true as 1.
        if (selector.typeId() == QMetaType::Bool)
            return std::nullopt;
        if (selector.typeId() == QMetaType::Double) {
            number = selector.toDouble();
        } else if (selector.typeId() == QMetaType::QString) {
            bool ok = false;
            // Spaces around the number are allowed and the decimal sign is a point: " 3 " and
            // "2.0" go on to the test for a fraction, while "two" ends here.
            number = selector.toString().trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
        } else {
            bool ok = false;
            const qlonglong integer = selector.toLongLong(&ok);
            // A missing "seld" is an invalid variant, which does not convert and ends here. The
            // range matters where long has 32 bits; a larger number would be cut to a different
            // index.
            if (!ok || integer < std::numeric_limits<long>::min() ||
                integer > std::numeric_limits<long>::max())
                return std::nullopt;
            return long(integer);
        }
        // NaN and the infinities go first. Then 2.5 is refused because its whole part is 2, and a
        // magnitude above 9007199254740992 (2 to the 53rd) because a double can no longer tell
        // neighbouring whole numbers apart there.
        if (!std::isfinite(number) || number != std::trunc(number) ||
            std::abs(number) > double(1LL << 53))
            return std::nullopt;
        return long(number);
    }

    // Reads one specifier map and, through "from", its containers. It returns null with the reason
    // set when this link or one further out is unusable, so a chain is never returned with a part
    // left out.
    std::shared_ptr<const KRVScriptSpecifier> readSpecifier(const QVariant& value, int depth)
    {
        std::shared_ptr<const KRVScriptSpecifier> chain;
        // The recursion through "from" does not pass through read, so the limit has to be tested
        // here as well.
        if (depth > pf::PropertyList::maxDepth) {
            fail(QStringLiteral("the object specifier is nested too deeply"));
            return nullptr;
        }
        // The metatype is tested first, because the container kind can be asked only of a
        // QDBusArgument.
        if (value.metaType() != QMetaType::fromType<QDBusArgument>() ||
            value.value<QDBusArgument>().currentType() != QDBusArgument::MapType) {
            fail(QStringLiteral("an object specifier must be a{sv}"));
            return nullptr;
        }
        const QDBusArgument argument = value.value<QDBusArgument>();
        QString form, key;
        QVariant selector, from;
        argument.beginMap();
        // Entries are collected before they are judged, so their order in the map does not matter.
        // Names other than these four are passed over, and a repeated one keeps its last value.
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const QString name = argument.asVariant().toString();
            const QVariant item = unwrapped(argument.asVariant());
            argument.endMapEntry();
            if (name == QLatin1String("form"))
                form = item.toString();
            else if (name == QLatin1String("key"))
                key = item.toString();
            else if (name == QLatin1String("seld"))
                selector = item;
            else if (name == QLatin1String("from"))
                from = item;
        }
        argument.endMap();
        std::shared_ptr<const KRVScriptSpecifier> container;
        if (from.isValid()) {
            // "from" holds the container's map directly, not another ("obj ", ...) pair, just as
            // specifierValue writes it. As the container is built first, its fault is reported
            // ahead of one in this link.
            container = readSpecifier(from, depth + 1);
            if (!container)
                return nullptr;
        }
        if (key.isEmpty()) {
            fail(QStringLiteral("an object specifier needs a key"));
            return nullptr;
        }
        // A "seld" entry sent with a property is ignored.
        if (form == QLatin1String("prop"))
            return KRVScriptSpecifier::property(key, container);
        if (form == QLatin1String("indx")) {
            const std::optional<long> index = wholeIndex(selector);
            if (!index) {
                // Text from the client goes into the message, so it is cut to the message limit. A
                // selector that is missing or has no text form gives an empty string and gets the
                // general wording; 2.5 gives "not 2.5".
                const QString given = selector.toString();
                fail(given.isEmpty()
                         ? QStringLiteral("an index is a whole number (seld)")
                         : QStringLiteral("an index is a whole number, not %1")
                               .arg(given.left(KRVScriptDescriptor::maxMessageCharacters)));
                return nullptr;
            }
            if (*index == 0) {
                fail(QStringLiteral("indexes count from 1 (the first; -1 is the last), so 0 "
                                    "names no element of %1")
                         .arg(key));
                return nullptr;
            }
            return KRVScriptSpecifier::index(key, *index, container);
        } else if (form == QLatin1String("name") && selector.typeId() == QMetaType::QString) {
            return KRVScriptSpecifier::named(key, selector.toString(), container);
        } else if (form == QLatin1String("ID  ") && selector.typeId() == QMetaType::QString) {
            return KRVScriptSpecifier::uniqueID(key, selector.toString(), container);
        }
        // Reached by an unknown or missing form, and also by "name" or "ID  " when the selector is
        // not a string: a numeric identifier has to be sent as text.
        fail(QStringLiteral("an object specifier of the form \"%1\" is unusable").arg(form));
        return nullptr;
    }
};

} // namespace

// Turns a descriptor into the D-Bus value that Reader accepts for it. The cases that dereference
// an optional rely on the type just switched on, so a new case must use the accessor that fits its
// type.
QVariant KRVDBusValueFromScriptDescriptor(const KRVScriptDescriptor& descriptor)
{
    switch (descriptor.descriptorType()) {
    case KRVScriptDescriptor::typeNull:
        // D-Bus has no null, so the type name carries the meaning and the empty string merely
        // fills the place.
        return typedValue(KRVMakeFourCharCode("null"), QString());
    case KRVScriptDescriptor::typeBoolean:
        return QVariant(*descriptor.booleanValue());
    case KRVScriptDescriptor::typeInteger:
        return QVariant(*descriptor.int32Value());
    case KRVScriptDescriptor::typeInteger64:
        return QVariant(qlonglong(*descriptor.int64Value()));
    case KRVScriptDescriptor::typeSingle: {
        // The number as it is, NaN included: the receiver judges it.
        float number = 0;
        std::memcpy(&number, descriptor.data().constData(), sizeof number);
        // D-Bus knows only double-precision numbers, so a single comes back as a double unless the
        // sender names the type "sing".
        return QVariant(double(number));
    }
    case KRVScriptDescriptor::typeDouble: {
        double number = 0;
        std::memcpy(&number, descriptor.data().constData(), sizeof number);
        return QVariant(number);
    }
    case KRVScriptDescriptor::typeText:
        return QVariant(*descriptor.stringValue());
    case KRVScriptDescriptor::typeList: {
        QDBusArgument argument;
        // The items are variants, so a list may mix types. Naming the element type also gives an
        // empty list a valid signature.
        argument.beginArray(QMetaType::fromType<QDBusVariant>());
        for (const KRVScriptDescriptor& item : descriptor.listItems())
            argument << QDBusVariant(KRVDBusValueFromScriptDescriptor(item));
        argument.endArray();
        return QVariant::fromValue(argument);
    }
    case KRVScriptDescriptor::typeRecord: {
        QDBusArgument argument;
        argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
        for (const auto& [keyword, item] : descriptor.recordItems()) {
            argument.beginMapEntry();
            // The keyword goes out as its four characters, the form readArgument demands of a
            // record key.
            argument << KRVTextFromFourCharCode(keyword)
                     << QDBusVariant(KRVDBusValueFromScriptDescriptor(item));
            argument.endMapEntry();
        }
        argument.endMap();
        return QVariant::fromValue(argument);
    }
    case KRVScriptDescriptor::typeObjectSpecifier:
        return typedValue(descriptor.descriptorType(),
                          specifierValue(*descriptor.specifierValue()));
    case KRVMakeFourCharCode("cRGB"): {
        const QByteArray bytes = descriptor.data();
        quint16 components[3] = {0, 0, 0};
        // Data that is not exactly 6 bytes long is not copied, and the colour goes out as 0, 0, 0.
        if (bytes.size() == sizeof components)
            std::memcpy(components, bytes.constData(), sizeof components);
        QDBusArgument argument;
        argument.beginStructure();
        argument << components[0] << components[1] << components[2];
        argument.endStructure();
        return typedValue(descriptor.descriptorType(), QVariant::fromValue(argument));
    }
    case KRVMakeFourCharCode("ldt "): {
        const QByteArray bytes = descriptor.data();
        qint64 seconds = 0;
        // As with the colour, data of another length than 8 bytes is left alone and 0 is sent.
        if (bytes.size() == sizeof seconds)
            std::memcpy(&seconds, bytes.constData(), sizeof seconds);
        return typedValue(descriptor.descriptorType(), QVariant(qlonglong(seconds)));
    }
    case KRVMakeFourCharCode("enum"):
    case KRVMakeFourCharCode("type"):
        return typedValue(descriptor.descriptorType(),
                          KRVTextFromFourCharCode(descriptor.enumCodeValue().value_or(0)));
    case KRVMakeFourCharCode("furl"):
    case KRVMakeFourCharCode("cfst"):
        return typedValue(descriptor.descriptorType(), *descriptor.stringValue());
    default:
        // The type code goes along with the bytes, so the receiver can rebuild a descriptor of a
        // type this switch does not know.
        return typedValue(descriptor.descriptorType(), descriptor.data());
    }
}

// Builds the a{sv} that answerSend takes apart. Its keys are argument names of whatever length,
// unlike those of a record, so it must be read there and not through Reader, which would refuse a
// key like "to".
QVariant KRVDBusArgumentsFromScriptArguments(const QMap<QString, KRVScriptDescriptor>& arguments)
{
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        map.beginMapEntry();
        map << it.key() << QDBusVariant(KRVDBusValueFromScriptDescriptor(it.value()));
        map.endMapEntry();
    }
    map.endMap();
    return QVariant::fromValue(map);
}

// The way in for reading, starting at depth 0. Pass an empty error string: text already in it is
// kept in place of the reason for a failure.
std::optional<KRVScriptDescriptor> KRVScriptDescriptorFromDBusValue(const QVariant& value,
                                                                    QString& error)
{
    Reader reader{error};
    return reader.read(value, 0);
}
