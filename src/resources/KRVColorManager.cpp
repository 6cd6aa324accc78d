/*
 * Translates colours between three numberings: SXF codes, positions in the user list and names,
 * and keeps the current stroke and fill colours. Codes 1 to 16 come from a fixed table, higher
 * ones from the user list, so whatever changes that list changes what those codes and positions
 * mean. Requests from the tool panel arrive as notifications and pass requestedColor before they
 * set a current colour. Writing the positional archive changes the user list first and then turns
 * it into text; reading builds a new manager from that text or refuses the whole array.
 */
#include "resources/KRVColorManager.h"

#include "geometry/KRVArrayHelpers.h"

#include "app/KRVDocument.h"
#include "geometry/KRVTolerances.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"

#include <QObject>

namespace {

struct PredefinedColor {
    const char* name;
    pf::Color color;
};

// Index + 1 is the SXF code.
const PredefinedColor predefinedColors[16] = {
    {"black", pf::Color::blackColor()},         {"red", pf::Color::redColor()},
    {"green", pf::Color::greenColor()},         {"blue", pf::Color::blueColor()},
    {"yellow", pf::Color::yellowColor()},       {"magenta", pf::Color::magentaColor()},
    {"cyan", pf::Color::cyanColor()},           {"white", pf::Color::whiteColor()},
    {"deeppink", pf::Color(1.0, 0.0, 0.65)},    {"brown", pf::Color::brownColor()},
    {"orange", pf::Color::orangeColor()},       {"lightgreen", pf::Color(0.3, 1.0, 0.3)},
    {"lightblue", pf::Color(0.3, 0.3, 1.0)},    {"lavender", pf::Color(0.8, 0.4, 1.0)},
    {"lightgray", pf::Color::lightGrayColor()}, {"darkgray", pf::Color::darkGrayColor()},
};

// User position and code differ by this number in both directions: position 0 is code 17, position
// 3 is code 20.
constexpr int firstUserCode = 17;

QVariant colorArchiveValue(const std::optional<pf::Color>& color)
{
    return color ? QVariant(color->colorString()) : KRVArchiveNotFoundMarker();
}

// A current colour element: the colour's text, or the marker for none.
bool readCurrentColor(const QVariant& value, std::optional<pf::Color>& color, const char* which,
                      QString& error)
{
    if (KRVArchiveIsNotFound(value))
        return true;
    if (!KRVArchiveIsString(value)) {
        error = QStringLiteral("The current %1 colour is neither a colour text nor absent.")
                    .arg(QLatin1String(which));
        return false;
    }
    color = pf::Color::colorFromString(value.toString());
    return true;
}

} // namespace

KRVColorManager::KRVColorManager()
{
    // Both callbacks capture this, so the registrations must not outlive the manager; their tokens
    // are therefore kept as its members.
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    m_strokeRequestObserver = center.observe(
        KRVRequestCurrentStrokeColorChangeNotification, nullptr,
        [this](const pf::Notification& n) { receiveRequestCurrentStrokeColorChange(n); });
    m_fillRequestObserver = center.observe(
        KRVRequestCurrentFillColorChangeNotification, nullptr,
        [this](const pf::Notification& n) { receiveRequestCurrentFillColorChange(n); });
}

KRVColorManager::~KRVColorManager() = default;

const QList<KRVColorManager::OptionalColor>& KRVColorManager::items()
{
    // Built once, on the first call. The empty slot in front makes the position equal to the code:
    // slot 2 is red, whose code is 2, though it stands at index 1 of the table.
    static const QList<OptionalColor> slotList = [] {
        QList<OptionalColor> list{std::nullopt};
        for (const PredefinedColor& predefined : predefinedColors)
            list.append(predefined.color);
        return list;
    }();
    return slotList;
}

void KRVColorManager::addColor(const pf::Color& color)
{
    m_userColors.append(color);
}

bool KRVColorManager::isContainingUserColor(const OptionalColor& color) const
{
    return !color || indexFromColor(color) != KRVNotFound;
}

