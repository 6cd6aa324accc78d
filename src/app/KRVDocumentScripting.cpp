/*
 * Gives scripts their view of an open document: its lists of sections, layers, line widths, dashes
 * and hatches, its current items and colours, and the save, print, undo-group and value-list
 * commands. The lists come from the managers of m_generalManager and are reached by key. A new
 * element is only built by newScriptingObjectOfClass; insertValue and insertValueAtIndex put it
 * into its list. Such edits go straight to the managers and raise the change count. A command that
 * fails carries an error number and text back to the script. Save writes a copy, and print works
 * on a copied PrintInfo.
 */
#include "app/KRVDocument.h"

#include "platform/FileReplacement.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/KRVScriptPrintSettings.h"
#include "scripting/KRVScriptRecords.h"
#include "scripting/KRVScriptUndoGroups.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

// These keys pick the manager in the element methods below. The same text is looked up with
// valueForKey and in the property table, so a key changed here must change there too.
const QString sectionsKey = QStringLiteral("sections");
const QString layersKey = QStringLiteral("layers");
const QString lineWidthsKey = QStringLiteral("lineWidths");
const QString dashesKey = QStringLiteral("dashes");
const QString hatchesKey = QStringLiteral("hatches");

// A script receives these numbers beside the error text and may test for them, so the values
// belong to the scripting interface. -128 is AppleScript's own number for an action the user
// cancelled.
constexpr int errorNameIsTaken = -10024;
constexpr int errorPropertiesInsufficient = -10008;
constexpr int errorNoUndoGroup = -10027;
constexpr int errorUserCanceled = -128;

// Keeps the manager's order and count, so that index n in the list a script reads is also index n
// for insertValueAtIndex and removeValueAtIndex.
template <class Item> QVariantList variantsOf(const std::vector<std::shared_ptr<Item>>& items)
{
    QVariantList list;
    for (const auto& item : items)
        list << pf::objectVariant(item);
    return list;
}

// Scans in list order and answers the first match; null entries are passed over. An invalid
// QVariant means that no item has the ID.
template <class Item>
QVariant itemWithUniqueID(const std::vector<std::shared_ptr<Item>>& items, const QString& uniqueID)
{
    for (const auto& item : items)
        if (item && item->uniqueID() == uniqueID)
            return pf::objectVariant(item);
    return QVariant();
}

// insertValue is given no command object, so its error goes to the command now running. Outside a
// command there is no script to tell, and nothing is set.
void setScriptError(int number, const QString& text)
{
    if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
        command->setScriptError(number, text);
}

// The path a "File" argument names: a file URL or a path.
QString filePathOf(const KRVScriptDescriptor& file)
{
    // A file URL becomes a local path, which also decodes its escapes (%20 becomes a blank). A URL
    // that names no local file gives an empty path, and the save command treats that as a missing
    // argument.
    const QString text = file.stringValue().value_or(QString());
    return file.descriptorType() == KRVScriptDescriptor::typeFileURL ? QUrl(text).toLocalFile()
                                                                     : text;
}

} // namespace

// Without a drawing, or without the manager in question, the answer is an empty list and not an
// error. The four lists below keep the same rule.
QVariantList KRVDocument::sections() const
{
    if (!m_generalManager || !m_generalManager->sectionManager())
        return {};
    return variantsOf(m_generalManager->sectionManager()->items());
}

QVariantList KRVDocument::layers() const
{
    if (!m_generalManager || !m_generalManager->layerManager())
        return {};
    return variantsOf(m_generalManager->layerManager()->items());
}

QVariantList KRVDocument::lineWidths() const
{
    if (!m_generalManager || !m_generalManager->lineWidthManager())
        return {};
    return variantsOf(m_generalManager->lineWidthManager()->items());
}

QVariantList KRVDocument::dashes() const
{
    if (!m_generalManager || !m_generalManager->dashManager())
        return {};
    return variantsOf(m_generalManager->dashManager()->items());
}

QVariantList KRVDocument::hatches() const
{
    if (!m_generalManager || !m_generalManager->hatchManager())
        return {};
    return variantsOf(m_generalManager->hatchManager()->items());
}

QString KRVDocument::scriptingName() const
{
    return displayName();
}

QString KRVDocument::scriptingNameWithoutExtension() const
{
    return KRVRemoveExtension(displayName());
}

