#pragma once

#include "boolean/DValues.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace pf {
class BezierPath;
}

// The reader of one part of the external tool's answer: an x group in braces, a blank, a y
// group of the same layout in braces and a closing ";". A group holds subpaths separated by
// ","; a subpath is "(" its first value, then per segment "," and either one value (a line)
// or a bracket "[c1,c2,end]" (a curve), then ")".
//
// The answer is outside input: every read stops at the end of the text given, and a text
// that ends before its ";", an element of more than six values, a curve of fewer than three
// or a value that is not finite, a part without both groups, or groups whose layouts differ
// is refused as a whole (newAnalyzed answers false and errorString says why).
class AnalyzeString {
public:
    using Subpath = std::vector<DValues>;
    using PathList = std::vector<Subpath>;

    // Reads text from location to its end (the part's own text, not the rest of the answer).
    AnalyzeString(QStringView text, qsizetype location);

    bool newAnalyzed();
    const QString& errorString() const { return m_error; }

    const PathList& x_pathList() const { return m_xPathList; }
    void setX_pathList(PathList list) { m_xPathList = std::move(list); }
    const PathList& y_pathList() const { return m_yPathList; }
    void setY_pathList(PathList list) { m_yPathList = std::move(list); }

    // Counts and types from the x group; 0 and a null type out of range.
    unsigned long countOfPath() const;
    unsigned long countOfPointAt(unsigned long path) const;
    QString typeAt(unsigned long path, unsigned long point) const;
    // 0 out of range.
    double valueXAt(unsigned long path, unsigned long point, unsigned long value) const;
    double valueYAt(unsigned long path, unsigned long point, unsigned long value) const;

    // The subpaths as a path: "m" a move-to, "l" a line-to, "c" a curve-to of its three
    // values, each subpath closed; an element of any other type, and any before a subpath's
    // move, is left out.
    pf::BezierPath createBezierPath() const;

private:
    bool newSubAnalyzedInArray(PathList& list);
    bool fail(const QString& reason);
    bool layoutsMatch() const;

    QStringView m_text;
    qsizetype mIndex = 0;
    PathList m_xPathList;
    PathList m_yPathList;
    QString m_error;
};
