/*
 * Keeps a document's dimension templates in one list with a current position, and builds fresh
 * annotation styles from the current template. List edits pass straight to m_list and notify
 * nobody, so an editor calls postStylesDidChange once its changes are in place. The style for a
 * new shape is built in two layers: currentStyleOfStyleClass makes and fills the style, and
 * currentStyleOfShapeStyleClass adds the shape's own settings and the link back to it. The list is
 * stored in two forms, a positional array that checks the current index on reading and a keyed one
 * that takes it as stored.
 */
#include "resources/KRVStyleManager.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShapeRecord.h"

#include <QMenu>

KRVStyleManager::KRVStyleManager() = default;

std::shared_ptr<KRVStyleManager> KRVStyleManager::make()
{
    return std::make_shared<KRVStyleManager>();
}

KRVStyleManager::~KRVStyleManager() = default;

void KRVStyleManager::addDimensionWithStyle(StylePointer dimension)
{
    m_list.add(std::move(dimension));
}

void KRVStyleManager::insertDimensionWithStyle(StylePointer dimension, long position)
{
    m_list.insert(std::move(dimension), position);
}

void KRVStyleManager::removeDimensionWithStyleAtIndex(long position)
{
    m_list.remove(position);
}

void KRVStyleManager::moveDimensionWithStyleAtIndex(long from, long to)
{
    m_list.move(from, to);
}

long KRVStyleManager::indexOfDimensionWithStyle(const KRVDimension* dimension) const
{
    return m_list.indexOf(dimension);
}

// With three templates, 0 to 2 are taken, while 3 leaves the index where it was. An empty list
// accepts nothing, so the list must be filled before its index is set.
void KRVStyleManager::setCurrentIndex(long index)
{
    // Unlike the other lists, styles have no "none": -1 is refused too.
    if (index >= 0 && index < m_list.count())
        m_list.setCurrentIndex(index);
}

// A linear walk in list order. Empty entries are passed over, because setStyles puts the caller's
// list in place without looking at its entries.
KRVStyleManager::StylePointer KRVStyleManager::dimensionWithStyleFromName(const QString& name) const
{
    for (const StylePointer& dimension : styles())
        if (dimension && dimension->styleName() == name)
            return dimension;
    return nullptr;
}

std::shared_ptr<KRVAnnotationStyle>
KRVStyleManager::currentStyleOfShapeStyleClass(KRVDimension& shape) const
{
    const StylePointer source = currentDimensionWithStyle();
    std::shared_ptr<KRVAnnotationStyle> style = currentStyleOfStyleClass(shape.styleClass());
    // Both are checked before the shape is changed, so a nullptr answer leaves it untouched.
    if (!source || !style)
        return nullptr;
    shape.applyProperties(KRVDimension::keysForEditProperties(), *source);
    // shared_from_this needs the shape to be held by a shared_ptr already; a shape on the stack,
    // or one still being constructed, makes it throw. The static cast needs no check, since the
    // parameter is a KRVDimension.
    style->setDimension(std::static_pointer_cast<KRVDimension>(shape.shared_from_this()));
    return style;
}

std::shared_ptr<KRVAnnotationStyle>
KRVStyleManager::currentStyleOfStyleClass(KRVDimensionStyleClass styleClass) const
{
    const StylePointer source = currentDimensionWithStyle();
    // The style class is a plain function pointer, so a null one must be caught before the call
    // below.
    if (!source || !styleClass)
        return nullptr;
    // The maker has to return a style: the key choice that follows may ask the new object for its
    // keys at once.
    std::shared_ptr<KRVAnnotationStyle> style = styleClass();
    // The four dimension kinds share the base style's settings whatever their own class adds;
    // notes and balloons have one arrow and keep their own name.
    const QStringList styleKeys = dynamic_cast<KRVDimensionStyle*>(style.get())
                                      ? KRVDimensionStyle::keysForEditProperties()
                                      : style->editPropertyKeys();
    // A template without a style of its own still yields the new style, with the settings its
    // class starts with. Values travel by key path, so the two styles need not be of the same
    // class.
    if (const auto& sourceStyle = source->dimensionStyle()) {
        for (const QString& key : styleKeys)
            style->setValueForKeyPath(sourceStyle->valueForKeyPath(key), key);
    }
    return style;
}