// The current section is the one whose tab is in front, so it belongs to the window and not to the
// section manager. A document without a window has none, and the setter likewise works through the
// tab.
std::shared_ptr<KRVSectionItem> KRVDocument::scriptingCurrentSection() const
{
    if (!m_drawWindowController)
        return nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = m_drawWindowController->currentTabViewItem();
    return tab ? tab->sectionItem() : nullptr;
}

void KRVDocument::setScriptingCurrentSection(const std::shared_ptr<KRVSectionItem>& section)
{
    // A section of another document has no tab in this window: selecting it does nothing.
    if (section && section->tabViewItem() && m_drawWindowController)
        m_drawWindowController->sectionTabView().selectTabViewItem(section->tabViewItem());
}

std::shared_ptr<KRVLayerItem> KRVDocument::scriptingCurrentLayer() const
{
    if (!m_generalManager || !m_generalManager->layerManager())
        return nullptr;
    return m_generalManager->layerManager()->currentLayerItem();
}

void KRVDocument::setScriptingCurrentLayer(const std::shared_ptr<KRVLayerItem>& layer)
{
    if (!m_generalManager || !m_generalManager->layerManager())
        return;
    KRVLayerManager& layers = *m_generalManager->layerManager();
    // The item is looked up in this document's own list, and the manager is told its index. A
    // layer of another document is not found, and the current layer stays. The setters for hatch,
    // line width and dash work the same way.
    const long index = layers.indexOfLayerItem(layer.get());
    if (index != KRVNotFound)
        layers.setCurrentLayerItemIndex(int(index));
}

std::shared_ptr<KRVHatchItem> KRVDocument::scriptingCurrentHatch() const
{
    if (!m_generalManager || !m_generalManager->hatchManager())
        return nullptr;
    return m_generalManager->hatchManager()->currentHatchItem();
}

void KRVDocument::setScriptingCurrentHatch(const std::shared_ptr<KRVHatchItem>& hatch)
{
    if (!m_generalManager || !m_generalManager->hatchManager())
        return;
    KRVHatchManager& hatches = *m_generalManager->hatchManager();
    const long index = hatches.indexOfHatchItem(hatch.get());
    if (index != KRVNotFound)
        hatches.setCurrentIndex(index);
}

std::shared_ptr<KRVLineWidthItem> KRVDocument::scriptingCurrentLineWidth() const
{
    if (!m_generalManager || !m_generalManager->lineWidthManager())
        return nullptr;
    return m_generalManager->lineWidthManager()->currentLineWidthItemWithShape(nullptr);
}

void KRVDocument::setScriptingCurrentLineWidth(const std::shared_ptr<KRVLineWidthItem>& lineWidth)
{
    if (!m_generalManager || !m_generalManager->lineWidthManager())
        return;
    KRVLineWidthManager& lineWidths = *m_generalManager->lineWidthManager();
    const long index = lineWidths.indexOfLineWidthItem(lineWidth.get());
    if (index != KRVNotFound)
        lineWidths.setCurrentIndex(index);
}

std::shared_ptr<KRVDashItem> KRVDocument::scriptingCurrentDash() const
{
    if (!m_generalManager || !m_generalManager->dashManager())
        return nullptr;
    return m_generalManager->dashManager()->currentDashItemWithShape(nullptr);
}

void KRVDocument::setScriptingCurrentDash(const std::shared_ptr<KRVDashItem>& dash)
{
    if (!m_generalManager || !m_generalManager->dashManager())
        return;
    KRVDashManager& dashes = *m_generalManager->dashManager();
    const long index = dashes.indexOfDashItem(dash.get());
    if (index != KRVNotFound)
        dashes.setCurrentIndex(index);
}

std::optional<pf::Color> KRVDocument::scriptingCurrentStrokeColor() const
{
    if (!m_generalManager || !m_generalManager->colorManager())
        return std::nullopt;
    return m_generalManager->colorManager()->currentStrokeColor();
}

// An empty optional is handed on as it is, not filtered out here: what having no colour means is
// left to the colour manager. The fill colour is treated alike.
void KRVDocument::setScriptingCurrentStrokeColor(const std::optional<pf::Color>& color)
{
    if (m_generalManager && m_generalManager->colorManager())
        m_generalManager->colorManager()->setCurrentStrokeColor(color);
}

