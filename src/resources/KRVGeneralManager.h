#pragma once

#include "geometry/KRVPoint.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/Coding.h"
#include "platform/Color.h"
#include "shapes/KRVFill.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVDocument;
class KRVDrawingView;
class KRVDrawWindowController;
class KRVShape;
class KRVFormItem;
class KRVManager;
namespace pf {
class CodingClasses;
class UndoManager;
}

class KRVColorManager;
class KRVCompositeCurveManager;
class KRVLineWidthManager;
class KRVDashManager;
class KRVFontManager;
class KRVLayerManager;
class KRVSectionManager;
class KRVSectionItem;
class KRVSymbolManager;
class KRVHatchManager;
class KRVPartItem;
class KRVLayerItem;
class KRVLineWidthItem;
class KRVDashItem;
struct SXFExportLosses;
namespace pf {
class IndexSet;
}
class KRVPartItemManager;
class KRVValuesInAdvanceManager;
class KRVStyleManager;

// The root of a document's resources: the resource managers, keyed by their class
// names, and the link to the document, its undo manager and its window.
//
// The document owns its general manager, the general manager owns its managers;
// the references back (manager → general manager → document) are weak.
class KRVGeneralManager : public pf::Coding,
                          public std::enable_shared_from_this<KRVGeneralManager> {
    PF_KEY_VALUE_CODING
public:
    using ManagersDictionary = QMap<QString, std::shared_ptr<KRVManager>>;

    // An empty managers dictionary, a new paper form owned by this manager, no
    // document, document type -1.
    static std::shared_ptr<KRVGeneralManager> make();
    ~KRVGeneralManager() override;
    KRVGeneralManager(const KRVGeneralManager&) = delete;
    KRVGeneralManager& operator=(const KRVGeneralManager&) = delete;

    // The class names of the twelve resource managers, in archive order.
    static const QStringList& managerNamesArray();

    std::shared_ptr<KRVManager> managerWithName(const QString& name) const;
    // Stores the manager under its class name, replacing the one held there. A
    // manager is required: nullptr is ignored. A manager that gives the class name
    // of one of the typed managers below must be of that class, or it is refused
    // with a warning, so that the typed accessors always answer their class.
    void setManager(std::shared_ptr<KRVManager> manager);
    const ManagersDictionary& managersDic() const { return m_managersDic; }
    void setManagersDic(ManagersDictionary managers) { m_managersDic = std::move(managers); }

    // The managers by kind; nullptr when the document has none. Managers of other
    // kinds are reached by name through managerWithName.
    std::shared_ptr<KRVColorManager> colorManager() const;
    std::shared_ptr<KRVLineWidthManager> lineWidthManager() const;
    std::shared_ptr<KRVDashManager> dashManager() const;
    std::shared_ptr<KRVLayerManager> layerManager() const;
    std::shared_ptr<KRVSectionManager> sectionManager() const;
    std::shared_ptr<KRVSymbolManager> symbolManager() const;
    std::shared_ptr<KRVHatchManager> hatchManager() const;
    std::shared_ptr<KRVPartItemManager> partItemManager() const;
    std::shared_ptr<KRVValuesInAdvanceManager> valuesInAdvanceManager() const;
    std::shared_ptr<KRVStyleManager> styleManager() const;
    std::shared_ptr<KRVFontManager> fontManager() const;
    // The font-name mapping of an SXF read or write; an empty one is made first when there is
    // none, as in a drawing begun in the program (the template holds none, and the mapping is
    // never stored).
    std::shared_ptr<KRVFontManager> sxfFontManager();
    std::shared_ptr<KRVCompositeCurveManager> compositeCurveManager() const;
    // Registers the manager under its class name (nullptr is ignored).
    void setCompositeCurveManager(std::shared_ptr<KRVCompositeCurveManager> manager);

    // The working state of SVG import and export, present only while one runs,
    // under the keys "SVGUnArchiveManager" and "SVGArchiveManager". nullptr
    // removes the entry.
    std::shared_ptr<KRVManager> svgUnArchiveManager() const
    {
        return managerWithName(svgUnArchiveManagerKey());
    }
    void setSvgUnArchiveManager(std::shared_ptr<KRVManager> manager);
    std::shared_ptr<KRVManager> svgArchiveManager() const
    {
        return managerWithName(svgArchiveManagerKey());
    }
    void setSvgArchiveManager(std::shared_ptr<KRVManager> manager);
    // The export manager when there is one, else the import manager.
    std::shared_ptr<KRVManager> svgManager() const
    {
        if (std::shared_ptr<KRVManager> manager = svgArchiveManager())
            return manager;
        return svgUnArchiveManager();
    }
    static QString svgUnArchiveManagerKey() { return QStringLiteral("SVGUnArchiveManager"); }
    static QString svgArchiveManagerKey() { return QStringLiteral("SVGArchiveManager"); }

    const std::shared_ptr<KRVFormItem>& formItem() const { return m_formItem; }
    void setFormItem(std::shared_ptr<KRVFormItem> form);

    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<KRVDocument>& document) { m_document = document; }
    // Not owned: the document's window controller, set by the document readers.
    KRVDrawWindowController* drawWindowController() const { return m_drawWindowController; }
    void setDrawWindowController(KRVDrawWindowController* controller)
    {
        m_drawWindowController = controller;
    }
    // The document's undo manager; nullptr without a document.
    pf::UndoManager* undoManager() const;

    // Gives a shape a tool is creating the document's current attributes: the current layer
    // first (a line width or dash "by layer" is the layer's), then line width, dash and
    // stroke colour, the fill colour when the shape can draw one and the hatch when it draws
    // one; a text's font size is multiplied by its section's scale factor. Nothing is
    // registered for undo (the caller adds the finished shape in one step);
    // the pause nests with the caller's own. A missing manager or current item leaves that
    // attribute empty.
    void setCurrentAttribute(KRVShape& shape) const;

    // State of the SXF exchange. The document type is -1 when no SXF file is
    // being exchanged, 0 for an "sfc" file and 1 for a Part 21 file.
    int documentType() const { return m_documentType; }
    void setDocumentType(int type) { m_documentType = type; }
    qint64 compCurveCount() const { return m_compCurveCount; }
    void setCompCurveCount(qint64 count) { m_compCurveCount = count; }
    // What the SXF write in progress could not carry, counted by the shape export from the
    // used-items pass on (which starts the tally afresh).
    SXFExportLosses& sxfExportLosses() { return *m_sxfExportLosses; }
    const SXFExportLosses& sxfExportLosses() const { return *m_sxfExportLosses; }
    NSPoint transformPoint() const { return m_transformPoint; }
    void setTransformPoint(NSPoint point) { m_transformPoint = point; }
    // The used-items dictionary of an SXF export: made empty on first request,
    // filled by the export and the SXF code operations of the managers, dropped
    // (clearUsedItemsDictionary) when an export starts.
    QVariantMap& usedItemsDictionary();
    bool hasUsedItemsDictionary() const { return m_usedItemsDictionary.has_value(); }
    void setUsedItemsDictionary(QVariantMap dictionary)
    {
        m_usedItemsDictionary = std::move(dictionary);
    }
    void clearUsedItemsDictionary() { m_usedItemsDictionary.reset(); }
    // The used-items pass of an SXF write, when no dictionary is cached: sets the
    // composite-curve counter to 0, empties the user colours and the font-name
    // mapping (both are rebuilt from what the shapes use), lets every shape of
    // every section, in list order, record what it uses, sorts the shapes with
    // composite curves by their first curve and lists the used layer codes in
    // ascending order. The dictionary is cached and answered. Every text area is
    // given a new group of outlines for the write (KRVText::groupForSXF).
    //
    // Keys: "KRVUsedLayerCodeSet", "KRVDefinedColorCodeSet", "KRVUsedDashCodeSet",
    // "KRVUsedLineWidthCodeSet" (index sets of codes), "KRVUsedDashCodeArray" and
    // "KRVUsedLineWidthCodeArray" (user codes as decimal strings in order of first
    // use), "KRVCompositeCurveArray" and "KRVGroupArray" (shapes),
    // "KRVUsedPartItemNameArray" (names), "KRVUsedLayerSortedArray" (numbers).
    const QVariantMap& usedItemsDictionaryOfShapes();

    // Record one used item into a used-items dictionary. A layer is recorded by
    // its code; a shape without a layer records code 1, the layer it is written
    // on. A line width or dash the manager does not hold records nothing, no dash
    // records code 1; codes above 9 (widths) and 15 (dashes) go into the arrays.
    // A font name joins the font-name mapping when it is not there.
    void checkUsedLayer(const KRVLayerItem* layer, QVariantMap& dictionary) const;
    void checkUsedLineWidth(const KRVLineWidthItem* item, QVariantMap& dictionary) const;
    void checkUsedDash(const KRVDashItem* item, QVariantMap& dictionary) const;
    // Whether the dictionary records the item as the two above do (an item the manager does
    // not hold never is).
    bool isLineWidthRecorded(const KRVLineWidthItem* item, const QVariantMap& dictionary) const;
    bool isDashRecorded(const KRVDashItem* item, const QVariantMap& dictionary) const;
    void checkUsedFont(const QString& fontName, QVariantMap& dictionary) const;
    // Appends the value to the list under the key, in place.
    static void appendUsedItem(QVariantMap& dictionary, const QString& key, const QVariant& value);
    // The indexes as numbers, ascending.
    static QVariantList sortedUsedLayerIndexArrayFromIndexSet(const pf::IndexSet& codes);

    // The offset (millimetres) that places the shape's section coordinates on the
    // sheet of a write: ((o - t) × s × k) with o the section's origin, t the
    // transform point, s the section's scale factor in single precision and k
    // millimetres a point. (0, 0) for a shape outside a section.
    KRVSize transformSXFFormatAtShape(const KRVShape& shape) const;
    // After a read, moves the shapes of every section by ((p - o) × s × k).
    void transformSectionsAtInportFromOriginPoint(NSPoint origin);
    // That move for one section: ((p - o) × s × k).
    static KRVSize sxfImportOffsetOfSection(const KRVSectionItem& section, NSPoint origin);

    // Sets the managers up from a document of the binary property-list form (the
    // new-document template) before an SXF read: the document's values from
    // element 0 when there is a document; from the managers array at element 2,
    // the form passed over, the line width, dash, style and colour managers as the
    // document holds them and every other manager this program builds new and
    // empty, each stored under its class name, and an empty font-name mapping and composite
    // curve manager when the template has none (neither is ever stored). False and the reason for
    // data that is no array with a managers array at index 2, or whose managers cannot be read; the
    // managers are then left as they were.
    bool setUpManagersWithData(const QByteArray& data, QString& error);

    // Positional archive: the managers array, element 2 of the binary
    // property-list document. 13 elements in a fixed order whatever the
    // dictionary's: the form, then the twelve resource managers in the order of
    // managerNamesArray(). The colour manager is written first since writing it
    // rebuilds the colour table that the shapes written later refer to. A manager
    // the dictionary lacks is written as the not-found marker, so every manager
    // keeps its position.
    QVariantList arrayOfArchiveManagers();
    // Reads a managers array into this manager: sets the document (which may be
    // none) and the form, then hands each further element to the reader of the
    // manager class that its first value names, which registers the manager; the
    // managers held and not named stay. Elements naming no manager class this
    // program builds, and not-found markers, are passed over. False and an
    // error for a truncated or wrongly typed array; the managers read until then
    // stay registered, so a caller drops a general manager that failed.
    bool unArchiveManagersFromArray(const QVariantList& array,
                                    const std::shared_ptr<KRVDocument>& document, QString& error);

    // Keyed archive: "GM_Ms" the managers dictionary, each manager in its own
    // keyed form, and "GM_fi" the form. A decoded general manager has no
    // document, window controller or used-items dictionary, and its managers
    // are taken as decoded, not registered again.
    QString classNameForCoder() const override { return QStringLiteral("KRVGeneralManager"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    // The classes a keyed archive of a general manager may hold: itself, the
    // form, and the managers with their items (see KRVManagerClasses).
    static void addCodingClasses(pf::CodingClasses& classes);

    // SVG import: makes the layer manager and the section manager of this
    // general manager from elements 7 and 10 of the managers array of a document
    // in the binary property-list form (the new-document template), so that an
    // imported drawing starts with its layers and sheets. False and an error for
    // data that is no such document and for a managers array that lacks either
    // manager; a layer manager read before the section manager failed stays.
    bool setUpSectionManagerForSVGWithData(const QByteArray& data, QString& error);
    // Reads the hatch manager of such a document (the new-document template), its hatches'
    // line types and widths found in this manager's, so that a read can take a hatch it
    // already knows. False and an error as above.
    bool setUpHatchManagerWithData(const QByteArray& data, QString& error);

    // Bounds of a list of shapes. The real bounds: the all-zero rect for an empty list;
    // otherwise each shape's real bounds united in turn, a running rect that is still the
    // zero rect being replaced rather than united.
    static KRVRect realBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // The same with each shape's transformBounds().
    static KRVRect transformBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // The same with each item's realDrawingBounds().
    template <class List> static KRVRect realDrawingBoundsForShapes(const List& items)
    {
        return unitedRealBounds(items, [](const auto& item) { return item->realDrawingBounds(); });
    }
    // The first item's drawingBounds() united with each further one's (shapes or sections),
    // an empty rect being passed over; the zero rect for an empty list.
    template <class List> static NSRect drawingBoundsForShapes(const List& items)
    {
        NSRect bounds;
        bool first = true;
        for (const auto& item : items) {
            bounds = first ? item->drawingBounds()
                           : KRVUnionOfDisplayRects(bounds, item->drawingBounds());
            first = false;
        }
        return bounds;
    }
    // The shapes' real bounds in the display coordinates of the view's section, grown by 3
    // times its scale factor on every side; the zero rect when the view shows no section.
    static NSRect drawingBoundsForShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                         const KRVDrawingView* view);

    // Colours in use, for the colour table of a written document: empties the
    // colour manager's user list, then lets each shape, from the last to the
    // first, record its colours with checkUsedColor. The answer holds the index
    // set of predefined codes under definedColorCodeSetKey() and the names of
    // the part items visited under "KRVUsedPartItemNameArray". The caller puts
    // the predefined colours in use in front of the user list.
    QVariantMap
    usedColorToDictionaryFromShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // The same over the shapes of all sections, then over the shapes of every part item, so
    // that an item no part places still has its colours in the list.
    QVariantMap usedColorToDictionaryAllShapes();
    // Whether the part item's shapes are still to be visited by the collection: true, and the
    // name noted under "KRVUsedPartItemNameArray", the first time a name comes.
    bool checkUsedPartItem(const KRVPartItem& item, QVariantMap& dictionary) const;
    // A predefined colour adds its code to the dictionary's index set; any other
    // colour joins the user list unless an equal one is there. No colour, or no
    // colour manager, records nothing.
    void checkUsedColor(const std::optional<pf::Color>& color, QVariantMap& dictionary);
    static QString definedColorCodeSetKey() { return QStringLiteral("KRVDefinedColorCodeSet"); }

private:
    // The constructor, the destructor and resetSxfExportLosses live with the SXF exchange,
    // whose type the export losses are.
    KRVGeneralManager();
    void resetSxfExportLosses();

    template <class List, class Bounds>
    static KRVRect unitedRealBounds(const List& items, Bounds boundsOf)
    {
        KRVRect bounds;
        for (const auto& item : items)
            bounds = unitedRealBounds(bounds, boundsOf(item));
        return bounds;
    }
    static KRVRect unitedRealBounds(KRVRect running, KRVRect bounds);

    // Reads one element of a managers array through the reader of the class it
    // names; a not-found marker, or a class this program does not build, is
    // passed over. expectedClassName, when given, must be the name, and that
    // manager must be read: a marker in its place is an error.
    bool readManagerElement(const QVariant& element, qsizetype index,
                            const QString& expectedClassName, QString& error);

    std::weak_ptr<KRVDocument> m_document;
    KRVDrawWindowController* m_drawWindowController = nullptr;
    std::shared_ptr<KRVFormItem> m_formItem;
    ManagersDictionary m_managersDic;
    int m_documentType = -1;
    std::optional<QVariantMap> m_usedItemsDictionary;
    qint64 m_compCurveCount = 0;
    std::unique_ptr<SXFExportLosses> m_sxfExportLosses;
    NSPoint m_transformPoint;
};