std::unique_ptr<QMenu> KRVStyleManager::itemsMenu() const
{
    return createStylesMenu();
}

std::unique_ptr<QMenu> KRVStyleManager::createStylesMenu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("StyleMenu"));
    // An empty entry in the list still gets a menu entry, with an empty title. Each entry carries
    // its template as an object, so a choice can be resolved without looking up the name, which
    // need not be unique.
    for (const StylePointer& dimension : styles())
        KRVAddResourceMenuEntry(*menu, dimension ? dimension->styleName() : QString(), QImage(),
                                pf::objectVariant(dimension));
    return menu;
}

void KRVStyleManager::postStylesDidChange() const
{
    pf::NotificationCenter::defaultCenter().post(KRVStylesDidChangeNotification,
                                                 pf::ObjectId(this));
}

QVariantList KRVStyleManager::arrayOfArchiveManager()
{
    QVariantList records;
    // Templates are written against the general manager, so without an owner the record list stays
    // empty while the class name and index are still written.
    if (const std::shared_ptr<KRVGeneralManager> owner = general()) {
        for (const StylePointer& dimension : styles())
            if (dimension)
                records.append(QVariant(KRVArrayOfArchiveShape(*dimension, *owner)));
    }
    return {className(), QVariant(records), QVariant(static_cast<qint32>(currentIndex()))};
}

std::shared_ptr<KRVStyleManager> KRVStyleManager::unArchiveManagerFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    const std::shared_ptr<KRVStyleManager> manager = make();
    manager->registerWithGeneral(general);
    // value() answers an invalid variant for a missing position, so an array that is too short
    // does not read out of range.
    const QVariant list = array.value(1);
    if (KRVArchiveIsArray(list)) {
        QStringList skipped;
        for (const QVariant& record : list.toList()) {
            QString recordError;
            std::shared_ptr<KRVShape> shape =
                KRVUnArchiveShapeFromArray(record, general, skipped, recordError);
            // One unreadable record gives up the whole manager: the caller gets nullptr and the
            // reason, not a partial list.
            if (!recordError.isEmpty()) {
                error = QStringLiteral("style: %1").arg(recordError);
                return nullptr;
            }
            // A template must be a dimension: any other shape has no style to hand out.
            if (auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape))
                manager->addDimensionWithStyle(std::move(dimension));
        }
    }
    // Set last, because setCurrentIndex compares with the count and would refuse every index on an
    // empty list. With two templates, a stored 1 is taken and a stored 5 is ignored.
    manager->setCurrentIndex(KRVArchiveIntValue(array.value(2)));
    return manager;
}

void KRVStyleManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("style_manager_general"));
    coder.encodeObject(styles(), QStringLiteral("style_manager_styles"));
    coder.encodeInt32(static_cast<qint32>(currentIndex()),
                      QStringLiteral("style_manager_currentIndex"));
}

void KRVStyleManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(
        coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("style_manager_general")));
    m_list.items() =
        coder.decodeArrayOfObjectsOfClass<KRVDimension>(QStringLiteral("style_manager_styles"));
    // Bypasses the range check of setCurrentIndex, so the index comes back exactly as it was
    // stored.
    m_list.setStoredCurrentIndex(coder.decodeInt32(QStringLiteral("style_manager_currentIndex")));
}

const pf::PropertyTable& KRVStyleManager::staticPropertyTable()
{
    // Built on the first call and kept, on top of the base class's table. Writing currentIndex by
    // key goes through setCurrentIndex, so the range check holds there too.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVStyleManager>(KRVManager::staticPropertyTable())
            .property("currentIndex", &KRVStyleManager::currentIndex,
                      &KRVStyleManager::setCurrentIndex);
    return table;
}