std::optional<pf::Color> KRVDocument::scriptingCurrentFillColor() const
{
    if (!m_generalManager || !m_generalManager->colorManager())
        return std::nullopt;
    return m_generalManager->colorManager()->currentFillColor();
}

void KRVDocument::setScriptingCurrentFillColor(const std::optional<pf::Color>& color)
{
    if (m_generalManager && m_generalManager->colorManager())
        m_generalManager->colorManager()->setCurrentFillColor(color);
}

// Indexes count from 0: with three elements 0 to 2 are answered. Any other index, and a key the
// property table does not hold, gives an invalid QVariant.
QVariant KRVDocument::valueAtIndex(long index, const QString& key) const
{
    const QVariantList elements = valueForKey(key).toList();
    if (!propertyTable().containsKey(key) || index < 0 || index >= elements.size())
        return QVariant();
    return elements.at(index);
}

// Only sections, layers and hatches can be found by name. For line widths and dashes the result is
// an invalid QVariant, and a script reaches them by index or by unique ID.
QVariant KRVDocument::valueWithName(const QString& name, const QString& key) const
{
    if (!m_generalManager)
        return QVariant();
    if (key == sectionsKey && m_generalManager->sectionManager())
        return pf::objectVariant(m_generalManager->sectionManager()->sectionItemFromName(name));
    if (key == layersKey && m_generalManager->layerManager())
        return pf::objectVariant(m_generalManager->layerManager()->layerItemFromName(name));
    if (key == hatchesKey && m_generalManager->hatchManager())
        return pf::objectVariant(m_generalManager->hatchManager()->hatchItemFromName(name));
    return QVariant();
}

// Covers all five lists, unlike the lookup by name. A key whose manager is absent falls through
// the tests to the invalid QVariant at the end.
QVariant KRVDocument::valueWithUniqueID(const QString& uniqueID, const QString& key) const
{
    if (!m_generalManager)
        return QVariant();
    if (key == sectionsKey && m_generalManager->sectionManager())
        return itemWithUniqueID(m_generalManager->sectionManager()->items(), uniqueID);
    if (key == layersKey && m_generalManager->layerManager())
        return itemWithUniqueID(m_generalManager->layerManager()->items(), uniqueID);
    if (key == lineWidthsKey && m_generalManager->lineWidthManager())
        return itemWithUniqueID(m_generalManager->lineWidthManager()->items(), uniqueID);
    if (key == dashesKey && m_generalManager->dashManager())
        return itemWithUniqueID(m_generalManager->dashManager()->items(), uniqueID);
    if (key == hatchesKey && m_generalManager->hatchManager())
        return itemWithUniqueID(m_generalManager->hatchManager()->items(), uniqueID);
    return QVariant();
}

// A value that cannot be turned into a list counts as 0, since toList() then gives an empty one.
long KRVDocument::countOfValues(const QString& key) const
{
    return long(valueForKey(key).toList().size());
}

// Builds the object but puts it in no list; that is left to insertValue or insertValueAtIndex,
// which also check its place. The two unnamed arguments are ignored. Sections, layers and hatches
// can be made, and another class name gives null.
std::shared_ptr<pf::KeyValueCoding>
KRVDocument::newScriptingObjectOfClass(const QString& className, const QString&, const QVariant&,
                                       const QVariantMap& properties)
{
    if (!m_generalManager)
        return nullptr;
    if (className == QLatin1String("section")) {
        auto section = KRVSectionItem::make();
        // The manager is set before the properties, so a property setter that asks the section for
        // its manager finds it. The layer gets its manager when made, and the hatch before its
        // properties too.
        section->setManager(m_generalManager->sectionManager());
        section->setValuesForKeysWithDictionary(properties);
        return section;
    }
    if (className == QLatin1String("layer")) {
        auto layer = KRVLayerItem::makeWithName(std::nullopt, m_generalManager->layerManager());
        layer->setValuesForKeysWithDictionary(properties);
        return layer;
    }
    if (className == QLatin1String("hatch")) {
        auto hatch = KRVHatchItem::make();
        hatch->setManager(m_generalManager->hatchManager());
        // Its parts are made afterwards, as its elements.
        hatch->setHatchParts({});
        // Comes after the parts are emptied: the other order would wipe parts that the properties
        // had set.
        hatch->setScriptingProperties(properties);
        return hatch;
    }
    return nullptr;
}

