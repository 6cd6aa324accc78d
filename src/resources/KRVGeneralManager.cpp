/*
 * Keeps a document's resource managers in a dictionary keyed by class name and runs the work that
 * crosses several of them: archiving, template set-up, current attributes and the collection of
 * used items. Typed accessors look a manager up by name and cast it, so callers test for nullptr.
 * Positional archives are read element by element through readManagerElement, where the reader of
 * the named class registers the manager; the keyed form replaces the whole dictionary at once. For
 * an SXF write one dictionary travels through the shapes, which report back through the checkUsed
 * methods, and the result stays cached until it is cleared. Both collecting passes empty the user
 * colours and rebuild them.
 */
#include "resources/KRVGeneralManager.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVShapeWithString.h"
#include "app/KRVDocument.h"
#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVClassNameWords.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVManager.h"
#include "resources/KRVManagerClasses.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbolManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "shapes/KRVShape.h"

#include <QDebug>

#include <algorithm>

namespace {

// The registered manager of M's class. setManager lets only an M under that name; a
// dictionary set whole (by the keyed reader) is checked by its reader, and anything else
// found there is no M of this document.
template <class M> std::shared_ptr<M> typedManager(const KRVGeneralManager& general)
{
    // Gives nullptr in two cases: no entry under the name, since the lookup then yields an empty
    // pointer, and an entry of another class, since the cast fails.
    return std::dynamic_pointer_cast<M>(general.managerWithName(M::className()));
}

// Whether a manager filed under the name is an M, when the name is M's.
template <class M> bool fitsName(const QString& name, const KRVManager& manager)
{
    // For any name but M's this is true without a cast, so in the chain of isOfItsNamedClass at
    // most the one test whose name matches can refuse.
    return name != M::className() || dynamic_cast<const M*>(&manager) != nullptr;
}

// Whether a manager filed under the name is of the class the name gives, for the typed
// managers; any other name holds any manager.
bool isOfItsNamedClass(const QString& name, const KRVManager& manager)
{
    // A manager class that gets a typed accessor needs its test here as well. Without it
    // setManager would accept an object of another class under that name, and the accessor would
    // answer nullptr although an entry exists.
    return fitsName<KRVColorManager>(name, manager) &&
           fitsName<KRVLineWidthManager>(name, manager) &&
           fitsName<KRVDashManager>(name, manager) && fitsName<KRVLayerManager>(name, manager) &&
           fitsName<KRVSectionManager>(name, manager) &&
           fitsName<KRVSymbolManager>(name, manager) && fitsName<KRVHatchManager>(name, manager) &&
           fitsName<KRVPartItemManager>(name, manager) &&
           fitsName<KRVStyleManager>(name, manager) && fitsName<KRVFontManager>(name, manager) &&
           fitsName<KRVValuesInAdvanceManager>(name, manager) &&
           fitsName<KRVCompositeCurveManager>(name, manager);
}

// The container under the key, changed in place: the pass adds to the same lists
// for every shape, and a copy out and back would copy them each time.
template <class T> T& usedItems(QVariantMap& dictionary, const QString& key)
{
    // The index operator inserts an invalid variant when the key is absent, which the type test
    // below then turns into an empty container.
    QVariant& value = dictionary[key];
    // A value of another type is replaced too, so whatever it held is dropped. The cast below is
    // valid only because of this exact type match.
    if (value.metaType() != QMetaType::fromType<T>())
        value = QVariant::fromValue(T());
    // The non-const data() detaches the variant first, so a copy of the dictionary taken earlier
    // is not changed through this reference. The reference holds only while the entry stays in
    // place: do not keep it past a replacement or removal of the key.
    return *static_cast<T*>(value.data());
}

// SXF codes up to these are the predefined line widths and line types.
constexpr long lastPredefinedLineWidthCode = 9;
constexpr long lastPredefinedDashCode = 15;

// A user code (above the predefined ones) joins the list once, in order of first
// use; a predefined one joins the index set.
void addUsedCode(QVariantMap& dictionary, long code, long lastPredefined, const QString& setKey,
                 const QString& arrayKey)
{
    // With the line width limit of 9, code 9 goes into the index set, code 10 is appended to the
    // list as "10", and code 0 is recorded nowhere.
    if (code > lastPredefined) {
        QVariantList& codes = usedItems<QVariantList>(dictionary, arrayKey);
        // Stored as text, and isUsedCode searches for the same text: a change of form in one place
        // must be made in the other.
        const QString text = QString::number(code);
        if (!codes.contains(QVariant(text)))
            codes.append(text);
    } else if (code >= 1) {
        // The test for at least 1 keeps negative codes away from the cast, which would turn them
        // into huge indexes.
        usedItems<pf::IndexSet>(dictionary, setKey).addIndex(static_cast<unsigned long>(code));
    }
}

// The reading counterpart of addUsedCode, with the same split at lastPredefined. It leaves the
// dictionary unchanged: an absent key reads as an empty list or an invalid variant, and both
// answer false.
bool isUsedCode(const QVariantMap& dictionary, long code, long lastPredefined,
                const QString& setKey, const QString& arrayKey)
{
    if (code > lastPredefined)
        return dictionary.value(arrayKey).toList().contains(QVariant(QString::number(code)));
    // The type is compared before the value is taken out, so an entry that is no index set counts
    // as not recorded.
    const QVariant set = dictionary.value(setKey);
    return code >= 1 && set.metaType() == QMetaType::fromType<pf::IndexSet>() &&
           set.value<pf::IndexSet>().containsIndex(static_cast<unsigned long>(code));
}

} // namespace

