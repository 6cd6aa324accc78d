// Script values from outside: the first byte picks the reader. Even: the rest is the
// command-line client's value text and object path, which read to a value or an error, and
// a path read writes and reads back the same. Odd: the rest builds a descriptor tree, which
// goes through every conversion and the general value conversions without crashing.

#include "FuzzSupport.h"

#include "app/KRVApplication.h"
#include "curves/KRVAnchor.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptRecords.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVScriptValueText.h"

namespace {

using D = KRVScriptDescriptor;

// Reads a descriptor from the bytes at `at`; nesting ends with the input.
class TreeReader {
public:
    TreeReader(const uint8_t* data, size_t size) : m_cursor(data, size) {}

    D read(int depth)
    {
        if (m_cursor.atEnd())
            return D();
        const uint8_t kind = take<uint8_t>();
        switch (kind % 13) {
        case 0:
            return D();
        case 1:
            return D::boolean(take<uint8_t>() & 1);
        case 2:
            return D::integer(take<qint32>());
        case 3:
            return D::integer64(take<qint64>());
        case 4:
            return D::single(take<float>());
        case 5:
            return D::real(take<double>());
        case 6:
            return D::text(QString::fromUtf8(bytes()));
        case 7:
        case 8: {
            const int count = depth > 40 ? 0 : take<uint8_t>() % 8;
            if (kind % 13 == 7) {
                D list = D::list();
                for (int i = 0; i < count; ++i)
                    list.appendItem(read(depth + 1));
                return list;
            }
            D record = D::record();
            for (int i = 0; i < count; ++i) {
                const auto keyword = take<KRVFourCharCode>();
                record.setItemForKeyword(keyword, read(depth + 1));
            }
            return record;
        }
        case 9: {
            const QString key = QString::fromUtf8(bytes());
            return D::specifier(KRVScriptSpecifier::index(key, take<qint32>()));
        }
        default: {
            static const KRVFourCharCode types[] = {
                D::typeRGBColor, D::typeLongDateTime, D::typeEnumerated,          D::typeFileURL,
                D::typeCFString, D::typeData,         KRVMakeFourCharCode("type")};
            const KRVFourCharCode type = types[take<uint8_t>() % std::size(types)];
            return D::typedData(type, bytes());
        }
        }
    }

private:
    template <class T> T take() { return m_cursor.take<T>(); }
    QByteArray bytes() { return m_cursor.bytes(); }

    fuzz::ByteCursor m_cursor;
};

void convertEveryWay(const D& descriptor)
{
    static KRVApplication application;
    (void)descriptor.isWithinLimits();
    (void)descriptor.description();
    (void)KRVScriptValueText::format(descriptor);
    for (KRVFourCharCode type :
         {D::typeBoolean, D::typeInteger, D::typeInteger64, D::typeSingle, D::typeDouble,
          D::typeText, D::typeList, D::typeRecord, D::typeRGBColor, D::typeLongDateTime})
        (void)descriptor.coerced(type);
    (void)KRVScriptingRGBColorWithDescriptor(descriptor);
    (void)KRVScriptingRGBAColorWithDescriptor(descriptor);
    (void)KRVScriptingDateWithDescriptor(descriptor);
    (void)KRVScriptingKRVPointWithDescriptor(descriptor);
    (void)KRVScriptingKRVRectWithDescriptor(descriptor, application);
    (void)KRVScriptingListWithDescriptor(descriptor);
    (void)KRVScriptingRecordWithDescriptor(descriptor);
    (void)KRVScriptingKRVAnchorWithDescriptor(descriptor);
    QVariantMap dictionary;
    KRVScriptingRecordToDictionary(descriptor, dictionary);
    int error = 0;
    if (auto value = KRVValueFromScriptDescriptor(descriptor, application, error))
        (void)KRVScriptDescriptorFromValue(*value);
    KRVScriptCommand command(QStringLiteral("get"), descriptor,
                             {{QStringLiteral("to"), descriptor}});
    (void)command.execute(application);
}

} // namespace

TRALM_FUZZ_TARGET(script_values)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        const QString text = QString::fromUtf8(fuzz::bytesOf(data + 1, size - 1));
        QString error;
        const auto value = KRVScriptValueText::parse(text, error);
        fuzz::check(value.has_value() == error.isEmpty(), "a value or an error", error);
        if (value)
            convertEveryWay(*value);
        error.clear();
        if (const auto specifier = KRVScriptSpecifier::fromPath(text, error)) {
            QString again;
            const auto reread = KRVScriptSpecifier::fromPath(specifier->path(), again);
            fuzz::check(reread && *reread == *specifier, "a path reads back as written",
                        specifier->path() + QStringLiteral(" ") + again);
        }
        return 0;
    }
    TreeReader reader(data + 1, size - 1);
    convertEveryWay(reader.read(0));
    return 0;
}
