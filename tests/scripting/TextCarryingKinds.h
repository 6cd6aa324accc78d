#pragma once

#include "ScriptedSection.h"

#include "annotations/KRVDimension.h"

#include <QString>
#include <QVariantMap>

#include <vector>

// A make of each kind that carries a text along a line, as a script sends it: the script class
// and the record, a leader note and a balloon with a text of their own.
struct TextCarryingKind {
    QString className;
    QVariantMap record;

    // The shape the make gives; none when the make failed.
    std::shared_ptr<KRVDimension> makeIn(ScriptedSection& s) const
    {
        return std::dynamic_pointer_cast<KRVDimension>(s.make(className, record));
    }
};

inline std::vector<TextCarryingKind> textCarryingKinds()
{
    return {
        {QStringLiteral("straight dim"),
         {{"xFirst", 0.0},
          {"yFirst", 0.0},
          {"xSecond", 100.0},
          {"ySecond", 0.0},
          {"xThird", 100.0},
          {"yThird", 20.0},
          {"scriptingDistance", 10.0}}},
        {QStringLiteral("angle dim"),
         {{"xCenter", 50.0},
          {"yCenter", 50.0},
          {"scriptingRadius", 30.0},
          {"scriptingAngle", 60.0},
          {"scriptingDirection", 15.0}}},
        {QStringLiteral("radius dim"),
         {{"xCenter", 50.0}, {"yCenter", 50.0}, {"scriptingRadius", 12.0}}},
        {QStringLiteral("diameter dim"),
         {{"xCenter", 50.0},
          {"yCenter", 50.0},
          {"scriptingDiameter", 8.0},
          {"scriptingDirection", 200.0}}},
        {QStringLiteral("label"),
         {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
          {"yCoordinate", QVariantList{160.0, 180.0, 180.0}},
          {"scriptingContent", QStringLiteral("NOTE")}}},
        {QStringLiteral("balloon"),
         {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
          {"yCoordinate", QVariantList{10.0, 30.0, 30.0}},
          {"scriptingContent", QStringLiteral("7")}}},
    };
}