std::shared_ptr<KRVGeneralManager> KRVGeneralManager::make()
{
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared pointer before anything else happens, as the form is given that pointer and later
    // methods call shared_from_this().
    std::shared_ptr<KRVGeneralManager> general(new KRVGeneralManager());
    general->m_formItem = std::make_shared<KRVFormItem>();
    general->m_formItem->setGeneral(general);
    return general;
}

const QStringList& KRVGeneralManager::managerNamesArray()
{
    // The order is a storage format. Name i is written at element i + 1 of the managers array,
    // because the form takes element 0: the hatch manager at index 4 becomes element 5, the layer
    // manager element 7 and the section manager element 10. The setUp methods for SVG and hatches
    // use those numbers directly, so moving a name breaks them as well as stored documents.
    static const QStringList names = {
        QStringLiteral("KRVColorManager"),          QStringLiteral("KRVLineWidthManager"),
        QStringLiteral("KRVDashManager"),           QStringLiteral("KRVSymbolManager"),
        QStringLiteral("KRVHatchManager"),          QStringLiteral("KRVFontManager"),
        QStringLiteral("KRVLayerManager"),          QStringLiteral("KRVStyleManager"),
        QStringLiteral("KRVPartItemManager"),       QStringLiteral("KRVSectionManager"),
        QStringLiteral("KRVCompositeCurveManager"), QStringLiteral("KRVValuesInAdvanceManager"),
    };
    return names;
}

std::shared_ptr<KRVManager> KRVGeneralManager::managerWithName(const QString& name) const
{
    return m_managersDic.value(name);
}

void KRVGeneralManager::setManager(std::shared_ptr<KRVManager> manager)
{
    if (!manager)
        return;
    // The name must be taken here, before the pointer is moved into the dictionary.
    const QString name = manager->managerClassName();
    // A refused manager leaves the entry already held under the name in place. The manager's link
    // back to this object is not set here: whoever makes a manager calls setGeneral on it.
    if (!isOfItsNamedClass(name, *manager)) {
        qWarning("a manager that is none was to be registered as %s", qPrintable(name));
        return;
    }
    m_managersDic.insert(name, std::move(manager));
}

std::shared_ptr<KRVCompositeCurveManager> KRVGeneralManager::compositeCurveManager() const
{
    return typedManager<KRVCompositeCurveManager>(*this);
}

void KRVGeneralManager::setCompositeCurveManager(std::shared_ptr<KRVCompositeCurveManager> manager)
{
    setManager(std::move(manager));
}

std::shared_ptr<KRVColorManager> KRVGeneralManager::colorManager() const
{
    return typedManager<KRVColorManager>(*this);
}

std::shared_ptr<KRVLineWidthManager> KRVGeneralManager::lineWidthManager() const
{
    return typedManager<KRVLineWidthManager>(*this);
}

std::shared_ptr<KRVDashManager> KRVGeneralManager::dashManager() const
{
    return typedManager<KRVDashManager>(*this);
}

std::shared_ptr<KRVLayerManager> KRVGeneralManager::layerManager() const
{
    return typedManager<KRVLayerManager>(*this);
}

std::shared_ptr<KRVSectionManager> KRVGeneralManager::sectionManager() const
{
    return typedManager<KRVSectionManager>(*this);
}

std::shared_ptr<KRVSymbolManager> KRVGeneralManager::symbolManager() const
{
    return typedManager<KRVSymbolManager>(*this);
}

std::shared_ptr<KRVHatchManager> KRVGeneralManager::hatchManager() const
{
    return typedManager<KRVHatchManager>(*this);
}

std::shared_ptr<KRVPartItemManager> KRVGeneralManager::partItemManager() const
{
    return typedManager<KRVPartItemManager>(*this);
}

std::shared_ptr<KRVValuesInAdvanceManager> KRVGeneralManager::valuesInAdvanceManager() const
{
    return typedManager<KRVValuesInAdvanceManager>(*this);
}

std::shared_ptr<KRVFontManager> KRVGeneralManager::fontManager() const
{
    return typedManager<KRVFontManager>(*this);
}

std::shared_ptr<KRVStyleManager> KRVGeneralManager::styleManager() const
{
    return typedManager<KRVStyleManager>(*this);
}

