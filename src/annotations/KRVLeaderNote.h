#pragma once

#include "annotations/KRVLeaderShape.h"

struct Label_StructDF;
class KRVGeneralManager;

// A note that points at something: a leader polyline with an arrowhead on vertex 0, and one
// line of the user's text along its last segment (there is no separate shoulder). The text
// frame runs along that segment left to right (upwards when vertical): its origin is P, or Q
// when the segment runs leftwards (90 < a <= 270), so the default arrangement 8 sets the text
// above the segment next to P whichever way the segment runs.
//
// Below two vertexes, as while the leader tool has placed only its first point, there is no
// leader, no arrowhead, no length and no text frame: nothing reaches the bounds.
class KRVLeaderNote : public KRVLeaderShape {
public:
    static constexpr unsigned long textOriginNob = 11;

    // An empty leader, text following it at arrangement 8, the user's text shown.
    KRVLeaderNote();
    ~KRVLeaderNote() override;

    static QString className() { return QStringLiteral("KRVLeaderNote"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVLeaderNoteTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;

    KRVDimensionStyleClass styleClass() const override;

    // D while the text follows the leader (0 below two vertexes), else 0.
    double distance() const override;
    void transformPoint(NSPoint& point, double& angle) const override;
    NSPoint drawPointFromDistance(double distance, KRVSize size, int arrange) override;
    bool hasTextFrame() const override;
    // Whether the last segment runs leftwards on the sheet (90 < a <= 270, a its direction
    // with the section's turn).
    bool isLastSegmentFlipped() const;

    // The style's leader, in every condition.
    std::optional<pf::BezierPath> dimensionPath() override;

    // The leader within range, else the text rectangle; the arrowhead is not tested.
    bool isUnderPoint(KRVPoint point, double range) override;
    bool isElementOverRect(KRVRect rect) override;

    // The vertexes and the font size, the arrow scale and a free text's origin and angle
    // scaled by the stretch across the text; a note without a text height keeps the text as
    // it is. Undone by restoring what it changed.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    // Copy list "vertexesCopy"; store list "vertexesValue".
    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    // A note that neither shows nor holds a text (a leader alone) names no font (code -1).
    void archiveLeaderNoteToSXFStruct(Label_StructDF& record, KRVGeneralManager& general);
    bool hasNoText() const { return !isDisplayString() && numberString().isEmpty(); }
    // A note without text uses no font: a write adds none to the drawing's font table for it.
    void checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary) override;

    // Scripting: the leader from the lists, then the user text shown (KRVLeaderShape).
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override
    {
        setScriptingLeader(properties, key, false);
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVLeaderNote>();
    }
    void dragNobToPoint(unsigned long nob, KRVPoint point, bool shiftDown,
                        KRVDrawingView& view) override;
    unsigned long extraNobAtInnerPoint(KRVPoint point, double side) override;
    bool drawsTextOriginHandle() const override { return true; }
    QStringList copyKeys() const override { return keysForCopyProperties(); }
    // "leader_vertexes".
    QString vertexesCodingKey() const override { return QStringLiteral("leader_vertexes"); }
};
