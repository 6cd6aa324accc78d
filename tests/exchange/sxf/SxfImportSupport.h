#pragma once

#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class KRVDocument;
class KRVGeneralManager;
class KRVLayoutSectionItem;
class KRVShape;

namespace sxfimport {

// One composite curve of a file: its assembly record and its pieces.
struct Curve {
    Ccurve_Org_StructDF record;
    std::vector<sxf::Feature> pieces;
};

// A document's general manager as a new document has it (the bundled template), three layers
// "L1" to "L3", an empty composite curve manager and a layout sheet to read onto.
struct Drawing {
    Drawing();
    ~Drawing();

    // The shape the feature becomes on the layout, read straight from the record; none when
    // it makes none.
    std::shared_ptr<KRVShape> read(const sxf::Feature& feature);
    // The curves go into the composite curve manager as the reader fills it.
    void addCurves(const std::vector<Curve>& curves);
    // The curves and features written to a file of the form by our writer and read back by
    // our reader into this drawing: the curves into the composite curve manager, the
    // features onto the layout. The shapes made, in file order.
    std::vector<std::shared_ptr<KRVShape>>
    readThroughFile(const std::vector<Curve>& curves, const std::vector<sxf::Feature>& features,
                    sxf::Form form = sxf::Form::SFC);

    std::shared_ptr<KRVDocument> document;
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVLayoutSectionItem> layout;
    QTemporaryDir folder;
};

// A feature from its name and record.
template <class Record> sxf::Feature feature(std::string name, const Record& record)
{
    return sxf::Feature{std::move(name), sxf::FeatureRecord(record)};
}

Polyline_StructDF polyline(const std::vector<std::pair<double, double>>& points);
Spline_StructDF spline(const std::vector<std::pair<double, double>>& points, int openClose);
// A stroked curve of colour 2 (red), line type 1 and width 1.
Curve curve(std::vector<sxf::Feature> pieces);

} // namespace sxfimport
