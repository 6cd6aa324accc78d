// Values scripts give dimensions, leader notes and balloons: the first byte picks the kind, the
// rest is a make's record and then single values, each a key and a value of some type. Nothing
// may crash, and whatever arrives, every arrowhead keeps a style code of 1 to 11 and a
// position of 0 to 2: the style keeps them in bit fields that would cut anything else to
// another value.

#include "FuzzSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "scripting/KRVScriptDescriptor.h"

namespace {

// An input byte picks a key by its remainder, so with these 33 entries byte 34 gives index 1,
// "xOrigin". Adding, removing or moving an entry changes what stored inputs mean.
const char* const dimensionFuzzKeys[] = {
    "scriptingContent",
    "xOrigin",
    "yOrigin",
    "scriptingStringArrangement",
    "scriptingIsNumberString",
    "scriptingIsFollowingLine",
    "scriptingStrSpaceWidth",
    "scriptingStrSpaceHeight",
    "scriptingFormatter",
    "scriptingArrow1Scale",
    "scriptingArrow1Style",
    "scriptingArrow1StyleCode",
    "scriptingArrow1Position",
    "scriptingArrow1PositionCode",
    "scriptingArrow2Scale",
    "scriptingArrow2Style",
    "scriptingArrow2StyleCode",
    "scriptingArrow2Position",
    "scriptingArrow2PositionCode",
    "scriptingSpace1",
    "scriptingCorner2",
    "scriptingExtra1",
    "scriptingIsSupportLine2",
    "xFirst",
    "yThird",
    "scriptingDistance",
    "scriptingDirection",
    "xCenter",
    "scriptingRadius",
    "scriptingDiameter",
    "scriptingAngle",
    "xCoordinate",
    "yCoordinate",
};

// Turns the input's bytes into keys and values. Keys are drawn without regard to the kind of
// dimension or the type of the value that follows.
class DimensionFuzzReader : public fuzz::ByteReader {
public:
    using ByteReader::ByteReader;

    QString key()
    {
        return QString::fromLatin1(
            dimensionFuzzKeys[take<uint8_t>() % std::size(dimensionFuzzKeys)]);
    }

    // One byte modulo 7 picks the form of the value, and the bytes after it fill it. depth is the
    // number of lists around the value.
    QVariant value(int depth = 0)
    {
        switch (take<uint8_t>() % 7) {
        case 0:
            return take<double>();
        case 1:
            return take<qint32>();
        case 2:
            return take<uint8_t>() & 1;
        case 3:
            return QVariant::fromValue(KRVScriptEnumerated{take<KRVFourCharCode>()});
        // The code is taken raw, so enumerators that no dimension knows arrive as well.
        case 4:
            return QString::fromUtf8(bytes());
        case 5: {
            QVariantList list;
            // Bounds the recursion: a list holds at most five values, and one inside three others
            // is empty and reads no count. The largest value thus has 5 + 25 + 125 = 155 elements.
            const int count = depth > 2 ? 0 : take<uint8_t>() % 6;
            for (int i = 0; i < count; ++i)
                list << value(depth + 1);
            return list;
        }
        default:
            // An invalid QVariant, so that setting a key to nothing is tried too.
            return QVariant();
        }
    }
};

// Builds one of six kinds by remainder, with 5 falling to the balloon, and gives it a style so
// that it is ready for scripting.
std::shared_ptr<KRVDimension> makeFuzzedKind(uint8_t kind)
{
    std::shared_ptr<KRVDimension> dimension;
    switch (kind % 6) {
    case 0:
        dimension = std::make_shared<KRVStraightDimension>();
        break;
    case 1:
        dimension = std::make_shared<KRVDiameterDimension>();
        break;
    case 2:
        dimension = std::make_shared<KRVRadiusDimension>();
        break;
    case 3:
        dimension = std::make_shared<KRVAngleDimension>();
        break;
    case 4:
        dimension = std::make_shared<KRVLeaderNote>();
        break;
    default:
        dimension = std::make_shared<KRVBalloon>();
        break;
    }
    // The first call yields the maker of the style that suits this kind, the second runs it. Style
    // and dimension are then linked both ways; checkArrowFields relies on this, as it dereferences
    // the style without a null test.
    std::shared_ptr<KRVAnnotationStyle> style = dimension->styleClass()();
    style->setDimension(dimension);
    dimension->setDimensionStyle(style);
    return dimension;
}

void checkArrowFields(const KRVDimension& dimension)
{
    const auto& style = *dimension.dimensionStyle();
    fuzz::check(style.arrow1StyleCode() >= 1 && style.arrow1StyleCode() <= 11,
                "arrow 1 keeps a style code of the library");
    fuzz::check(style.arrow1Position() >= 0 && style.arrow1Position() <= 2,
                "arrow 1 keeps a position");
    // Styles that aren't a KRVDimensionStyle give null here and are checked for arrow 1 alone.
    if (const auto two = dimension.styleAs<KRVDimensionStyle>()) {
        fuzz::check(two->arrow2StyleCode() >= 1 && two->arrow2StyleCode() <= 11,
                    "arrow 2 keeps a style code of the library");
        fuzz::check(two->arrow2Position() >= 0 && two->arrow2Position() <= 2,
                    "arrow 2 keeps a position");
    }
}

} // namespace

TRALM_FUZZ_TARGET(dimension_scripting)
{
    // Without this, data[0] would read past the input and size - 1 would wrap around to a huge
    // length.
    if (size == 0)
        return 0;
    const std::shared_ptr<KRVDimension> dimension = makeFuzzedKind(data[0]);
    DimensionFuzzReader reader(data + 1, size - 1);
    QVariantMap record;
    // At most seven pairs. A key drawn twice keeps its last value, so the record may hold fewer.
    for (int count = reader.take<uint8_t>() % 8; count > 0; --count)
        record.insert(reader.key(), reader.value());
    // The creating state covers the record only; the single values further down reach a finished
    // dimension.
    dimension->setIsCreating(true);
    dimension->setScriptingProperties(record, dimension->containerProperty());
    dimension->setIsCreating(false);
    dimension->makeRealBounds();
    checkArrowFields(*dimension);
    while (!reader.atEnd()) {
        const QString key = reader.key();
        dimension->setValueForKey(reader.value(), key);
        (void)dimension->valueForKey(key);
        // Checked after every value, so a failure points to the key just set and a later value
        // can't hide it.
        checkArrowFields(*dimension);
    }
    dimension->refreshScriptingCommand();
    return 0;
}