void KRVGeneralManager::setSvgUnArchiveManager(std::shared_ptr<KRVManager> manager)
{
    // Filed under a key of its own instead of the class name, so this goes past setManager and its
    // class test. The positional archive goes by managerNamesArray() and does not pick this entry
    // up.
    if (manager)
        m_managersDic.insert(svgUnArchiveManagerKey(), std::move(manager));
    else
        m_managersDic.remove(svgUnArchiveManagerKey());
}

void KRVGeneralManager::setSvgArchiveManager(std::shared_ptr<KRVManager> manager)
{
    if (manager)
        m_managersDic.insert(svgArchiveManagerKey(), std::move(manager));
    else
        m_managersDic.remove(svgArchiveManagerKey());
}

void KRVGeneralManager::setFormItem(std::shared_ptr<KRVFormItem> form)
{
    m_formItem = std::move(form);
}

pf::UndoManager* KRVGeneralManager::undoManager() const
{
    // The local pointer keeps the document alive during the call only. The raw pointer returned is
    // not protected by it, so do not hold it beyond the document's life.
    const std::shared_ptr<KRVDocument> owner = document();
    return owner ? owner->undoManager() : nullptr;
}

// Meant to run once for a shape, as the font size is multiplied in place: at a scale factor of 50
// a text of size 3 becomes 150, and a second call would make it 7500.
void KRVGeneralManager::setCurrentAttribute(KRVShape& shape) const
{
    const std::shared_ptr<KRVLayerManager> layers = layerManager();
    std::shared_ptr<KRVLayerItem> layer = layers ? layers->currentLayerItem() : nullptr;
    // Must be made before the first setter, and lives to the end of the method so that the setters
    // below fall inside the pause. Without a document it is given nullptr.
    pf::UndoRegistrationPause pause(undoManager());
    shape.setLayerItem(std::move(layer));
    const std::shared_ptr<KRVLineWidthManager> widths = lineWidthManager();
    shape.setLineWidthItem(widths ? widths->currentLineWidthItemWithShape(&shape) : nullptr);
    const std::shared_ptr<KRVDashManager> dashes = dashManager();
    shape.setDashItem(dashes ? dashes->currentDashItemWithShape(&shape) : nullptr);
    const std::shared_ptr<KRVColorManager> colors = colorManager();
    shape.setStrokeColor(colors ? colors->currentStrokeColor() : std::nullopt);
    if (shape.canDrawFill()) {
        // A missing colour manager and a missing current fill both end as a default KRVFill, which
        // overwrites the fill the shape had.
        const std::optional<pf::Color> fill = colors ? colors->currentFillColor() : std::nullopt;
        shape.setFillColor(fill ? KRVFill(*fill) : KRVFill());
    }
    if (shape.drawsHatch()) {
        const std::shared_ptr<KRVHatchManager> hatches = hatchManager();
        shape.setHatchItem(hatches ? hatches->currentHatchItem() : nullptr);
    }
    // A text's size is given on paper: the sheet's scale makes it full size.
    if (auto* text = dynamic_cast<KRVShapeWithString*>(&shape))
        text->setFontSize(text->fontSize() * text->scaleFactor());
    // Dimensions, notes and balloons take a fresh style from the current named style; with no
    // named style they get none.
    if (auto* dimension = dynamic_cast<KRVDimension*>(&shape)) {
        // Without a style manager the setter is not called, so the dimension keeps the style it
        // came with. With one, the answer is set whatever it is.
        if (const std::shared_ptr<KRVStyleManager> styles = styleManager())
            dimension->setDimensionStyle(styles->currentStyleOfShapeStyleClass(*dimension));
    }
}

// After this call a dictionary exists, even if it is still empty. usedItemsDictionaryOfShapes()
// would then return it as the cached result and skip its pass, so clear it first when a full
// collection is needed.
QVariantMap& KRVGeneralManager::usedItemsDictionary()
{
    if (!m_usedItemsDictionary)
        m_usedItemsDictionary.emplace();
    return *m_usedItemsDictionary;
}

// Without a form a default one is written, because unArchiveManagersFromArray refuses an array
// whose element 0 is not itself an array.
QVariantList KRVGeneralManager::arrayOfArchiveManagers()
{
    QVariantList array;
    array.reserve(1 + managerNamesArray().size());
    // QVariant: appending a QVariantList itself would splice its elements in.
    array.append(QVariant(m_formItem ? m_formItem->arrayOfArchiveFormItem()
                                     : KRVFormItem().arrayOfArchiveFormItem()));
    for (const QString& name : managerNamesArray()) {
        const std::shared_ptr<KRVManager> manager = managerWithName(name);
        array.append(manager ? QVariant(manager->arrayOfArchiveManager())
                             : KRVArchiveNotFoundMarker());
    }
    return array;
}

