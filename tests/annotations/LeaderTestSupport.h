#pragma once

#include "AnnotationTestSupport.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "curves/KRVVertexes.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace annotationtest {

// A leader note or balloon with its own new style and the vertexes, in a section of a
// document; set up without undo, so the first step is the test's own.
template <class Shape, class Style> struct LeaderInSection : SectionDocument {
    std::shared_ptr<Shape> shape = std::make_shared<Shape>();
    std::shared_ptr<Style> style = std::make_shared<Style>();
    shapetest::SheetView view{section};

    explicit LeaderInSection(const std::vector<KRVPoint>& points)
    {
        shape->setSectionItem(section);
        style->setDimension(shape);
        shape->setDimensionStyle(style);
        shape->vertexes()->vertexes() = points;
        shape->makeRealBounds();
    }

    const std::vector<KRVPoint>& points() const { return shape->vertexes()->vertexes(); }
    // Sets shape values without an undo step.
    template <class F> void quietly(F change)
    {
        const pf::UndoRegistrationPause pause(&undo());
        change(*shape);
        shape->makeRealBounds();
    }
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
    void undoStep()
    {
        undo().endEventGroup();
        undo().undo();
    }
    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        shapetest::resizeByScriptedDrag(*shape, *section, view, nob, sectionPoints, modifiers);
    }
};

using NoteInSection = LeaderInSection<KRVLeaderNote, KRVLeaderNoteStyle>;
using BalloonInSection = LeaderInSection<KRVBalloon, KRVBalloonStyle>;

inline void expectRectNear(QRectF actual, double x, double y, double width, double height,
                           double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.width(), width, tolerance);
    EXPECT_NEAR(actual.height(), height, tolerance);
}

// Writes the object under "root" and reads it back with the shape classes.
template <class T>
std::shared_ptr<T> keyedRoundTrip(const std::shared_ptr<const pf::Coding>& object,
                                  QString* error = nullptr)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(object, QStringLiteral("root"));
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    std::shared_ptr<T> read = unarchiver.decodeObjectOfClass<T>(QStringLiteral("root"));
    if (error)
        *error = unarchiver.errorString();
    return read;
}

} // namespace annotationtest
