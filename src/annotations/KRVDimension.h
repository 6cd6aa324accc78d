#pragma once

#include "annotations/KRVAnnotationStyle.h"
#include "annotations/KRVShapeWithString.h"
#include "platform/AffineTransform.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class KRVGeneralManager;

// The base of every annotation that measures or labels something with one line of text:
// straight, angle, radius and diameter dimensions, leader notes and balloons. The kinds give
// the geometry through the hooks (styleClass down to the arrow paths); this class places,
// caches, draws and hit-tests the text, computes the bounds, moves, copies and archives.
//
// The text is the measured value formatted by the style (dimensionString) or, with
// isNumberString, the user's numberString. It is laid out in a local frame that
// transformPoint gives (origin and direction): following the line (isFollowingLine), it sits
// at one of nine arrangements around a dimension line from x 0 (end 1) to distance (end 2);
// free, it is placed around its origin by its placement code, the kind answering numOrigin
// and stringAngle as the frame. A free text whose origin was never set (numOrigin still the
// far point) is left out of the bounds, the drawing and the hit tests until it gets one.
//
// strSpaceWidth and strSpaceHeight are paper lengths, times the section's scale factor where
// used (0 without a section).
//
// Caches: the measured size (zero: not measured), the text rectangle (zero: not computed) and
// the text transform. The setters follow the text base's rule: inverse registered on a change,
// refresh only while undoing or redoing.
class KRVDimension : public KRVShapeWithString {
    PF_KEY_VALUE_CODING
public:
    // Arrangement 8, following, measured text, a dimension without hatch or fill, no style,
    // text origin at the far point.
    KRVDimension();
    ~KRVDimension() override;
    // The shape text form (KRVDimensionTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;

