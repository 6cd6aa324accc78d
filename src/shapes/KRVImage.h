#pragma once

#include "shapes/KRVPicture.h"
#include "shapes/KRVRectangle.h"

#include <functional>
#include <memory>

class SVGShapeWriter;

namespace pf {
class GraphicsContext;
}

// A picture placed on the drawing, drawn into a turned rectangle with an opacity and a mirror
// flag. It has no fill, hatch or outline of its own: it draws the picture and its shadow, and
// only its frame while it is created or edited. Geometry, bounds, handles, resize by mouse,
// element records and snapping are the rectangle's; the whole picture is a hit.
//
// The mirror is part of the local-to-section transform: with flippedVertically the local x is
// negated before the turn, so the corner points stay those of the unmirrored rectangle and
// only the drawing shows the mirror. Transforms keep the picture's own orientation: a mirror
// toggles the flag and leaves the angle as the mapped base edge gives it (a vertical mirror
// is a turn by 180° with the flag toggled), where a rectangle would bring it into [0, 90).
class KRVImage : public KRVRectangle {
    PF_KEY_VALUE_CODING
public:
    // A rectangle that draws no fill and no hatch, opaque, unmirrored, linked, with no picture.
    KRVImage();
    ~KRVImage() override;

    static QString className() { return QStringLiteral("KRVImage"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVImageTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    QStringList classHierarchyForCoder() const override;

    // The picture. Setting another one registers its undo and redraws; the same one does
    // nothing. None removes the picture.
    const std::shared_ptr<const KRVPicture>& image() const { return m_image; }
    void setImage(std::shared_ptr<const KRVPicture> picture);
    // The picture's data as it was read (TIFF for a picture made from a raster); empty
    // without a picture.
    QByteArray imageValue() const;
    // For key-value callers, which have no way to hear of an error: empty data removes the
    // picture; data that is no readable picture is refused with a warning in the log and the
    // picture stays. Callers that can tell the user use setImageData.
    void setImageValue(const QByteArray& data);
    // The data as a stored value: empty data is no picture; any other must be a readable
    // picture, or the picture stays and the reason is said.
    bool readImageValue(const QByteArray& data, QString& problem);
    // The picture in the data through setImage; false, the picture unchanged and a message in
    // `error` when the data holds no readable picture.
    bool setImageData(const QByteArray& data, QString& error);

    // Undoable: a change registers the setter with the old value, remakes the bounds and
    // transform and redraws. The horizontal flag is kept, copied and stored; the drawing
    // does not use it.
    bool flippedHorizontally() const { return m_flippedHorizontally; }
    void setFlippedHorizontally(bool flipped);
    bool flippedVertically() const { return m_flippedVertically; }
    void setFlippedVertically(bool flipped);
    // Number forms for the archives: stored as they come, without undo or refresh.
    bool flippedHorizontallyValue() const { return m_flippedHorizontally; }
    void setFlippedHorizontallyValue(bool flipped) { m_flippedHorizontally = flipped; }
    bool flippedVerticallyValue() const { return m_flippedVertically; }
    void setFlippedVerticallyValue(bool flipped) { m_flippedVertically = flipped; }

    // The opacity of the picture, 0 (transparent) to 1 (opaque). A value outside is brought
    // to the nearer end; a value that is no number is refused and the opacity stays.
    float fraction() const { return m_fraction; }
    void setFraction(float fraction);
    // Kept and copied; nothing reads them.
    const QString& imagePath() const { return m_imagePath; }
    void setImagePath(const QString& path) { m_imagePath = path; }
    bool isLinked() const { return m_isLinked; }
    void setIsLinked(bool linked) { m_isLinked = linked; }
    // The format of the picture's data ("TIFF", "PNG", "PDF"); a null string without a
    // picture.
    QString representationName() const;

    // The edit palette binds its natural-size switch to this key and makes the rectangle
    // itself: always on, and setting it does nothing.
    bool naturalSize() const { return true; }
    void setNaturalSize(bool) {}
    // The rectangle at the origin (z kept) of the picture's size in points (10 × 10 without
    // a picture) in section units; a shape outside a section takes points at scale 1. Both
    // flips are switched off through their undoable setters; the rectangle is not set.
    KRVRect makeNaturalRectWithOrigin(KRVPoint origin);

    void refreshTransform() override;

    // Handles are numbered on the rectangle as its corner points lie, as the resize by mouse
    // reads them: the mirror of the picture does not swap them.
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;

    // Inside the quadrilateral of the corners, whatever the range.
    bool isUnderPoint(KRVPoint point, double range) override;
    // Images are not offset: false, nothing changed.
    bool offsetTransformate(double distance, KRVPoint sidePoint) override;
    // See the class comment. The corner radii are not touched and the mode does not matter.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The rectangle's geometry with the mirror.
    GeometryRestore geometryRestore() const override;

    // The shadow and the picture at its opacity in the normal and resizing conditions (no
    // shadow while resizing); the frame of the rectangle in the effective stroke width and
    // colour in the others. The picture draws also for a shape outside a section.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // A picture is drawn square whatever its corner radii say.
    std::optional<KRVSize> drawnCornerRadii() const override { return std::nullopt; }
    // The picture at 60 % of its opacity; the switches, width and colour do not apply.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;
    // The picture into the rectangle with the context's own compositing, without its shadow
    // and opacity (nothing when the shape is hidden): how a group that blends or masks its
    // members draws a picture among them.
    void drawOnCGImageRefWithContext(pf::GraphicsContext& context);
    // The picture toned sepia into the rectangle of the current context.
    void myFilterTest();

    // The rectangle's copy, then the picture (shared: pictures never change), both flips,
    // the path and the opacity. Whether the picture is linked is not copied.
    std::shared_ptr<KRVShape> copy() const override;

    // Key lists; the copy list is the rectangle's.
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();

    // Keyed form: the rectangle's keys, then the picture's data, the flips, the opacity and
    // the path under keys of their own, each only when it differs from a new image.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Outside data (a file, a record of the text form): setImageData, a raster being decoded
    // within bounds first (pf::readBoundedImage).
    bool setBoundedImageData(const QByteArray& data, QString& error);

    // Scripting (KRVImageScripting.cpp): the rectangle's keys, the picture from a file (write
    // only), the opacity and the mirror. A file is read when it is a regular file of at most
    // 256 MiB that holds a picture within the decoding bounds; otherwise -10008 is set on the
    // running command with the reason, and the picture stays. A make takes "xOrigin",
    // "yOrigin" and the file (its path, else its reference), and the picture's own size unless
    // both "widthOfRectangle" and "heightOfRectangle" are given.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingFilePath(const QVariant& path);
    void setScriptingFile(const QVariant& file);
    void setScriptingFraction(double fraction);
    void setScriptingFlipped(bool flipped);
    void refreshScriptingCommand() override;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVImage>&
    withScriptingProperties(pf::PropertyTableOf<KRVImage>&& table);

private:
    // The picture of the file as the file setters take it; false and the reason otherwise.
    bool loadScriptingFile(const QString& path, QString& error);
    // Undo and redo of a transform: the rectangle, the angle, the points and the mirror as
    // they were, registering the ones replaced.
    void restoreImageGeometry(const KRVRect& rectangle, double angle, const KRVFourPoints& points,
                              bool flippedVertically);
    // The local-to-section transform without the mirror: the frame of the corner points.
    pf::AffineTransform unmirroredTransform();
    // The drawing of the picture into the local rectangle (given to it) under the regular
    // transform, source over; nothing for a rectangle without area.
    void drawPicture(pf::GraphicsContext& context, bool forPrinting,
                     const std::function<void(const QRectF& local)>& drawing);

    std::shared_ptr<const KRVPicture> m_image;
    bool m_flippedHorizontally = false;
    bool m_flippedVertically = false;
    QString m_imagePath;
    bool m_isLinked = true;
    float m_fraction = 1.0f;
};
