#pragma once

#include "annotations/KRVTextAreaLayout.h"
#include "platform/TextStorage.h"
#include "shapes/KRVRectangle.h"

#include <QByteArray>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Sfigloc_StructDF;

class KRVFlippedView;
class KRVScriptCommand;
class KRVGroup;
class KRVLetter;
class KRVTextView;

// A text area: a framed block of rich, multi-line text on the sheet. The frame is the
// rectangle (rounded with radiusOfX, never turned: its rotationAngle is always 0); the
// text lies inside it, inset by insetWidth at left and right and insetHeight at top and bottom
// (paper millimetres, times the section's scale factor s), set horizontally or vertically
// (lines running down, following each other leftwards from the right edge).
//
// Units. The text is laid out in points (KRVTextAreaLayout) and placed on the sheet at
// KRVMillimetresPerPoint × s section millimetres a point.
//
// Edits of the text go through the setters below, which register their inverse and redraw as
// the class comment of each says; the storage itself (contents) may be read freely, but a
// change made to it directly is seen only after clearCacheLayout.
class KRVText : public KRVRectangle {
    PF_KEY_VALUE_CODING
public:
    // Horizontal, no insets, empty text; no hatch, dash or line width offered.
    KRVText();
    ~KRVText() override;

    static QString className() { return QStringLiteral("KRVText"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVTextTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;
    QStringList classHierarchyForCoder() const override;

    static constexpr long horizontalOrientation = 0;
    static constexpr long verticalOrientation = 1;

    long tag() const { return 5; }

    // The text.
    const pf::TextStorage& contents() const { return m_contents; }
    // Registers the old text and replaces the whole text; redraws.
    void setContents(const pf::TextStorage& text);
    void setContents(const QString& text);
    // Registers the inverse replacement (with the old characters as plain text, or with their
    // attributes), replaces the range (clipped to the text); refreshes only while undoing or
    // redoing.
    void replaceContentsInRange(qsizetype location, qsizetype length, const QString& string);
    void replaceContentsInRange(qsizetype location, qsizetype length, const pf::TextStorage& text);
    // Registers the old attributes run by run, then gives the range the attributes.
    void setAttributesContents(const pf::TextAttributes& attributes, qsizetype location,
                               qsizetype length);

    // The text as a keyed archive holding the storage under "text_contets". Data that does not
    // decode to a text leaves the text as it is (with a warning).
    QByteArray contentsValue() const;
    void setContentsValue(const QByteArray& data);
    // The data as a stored value: only an archive that decodes to a text sets it; any other
    // sets nothing and says why.
    bool readContentsValue(const QByteArray& data, QString& problem);

    // Undoable (registered whenever registration is on); redraw only while undoing or redoing.
    double insetWidth() const { return m_insetWidth; }
    void setInsetWidth(double inset);
    double insetHeight() const { return m_insetHeight; }
    void setInsetHeight(double inset);
    // 0 horizontal, any other value vertical. A change drops the layout; no undo, no redraw.
    long orientation() const { return m_orientation; }
    void setOrientation(long orientation);
    bool isVertical() const { return m_orientation != horizontalOrientation; }

    // Scales (isMagnification) or adds to the size of every run's font, registering the
    // inverse. A new size of 0.5 points or less leaves the run as it was. A magnification that
    // is not a positive finite number, or a step that is not finite, changes nothing and
    // registers nothing (its inverse would be no number).
    void changeFontSizeWithValue(double value, bool isMagnification);
    // The text with each run's font size mapped by the function (from the old size); the
    // runs it leaves at their size stay as they are.
    static pf::TextStorage withRunSizes(const pf::TextStorage& text,
                                        const std::function<double(double)>& sizeOf);

    // The rectangle inset by the insets × s, section millimetres.
    KRVRect textContainerRect() const;
    // Layout coordinates (points, y down, lines along u) to the section.
    QTransform textTransform() const;
    // The layout of the text for the current container (cached until the text, the container
    // or the orientation changes).
    const KRVTextAreaLayout& layoutManagerInDraw();
    void clearCacheLayout() { m_layout.reset(); }
    // The container size in points: line length and depth across the lines.
    double containerLineLength() const;
    double containerDepth() const;
    // Whether the whole text fits the container.
    bool isContainAllStrings();
    // The size the text takes at the container's line length, section millimetres.
    KRVSize naturalSize();
    // The rectangle whose container takes text of the size: the top edge stays for
    // horizontal text, the right edge for vertical text.
    KRVRect naturalRectangleFromTextSize(KRVSize size) const;
    void makeNaturalRectangle();

    // One new one-line text a laid-out line that the container shows, set in the attributes
    // of the line's first character (its font, or the default font the area falls back on,
    // at size × s; its colour, background, slant and expansion) and placed so that
    // its glyphs fall where the area draws the line's. On the area's layer (by name) and in
    // its section, in no drawing; nothing is registered for undo.
    std::vector<std::shared_ptr<KRVLetter>> letters();
    // The characters that are not white space.
    unsigned long numberOfLetters() const;
    static KRVSize minSize() { return {10, 15}; }
    // The room left on the section's graphic view from the bounds' origin, less a margin of
    // 36 points, in display points; (0, 0) without a view.
    NSSize maxSize() const;
    // The rectangle keeps its bottom edge, its width and its place and takes the height of
    // the text laid out at its width (naturalSize); undoable. Nothing outside a section.
    void setHeightToMatchContents();
    // A script's value for the text: a string stands as it is and a text storage object
    // stays one; anything else coerces to no text (an invalid value).
    static QVariant coerceValueForContents(const QVariant& value);

    // Drawing: frame (rounded by radiusOfX × s), shadow, fill (white while created or
    // edited), stroke; while resized a dashed outline of the container, dark grey when the
    // text fits and red when it does not; then the text, except while edited in place.
    void drawInView(const KRVDrawingOptions& options, float ratio) override;
    // The off-screen picture: the fill of the rectangle (with the picture's fill switch), its
    // frame at the picture's width and colour, and the text, whatever the stroke and text
    // switches say. A rounded frame is drawn as the plain rectangle.
    void drawInImageWithScale(const KRVImageDrawing& drawing) override;
    bool isUnderPoint(KRVPoint point, double range) override;
    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    std::optional<pf::BezierPath> bezierPathWithRatio(float ratio) override;
    // The frame's corners as drawn: radiusOfX times the section's scale, both ways.
    std::optional<KRVSize> drawnCornerRadii() const override;
    // The frame, then the laid-out lines as texts.
    bool acceptSVGWriter(SVGShapeWriter& writer) override;

    // Modes 0 and 1: maps the corners, then scales the insets, the corner radii and the
    // fonts by new height / old height (not when the old height is 0 or the factor is no
    // finite number). A turn or a mirror (modes 2 and 3) moves the frame, upright and of its
    // size, so that its centre goes where the transform takes it: the text reads as before.
    // The general mode changes nothing. Undo puts everything back as it was.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;
    // The frame's centre alone: a turn or a mirror carries nothing else of the frame, which
    // stays upright, so a group turned about the middle of what it carries comes back whole.
    KRVRect transformBounds() const override;
    // The rectangle's geometry with the insets, the corner radii and the text with its fonts.
    GeometryRestore geometryRestore() const override;

    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();
    std::shared_ptr<KRVShape> copy() const override;

    // In-place editing (KRVTextEditing.cpp). While the area is edited, a text view laid over
    // its text container rect in the graphic view edits the storage itself: every keystroke
    // changes the text at once, registers its undo with the document (a run of typing is one
    // step) and grows the area downwards (leftwards when vertical) when the text outgrows it;
    // typing never shrinks it. The editor lays every text out horizontally, vertical text
    // included.
    //
    // Start: the editing condition, the view's editing shape, the editor over the text with all
    // of it selected and the keyboard focus; a starting click reaches the editor as its mouse-up.
    void startEditingWithEvent(const pf::Event* event, KRVGraphicView& view) override;
    // A plain double click on several text areas does nothing: text areas open their palette
    // with Shift only, one area or several.
    void startEditingSelectionWithEvent(const pf::Event* event, KRVGraphicView& view) override;
    // With Command: the selected text areas fit their rectangles to their text. With Shift:
    // the frame's palette, on this area alone, or on the first of several selected ones.
    void startEditingWithEventWithModifierFlags(const pf::Event* event,
                                                KRVGraphicView& view) override;
    // While the view edits this area: the find field hidden, the editor taken away, the focus
    // back to the view; then, in every case, the rectangle's end of editing.
    void endEditingInView(KRVGraphicView& view) override;
    // A new editing view (not yet in a view) with the frame (display coordinates), holding a
    // text view on this area's storage at the zoom; the area keeps it.
    KRVFlippedView* editingViewWithFrame(NSRect frame, double zoom);
    KRVFlippedView* flippedView() const;
    KRVTextView* textView() const;
    // The text view stops editing the storage and the area forgets the editing view.
    void releaseEditingView();
    // Builds an open editing view again in place (after a change of orientation), keeping the
    // text view's selection.
    void refreshTextView();
    // Shows the rulers of the view's scroll view that suit the orientation: the top one for
    // horizontal text, both for vertical text.
    void showRulerWithView(KRVGraphicView& view) const;
    // After each edit in the text view: the growth described above.
    void textDidChange();

    // Scripting (KRVTextScripting.cpp). Besides the rectangle's keys: the rich text (a script
    // reads its characters; a text set as characters takes the attributes the text begins
    // with), the text settings of the first character (a record keyed by the definition's
    // codes of the text attributes), the orientation, the margins, the corner radius and the
    // length. The text commands go through the undoable text operations above. Positions are
    // 1-based UTF-16 units; a range that starts below 1 or runs past the end of the text, and
    // the settings of an empty text, answer -1719 and change nothing; settings naming a font
    // that is not installed, or a value that is no colour or finite number, answer -1700.
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override;
    void setScriptingTextContent(const QVariant& text);
    void setScriptingOrientation(long orientation);
    QVariantMap scriptingAttributes() const;
    void setScriptingAttributes(const QVariantMap& settings);
    // The text commands, with the arguments and answers of the other text-bearing shapes
    // (KRVScriptTextOperations.h). Search answers the 1-based place of the first match, case
    // ignored, -1 for none; none when the range is refused.
    std::optional<long> searchCharactorsScriptCommand(KRVScriptCommand& command);
    // The characters of the range replaced: the new ones take the attributes of the first
    // replaced character, then, place by place, those of the characters they stand in for.
    void replaceCharactorsScriptCommand(KRVScriptCommand& command);
    // The range takes the attributes of the settings (whatever they leave out at its default).
    void setAttributesScriptCommand(KRVScriptCommand& command, const QVariantMap& settings);
    // Every match of the target, case ignored, found in one forward scan of the text as it was,
    // replaced front to back, each as its own undoable step; the number replaced, none when an
    // argument is missing.
    std::optional<long> replaceStringScriptCommand(KRVScriptCommand& command);

    // After the rectangle's keys: the storage under "text_contets", "text_insetWidth",
    // "text_insetHeight" and "text_orientation".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The placement of the figure of its outlines (groupForSXF), which the write made and
    // wrote beforehand (KRVTextSXFExport.cpp).
    void archiveTextToSXFStruct(Sfigloc_StructDF& record, const SXF_IO_Main& main) const;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
    // The scripting keys, added to the class's table where it is built.
    static pf::PropertyTableOf<KRVText>&
    withScriptingProperties(pf::PropertyTableOf<KRVText>&& table);

    // The group of outlines an SXF write made of this text (not copied or archived).
    const std::shared_ptr<KRVGroup>& groupForSXF() const { return m_groupForSXF; }
    void setGroupForSXF(std::shared_ptr<KRVGroup> group) { m_groupForSXF = std::move(group); }
    // Its own layer when it is no child; the text becomes a new group of outlines
    // (convertTextToLetters), kept as groupForSXF, whose members record what they use before
    // the group joins "KRVGroupArray".
    void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;

private:
    struct TransformedState {
        KRVRect rectangle;
        double angle = 0;
        KRVFourPoints points{};
        double insetWidth = 0;
        double insetHeight = 0;
        double radiusOfX = 0;
        double radiusOfY = 0;
        pf::TextStorage contents;
    };
    TransformedState transformedState() const;
    void carryFrameCentre(const pf::AffineTransform& transform);
    void restoreTransformedState(const TransformedState& state);
    void endTypingBatch() const;
    // The open editor, if any: it goes with its text area, and shows a storage changed
    // without it.
    void deleteEditingView();
    void reloadEditorFromStorage();
    // The whole text takes the attributes, as a script's settings give them, without undo.
    void applyScriptingAttributes(const pf::TextAttributes& attributes);
    // The text that fits the container, laid out and placed on the sheet, into the current
    // graphics context.
    void drawContents(pf::GraphicsContext& context);
    // After an edit of the text: drop the layout, redraw always or only while replaying.
    void contentsChanged(bool always);

    pf::TextStorage m_contents;
    double m_insetWidth = 0;
    double m_insetHeight = 0;
    long m_orientation = horizontalOrientation;
    std::unique_ptr<KRVTextAreaLayout> m_layout;
    QPointer<KRVFlippedView> m_flippedView;
    std::shared_ptr<KRVGroup> m_groupForSXF;
};