    // Hooks of the kinds; the base answers nothing.
    virtual KRVDimensionStyleClass styleClass() const;
    virtual QString dimensionString() const { return QString(); }
    virtual double distance() const { return 0; }
    // Origin and direction (degrees) of the text frame; the base leaves both untouched.
    virtual void transformPoint(NSPoint& point, double& angle) const;
    virtual std::optional<pf::BezierPath> dimensionPath() { return std::nullopt; }
    virtual std::optional<pf::BezierPath> supportPaths() { return std::nullopt; }
    virtual std::optional<pf::BezierPath> support1Path() { return std::nullopt; }
    virtual std::optional<pf::BezierPath> support2Path() { return std::nullopt; }
    // Arrowhead 1 or 2 placed and scaled, its fill-draw style written to code.
    virtual std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor);
    virtual std::optional<pf::BezierPath> arrow2pathWithCode(int& code, double scaleFactor);
    // The lower-left corner of a following text of the size in the text frame (see the grid
    // in the source).
    virtual NSPoint drawPointFromDistance(double distance, KRVSize size, int arrange);

    // The style, owned; the setter leaves the style's dimension as it is.
    const std::shared_ptr<KRVAnnotationStyle>& dimensionStyle() const { return m_style; }
    void setDimensionStyle(std::shared_ptr<KRVAnnotationStyle> style)
    {
        m_style = std::move(style);
    }
    // The style as the kind's own style class; none when it is of another class.
    template <class Style> std::shared_ptr<Style> styleAs() const
    {
        return std::dynamic_pointer_cast<Style>(m_style);
    }
    QString styleName() const;
    // The style's positional record; none without a style.
    QVariant dimensionStyleValue() const;
    // A new style of this dimension alone read from a style record. A record that is not one
    // (a class no record makes, a wrong length or kind) leaves the dimension without a style,
    // with a warning.
    void setDimensionStyleValue(const QVariant& record);
    // The record as a stored value: only a style record that reads whole gives the dimension
    // its style; any other sets nothing and says why.
    bool readDimensionStyleValue(const QVariant& record, QString& problem);

    // Undoable (see the class comment).
    bool isNumberString() const { return flag(isNumberStringFlag); }
    // Switching on without a user text first takes the measured text as the user's.
    void setIsNumberString(bool on);
    bool isNumberStringValue() const { return isNumberString(); }
    void setIsNumberStringValue(bool on) { setIsNumberString(on); }
    bool isFollowingLine() const { return flag(isFollowingLineFlag); }
    // Switching on from off sets the placement to 1 first, but not while undoing or redoing:
    // the step replayed puts back the placement it changed.
    void setIsFollowingLine(bool on);
    // Kept modulo 16.
    int stringArrangement() const { return static_cast<int>(flagField(stringArrangementShift, 4)); }
    void setStringArrangement(int arrangement);
    KRVPoint numOrigin() const { return m_numOrigin; }
    void setNumOrigin(KRVPoint origin);
    QString numOriginValue() const;
    void setNumOriginValue(const QString& text);
    // The very string held does nothing; equal text is stored without an undo step.
    const QString& numberString() const { return m_numberString; }
    void setNumberString(const QString& text);
    double strSpaceWidth() const { return m_strSpaceWidth; }
    void setStrSpaceWidth(double width);
    double strSpaceHeight() const { return m_strSpaceHeight; }
    void setStrSpaceHeight(double height);
    bool isReversed() const { return m_isReversed; }
    void setIsReversed(bool on) { m_isReversed = on; }

    // The text shown: the user's with isNumberString, else the measured one.
    QString currentString() const;
    // Search keys: the text shown, and the first arrow's style code and scale of the style
    // (nil without a style).
    QVariant contentOfString() const override { return currentString(); }
    QVariant styleOfArrow1() const override;
    QVariant scaleOfArrow1() const override;
    // Cached; the zero size (not cached) without a text.
    KRVSize currentStringSize();
    void setCurrentStringSize(KRVSize size) { m_currentStringSize = size; }
    // The text rectangle in the text frame, cached; the zero rect without a text.
    KRVRect currentStringRect();
    void setCurrentStringRect(KRVRect rect) { m_currentStringRect = rect; }
    QVariant currentStringRectValue() const { return QVariant::fromValue(m_currentStringRect); }
    void setCurrentStringRectValue(const QVariant& value);
    KRVRect stringRect() override { return currentStringRect(); }
    // Text frame to section coordinates: a turn by the frame's angle, then a move to its origin.
    const pf::AffineTransform& currentStringTransform();
    void setCurrentStringTransform(std::optional<pf::AffineTransform> transform)
    {
        m_currentStringTransform = std::move(transform);
    }
    // The text rectangle's bounds in the section; the zero rect without a placed text.
    KRVRect currentStringBounds();
    // The origin of the text rectangle carried into the section, where the text's baseline
    // starts when it is written as a plain letter.
    KRVPoint svgOrigin() override;
    // The group of its lines, arrowheads and text.
    bool acceptSVGWriter(SVGShapeWriter& writer) override;
    // Whether the text has a place: it follows the line or its free origin is set, and the
    // kind has the geometry for a text frame.
    bool hasStringPlace() const;
    // Whether the text is shown: switched on (isDisplayString) and with a place. One meaning
    // everywhere: the window, the print, the preview, hits and every file form draw or write
    // only a shown text.
    bool showsString() const { return isDisplayString() && hasStringPlace(); }
    // Whether the kind's geometry gives the text frame; a kind still being built may not.
    virtual bool hasTextFrame() const { return true; }
    // The free origin and angle that show the text where the following placement puts it now.
    void makeNumOrigin(KRVPoint& origin, double& angle);
    // Where the text stands when it follows its line, also while it does not, and the angle it
    // then has; the corner of the bounds and the text's own angle when the kind has no line
    // for it (a leader of one point).
    KRVPoint followingTextOrigin(double& angle);
    // The free origin that puts the text's lower-left corner at the corner, turned by the angle:
    // the point of the text its placement code names.
    KRVPoint originAnchoredByPlacement(KRVPoint corner, double angle);
    // Lets the text follow its line (on) or stand free (off), one step to undo. A text the
    // sheet shows, let off its line, stays where it is drawn: its free origin and angle become
    // the place and turn it has now, its own placement code kept (the origin is the point of
    // the text that code names). A text without a place keeps none. The caller makes the
    // bounds again.
    void setIsFollowingLineKeepingText(bool on);
    bool isDrawBackGround() const { return isFollowingLine() && stringArrangement() == 5; }

    void clearCacheValue() override;
    void clearCacheStringRect() override;
    // The text's place is laid out again with the other caches: it reads the sheet's turn
    // (which way a following text turns, which half an angle dimension's anchor points
    // into) and its scale (the gaps are paper lengths).
    void receiveCoordinateValueDidChange() override;
    void clearCacheStringSize() override { m_currentStringSize = {}; }
    void clearCacheTransform() override { m_currentStringTransform.reset(); }

    // The lines and supports, the arrowheads in the normal condition (grown by 1 in width and
    // height), and the placed text when shown.
    void makeRealBounds() override;
    // Those of the lines, supports and arrowheads alone, not grown: a following text turns to
    // stay upright, and the growth lies up and right whichever way the lines turn. The real
    // bounds for a dimension without lines.
    KRVRect transformBounds() const override;
    // The bounds on the display grown by max(1, 1 / zoom) and six points at 1 / zoom: room for
    // the text frames and the arrowheads' strokes.
    NSRect drawingBounds() const override;
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    void drawStringInView(const KRVDrawingOptions& options, float ratio);
    // The off-screen picture: the line and the supports (dashed with the picture's dash
    // switch), the text and, with the arrow switch, the arrowheads at the paper size, all in
    // the picture's colour, else the dimension's own, else grey. Fill, hatch and stroke
    // switches do not apply.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;
    // The placed text in the colour (yellow when none), which is left in the string
    // attributes: set as text, or only its rectangle framed at the width. Nothing for a text
    // without a place.
    void drawStringWithStringColor(const std::optional<pf::Color>& color, double width,
                                   bool canDrawString);

    bool isUnderPoint(KRVPoint point, double range) override;
    bool isStringRectUnderPoint(KRVPoint point, double range);
    bool isStringRectOverRect(KRVRect rect);
    bool isElementOverRect(KRVRect rect) override;
    bool isElementUnderPoint(KRVPoint point, double range, QVariantMap& record) override;

    // Moves the four points and a set text origin; undoable.
    void moveBySize(KRVSize delta) override;
    // Whole when the rect holds the bounds; else the points in the rect (the text origin
    // stays). Undoable only when something moved: the undo moves back those very points.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;
    // Maps a free text's origin and baseline, scaling its font by the baseline's stretch (a
    // text of zero width, and a turn or mirror, keep its size); written directly. The kinds
    // map their own points.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The points, the text's origin, angle and size, the style's lengths and scales, and the
    // values the kind keeps in step with its points (kindValuesRestore).
    GeometryRestore geometryRestore() const override;

    std::optional<pf::BezierPath> bezierPathWithSection();

    // Observes the section's coordinate changes from then on.
    void setSectionItem(const std::shared_ptr<KRVSectionItem>& section) override;

    // A beep, and the palette of the active window puts the field back; nothing changes.
    void setNilValueForKey(const QString& key) override;

    // Copy list: "numberString", "numOriginValue", "strSpaceWidth", "strSpaceHeight",
    // "currentStringRectValue". Edit list: the palettes' and the named styles' keys.
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();
    // The edit list of a dimension kind: the text settings its palette shows, the kind's own
    // keys, then the text space.
    static QStringList editKeysAroundOwn(const QStringList& own);
    // The text settings every dimension kind's palette shows, in the palettes' order.
    static QStringList textEditKeys();
    // The text base's copy, this class's copy list, and a copy of the style attached to it.
    std::shared_ptr<KRVShape> copy() const override;
    // "dimensionStyleValue", "numberString", "numOriginValue", "strSpaceWidth",
    // "strSpaceHeight": the dimension's level of its positional record.
    static QStringList keysForStoreProperties();
    // A copy for another document: the colours it uses are put in that document's colour
    // list, then the dimension is written as a record and read back against its general
    // manager. No section item; nullptr (and the reason in `error`) when the record cannot be
    // read there, as for a kind no record makes.
    std::shared_ptr<KRVDimension> copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general,
                                                  QString& error) const;

    // Scripting (KRVDimensionScripting.cpp). The content is the text shown; setting it sets the
    // user text, which shows only with isNumberString. The style keys read and write this
    // dimension's own style: a leader note's or balloon's style holds only the first arrow,
    // and the other style keys answer nothing there and change nothing. Arrow style codes
    // outside 1 to 11 and positions outside 0 to 2 answer -10007 and keep the style; a value
    // that is no finite number (or too large for the style's single precision) answers -1700.
    // While the dimension is being made the setters skip their refreshes; otherwise each
    // drops the text caches and makes the bounds again (refreshScriptingCommand).
    QString scriptingContent() const { return currentString(); }
    void setScriptingContent(const QString& text);
    // Where the text stands, in the section ("xOrigin", "yOrigin"): its free origin, or for a
    // text that follows the line the free origin that would show it where it is now, for its
    // placement (what letting it off its line sets); none while the text has no place (a free
    // text never placed, a leader of one point).
    std::optional<KRVPoint> scriptingTextOrigin() const;
    // One coordinate of the free origin; the other is kept, taken from where the text stands
    // along its line, for its placement, when no origin was ever set (followingTextOrigin).
    void setScriptingOrigin(const QVariant& value, bool x);
    QVariant scriptingStringArrangement() const;
    void setScriptingStringArrangement(const QVariant& value);
    void setScriptingIsNumberString(bool on);
    // Off, a text the sheet shows stays where it is drawn (setIsFollowingLineKeepingText);
    // while the dimension is being made only the flag is set.
    void setScriptingIsFollowingLine(bool on);
    void setScriptingStrSpace(double value, bool width);
    // The style's positive format; nothing without a number formatter.
    QVariant scriptingFormatter() const;
    // A new plain formatter of that positive format replaces the style's.
    void setScriptingFormatter(const QString& format);
    // The caches of the text and the paths dropped, then the bounds made and redrawn.
    void refreshScriptingCommand() override;

    QStringList classHierarchyForCoder() const override;
    // After the text base's keys: "dim_style" (the style object), "dim_str", "dim_str_origin"
    // ("{x, y, z}"), "dim_str_width_space" and "dim_str_height_space" (32-bit floats).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    // What a kind keeps in step with its points besides the base's values (a distance, a
    // centre, angles, a radius), as an action that stores them back: no undo, no refresh.
    // Nothing in the base.
    using KindValuesRestore = std::function<void(KRVDimension&)>;
    virtual KindValuesRestore kindValuesRestore() const { return {}; }
    // The kinds that keep their geometry in values of their own work a transform out in the
    // four points; afterwards the points they carry (which the stored forms keep and moving
    // moves) are put back mapped by the transform, as any shape's are, so that a turn and its
    // opposite give them back.
    void mapCarriedPoints(const KRVFourPoints& carried, const pf::AffineTransform& transform);
    // Where a direction of the section points on the sheet: turned by the section's angle and
    // brought into [0, 360). A text that follows its line is turned round by what it reads on
    // the sheet, so that it reads from the bottom or the right of the paper on a turned sheet
    // too.
    double directionOnSheet(double degrees) const;
    static pf::PropertyTableOf<KRVDimension>&
    withScriptingProperties(pf::PropertyTableOf<KRVDimension>&& table);
    QString scriptText() const override { return numberString(); }
    void setScriptText(const QString& text) override { setNumberString(text); }
    // The numbers a make's record holds under the keys, in order, then under those of the
    // optional keys it has; none, with -10008 or -1700 set on the running command, when a key
    // is missing or a value is no finite number.
    std::optional<std::vector<double>> scriptingNumbers(const QVariantMap& properties,
                                                        const QStringList& keys,
                                                        const QStringList& optional = {}) const;
    // A make of the kinds drawn around a centre: the centre from "xCenter" and "yCenter", the
    // values under the keys through the setters in order, and "scriptingDirection" (0 unless
    // given) through the one setter more. The setters may be the class's own or its base's.
    template <class Class>
    static void setScriptingAroundCentre(
        Class& shape, const QVariantMap& properties, const QStringList& keys,
        std::initializer_list<void (std::type_identity_t<Class>::*)(double)> setters)
    {
        const auto n = shape.scriptingNumbers(
            properties, QStringList{QStringLiteral("xCenter"), QStringLiteral("yCenter")} + keys,
            {QStringLiteral("scriptingDirection")});
        if (!n)
            return;
        shape.setCenterOPoint(KRVMakePoint((*n)[0], (*n)[1]));
        size_t at = 2;
        for (const auto setter : setters) {
            (shape.*setter)(at < n->size() ? (*n)[at] : 0.0);
            ++at;
        }
    }
    // The centre of the kinds drawn around one: "xCenter" and "yCenter" read it and, named by a
    // make's record only, set nothing.
    template <class Class> static void addScriptingCenterKeys(pf::PropertyTableOf<Class>& table)
    {
        table
            .property(
                "xCenter", [](const Class& s) { return s.centerOPoint().x; }, [](Class&, double) {})
            .property(
                "yCenter", [](const Class& s) { return s.centerOPoint().y; },
                [](Class&, double) {});
    }
    // A scripting setter of a geometry value: a finite number goes to the model setter, then
    // the bounds are made again unless the dimension is being made; any other answers -1700.
    template <class Class> static auto finiteRefreshingSetter(void (Class::*setter)(double))
    {
        return [setter](Class& shape, double value) {
            if (!areFiniteScriptingNumbers({value}))
                return;
            (shape.*setter)(value);
            shape.refreshBoundsUnlessCreating();
        };
    }