bool KRVGeneralManager::unArchiveManagersFromArray(const QVariantList& array,
                                                   const std::shared_ptr<KRVDocument>& document,
                                                   QString& error)
{
    // Set before anything is read, so the readers can already reach the document through this
    // object. It stays set when the read fails.
    setDocument(document);
    // The empty test has to come first, since element 0 of an empty list must not be touched.
    if (array.isEmpty() || !KRVArchiveIsArray(array[0])) {
        error = QStringLiteral("The managers array does not start with the paper form.");
        return false;
    }
    QString formError;
    // Read into a local pointer, so a form that cannot be read leaves the present one in place.
    // shared_from_this() needs this object to be owned by a shared pointer, as make() arranges.
    std::shared_ptr<KRVFormItem> form = KRVFormItem::unArchiveFormItemFromArray(
        pf::plistArray(array[0]), shared_from_this(), formError);
    if (!form) {
        error = QStringLiteral("Managers array element 0: %1").arg(formError);
        return false;
    }
    setFormItem(std::move(form));

    // Position is not compared with managerNamesArray() here: the class name inside the element
    // decides what is read. The empty expected name lets markers and unknown classes pass.
    for (qsizetype index = 1; index < array.size(); ++index) {
        if (!readManagerElement(array[index], index, {}, error))
            return false;
    }
    return true;
}

bool KRVGeneralManager::readManagerElement(const QVariant& element, qsizetype index,
                                           const QString& expectedClassName, QString& error)
{
    // The writer's mark of a manager the document did not have, and a manager
    // class this program does not build, leave nothing to read: fine unless the
    // caller needs that very manager.
    const auto nothingRead = [&](const QString& held) {
        // Passing over counts as success and leaves error untouched, so the caller's loop simply
        // goes on to the next element.
        if (expectedClassName.isEmpty())
            return true;
        error = QStringLiteral("Managers array element %1 holds %2, which gives no %3.")
                    .arg(index)
                    .arg(held, expectedClassName);
        return false;
    };
    if (KRVArchiveIsNotFound(element))
        return nothingRead(QStringLiteral("the not-found marker"));
    // A manager's array carries its class name as its first value. The checks run in this order so
    // that the first value is looked at only when there is one.
    const QVariantList managerArray = pf::plistArray(element);
    if (!KRVArchiveIsArray(element) || managerArray.isEmpty() ||
        !KRVArchiveIsString(managerArray[0])) {
        error = QStringLiteral("Managers array element %1 is not a manager's array.").arg(index);
        return false;
    }
    const QString className = managerArray[0].toString();
    // Compared before the reader is looked up, because a reader registers what it reads: a manager
    // of the wrong class must not get that far.
    if (!expectedClassName.isEmpty() && className != expectedClassName) {
        error = QStringLiteral("Managers array element %1 holds %2, not %3.")
                    .arg(index)
                    .arg(className, expectedClassName);
        return false;
    }
    // An empty reader means the class is not built here. Whether that is an error depends on
    // expectedClassName, as for the marker.
    const KRVManagerReader reader = KRVManagerReaderForClassName(className);
    if (!reader)
        return nothingRead(className);
    QString managerError;
    // The reader gets the whole array, class name included, and registers the manager through the
    // pointer passed to it. Nothing is inserted into the dictionary at this place.
    if (!reader(managerArray, shared_from_this(), managerError)) {
        error = QStringLiteral("the %1 (element %2 of the managers list): %3")
                    .arg(KRVClassNameInWords(className))
                    .arg(index)
                    .arg(managerError);
        return false;
    }
    return true;
}

void KRVGeneralManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // Takes the dictionary as it stands, where arrayOfArchiveManagers goes by the fixed list of
    // names. Each pointer is wrapped in a variant, and its key is kept for the check in
    // initWithCoder.
    QVariantMap managers;
    for (auto it = m_managersDic.cbegin(); it != m_managersDic.cend(); ++it)
        managers.insert(it.key(), pf::objectVariant(it.value()));
    coder.encodeObject(managers, QStringLiteral("GM_Ms"));
    coder.encodeObject(m_formItem, QStringLiteral("GM_fi"));
}

void KRVGeneralManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    const QVariant value = coder.decodeObject(QStringLiteral("GM_Ms"));
    // An absent key gives an invalid variant, which passes: toMap() then yields an empty map and
    // the result is a general manager without managers. Only a value that is present and no map is
    // an error.
    if (value.isValid() && value.typeId() != QMetaType::QVariantMap) {
        coder.failWithError(
            QStringLiteral("The managers of the general manager are no dictionary."));
        return;
    }
    const QVariantMap managers = value.toMap();
    // Collected apart, so an entry that fails leaves m_managersDic as it was.
    ManagersDictionary decoded;
    for (auto it = managers.cbegin(); it != managers.cend(); ++it) {
        std::shared_ptr<KRVManager> manager = pf::objectFromVariant<KRVManager>(it.value());
        // The typed accessors find a manager by its class name: a manager
        // filed under another name would be lost to them.
        if (!manager || manager->managerClassName() != it.key()) {
            coder.failWithError(
                QStringLiteral("The general manager's entry %1 is not that manager.")
                    .arg(it.key()));
            return;
        }
        decoded.insert(it.key(), std::move(manager));
    }
    // Replaces the whole dictionary without going through setManager. Key and class name were
    // compared above, but not the C++ class; the cast in typedManager covers that.
    m_managersDic = std::move(decoded);
    // When no form is decoded the present one stays, which for an object from make() is the new
    // form made there.
    if (std::shared_ptr<KRVFormItem> form =
            coder.decodeObjectOfClass<KRVFormItem>(QStringLiteral("GM_fi")))
        m_formItem = std::move(form);
}

