#pragma once

#include "annotations/KRVShapeWithString.h"
#include "platform/AffineTransform.h"

#include <optional>

struct Text_StructDF;

// A one-line text: a line of text placed at an anchor point (the origin), turned by the text
// angle and set horizontally or vertically.
//
// The letter's own frame has the anchor at (0, 0); the text rectangle lies in it by the
// placement grid (drawRectFromOrigin with the measured size). The string transform maps the
// frame into the section: a turn by stringAngle about (0, 0), then a move to the origin. While
// the angle is not 0 the four points hold the corners of the turned rectangle (minimum corner,
// top left, top right, bottom right of the frame); at angle 0 they are left alone and the
// rectangle decides.
//
// A line that begins with "$$" is a placeholder: the letter shows its document's value for it
// (see reference), or nothing, or with the user default "showKeyWhenEntryIsBlank" the line
// itself when the value is blank.
//
// Caches: the measured size, the rectangle (which takes the transforms with it), the
// transforms and, through the base, the attributes and the outline. The setters refresh only
// while undoing or redoing, like the base's.
class KRVLetter : public KRVShapeWithString {
    PF_KEY_VALUE_CODING
public:
    // The empty line at (0, 0, 0); no shadow, snapping, hatch, dash or line width.
    KRVLetter();
    ~KRVLetter() override;

    static QString className() { return QStringLiteral("KRVLetter"); }
    QString classNameForCoder() const override { return className(); }
    // The SXF record (KRVLetterSXFExport.cpp): the shown text, cut between characters to
    // what the field holds (counted with the general manager's sxfExportLosses).
    void archiveLetterToSXFStruct(Text_StructDF& record, KRVGeneralManager& general);
    // The shape text form (KRVLetterTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;

    // The line as entered. Acts only for a string that does not share the stored one's data
    // (equal text included): registers the old line and stores a copy.
    const QString& line() const { return m_line; }
    void setLine(const QString& line);
    long lineLength() const { return m_line.size(); }
    // Search keys: no line width or dash of its own; the line as entered.
    QVariant codeOfLineWidth() const override { return {}; }
    QVariant codeOfDash() const override { return {}; }
    QVariant contentOfString() const override { return m_line; }
    // The text shown: the line, or for a "$$" line its document's value.
    QString reference() const;

    // Undoable by the setter rule, with KRVEqualPoints as the test.
    KRVPoint origin() const { return m_origin; }
    void setOrigin(KRVPoint origin);
    // "{x, y, z}".
    QString originValue() const;
    void setOriginValue(const QString& text);

    // The measured size of the shown text (cached; a letter without a line measures zero):
    // one line set horizontally, or the image bounds of the vertical string.
    KRVSize lineSize();
    void setLineSize(KRVSize size) { m_stringSize = size; }
    // The text rectangle in the letter's frame (cached).
    KRVRect stringRect() override;
    void setStringRect(KRVRect rect) { m_stringRect = rect; }

    const pf::AffineTransform& stringTransform();
    const pf::AffineTransform& invertStringTransform();
    void setStringTransform(std::optional<pf::AffineTransform> transform);
    void setInvertStringTransform(std::optional<pf::AffineTransform> transform);
    void refreshTransform();
    // The centre of the text rectangle in the section.
    KRVPoint centerKRVPoint();
    // The text rectangle's minimum corner carried through the string transform.
    KRVPoint svgOrigin() override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;

    void clearCacheStringRect() override;
    void clearCacheStringSize() override;
    void clearCacheTransform() override;

    // Bounds: the turned rectangle's corners and their bounds, or at angle 0 the rectangle
    // moved to its place.
    void makeCornerPoints();
    void makeRealBounds() override;
    // The glyph outlines of the shown text, placed as the text is drawn (cached).
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;

    // On screen in a sheet, a letter being worked on or smaller than 2.5 points draws the frame
    // of its text instead of the text.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;

    // One handle, on the origin; dragging it turns the text about its centre.
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;

    // Within range of the text rectangle, in the letter's frame.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;
    bool isElementInRect(KRVRect rect, QVariantMap& record) override;
    bool isElementOverRect(KRVRect rect) override;

    void moveBySize(KRVSize delta) override;
    // Maps the rectangle's corners and rebuilds origin, size and angle from them; undo puts
    // them back.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The origin, the font size, the angle and the points.
    GeometryRestore geometryRestore() const override;
    // From the mapped corners p0 (minimum), p1 (along the width), p2 (along the height) and
    // p3 (the origin): the origin p3, the font size times |p0 p2| / oldHeight (kept when the
    // old height is 0: an empty line, or a turn or mirror), the angle of p0 p1. Written
    // directly, without a refresh.
    void fitStringRectToPoints(KRVFourPoints points, double oldHeight);

    void setFillColor(KRVFill fill) override;
    // Letters keep their place when the section's coordinates change.
    void receiveCoordinateValueDidChange() override {}

    // Copy and store lists: "line", "originValue"; the edit list of the palette.
    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();
    std::shared_ptr<KRVShape> copy() const override;

    // After the base's keys, "string" (the line) and "string_origin" ("{x, y, z}").
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVLetterScripting.cpp). A make needs "scriptingContent", "xOrigin" and
    // "yOrigin" (-10008 without them); the content is the line as entered, a "$$" key
    // included. The text commands work on the line; a coordinate that is no finite number
    // answers -1700 and moves nothing.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingContent(const QString& content);
    void setScriptingOrigin(double value, bool x);
    // The base's refresh with the text's attributes and measures dropped first.
    void refreshScriptingCommand() override;

protected:
    static pf::PropertyTableOf<KRVLetter>&
    withScriptingProperties(pf::PropertyTableOf<KRVLetter>&& table);
    QString scriptText() const override { return line(); }
    void setScriptText(const QString& text) override { setLine(text); }
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;

private:
    // The flag bits a letter changes from the text base's.
    void fitFlagsToLetter();
    // The rectangle's corners mapped into the section: minimum, top left, top right, bottom
    // right in the frame.
    KRVFourPoints transformedCorners();
    void restoreTransformed(KRVPoint origin, double fontSize, double angle,
                            const KRVFourPoints& points);

    QString m_line = QStringLiteral("");
    KRVPoint m_origin;
    KRVSize m_stringSize;
    KRVRect m_stringRect;
    std::optional<pf::AffineTransform> m_stringTransform;
    std::optional<pf::AffineTransform> m_invertStringTransform;
};
