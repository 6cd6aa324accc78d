/*
 * Reads typed values from a keyed archive and reports those of the wrong kind to the unarchiver.
 * Points and rects pass through decodeStoredText, which takes its string from KRVDecodeString and
 * then parses it, so a failure is reported at the step that found it. An absent value and a bad
 * one both return nullopt; the reported error is the only difference.
 */
#include "resources/KRVKeyedValues.h"

#include "geometry/KRVTextForms.h"
#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVClassNameWords.h"

namespace {

// The text under the key read by `read`; one it does not read marks the archive as bad, saying
// what the text should have been (`form`).
template <class Value>
std::optional<Value>
decodeStoredText(pf::KeyedUnarchiver& coder, const QString& key, const QString& what,
                 std::optional<Value> (*read)(QStringView), const QString& form)
{
    const std::optional<QString> text = KRVDecodeString(coder, key, what);
    // Either the key is missing or KRVDecodeString has already reported the value, so nothing is
    // reported here.
    if (!text)
        return std::nullopt;
    std::optional<Value> value = read(*text);
    if (!value)
        coder.failWithError(QStringLiteral("%1 is not %2").arg(what, form));
    return value;
}

} // namespace

std::optional<QString> KRVDecodeString(pf::KeyedUnarchiver& coder, const QString& key,
                                       const QString& what)
{
    const QVariant value = coder.decodeObject(key);
    if (!value.isValid())
        return std::nullopt;
    // The type must match exactly, because toString() would also convert a number, and a stored 5
    // would pass as "5".
    if (value.typeId() != QMetaType::QString) {
        coder.failWithError(QStringLiteral("%1 is not text").arg(what));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<pf::Color> KRVDecodeColor(pf::KeyedUnarchiver& coder, const QString& key,
                                        const QString& what)
{
    const QVariant value = coder.decodeObject(key);
    if (!value.isValid())
        return std::nullopt;
    // Checked first because value<pf::Color>() gives a default colour, not an error, for a variant
    // it cannot convert.
    if (value.typeId() != qMetaTypeId<pf::Color>()) {
        coder.failWithError(QStringLiteral("%1 is not a colour").arg(what));
        return std::nullopt;
    }
    return value.value<pf::Color>();
}

std::optional<KRVPoint> KRVDecodePointText(pf::KeyedUnarchiver& coder, const QString& key,
                                           const QString& what)
{
    return decodeStoredText(coder, key, what, &KRVStoredPointFromString,
                            QStringLiteral("a point's text of two or three finite numbers"));
}

std::optional<KRVRect> KRVDecodeRectText(pf::KeyedUnarchiver& coder, const QString& key,
                                         const QString& what)
{
    return decodeStoredText(coder, key, what, &KRVStoredRectFromString,
                            QStringLiteral("a rectangle's text of four finite numbers"));
}

bool KRVDecodeNeededKeys(pf::KeyedUnarchiver& coder, const pf::Coding& object,
                         std::initializer_list<QString> keys)
{
    // The stored class name, put into words with its article, becomes the subject of the error
    // message.
    return coder.requireValuesForKeys(KRVClassNameWithArticle(object.classNameForCoder()), keys);
}