void KRVGeneralManager::addCodingClasses(pf::CodingClasses& classes)
{
    // Needs a factory of its own: the constructor is private, and make() also supplies the form
    // and the shared ownership that later calls rely on.
    classes.add(QStringLiteral("KRVGeneralManager"), [] { return KRVGeneralManager::make(); });
    classes.add<KRVFormItem>(QStringLiteral("KRVFormItem"));
    KRVAddManagerCodingClasses(classes);
}

namespace {

// The managers array of a document in the property-list form, when it holds at least `count`
// entries; nothing and an error otherwise.
std::optional<QVariantList> templateManagers(const QByteArray& data, qsizetype count,
                                             QString& error)
{
    QString readError;
    const QVariant document = pf::PropertyList::read(data, readError);
    if (!readError.isEmpty()) {
        error = readError;
        return std::nullopt;
    }
    const QVariantList elements = pf::plistArray(document);
    // The managers sit at element 2 of the document. The size is tested before indexing, and a
    // shorter document goes on with an empty list.
    QVariantList managers = elements.size() > 2 ? pf::plistArray(elements[2]) : QVariantList();
    // value(2) gives an invalid variant for a short list instead of reading past its end, so this
    // case ends in the same error. The count test is what lets callers index up to count - 1
    // without a check of their own.
    if (!KRVArchiveIsArray(document) || !KRVArchiveIsArray(elements.value(2)) ||
        managers.size() < count) {
        error = QStringLiteral("The document holds no managers array.");
        return std::nullopt;
    }
    return managers;
}

} // namespace

bool KRVGeneralManager::setUpSectionManagerForSVGWithData(const QByteArray& data, QString& error)
{
    // 11 is the highest index read below, 10, plus one.
    const std::optional<QVariantList> managers = templateManagers(data, 11, error);
    // The chain stops at the first failure: without a list nothing is dereferenced, and the
    // section manager is not tried when the layer manager fails. Giving the expected names turns a
    // not-found marker into an error here.
    return managers &&
           readManagerElement((*managers)[7], 7, QStringLiteral("KRVLayerManager"), error) &&
           readManagerElement((*managers)[10], 10, QStringLiteral("KRVSectionManager"), error);
}

// The line width and dash managers have to be registered before this call, since the hatches find
// their widths and line types in them.
bool KRVGeneralManager::setUpHatchManagerWithData(const QByteArray& data, QString& error)
{
    // 6 makes element 5, the hatch manager's place, reachable.
    const std::optional<QVariantList> managers = templateManagers(data, 6, error);
    return managers &&
           readManagerElement((*managers)[5], 5, QStringLiteral("KRVHatchManager"), error);
}

QVariantMap KRVGeneralManager::usedColorToDictionaryFromShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    // Both keys are made up front, so they are in the answer even when there are no shapes.
    QVariantMap dictionary{
        {definedColorCodeSetKey(), QVariant::fromValue(pf::IndexSet())},
        {QStringLiteral("KRVUsedPartItemNameArray"), QVariantList()},
    };
    if (const std::shared_ptr<KRVColorManager> colors = colorManager())
        colors->removeAllUserColors();
    // The order of the walk is the order in which new user colours reach addColor: those of the
    // last shape come first. Empty pointers in the list are skipped.
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it) {
        if (*it)
            (*it)->checkUsedColorAtGeneral(*this, dictionary);
    }
    return dictionary;
}

QVariantMap KRVGeneralManager::usedColorToDictionaryAllShapes()
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    std::vector<std::shared_ptr<KRVShape>> shapes =
        sections ? sections->allSectionsOfShapes() : std::vector<std::shared_ptr<KRVShape>>();
    // The named styles' templates are written with the shapes: their colours must be listed
    // too, or they would read back as none.
    if (const std::shared_ptr<KRVStyleManager> styles = styleManager())
        shapes.insert(shapes.end(), styles->styles().begin(), styles->styles().end());
    // This must come before the part items, because it makes the dictionary and empties the user
    // colours: in the other order the part items' own colours would be lost again. As the walk
    // runs backwards, the styles appended last are visited first.
    QVariantMap dictionary = usedColorToDictionaryFromShapes(shapes);
    if (const std::shared_ptr<KRVPartItemManager> items = partItemManager())
        items->usedColorToDictionaryFromPartItemsAtGeneral(*this, dictionary);
    return dictionary;
}

