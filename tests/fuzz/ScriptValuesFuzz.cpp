// Script values from outside: the first byte picks the reader. Even: the rest is the
// command-line client's value text and object path, which read to a value or an error, and
// a path read writes and reads back the same. Odd: the rest builds a descriptor tree, which
// goes through every conversion, the general value conversions, the text commands and the
// object commands without crashing. A value the client reads (the text, or the tree as it
// prints) prints and reads back the same.

#include "FuzzSupport.h"

#include "app/KRVApplication.h"
#include "curves/KRVAnchor.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptRecords.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVScriptTextOperations.h"
#include "scripting/KRVScriptValueText.h"

namespace {

using D = KRVScriptDescriptor;

// Reads a descriptor from the bytes at `at`; nesting ends with the input.
class TreeReader : public fuzz::ByteReader {
public:
    using ByteReader::ByteReader;

    D read(int depth)
    {
        if (atEnd())
            return D();
        const auto kind = take<uint8_t>();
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
};

// A value the client read prints, and what it printed reads back as the same value.
void checkReadsBack(const D& read)
{
    // Compared as printed: an rgb() with alpha is a plain list of whole numbers, which
    // prints as a list and reads back as one of texts.
    const QString printed = KRVScriptValueText::format(read);
    QString error;
    const auto again = KRVScriptValueText::parse(printed, error);
    fuzz::check(again && KRVScriptValueText::format(*again) == printed,
                "a value read prints and reads back the same",
                printed + QStringLiteral(": ") + error);
}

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
    // The text commands index a text by the numbers a script gives.
    const QString text = descriptor.stringValue().value_or(QStringLiteral("xxab"));
    for (const auto& [location, length] :
         {std::pair{descriptor, D::integer(2)}, std::pair{D::integer(2), descriptor}}) {
        KRVScriptCommand textCommand(QStringLiteral("replaceCharactors"), {},
                                     {{QStringLiteral("location"), location},
                                      {QStringLiteral("length"), length},
                                      {QStringLiteral("targetString"), descriptor},
                                      {QStringLiteral("withString"), descriptor}});
        KRVScriptCommand::RunningScope running(textCommand);
        (void)KRVSearchCharactorsAtString(text, textCommand);
        (void)KRVReplaceCharactorsAtString(text, textCommand);
        (void)KRVReplaceStringAtString(text, textCommand);
    }
    KRVScriptCommand command(QStringLiteral("get"), descriptor,
                             {{QStringLiteral("to"), descriptor}});
    (void)command.execute(application);
    // The object commands read their objects and every argument from the same value. Delete
    // is left out: it could take the application's gradients from the stored settings.
    QMap<QString, D> arguments;
    for (const char* key : {"WithProperties", "horizontalDistance", "verticalDistance", "distance",
                            "angle", "xCenter", "yCenter", "power", "toEdge"})
        arguments.insert(QLatin1String(key), descriptor);
    for (const char* name : {"duplicate", "move", "rotate", "scale", "align"}) {
        KRVScriptCommand objectCommand(QLatin1String(name), descriptor, arguments);
        (void)objectCommand.execute(application);
    }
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
        if (value) {
            checkReadsBack(*value);
            convertEveryWay(*value);
        }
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
    const D tree = reader.read(0);
    // The first print may lose what the text has no form for (numbers read back as texts,
    // dates to the second, forms inside a record do not read).
    QString error;
    if (const auto read = KRVScriptValueText::parse(KRVScriptValueText::format(tree), error))
        checkReadsBack(*read);
    convertEveryWay(tree);
    return 0;
}