// Places an element for which the script named no position. The name must be free in its list: a
// taken one sets an error on the running command and the list stays as it was. Line widths and
// dashes match no branch, so nothing is inserted for them.
void KRVDocument::insertValue(const QVariant& value, const QString& key)
{
    if (!m_generalManager)
        return;
    auto refuseTakenName = [](const QString& name) {
        setScriptError(errorNameIsTaken, QStringLiteral("the name is existing: \"%1\"").arg(name));
    };
    if (key == sectionsKey) {
        const auto section = pf::objectFromVariant<KRVSectionItem>(value);
        const auto manager = m_generalManager->sectionManager();
        if (!section || !manager)
            return;
        if (manager->sectionItemFromName(section->sectionName()))
            return refuseTakenName(section->sectionName());
        // The size is the index just past the last section, so the new one goes to the end: with
        // three sections it gets index 3. Hatches are appended the same way.
        insertValueAtIndex(value, long(manager->items().size()), key);
    } else if (key == layersKey) {
        const auto layer = pf::objectFromVariant<KRVLayerItem>(value);
        const auto manager = m_generalManager->layerManager();
        if (!layer || !manager)
            return;
        if (manager->layerItemFromName(layer->layerName()))
            return refuseTakenName(layer->layerName());
        // Layers differ from sections and hatches: a new one goes in front of all the others, at
        // index 0.
        insertValueAtIndex(value, 0, key);
    } else if (key == hatchesKey) {
        const auto hatch = pf::objectFromVariant<KRVHatchItem>(value);
        const auto manager = m_generalManager->hatchManager();
        if (!hatch || !manager)
            return;
        if (manager->hatchItemFromName(hatch->hatchName()))
            return refuseTakenName(hatch->hatchName());
        insertValueAtIndex(value, long(manager->items().size()), key);
    }
}

// The index may equal the size, which appends: a list of three takes 0 to 3. A negative or larger
// index, or a value that is not of the key's class, returns before anything changes, so the
// document is not marked as edited.
void KRVDocument::insertValueAtIndex(const QVariant& value, long index, const QString& key)
{
    if (!m_generalManager)
        return;
    bool inserted = false;
    if (key == sectionsKey) {
        const auto section = pf::objectFromVariant<KRVSectionItem>(value);
        const auto manager = m_generalManager->sectionManager();
        if (!section || !manager || index < 0 || index > long(manager->items().size()))
            return;
        manager->insertSectionItem(section, index);
        // The tab goes where the section went, so that the tabs keep the order of the list.
        if (m_drawWindowController && section->tabViewItem())
            m_drawWindowController->sectionTabView().insertTabViewItem(section->tabViewItem(),
                                                                       index);
        // Set only behind a real insertion. An unknown key leaves it false and the change count
        // alone.
        inserted = true;
    } else if (key == layersKey) {
        const auto layer = pf::objectFromVariant<KRVLayerItem>(value);
        const auto manager = m_generalManager->layerManager();
        if (!layer || !manager || index < 0 || index > manager->layerItemCount())
            return;
        manager->insertLayerItem(layer, int(index));
        inserted = true;
    } else if (key == hatchesKey) {
        const auto hatch = pf::objectFromVariant<KRVHatchItem>(value);
        const auto manager = m_generalManager->hatchManager();
        if (!hatch || !manager || index < 0 || index > long(manager->items().size()))
            return;
        manager->insertHatchItem(hatch, index);
        inserted = true;
    }
    // Not undoable, but a change: closing asks to save it.
    if (inserted)
        updateChangeCount(pf::UndoManager::Change::Done);
}

