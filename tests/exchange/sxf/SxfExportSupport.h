#pragma once

#include "exchange/sxf/SXF_IO_Main.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShape.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sxfexport {

// A document of three layers ("L1" to "L3") in one section, with colour, font, dash and line
// width managers, as an SXF write finds it; the section is placed at the sheet's origin.
struct ExportDocument : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers;

    ExportDocument()
    {
        const std::shared_ptr<KRVManager> managers[] = {
            std::make_shared<KRVColorManager>(), std::make_shared<KRVFontManager>(),
            KRVDashManager::make(), KRVLineWidthManager::make()};
        for (const std::shared_ptr<KRVManager>& manager : managers) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
        layers = addLayers({QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")});
        // The sheet's origin at the section's: shapes are written where they are.
        general->setTransformPoint(section->originPoint());
    }

    // The shape in the section on the layer (0 to 2), stroked black.
    template <class Shape>
    std::shared_ptr<Shape> add(std::shared_ptr<Shape> shape, std::size_t layer = 0)
    {
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(section);
        shape->setLayerItem(layers[layer]);
        shape->setStrokeColor(pf::Color::blackColor());
        shape->makeRealBounds();
        section->shapeManager()->addShape(shape);
        return shape;
    }
};

// One run of an SXF write of the document: the step runs after the used-items pass, with the
// driver it hands the dispatch. The file is not kept.
inline void inWrite(ExportDocument& d, const std::function<void(SXF_IO_Main&)>& step)
{
    QTemporaryDir folder;
    SXF_IO_Main main([&](SXF_IO_Main& run, sxf::Writer&) -> std::optional<sxf::Error> {
        d.general->clearUsedItemsDictionary();
        d.general->usedItemsDictionaryOfShapes();
        step(run);
        return std::nullopt;
    });
    const std::string path = folder.filePath(QStringLiteral("d.sfc")).toStdString();
    main.sxf_io_mainOnPath(path, "me", "us", "tool", "1.0", 0, 0, SXF_IO_Main::writeFlag, 0,
                           d.general);
}

// Every field of a record in file order, numbers widened to double: what two records are
// compared by after a trip through a file, which keeps lengths to 6 decimals.
struct FlatRecord {
    std::vector<double> numbers;
    std::vector<std::string> texts;

    void integer(int& value, sxf::fields::Code) { numbers.push_back(value); }
    void length(double& value) { numbers.push_back(value); }
    void real(double& value) { numbers.push_back(value); }
    void text(char (&field)[SXFTextFieldSize], sxf::fields::Name) { texts.emplace_back(field); }
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        numbers.push_back(count);
        numbers.insert(numbers.end(), xs.begin(), xs.end());
        numbers.insert(numbers.end(), ys.begin(), ys.end());
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        numbers.push_back(segment);
        numbers.insert(numbers.end(), std::begin(pitch), std::end(pitch));
    }
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        numbers.push_back(r.line_count);
        for (int i = 0; i < r.line_count; ++i) {
            for (const double value :
                 {double(r.line_colors[i]), double(r.line_types[i]), double(r.line_widths[i]),
                  r.start_xs[i], r.start_ys[i], r.spacings[i], r.angles[i]})
                numbers.push_back(value);
        }
    }
    void area(int& outline, int& count, std::vector<int>& ids)
    {
        numbers.push_back(outline);
        numbers.push_back(count);
        numbers.insert(numbers.end(), ids.begin(), ids.end());
    }

    static FlatRecord of(const sxf::FeatureRecord& record)
    {
        FlatRecord flat;
        std::visit(
            [&](const auto& r) {
                auto copy = r;
                sxf::fields::fields(copy, flat);
            },
            record);
        return flat;
    }
};

inline ::testing::AssertionResult sameRecord(const sxf::FeatureRecord& a,
                                             const sxf::FeatureRecord& b)
{
    if (a.index() != b.index())
        return ::testing::AssertionFailure() << "records of different kinds";
    const FlatRecord x = FlatRecord::of(a), y = FlatRecord::of(b);
    if (x.texts != y.texts)
        return ::testing::AssertionFailure() << "texts differ";
    if (x.numbers.size() != y.numbers.size())
        return ::testing::AssertionFailure() << "field counts differ";
    for (std::size_t i = 0; i < x.numbers.size(); ++i) {
        if (std::abs(x.numbers[i] - y.numbers[i]) > 1e-6)
            return ::testing::AssertionFailure()
                   << "field " << i << ": " << x.numbers[i] << " against " << y.numbers[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace sxfexport