bool KRVGeneralManager::checkUsedPartItem(const KRVPartItem& item, QVariantMap& dictionary) const
{
    const QString key = QStringLiteral("KRVUsedPartItemNameArray");
    QVariantList names = dictionary.value(key).toList();
    // The name alone identifies an item, so a second item of the same name is taken as visited.
    // The name is noted before true is answered: an item met again while its own shapes are being
    // visited gets false, which ends such a circle.
    if (names.contains(QVariant(item.partName())))
        return false;
    names.append(item.partName());
    dictionary.insert(key, names);
    return true;
}

void KRVGeneralManager::checkUsedColor(const std::optional<pf::Color>& color,
                                       QVariantMap& dictionary)
{
    const std::shared_ptr<KRVColorManager> colors = colorManager();
    if (!color || !colors)
        return;
    // The result is split between two places: predefined codes go into the dictionary, other
    // colours into the colour manager's user list. A caller needs both to have all the colours in
    // use.
    const long code = colors->sxfCodeOfDefinedColor(color);
    if (code != KRVNotFound) {
        pf::IndexSet codes = dictionary.value(definedColorCodeSetKey()).value<pf::IndexSet>();
        codes.addIndex(static_cast<unsigned long>(code));
        dictionary.insert(definedColorCodeSetKey(), QVariant::fromValue(codes));
    } else if (!colors->isContainingUserColor(color)) {
        colors->addColor(*color);
    }
}

const QVariantMap& KRVGeneralManager::usedItemsDictionaryOfShapes()
{
    // A cached dictionary is returned unchanged, with the counter, the losses, the user colours
    // and the font names left alone. Changes to shapes made since then appear only after
    // clearUsedItemsDictionary().
    if (m_usedItemsDictionary)
        return *m_usedItemsDictionary;
    m_compCurveCount = 0;
    resetSxfExportLosses();
    QVariantMap dictionary;
    // Each key starts with an empty container of its type, so readers of the dictionary find it
    // even when no shape records anything under it.
    for (const char* key : {"KRVUsedLayerCodeSet", "KRVDefinedColorCodeSet", "KRVUsedDashCodeSet",
                            "KRVUsedLineWidthCodeSet"})
        dictionary.insert(QString::fromLatin1(key), QVariant::fromValue(pf::IndexSet()));
    for (const char* key : {"KRVUsedDashCodeArray", "KRVUsedLineWidthCodeArray",
                            "KRVCompositeCurveArray", "KRVGroupArray", "KRVUsedPartItemNameArray"})
        dictionary.insert(QString::fromLatin1(key), QVariantList());
    if (const std::shared_ptr<KRVColorManager> colors = colorManager())
        colors->removeAllUserColors();
    if (const std::shared_ptr<KRVFontManager> fonts = fontManager())
        fonts->removeAllFontNameDics();
    if (const std::shared_ptr<KRVSectionManager> sections = sectionManager()) {
        for (const std::shared_ptr<KRVSectionItem>& section : sections->items()) {
            for (const std::shared_ptr<KRVShape>& shape : section->shapes())
                shape->checkUsedValuesAtGeneral(*this, dictionary);
        }
    }
    QVariantList& curves = usedItems<QVariantList>(dictionary, "KRVCompositeCurveArray");
    // An entry that holds no shape counts as first index 0.
    const auto firstCurve = [](const QVariant& value) {
        const auto shape = pf::objectFromVariant<KRVShape>(value);
        return shape ? shape->compositeCurveFirstIndex() : 0;
    };
    // The stable sort keeps shapes with the same first index in the order they were recorded:
    // first indexes 3, 1, 1 become the two 1s in their old order, then 3.
    std::stable_sort(curves.begin(), curves.end(), [&](const QVariant& a, const QVariant& b) {
        return firstCurve(a) < firstCurve(b);
    });
    // Has to follow the walk over the shapes, since the list is derived from the finished set of
    // layer codes.
    dictionary.insert(
        QStringLiteral("KRVUsedLayerSortedArray"),
        sortedUsedLayerIndexArrayFromIndexSet(
            dictionary.value(QStringLiteral("KRVUsedLayerCodeSet")).value<pf::IndexSet>()));
    // Assigned only at the end, replacing whatever the member holds by then. During the pass,
    // shapes must therefore record into the dictionary passed to them and not into
    // usedItemsDictionary().
    m_usedItemsDictionary = std::move(dictionary);
    return *m_usedItemsDictionary;
}