// Here the index must name an existing element, so the size itself is out of range: a list of
// three takes 0 to 2, where insertion takes 3 as well.
void KRVDocument::removeValueAtIndex(long index, const QString& key)
{
    if (!m_generalManager)
        return;
    bool removed = false;
    if (key == sectionsKey) {
        const auto manager = m_generalManager->sectionManager();
        if (!manager || index < 0 || index >= long(manager->items().size()))
            return;
        // The shared pointer is taken before the manager drops the section. After the removal the
        // same index would name the next section, and the wrong tab would be closed.
        const auto section = manager->items()[std::size_t(index)];
        if (m_drawWindowController && section->tabViewItem())
            m_drawWindowController->sectionTabView().removeTabViewItem(
                section->tabViewItem().get());
        manager->removeSectionItemAtIndex(index);
        removed = true;
    } else if (key == layersKey) {
        const auto manager = m_generalManager->layerManager();
        if (!manager || index < 0 || index >= manager->layerItemCount())
            return;
        manager->removeLayerItemAtIndex(int(index));
        removed = true;
    } else if (key == hatchesKey) {
        const auto manager = m_generalManager->hatchManager();
        if (!manager || index < 0 || index >= long(manager->items().size()))
            return;
        manager->removeHatchItemAtIndex(index);
        removed = true;
    }
    // Counted as a change just as insertion is, and only if an element went: a bad index has
    // returned above, and an unknown key leaves the flag false.
    if (removed)
        updateChangeCount(pf::UndoManager::Change::Done);
}

bool KRVDocument::answersInvalidIndex(const QString& key) const
{
    return key == sectionsKey || key == dashesKey;
}

// Answers only for scriptingPrintInfo; another key gives null. In a const method
// shared_from_this() points to a const document, so the cast is needed to hand the settings one
// they can change.
std::shared_ptr<pf::KeyValueCoding> KRVDocument::objectOfRecord(const QString& key) const
{
    if (key != QLatin1String("scriptingPrintInfo"))
        return nullptr;
    // Made once, so that the settings keep their identifier as every item does.
    if (!m_scriptPrintSettings)
        m_scriptPrintSettings = std::make_shared<KRVScriptPrintSettings>(
            std::const_pointer_cast<KRVDocument>(shared_from_this()));
    return m_scriptPrintSettings;
}

// The result is an answer only where there is something to tell: the losses of an SXF file. A
// plain success and a failure both return an empty descriptor, and the error set on the command
// tells them apart.
KRVScriptDescriptor KRVDocument::handleSaveScriptCommand(KRVScriptCommand& command)
{
    // An absent File argument and one that yields an empty path are refused alike, before the file
    // type is looked at.
    if (!command.hasArgument(QStringLiteral("File")) ||
        filePathOf(command.argument(QStringLiteral("File"))).isEmpty()) {
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("save needs the file to write: File=…"));
        return {};
    }
    const QString path = filePathOf(command.argument(QStringLiteral("File")));
    const KRVScriptDescriptor fileType = command.argument(QStringLiteral("FileType"));
    std::optional<KRVFourCharCode> code = fileType.enumCodeValue();
    // A type named in a text: its code, the short names ("SFC", "P21") filled with blanks.
    if (!code)
        code = KRVFourCharCodeFromText(
            fileType.stringValue().value_or(QString()).leftJustified(4, QLatin1Char(' ')));
    // By now "SFC" has been filled to "SFC " and so meets the code tested below, while "VEXO" has
    // its four characters already. A FileType with neither code nor text became four blanks,
    // matches none of the three and is refused.
    QString typeName;
    if (code == KRVMakeFourCharCode("VEXO"))
        typeName = plistBinaryTypeName();
    else if (code == KRVMakeFourCharCode("SFC "))
        typeName = QStringLiteral("SFC");
    else if (code == KRVMakeFourCharCode("P21 "))
        typeName = QStringLiteral("P21");
    if (typeName.isEmpty()) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("save knows the file types VEXO, SFC and P21, "
                                              "not \"%1\".")
                                   .arg(fileType.shortDescription()));
        return {};
    }
    // A copy: the document keeps its own file, name and unsaved changes.
    QString error;
    // The SXF writer makes the file at the path itself, whereas the property-list form below comes
    // as bytes that replaceFileContents puts there. The SXF call also asks the user for author and
    // organization; if the user declines, that arrives here as a failed write.
    if (const std::optional<int> sxf = sxfFileTypeOfTypeName(typeName)) {
        QString losses;
        if (!archiveToDataInSXFFormatTypeToURL(path, *sxf, losses, error)) {
            command.setScriptError(KRVScriptCommand::errorEventFailed,
                                   QStringLiteral("%1 can't be written: %2").arg(path, error));
            return {};
        }
        // A script sees no alert: what the file left out is the answer, in the alert's words.
        return losses.isEmpty() ? KRVScriptDescriptor() : KRVScriptDescriptor::text(losses);
    }
    const QByteArray data = dataOfType(typeName, error);
    QString reason;
    // The order of the test matters: with no data the replacement is never tried, so a file
    // already at the path stays. In the message the error from making the data goes before the
    // reason from replacing the file.
    if (data.isEmpty() || !pf::replaceFileContents(path, data, reason))
        command.setScriptError(
            KRVScriptCommand::errorEventFailed,
            QStringLiteral("%1 can't be written: %2").arg(path, error.isEmpty() ? reason : error));
    return {};
}

