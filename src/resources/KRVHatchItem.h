#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/PathLattice.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVDashItem;
class KRVGeneralManager;
class KRVHatchManager;
class KRVHatchPart;
class KRVLineWidthItem;
class KRVShape;
class KRVStrokePath;
class KRVSymbol;

// Posted (with the changed item as object) when a hatch item's values change; every shape
// with a hatch item drops its cached hatch lines then.
inline const QString KRVHatchItemPropetiesDidChangeNotification =
    QStringLiteral("hatchItemPropetiesDidChange");

// A named hatch of a document, drawn inside the outline of the closed shapes that refer to
// it. Kind 0 is a line hatch, one family of parallel lines per part (KRVHatchPart); any other
// kind is a pattern hatch, copies of a symbol laid on a skewed lattice with its own origin,
// step directions and lengths, drawn in one colour.
//
// changeValue flips on every change of a value (and the cached preview is dropped), so that
// editors observing it redraw; its value means nothing. The setters of the name, kind, parts
// list, pattern colour text and manager do not signal.
class KRVHatchItem : public KRVScriptingObject, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    using PartPointer = std::shared_ptr<KRVHatchPart>;

    // More symbol copies than this in one rect are refused: the pattern is too dense to draw.
    static constexpr long maximumPatternCopies = 100000;

    // Use make(): a new item holds one default part that knows the item.
    KRVHatchItem();
    static std::shared_ptr<KRVHatchItem> make();
    ~KRVHatchItem() override;

    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();
    static QStringList keysForCreateMenuProperties();

    std::shared_ptr<KRVHatchManager> manager() const { return m_hatchManager.lock(); }
    void setManager(const std::shared_ptr<KRVHatchManager>& manager) { m_hatchManager = manager; }
    // manager → general; nullptr when a link is missing.
    std::shared_ptr<KRVGeneralManager> general() const;

    int hatchKind() const { return m_hatchKind; }
    void setHatchKind(int kind);
    const QString& hatchName() const { return m_hatchName; }
    void setHatchName(const QString& name) { m_hatchName = name; }

    const std::vector<PartPointer>& hatchParts() const { return m_hatchParts; }
    // The list is taken as it is: the parts' owner is not changed.
    void setHatchParts(std::vector<PartPointer> parts) { m_hatchParts = std::move(parts); }
    // The parts by key ("hatchParts", in the copy and edit lists): the getter hands out copies
    // and the setter keeps copies of the parts it is given, made this item's, so that an item
    // and the copy an editor works on never share a part (editing the copy and dropping it
    // leaves the item as it was). Anything in the list that is no part is skipped; a list
    // without a part changes nothing. The current index is kept within the list and the
    // preview dropped; no change signal.
    QVariantList hatchPartsValue() const;
    void setHatchPartsValue(const QVariantList& parts);
    unsigned currentHatchPartIndex() const { return m_currentHatchPartIndex; }
    void setCurrentHatchPartIndex(unsigned index);
    // nullptr for an index outside the list.
    PartPointer hatchPartAtIndex(unsigned index) const;
    PartPointer currentHatchPart() const { return hatchPartAtIndex(m_currentHatchPartIndex); }
    // A new default part of this item at index 0, made current.
    void addHatchPart();
    // Removes the current part unless it is the only one; the one before it becomes current,
    // or the last one when the first was removed.
    void deleteHatchPart();
    // Nothing for an index outside the list; the current index is not adjusted.
    void removeHatchPartAtIndex(unsigned index);
    double minimumPartsPitch() const;
    double maximumPartsPitch() const;
    double minimumPatternStep() const { return m_xStep < m_yStep ? m_xStep : m_yStep; }
    double maximumPatternStep() const { return m_xStep > m_yStep ? m_xStep : m_yStep; }

    const std::optional<QString>& symbolName() const { return m_symbolName; }
    // A new name loads the steps of the symbol it names (0 for both when there is none).
    void setSymbolName(const std::optional<QString>& name);
    // manager → general → symbol manager → the symbol of symbolName; nullptr when a link is
    // missing.
    std::shared_ptr<KRVSymbol> symbol() const;
    // By key ("symbol", in the edit list): the item takes the symbol's name. None changes
    // nothing, so that writing back a copy that reaches no symbol manager keeps the name.
    void setSymbol(const std::shared_ptr<KRVSymbol>& symbol);

    NSPoint patternOrigin() const { return m_patternOrigin; }
    void setPatternOrigin(NSPoint origin);
    float patternOrigin_x() const { return static_cast<float>(m_patternOrigin.x); }
    void setPatternOrigin_x(double x);
    float patternOrigin_y() const { return static_cast<float>(m_patternOrigin.y); }
    void setPatternOrigin_y(double y);
    QString patternOriginValue() const;
    void setPatternOriginValue(const QString& text);

    double xAngle() const { return m_xAngle; }
    void setXAngle(double degrees);
    double xStep() const { return m_xStep; }
    void setXStep(double mm);
    double yAngle() const { return m_yAngle; }
    void setYAngle(double degrees);
    double yStep() const { return m_yStep; }
    void setYStep(double mm);
    double markerXScale() const { return m_markerXScale; }
    void setMarkerXScale(double scale);
    double markerYScale() const { return m_markerYScale; }
    void setMarkerYScale(double scale);
    double markerAngle() const { return m_markerAngle; }
    void setMarkerAngle(double degrees);
    const pf::Color& patternColor() const { return m_patternColor; }
    void setPatternColor(const pf::Color& color);
    QString patternColorValue() const { return m_patternColor.colorString(); }
    // Stores the parsed colour without change signal.
    void setPatternColorValue(const QString& text);

    // While none is set, the item of the symbol's code in the document's managers, kept
    // (without change signal) once found.
    std::shared_ptr<KRVLineWidthItem> lineWidthItem() const;
    void setLineWidthItem(const std::shared_ptr<KRVLineWidthItem>& item);
    std::shared_ptr<KRVDashItem> dashItem() const;
    void setDashItem(const std::shared_ptr<KRVDashItem>& item);

    bool changeValue() const { return m_changeValue; }
    void setChangeValue(bool value) { m_changeValue = value; }
    // Drops the preview and flips changeValue.
    void doChangeValue();

    // The hatch lines that cover the rect (section millimetres): one stroke path per part
    // for kind 0, one for the pattern otherwise. The shape is not used.
    QList<std::shared_ptr<KRVStrokePath>> hatchPathInRect(NSRect rect, const KRVShape* shape) const;

    // The used-items pass of an SXF write: kind 0 records every part's stroke colour, line
    // width and dash; kind 1 the pattern colour and the dash and line width of its codes;
    // other kinds nothing.
    void checkUsedValueAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) const;
    QList<std::shared_ptr<KRVStrokePath>> strokePathsOfUserInRect(NSRect rect) const;
    // One stroke path, without a path when the lattice is refused.
    QList<std::shared_ptr<KRVStrokePath>> strokePathsOfPatternInRect(NSRect rect) const;
    // The symbol copies covering the rect, with those of the cells around it whose symbol
    // reaches into it; nullopt when the two step directions form no lattice (closer than a
    // degree, or in quadrants that do not pair), a step is not positive or the rect would need
    // more than maximumPatternCopies copies. Empty without a symbol.
    std::optional<pf::BezierPath> creatPatternPathInRect(NSRect rect) const;
    // Where the copies of the symbol lie in the rect: the first copy and its origin, the step to
    // the next copy up a column and to the next column, and the number of steps each way.
    // nullopt as for creatPatternPathInRect; the copy is empty without a symbol.
    using PatternLattice = pf::PathLattice;
    std::optional<PatternLattice> patternLatticeInRect(NSRect rect) const;

    // The preview: 160 × 160 points showing 160·e millimetres, e a whole number or the
    // inverse of one chosen from the widest pitch (or half the widest step); cached until the
    // next change. A blank image when there is nothing to scale by.
    QImage hatchImage() const;
    void setHatchImage(const QImage& image) { m_hatchImage = image; }
    // The millimetres a point of the preview stands for, for the widest pitch or half step c;
    // 0 when c is not a positive number.
    static double previewScale(double c);

    // A copy for editing: the values, the manager and a copy of every part, each part knowing
    // the copy, so that editing the copy leaves this item as it is. Registers no undo.
    std::shared_ptr<KRVHatchItem> copy() const;
    // A copy for another document: this item's array form read back with that document's
    // hatch manager, so that its items are found by code there. Not added to the list.
    std::shared_ptr<KRVHatchItem>
    copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general) const;

    // [name, [part arrays], kind, symbol name, origin text, x angle, x step, y angle, y step,
    // marker x scale, marker y scale, marker angle, colour text, dash code, line width code].
    QVariantList arrayOfArchiveHatchItem() const;
    // nullptr and an error for an entry that is not such an array.
    static std::shared_ptr<KRVHatchItem>
    unArchiveHatchItemFromArray(const QVariant& entry,
                                const std::shared_ptr<KRVHatchManager>& manager, QString& error);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVHatchItemScripting.cpp). A hatch is listed by its document under "hatches"
    // and lists its parts under "hatchValues". A write registers no undo; it is a change of the
    // document, and the shapes draw the hatch again. The pattern values are kept in single
    // precision. The name and kind are given only when a script makes the hatch.
    KRVScriptReference objectSpecifier() const override;
    QString containerProperty() const override { return QStringLiteral("hatches"); }
    QVariant scriptingKind() const;
    QVariant scriptingSymbolName() const;
    // A code of none of the eight built-in symbols sets -10007 and keeps the hatch: it would be
    // left without a symbol and with steps of 0. A new symbol brings its own steps.
    void setScriptingSymbolName(const QVariant& code);
    // A step that is no number above 0 sets -10007 and keeps the hatch: the pattern would not
    // advance.
    void setScriptingXStep(double mm);
    void setScriptingYStep(double mm);
    // 0 without a dash or line width; a code none of the document's items carries sets -10007
    // naming the codes they carry, and keeps the current one.
    long scriptingDashCode() const;
    void setScriptingDashCode(long code);
    long scriptingLineWidthCode() const;
    void setScriptingLineWidthCode(long code);
    QVariantList hatchValues() const;
    // What the document's make sends to a new hatch: the record must give "scriptingHatchName"
    // and "scriptingKind", and a pattern also "scriptingSymbolName" (else -10008 naming the ones
    // missing, and nothing is applied). The name, kind and symbol are set first, then every key of
    // the record through its setter, so that steps given with a symbol win over the symbol's own.
    void setScriptingProperties(const QVariantMap& properties);

    // The parts under "hatchValues": made as a "hatchPart" of this hatch, appended, inserted at
    // a position up to the count, removed; a position outside the list sets -1719.
    bool answersInvalidIndex(const QString& key) const override;
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    void insertValue(const QVariant& value, const QString& key) override;
    void insertValueAtIndex(const QVariant& value, long index, const QString& key) override;
    void removeValueAtIndex(long index, const QString& key) override;
    // A script changed the hatch or one of its parts.
    void scriptingDidChange();

private:
    static pf::PropertyTableOf<KRVHatchItem>&
    withScriptingProperties(pf::PropertyTableOf<KRVHatchItem>&& table);

    std::weak_ptr<KRVHatchManager> m_hatchManager;
    int m_hatchKind = 0;
    QString m_hatchName = QStringLiteral("untitled");
    std::vector<PartPointer> m_hatchParts;
    unsigned m_currentHatchPartIndex = 0;
    std::optional<QString> m_symbolName = QStringLiteral("sxf_hatch_style_7_symbol");
    NSPoint m_patternOrigin{0, 0};
    double m_xAngle = 0;
    double m_xStep = 200;
    double m_yAngle = 90;
    double m_yStep = 200;
    double m_markerXScale = 1;
    double m_markerYScale = 1;
    double m_markerAngle = 0;
    pf::Color m_patternColor = pf::Color::blackColor();
    mutable std::weak_ptr<KRVLineWidthItem> m_lineWidthItem;
    mutable std::weak_ptr<KRVDashItem> m_dashItem;
    mutable QImage m_hatchImage;
    bool m_changeValue = false;
};