private:
    // The geometry geometryRestore takes.
    struct DimensionGeometry {
        KRVFourPoints points{};
        KRVPoint numOrigin;
        double stringAngle = 0;
        double fontSize = 0;
        std::vector<float> styleValues;
        KindValuesRestore kindValues;
    };
    // Puts the geometry back, registering the one it replaces; bounds made and redrawn.
    void restoreDimensionGeometry(const DimensionGeometry& geometry);
    // The flag bits a dimension sets over the text base's.
    void fitFlagsToDimension();
    void refreshTextIfReplaying(bool clearSize);
    // Moves the points of the indexes; undoable by the opposite move of the same points.
    void movePointsBySize(const QList<int>& indexes, KRVSize delta);
    void strokeArrow(std::optional<pf::BezierPath> path, int fillDrawStyle, double width,
                     const std::optional<pf::Color>& stroke, const pf::Color& background);

    std::shared_ptr<KRVAnnotationStyle> m_style;
    QString m_numberString;
    KRVPoint m_numOrigin = KRVNoPoint;
    double m_strSpaceWidth = 0;
    double m_strSpaceHeight = 0;
    bool m_isReversed = false;
    KRVRect m_currentStringRect;
    KRVSize m_currentStringSize;
    // The lines' bounds, made with the real bounds.
    KRVRect m_linesBounds;
    std::optional<pf::AffineTransform> m_currentStringTransform;
    std::weak_ptr<KRVSectionItem> m_observedSection;
};