void KRVDocument::handlePrintScriptCommand(KRVScriptCommand& command)
{
    // The settings a print is given are this print's: the document keeps its own, unchanged.
    pf::PrintInfo job = m_printInfo;
    if (command.hasArgument(QStringLiteral("PrintSettings"))) {
        const KRVScriptDescriptor settings = command.argument(QStringLiteral("PrintSettings"));
        int error = 0;
        pf::KeyValueCoding& self = *this;
        const std::optional<QVariant> value = KRVValueFromScriptDescriptor(settings, self, error);
        // The record test stands beside the conversion because toMap() turns any other kind of
        // value into an empty map, which would pass for a record without settings.
        if (!settings.isRecord() || !value) {
            command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                                   QStringLiteral("PrintSettings must be a record."));
            return;
        }
        // The whole record is checked before the job takes any of it, so a refused setting never
        // leaves a half-changed job to print.
        const std::optional<QVariantMap> checked = checkedScriptPrintSettings(value->toMap());
        if (!checked)
            return;
        // A given key replaces the job's value, and a key left out keeps the one copied from
        // m_printInfo. A record with a single entry therefore changes that entry alone.
        for (auto it = checked->cbegin(); it != checked->cend(); ++it)
            job.dictionary().insert(it.key(), it.value());
    }
    // Then the print itself: straight to the job the print settings describe, or through the
    // print dialog when the script asks for it.
    bool showDialog = false;
    if (command.hasArgument(QStringLiteral("PrintDialog"))) {
        // Without the argument the print runs with no dialog. A value that is not a boolean is an
        // error and is not taken for false.
        const std::optional<bool> asked =
            command.argument(QStringLiteral("PrintDialog")).booleanValue();
        if (!asked) {
            command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                                   QStringLiteral("PrintDialog must be true or false."));
            return;
        }
        showDialog = *asked;
    }
    // Checked before the dialog is arranged, so that a script without a window to print from gets
    // its error at once and the user is not called.
    if (!m_drawWindowController) {
        command.setScriptError(
            KRVScriptCommand::errorEventFailed,
            QStringLiteral("%1 has no window to print from.").arg(displayName()));
        return;
    }
    if (!showDialog) {
        printFromScript(command, false, job);
        return;
    }
    // The print dialog is modal: it runs once the caller knows to wait.
    command.runWithUser([document = weak_from_this(), job](KRVScriptCommand& printing) {
        // Only a weak pointer is held, so a waiting print does not keep a closed document alive;
        // if it is gone, nothing is printed. The job is captured by value because the local one
        // ends with the method.
        if (const auto self = document.lock())
            self->printFromScript(printing, true, job);
        return KRVScriptDescriptor();
    });
}

void KRVDocument::printFromScript(KRVScriptCommand& command, bool showDialog,
                                  const pf::PrintInfo& settings)
{
    QString error;
    // Tested again although the print command has tested it: on the way through the dialog this
    // runs later, and the window may have closed in between.
    if (!m_drawWindowController) {
        command.setScriptError(
            KRVScriptCommand::errorEventFailed,
            QStringLiteral("%1 has no window to print from.").arg(displayName()));
        return;
    }
    // printDocument reports three outcomes with two values: true is printed, false with a text is
    // a failure, and false with an empty text is a cancelled dialog, which the script gets as
    // -128.
    if (m_drawWindowController->printDocument(settings, showDialog, error))
        return;
    if (error.isEmpty())
        command.setScriptError(errorUserCanceled, QStringLiteral("User canceled."));
    else
        command.setScriptError(KRVScriptCommand::errorEventFailed,
                               QStringLiteral("%1 was not printed: %2").arg(displayName(), error));
}

void KRVDocument::beginUndoGroupingScriptCommand(KRVScriptCommand& command)
{
    // The group is opened in the name of the calling client. The end command passes the same
    // client, so each script closes its own group.
    KRVScriptUndoGroups::shared().begin(command.client(), shared_from_this(), *m_undoManager);
}