long KRVColorManager::countOfUserColorsTheTextFormRounds() const
{
    // Each colour makes the round trip through its text and is counted when the result no longer
    // equals it.
    return long(std::count_if(m_userColors.begin(), m_userColors.end(), [](const pf::Color& c) {
        return !pf::Color::colorFromString(c.colorString()).isEqualToColor(c);
    }));
}

void KRVColorManager::insertColorToUserColorsFromIndexSet(const pf::IndexSet& codes)
{
    // The walk goes from the highest code down because each colour is prepended: for the codes 2
    // and 5, yellow goes in first and red then lands before it, which leaves red, yellow in
    // ascending order.
    for (unsigned long code = codes.lastIndex(); code != pf::NotFound;
         code = codes.indexLessThanIndex(code)) {
        // An index can be wider than an int, and the cast below would cut it: 4294967297 would
        // arrive as 1 and insert black.
        if (code > static_cast<unsigned long>(INT_MAX))
            continue;
        if (const OptionalColor color = colorFromSxfCode(static_cast<int>(code)))
            m_userColors.prepend(*color);
    }
}

KRVColorManager::OptionalColor KRVColorManager::colorFromSxfCode(int code) const
{
    if (code < 1)
        return std::nullopt;
    if (code < firstUserCode)
        return predefinedColors[code - 1].color;
    // The code is widened before the subtraction. With three user colours, code 19 gives position
    // 2, the last one, and code 20 gives position 3, which is past the end and so no colour.
    const qsizetype index = qsizetype(code) - firstUserCode;
    if (index >= m_userColors.size())
        return std::nullopt;
    return m_userColors[index];
}

long KRVColorManager::sxfCodeOfDefinedColor(const OptionalColor& color) const
{
    if (!color)
        return KRVNotFound;
    for (int index = 0; index < 16; ++index) {
        if (predefinedColors[index].color.isEqualToColor(*color))
            return index + 1;
    }
    return KRVNotFound;
}

long KRVColorManager::sxfCodeFromColor(const OptionalColor& color) const
{
    // The predefined table is asked first, so a predefined colour that also stands in the user
    // list keeps its own code: red at user position 0 answers 2, not 17. Use indexFromColor where
    // the position itself is wanted; it answers 0 for the same colour.
    const long predefined = sxfCodeOfDefinedColor(color);
    if (predefined != KRVNotFound)
        return predefined;
    const long index = indexFromColor(color);
    return index == KRVNotFound ? KRVNotFound : index + firstUserCode;
}

long KRVColorManager::indexFromColor(const OptionalColor& color) const
{
    return color ? KRVIndexOfColor(m_userColors, *color) : KRVNotFound;
}

KRVColorManager::OptionalColor KRVColorManager::colorFromIndex(unsigned long index) const
{
    // One unsigned comparison covers both ends: a negative number passed in has wrapped to a huge
    // one and fails here too.
    if (index >= static_cast<unsigned long>(m_userColors.size()))
        return std::nullopt;
    return m_userColors[qsizetype(index)];
}

QString KRVColorManager::colorNameFromSxfCode(qint64 code)
{
    // The range is tested on all 64 bits before the code becomes a table index. The answer
    // "default" is no predefined name, so sxfCodeFromColorName does not turn it back into a code.
    if (code < 1 || code > 16)
        return QStringLiteral("default");
    return QLatin1String(predefinedColors[code - 1].name);
}

long KRVColorManager::sxfCodeFromColorName(const QString& name)
{
    for (int index = 0; index < 16; ++index) {
        if (name == QLatin1String(predefinedColors[index].name))
            return index + 1;
    }
    return KRVNotFound;
}

KRVColorManager::OptionalColor KRVColorManager::colorFromName(const QString& name)
{
    const long code = sxfCodeFromColorName(name);
    if (code == KRVNotFound)
        return std::nullopt;
    return predefinedColors[code - 1].color;
}

KRVColorManager::OptionalColor KRVColorManager::currentColor() const
{
    return colorFromSxfCode(static_cast<int>(m_currentCode));
}