void KRVGeneralManager::checkUsedLayer(const KRVLayerItem* layer, QVariantMap& dictionary) const
{
    const std::shared_ptr<KRVLayerManager> layers = layerManager();
    long code = layer && layers ? layers->sxfCodeOfLayerItem(layer) : KRVNotFound;
    // A shape without a layer of the list is written on layer 1: the table must hold it.
    if (code == KRVNotFound)
        code = 1;
    usedItems<pf::IndexSet>(dictionary, QStringLiteral("KRVUsedLayerCodeSet"))
        .addIndex(static_cast<unsigned long>(code));
}

void KRVGeneralManager::checkUsedLineWidth(const KRVLineWidthItem* item,
                                           QVariantMap& dictionary) const
{
    const std::shared_ptr<KRVLineWidthManager> widths = lineWidthManager();
    if (!item || !widths)
        return;
    // A width the manager does not hold ends here without a record, unlike a layer, which falls
    // back to code 1.
    const long code = widths->sxfCodeOfLineWidthItem(item);
    if (code == KRVNotFound)
        return;
    addUsedCode(dictionary, code, lastPredefinedLineWidthCode,
                QStringLiteral("KRVUsedLineWidthCodeSet"),
                QStringLiteral("KRVUsedLineWidthCodeArray"));
}

void KRVGeneralManager::checkUsedDash(const KRVDashItem* item, QVariantMap& dictionary) const
{
    const std::shared_ptr<KRVDashManager> dashes = dashManager();
    // The code for a shape without a dash. It needs no dash manager, so it is recorded even when
    // there is none.
    long code = 1;
    if (item) {
        code = dashes ? dashes->sxfCodeOfDashItem(item) : KRVNotFound;
        if (code == KRVNotFound)
            return;
    }
    addUsedCode(dictionary, code, lastPredefinedDashCode, QStringLiteral("KRVUsedDashCodeSet"),
                QStringLiteral("KRVUsedDashCodeArray"));
}

bool KRVGeneralManager::isLineWidthRecorded(const KRVLineWidthItem* item,
                                            const QVariantMap& dictionary) const
{
    const std::shared_ptr<KRVLineWidthManager> widths = lineWidthManager();
    const long code = item && widths ? widths->sxfCodeOfLineWidthItem(item) : KRVNotFound;
    // The limit and the two keys must match those in checkUsedLineWidth, or a recorded width would
    // not be found again.
    return code != KRVNotFound && isUsedCode(dictionary, code, lastPredefinedLineWidthCode,
                                             QStringLiteral("KRVUsedLineWidthCodeSet"),
                                             QStringLiteral("KRVUsedLineWidthCodeArray"));
}

bool KRVGeneralManager::isDashRecorded(const KRVDashItem* item, const QVariantMap& dictionary) const
{
    const std::shared_ptr<KRVDashManager> dashes = dashManager();
    // A null item answers false, although checkUsedDash records one as code 1. A caller that wants
    // to know about shapes without a dash has to treat them itself.
    const long code = item && dashes ? dashes->sxfCodeOfDashItem(item) : KRVNotFound;
    return code != KRVNotFound &&
           isUsedCode(dictionary, code, lastPredefinedDashCode,
                      QStringLiteral("KRVUsedDashCodeSet"), QStringLiteral("KRVUsedDashCodeArray"));
}

void KRVGeneralManager::checkUsedFont(const QString& fontName, QVariantMap&) const
{
    const std::shared_ptr<KRVFontManager> fonts = fontManager();
    // A text without a font name is written in the default font (SXFFontCode).
    const QString name = fontName.isNull() ? KRVFontManager::defaultMacFontName() : fontName;
    if (fonts && !fonts->containsMacFontName(name))
        fonts->addMacFontName(name);
}

void KRVGeneralManager::appendUsedItem(QVariantMap& dictionary, const QString& key,
                                       const QVariant& value)
{
    // The value is added as a single element, even if it is itself a list. An entry of another
    // type under the key would be replaced by a new list first.
    usedItems<QVariantList>(dictionary, key).append(value);
}

QVariantList KRVGeneralManager::sortedUsedLayerIndexArrayFromIndexSet(const pf::IndexSet& codes)
{
    QVariantList numbers;
    // The ascending order comes from the index set, as nothing is sorted here. The conversion
    // gives the numbers one fixed variant type on all platforms.
    for (const unsigned long code : codes.toList())
        numbers.append(qint64(code));
    return numbers;
}

KRVSize KRVGeneralManager::transformSXFFormatAtShape(const KRVShape& shape) const
{
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    if (!section)
        return {};
    const NSPoint origin = section->originPoint();
    // Narrowed to float on purpose of equal results: sxfImportOffsetOfSection does the same, so
    // both directions multiply by the same factor. A factor of 0.1 becomes about 0.1000000015
    // here.
    const double scale = static_cast<float>(section->scaleFactor());
    // With origin (100, 50), transform point (20, 10) and scale 2 this gives (160, 80) times
    // KRVMillimetresPerPoint.
    return {(origin.x - m_transformPoint.x) * scale * KRVMillimetresPerPoint,
            (origin.y - m_transformPoint.y) * scale * KRVMillimetresPerPoint};
}

