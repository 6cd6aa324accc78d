#pragma once

#include "annotations/KRVSingleArrowStyle.h"

struct Label_StructDF;
class KRVGeneralManager;

// The style of a leader note: named "defalut" (the name stored files carry), arrow scale 0.2,
// code 6 (the solid triangle), position 1. Archived under "lStyle_…" keys.
class KRVLeaderNoteStyle : public KRVSingleArrowStyle {
public:
    KRVLeaderNoteStyle();
    static QString className() { return QStringLiteral("KRVLeaderNoteStyle"); }
    QString classNameForCoder() const override { return className(); }

    // The polyline through the vertexes, cached; none below two vertexes.
    std::optional<pf::BezierPath> dimensionPathFromPoints(const KRVVertexes* vertexes);

    // The SXF record's arrow code and scale (KRVDimensionSXFExport.cpp).
    void archiveLeaderNoteStyleToSXFStruct(Label_StructDF& record,
                                           KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVSingleArrowStyle> makeStyleOfSameClass() const override
    {
        return std::make_shared<KRVLeaderNoteStyle>();
    }
    QString codingKeyPrefix() const override { return QStringLiteral("lStyle"); }
};