// The two optionals mean different things. The outer one is empty when the request is not for this
// manager, and nothing may change; an empty inner one is a valid request for no colour.
std::optional<KRVColorManager::OptionalColor>
KRVColorManager::requestedColor(const pf::Notification& notification) const
{
    // Every open document's colour manager hears the request; only the one of
    // the panel's document takes it. A manager without a document (an import's)
    // takes none, even from a panel that has no document.
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVDocument> ownDocument = owner ? owner->document() : nullptr;
    const std::shared_ptr<KRVDocument> target =
        pf::objectFromVariant<KRVDocument>(notification.userInfo.value("currentDocument"));
    if (!ownDocument || target != ownDocument || !notification.sender)
        return std::nullopt;
    const QVariant selected = notification.sender->property("selectedColor");
    // The type must match exactly, so nothing is converted to a colour. A property that is missing
    // or holds another type counts as a choice of no colour.
    if (selected.metaType() == QMetaType::fromType<pf::Color>())
        return OptionalColor(selected.value<pf::Color>());
    return OptionalColor();
}

void KRVColorManager::receiveRequestCurrentStrokeColorChange(const pf::Notification& notification)
{
    // The test looks at the outer optional only; the inner one is passed on even when it is empty,
    // which clears the current stroke colour.
    if (const std::optional<OptionalColor> color = requestedColor(notification))
        setCurrentStrokeColor(*color);
}

void KRVColorManager::receiveRequestCurrentFillColorChange(const pf::Notification& notification)
{
    if (const std::optional<OptionalColor> color = requestedColor(notification))
        setCurrentFillColor(*color);
}

QVariantList KRVColorManager::arrayOfArchiveManager()
{
    if (const std::shared_ptr<KRVGeneralManager> owner = general()) {
        // This has to come before the texts are collected, since it may put colours in front of
        // the user list. Two inserted codes move the colour at position 0 to position 2, so
        // positions that shapes store must be taken from the list as it stands afterwards. When
        // the dictionary lacks the key, the index set is empty and nothing is inserted.
        const QVariantMap used = owner->usedColorToDictionaryAllShapes();
        insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    }
    QStringList colors;
    colors.reserve(m_userColors.size());
    for (const pf::Color& color : m_userColors)
        colors.append(color.colorString());
    return {className(), QVariant(colors), colorArchiveValue(m_currentStrokeColor),
            colorArchiveValue(m_currentFillColor)};
}

std::shared_ptr<KRVColorManager> KRVColorManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    if (array.size() < 2 || !KRVArchiveIsArray(array[1])) {
        error = QStringLiteral("The colour list is missing.");
        return nullptr;
    }
    auto manager = std::make_shared<KRVColorManager>();
    manager->registerWithGeneral(general);
    // The order and any duplicates are kept, and one element that is not text refuses the whole
    // list: skipping it would move every later colour down by one, and with it the positions that
    // shapes store.
    for (const QVariant& text : pf::plistArray(array[1])) {
        if (!KRVArchiveIsString(text)) {
            error = QStringLiteral("A colour of the colour list is not a colour text.");
            return nullptr;
        }
        manager->addColor(pf::Color::colorFromString(text.toString()));
    }
    // The current colours are optional at the end of the array. With two elements both keep the
    // constructor's values, with three only the stroke colour is read.
    if (array.size() >= 3) {
        OptionalColor stroke = manager->currentStrokeColor();
        OptionalColor fill = manager->currentFillColor();
        if (!readCurrentColor(array[2], stroke, "stroke", error))
            return nullptr;
        if (array.size() >= 4 && !readCurrentColor(array[3], fill, "fill", error))
            return nullptr;
        manager->setCurrentStrokeColor(stroke);
        manager->setCurrentFillColor(fill);
    }
    return manager;
}

void KRVColorManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // The owner is written as a conditional reference, so that archiving a manager does not by
    // itself pull in the general manager that it belongs to.
    coder.encodeConditionalObject(general(), QStringLiteral("general"));
    coder.encodeObject(className(), QStringLiteral("managerClass"));
}

void KRVColorManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("general")));
}