void KRVGeneralManager::transformSectionsAtInportFromOriginPoint(NSPoint point)
{
    const std::shared_ptr<KRVSectionManager> sections = sectionManager();
    if (!sections)
        return;
    // The offset is worked out anew for each section, because it depends on the section's own
    // origin and scale.
    for (const std::shared_ptr<KRVSectionItem>& section : sections->items())
        section->transformShapesToSize(sxfImportOffsetOfSection(*section, point));
}

KRVSize KRVGeneralManager::sxfImportOffsetOfSection(const KRVSectionItem& section, NSPoint point)
{
    const NSPoint origin = section.originPoint();
    const double scale = static_cast<float>(section.scaleFactor());
    // The difference is taken the other way round than in transformSXFFormatAtShape: origin (100,
    // 50), point (20, 10) and scale 2 give (-160, -80) times KRVMillimetresPerPoint. The same
    // point used on write and read thus cancels out.
    return {(point.x - origin.x) * scale * KRVMillimetresPerPoint,
            (point.y - origin.y) * scale * KRVMillimetresPerPoint};
}

bool KRVGeneralManager::setUpManagersWithData(const QByteArray& data, QString& error)
{
    QString readError;
    const QVariant document = pf::PropertyList::read(data, readError);
    if (!readError.isEmpty()) {
        error = QStringLiteral("The template is no property list: %1").arg(readError);
        return false;
    }
    const QVariantList elements = pf::plistArray(document);
    if (!KRVArchiveIsArray(document)) {
        error = QStringLiteral("The template is no array.");
        return false;
    }
    // The size test guards the access to element 2, and also the one to element 0 near the end of
    // the method.
    if (elements.size() < 3 || !KRVArchiveIsArray(elements[2])) {
        error = QStringLiteral("The template holds no managers array at index 2.");
        return false;
    }
    const QVariantList managers = pf::plistArray(elements[2]);
    // The readers register what they read at once: a failure puts the old set back.
    const ManagersDictionary before = m_managersDic;
    // These four are read with their contents. Any other class the program can build starts empty,
    // so a template's layers, for example, are not taken over by this method.
    static const QStringList restored = {
        QStringLiteral("KRVLineWidthManager"), QStringLiteral("KRVDashManager"),
        QStringLiteral("KRVStyleManager"), QStringLiteral("KRVColorManager")};
    // Starts at 1 to pass over the form. A class whose element is the not-found marker keeps the
    // manager held before the call.
    for (qsizetype index = 1; index < managers.size(); ++index) {
        const QVariant& element = managers[index];
        if (KRVArchiveIsNotFound(element))
            continue;
        const QVariantList managerArray = pf::plistArray(element);
        if (!KRVArchiveIsArray(element) || managerArray.isEmpty() ||
            !KRVArchiveIsString(managerArray[0])) {
            // Puts the former pointers back, and the managers registered by the loop so far leave
            // the dictionary. The document's values have not been set at this point.
            m_managersDic = before;
            error =
                QStringLiteral("Managers array element %1 is not a manager's array.").arg(index);
            return false;
        }
        const QString className = managerArray[0].toString();
        if (restored.contains(className)) {
            // The name passed as the expected one matches by construction. It is given so that a
            // class without a reader becomes an error instead of being passed over.
            if (!readManagerElement(element, index, className, error)) {
                m_managersDic = before;
                return false;
            }
        } else if (std::shared_ptr<KRVManager> manager = KRVMakeManagerForClassName(className)) {
            // A manager made here knows no general manager yet, and setManager does not set that
            // link, so it is set before registering. An unknown class gives no manager, and its
            // element is passed over.
            manager->setGeneral(shared_from_this());
            setManager(std::move(manager));
        }
    }
    // The mapping is never stored: the read that follows fills a new one.
    sxfFontManager();
    // Nor are the composite curves: the read fills the manager from empty.
    if (!compositeCurveManager()) {
        auto curves = std::make_shared<KRVCompositeCurveManager>();
        curves->setGeneral(shared_from_this());
        setCompositeCurveManager(std::move(curves));
    }
    // Done after the loop, so a template refused for its managers leaves the document's values
    // alone. They are set only when element 0 is a dictionary.
    if (const std::shared_ptr<KRVDocument> owner = this->document();
        owner && pf::plistValueKind(elements[0]) == pf::PlistValueKind::Dictionary) {
        QString valuesError;
        owner->setDocumentValuesDic(KRVDocument::documentValueUnarchivedFromDictionary(
            pf::plistDictionary(elements[0]), valuesError));
    }
    return true;
}

const pf::PropertyTable& KRVGeneralManager::staticPropertyTable()
{
    // Built on the first call from the base class's table and kept for the life of the program, so
    // the reference returned stays valid.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVGeneralManager>(KeyValueCoding::staticPropertyTable());
    return table;
}
