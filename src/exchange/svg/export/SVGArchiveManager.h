#pragma once

#include "exchange/svg/SVGManager.h"
#include "exchange/svg/export/SVGExportLosses.h"
#include "platform/AffineTransform.h"
#include "resources/KRVManager.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KRVGeneralManager;
class KRVGroup;
class KRVLayerItem;
class KRVPart;
class KRVPartItem;
class KRVSectionItem;
class KRVShape;

// Writes a whole document as one SVG text, and holds what the writing needs while it runs.
//
// A write has two passes. The collection pass walks every section (in the order the printed
// page stacks them: the sheets from the last to the first, then the layout), the visible
// layers of each and their shapes; it works out each section's page transform, gives groups,
// gradients, clip paths and masks their ids, places every part as a temporary group of copies
// and files each top-level shape under its layer. The writing pass then writes the header, the
// opening svg element made from the sheet form, the definitions and one g element per layer,
// in the order the view draws the layers (the last layer of the list first). Within a layer,
// the shapes of a section placed or turned on the layout are wrapped in a g element that puts
// them where they print.
//
// Everything the collection works out is kept here, keyed by the shape or section it belongs
// to: the export changes nothing in the document (no names, no undo steps, no change count),
// and two shapes that share one gradient object get a definition each, placed on their own
// bounds. Ids are unique in a file: the generated ones count from 0 in every file
// ("Gradient-0", "Clip-0", "Mask-0", "Group-0"), and a layer whose name equals an id already
// taken gets a suffix.
//
// The collector hangs on the general manager under "SVGArchiveManager" for the length of a
// write only (it is removed however the write ends), so that the unit services reach it as
// the manager of the running SVG exchange.
class SVGArchiveManager : public KRVManager, public SVGManager {
public:
    // The paint of a shape's fill that a definition stands for.
    struct Definition {
        enum class Kind { Gradient, ClipPath, Mask };
        Kind kind;
        QString id;
        // The shape filled by the gradient, or the clip or mask shape itself.
        std::shared_ptr<KRVShape> shape;
    };
    // A layer's top-level shapes from every section, sections in the order the page prints them.
    struct LayerShapes {
        std::shared_ptr<KRVLayerItem> layer;
        std::vector<std::shared_ptr<KRVShape>> shapes;
    };

    SVGArchiveManager();
    ~SVGArchiveManager() override;

    // The document of the general manager as SVG text in UTF-8, and in `losses` what the text
    // does not keep of the shapes written. The five header texts come from the application
    // defaults "svg_xml_version", "svg_doc_type", "svg_version", "svg_xmlns" and
    // "svg_xmlns:xlink". None, with a message for the user in `error`, when a header text is
    // missing or the document has no sheet form or section list.
    static std::optional<QByteArray>
    archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                           const QVariantMap& applicationDefault, SVGExportLosses& losses,
                           QString& error);
    static std::optional<QByteArray>
    archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                           const QVariantMap& applicationDefault, QString& error);
    // The same with the application's own defaults (the bundle list "applicationDefault").
    static std::optional<QByteArray>
    archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                           SVGExportLosses& losses, QString& error);

    // The application-default keys of the header texts, in the order they are written.
    static const QStringList& headerKeys();

    QString managerClassName() const override { return QStringLiteral("SVGArchiveManager"); }
    // The collector is working state and never stored.
    QVariantList arrayOfArchiveManager() override { return {managerClassName()}; }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    // The collection pass over the document of the general manager.
    void collectWithGeneral(KRVGeneralManager& general);
    // The collection step of one shape and what it holds: ids, definitions and part
    // placements (filing under a layer is the section's step).
    void collectShape(const std::shared_ptr<KRVShape>& shape);

    // Section millimetres to SVG user units: one paper point a unit, the section origin at
    // the centre of the paper, y downwards. The identity for a section not collected.
    pf::AffineTransform pageTransformOfSection(const KRVSectionItem* section) const;
    // The page transform of the section the shape belongs to.
    pf::AffineTransform pageTransformOfShape(const KRVShape& shape) const;
    // The page transform of a section of that scale factor on paper of that size in points.
    pf::AffineTransform pageTransform(double paperWidth, double paperHeight,
                                      double scaleFactor) const;
    // Where the section lies on the paper as printed, in SVG user units: the map from its
    // page transform's picture (its origin on the paper's centre, unturned) to its place and
    // angle on the layout, with the layout's origin as printing gives it. None for a section
    // at that default place, whose shapes are written as they are.
    std::optional<pf::AffineTransform> placementOfSection(const KRVSectionItem* section) const;

    // The ids the collection gave; the empty text for none.
    QString gradientIdOfShape(const KRVShape& shape) const;
    QString groupIdOfShape(const KRVShape& shape) const;
    QString clipPathIdOfShape(const KRVShape& shape) const;
    // The placed copies a part is written as; nullptr for a part not collected.
    std::shared_ptr<KRVGroup> placedGroupOfPart(const KRVPart& part) const;

    const std::vector<Definition>& definitions() const { return m_definitions; }
    // What the collected shapes hold that the file will not keep.
    const SVGExportLosses& losses() const { return m_losses; }
    // In the order of the document's layer list.
    const std::vector<LayerShapes>& layerShapes() const { return m_layers; }
    // The id of a layer's g element: its name, with "-1", "-2", … appended while that is an
    // id taken already. Each call takes the id it answers.
    QString takeLayerId(const QString& layerName);

    double scale() const { return m_scale; }
    double deltaX() const { return m_deltaX; }
    double deltaY() const { return m_deltaY; }

private:
    QString takeId(const QString& prefix, unsigned long& counter);
    void collectSection(const std::shared_ptr<KRVSectionItem>& section, KRVGeneralManager& general);
    void placeSection(const KRVSectionItem& section, KRVGeneralManager& general);
    void fileShape(const std::shared_ptr<KRVShape>& shape);
    void collectGradient(const std::shared_ptr<KRVShape>& shape);
    void collectGroup(const std::shared_ptr<KRVGroup>& group);
    void collectPart(const std::shared_ptr<KRVPart>& part);

    unsigned long m_gradientIndex = 0;
    unsigned long m_clipPathIndex = 0;
    unsigned long m_maskIndex = 0;
    unsigned long m_groupIndex = 0;
    // Nothing sets these during a write: every export uses 1, 0 and 0.
    double m_scale = 1.0;
    double m_deltaX = 0;
    double m_deltaY = 0;

    std::vector<Definition> m_definitions;
    std::vector<LayerShapes> m_layers;
    std::unordered_map<const KRVSectionItem*, pf::AffineTransform> m_pageTransforms;
    std::unordered_map<const KRVSectionItem*, pf::AffineTransform> m_placements;
    std::unordered_map<const KRVShape*, QString> m_gradientIds;
    std::unordered_map<const KRVShape*, QString> m_groupIds;
    std::unordered_map<const KRVShape*, QString> m_clipPathIds;
    std::unordered_map<const KRVShape*, std::shared_ptr<KRVGroup>> m_placedParts;
    // Definitions being placed right now: a definition that places itself, directly or
    // through others, is not placed again inside itself.
    std::unordered_set<const KRVPartItem*> m_partItemsBeingPlaced;
    QSet<QString> m_takenIds;
    SVGExportLosses m_losses;
    // The general manager of the write, for the document the part placements are made in.
    KRVGeneralManager* m_general = nullptr;
};