void KRVDocument::endUndoGroupingScriptCommand(KRVScriptCommand& command)
{
    // Fails when this client has no open group on the document's undo manager, for example when a
    // script sends end twice after one begin.
    if (!KRVScriptUndoGroups::shared().end(command.client(), *m_undoManager))
        command.setScriptError(
            errorNoUndoGroup,
            QStringLiteral("No undo group of this script is open in %1.").arg(displayName()));
}

// Replaces or extends the prepared values of one type from a script's list. The arguments are
// checked first, then each value, and the manager is touched last, so a refused command leaves the
// list as it was.
void KRVDocument::addExistingValuesScriptCommand(KRVScriptCommand& command)
{
    const KRVScriptDescriptor valueType = command.argument(QStringLiteral("ValueType"));
    const KRVScriptDescriptor valueList = command.argument(QStringLiteral("ValueList"));
    // The first argument missing is the one named in the error, so with both absent the script
    // hears of ValueType.
    for (const QString& key : {QStringLiteral("ValueType"), QStringLiteral("ValueList")})
        if (command.argument(key).isNull()) {
            command.setScriptError(
                errorPropertiesInsufficient,
                pf::StringTable::localizedString(QStringLiteral("your properties is insufficiency"),
                                                 QStringLiteral("LocalizableAlertMessage")) +
                    QStringLiteral(": %1 needs %2: %3.")
                        .arg(command.name(), key, KRVScriptParameterInWords(command.name(), key)));
            return;
        }
    // An enum code is used directly; otherwise the text must be the code itself. Unlike the file
    // type in the save command, it is not filled up with blanks.
    std::optional<KRVFourCharCode> code = valueType.enumCodeValue();
    if (!code)
        code = KRVFourCharCodeFromText(valueType.stringValue().value_or(QString()));
    if (!code || !valueList.isList()) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("ValueType must be a type code and ValueList a "
                                              "list."));
        return;
    }
    const long type = KRVValuesInAdvanceTypeFromScriptCode(*code);
    const auto manager = m_generalManager ? m_generalManager->valuesInAdvanceManager() : nullptr;
    if (!manager)
        return;
    // Every value is checked before the list changes.
    const bool numbers = type == 3 || type == 4;
    // Collected apart from the manager's list: a bad third value returns from the loop before the
    // first two have been added.
    QVariantList values;
    for (const KRVScriptDescriptor& item : valueList.listItems()) {
        // An item that has a text is taken by its text. A number without one is written with 17
        // significant digits, enough for a double to be read back unchanged.
        const std::optional<QString> text =
            item.stringValue()
                ? item.stringValue()
                : (item.doubleValue()
                       ? std::optional<QString>(pf::formatGeneral(*item.doubleValue(), 17))
                       : std::nullopt);
        bool ok = text.has_value();
        const double number = ok ? text->trimmed().toDouble(&ok) : 0;
        if (!text || (numbers && (!ok || !std::isfinite(number)))) {
            command.setScriptError(
                KRVScriptCommand::errorCoercionFailed,
                QStringLiteral("%1 can't be a value of the list.").arg(item.shortDescription()));
            return;
        }
        values << (numbers ? QVariant(number) : QVariant(*text));
    }
    // An empty list is a request of its own: it removes the values of this type. A filled list is
    // added to those already there, so 1, 2, 3 is handed over as 3, 2, 1 and stands in front as 1,
    // 2, 3.
    if (values.isEmpty()) {
        manager->clearAllValuesAtValueType(type);
    } else {
        // The manager puts each value in front: from the last, the list ends in the
        // script's order.
        for (auto it = values.crbegin(); it != values.crend(); ++it)
            manager->valueTypeAppendNewValue(type, *it);
    }
    // Clearing and adding both count as a change.
    updateChangeCount(pf::UndoManager::Change::Done);
}

// Gives the code as signed decimal text: 0x61626364 becomes "1633837924", and a code with its top
// bit set comes out negative. A key without a code gives an empty string.
QString KRVDocument::scriptiongCodeFromDocumentValuesKey(const QString& key)
{
    const std::optional<KRVFourCharCode> code = KRVDocumentValueKeywordFromKey(key);
    return code ? QString::number(qint32(*code)) : QString();
}
