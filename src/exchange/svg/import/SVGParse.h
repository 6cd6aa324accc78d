#pragma once

#include "shapes/KRVFill.h"

#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTransform>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRVGeneralManager;
class KRVSectionItem;
class KRVShape;
class QXmlStreamReader;
class SVGParse_delegate;
class SVGParse_graphic;
class SVGParse_svg;
class SVGUnArchiveManager;

// What an element object learns of one parser event.
struct SVGParseInfo {
    QString elementName; // set for the element being made
    // Attribute values by qualified name, as the file gives them. An XLink "href" stands under
    // "xlink:href" whatever prefix the file binds to the XLink namespace.
    QMap<QString, QString> attributes;
    QString namespaceURI;
    QString qualifiedName;
    // The caller's extra entries, on start events ("filePath" for a new document).
    QVariantMap inform;
    const QXmlStreamReader* parser = nullptr;
};

// The base of every SVG element object of the import. The parser delegate routes each event to
// the innermost open element; an element gets its own start (its construction), its text, and
// at its end is handed to its parent, which decides what to keep.
//
// Element objects belong to the read's delegate, which releases them all together when the
// read is over; the links between them (parent, open child, collections, the manager's
// dictionaries) are plain pointers into that set.
class SVGParse {
public:
    // Reads the id, the class and the link target from the attributes.
    SVGParse(SVGParse* parent, const SVGParseInfo& info);
    virtual ~SVGParse();
    SVGParse(const SVGParse&) = delete;
    SVGParse& operator=(const SVGParse&) = delete;

    // The object for an element name from the fixed table of element classes; nullptr for a
    // name the table lacks. Names are matched as written.
    static std::unique_ptr<SVGParse> createElement(const QString& name, SVGParse* parent,
                                                   const SVGParseInfo& info);
    static bool isElementName(QStringView name);

    // The element (or the delegate) that made this one; nullptr for the delegate.
    SVGParse* parent() const { return m_parent; }
    // The child element that is open, nullptr when none.
    SVGParse* subElement() const { return m_subElement; }
    void setSubElement(SVGParse* element) { m_subElement = element; }
    SVGParse_delegate& delegate() const { return *m_delegate; }
    SVGUnArchiveManager& manager() const;

    const QString& elementName() const { return m_elementName; }
    const QString& className() const { return m_className; }
    // The "class" attribute as a list of names.
    const QStringList& classNames() const { return m_classNames; }
    const QString& svgID() const { return m_svgID; }
    // The link target without a leading "#": "#p1" gives p1, "p1" stays p1.
    const QString& xlink_href() const { return m_xlinkHref; }
    // The use element instantiating this one at the moment, nullptr when none.
    SVGParse* xLinker() const { return m_xLinker; }
    void setXLinker(SVGParse* element) { m_xLinker = element; }
    // The info the element was made with.
    const SVGParseInfo& info() const { return m_info; }

    // Hooks: the base does nothing but forget its finished child.
    virtual void getCharacters(const QString& text, const SVGParseInfo& info,
                               KRVGeneralManager& general);
    virtual void getCDATA(const QString& text, const SVGParseInfo& info,
                          KRVGeneralManager& general);
    // At the element's own end, before it is handed to its parent.
    virtual void cleanupElement(const SVGParseInfo& info, KRVGeneralManager& general);
    virtual void removeSubElement(SVGParse* child, KRVGeneralManager& general);

    // Whether presentation properties of this element reach its children.
    virtual bool isGraphic() const { return false; }
    // The fill a paint server gives the shape the element makes; no fill for other elements.
    virtual KRVFill paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                           KRVGeneralManager& general);
    // The bounding box that lengths in bounding box units are fractions of: the bounds of the
    // shape's outline (in the file's user space while it is being made), or its real bounds
    // for a shape without an outline of area (a group of lines); none without area.
    static std::optional<QRectF> shapeOutlineBounds(KRVShape& shape);
    // A rectangle of finite numbers with a positive width and height.
    static bool hasFiniteArea(const QRectF& rect);
    // A length of a paint server, clip path or mask in its units: in bounding box units a
    // fraction (a percentage over 100), in user space a length, a percentage taken of the
    // nearest viewport's width (alongX) or height. A number from an empty or unreadable text
    // is 0.
    double lengthInUnits(QStringView text, bool boundingBox, bool alongX) const;

    // "rect #a .b c": the name, then the id and the class when given.
    QString selector() const;
    // The nearest enclosing element of that name, the element itself not tested.
    SVGParse* parentWithName(QStringView name) const;
    // The outermost "svg" element, the page, around the element; nullptr outside one.
    SVGParse_svg* rootSvg() const;
    // The size, in the element's user units, that percentages of its children's lengths
    // are taken of: nothing for elements that make no viewport.
    virtual std::optional<QSizeF> viewportSizeOfContent() const { return std::nullopt; }
    // That size of the nearest enclosing viewport, the element itself not tested; 0 × 0
    // outside one.
    QSizeF nearestViewportSize() const;

    // The section that receives imported shapes: the second section of a new document, the
    // section of the shown tab for a drop; nullptr when there is none.
    std::shared_ptr<KRVSectionItem> currentSectionItemWithGeneral(KRVGeneralManager& general) const;
    // From that section's millimetres to its display (where the drawing anchors pattern
    // images); the identity without a section.
    QTransform pageToDisplayWithGeneral(KRVGeneralManager& general) const;
    // The vertical correction of a text baseline in millimetres: (descender + leading) of the
    // font at the size, "Osaka" standing in for an unknown name; 0 when no font loads.
    static double gapAdjustmentForFontName(const QString& fontName, double fontSize);

protected:
    // The delegate is its own root.
    void setDelegate(SVGParse_delegate* delegate) { m_delegate = delegate; }

private:
    SVGParse* m_parent = nullptr;
    SVGParse* m_subElement = nullptr;
    SVGParse_delegate* m_delegate = nullptr;
    SVGParse* m_xLinker = nullptr;
    SVGParseInfo m_info;
    QString m_elementName;
    QString m_className;
    QStringList m_classNames;
    QString m_svgID;
    QString m_xlinkHref;
};
