#pragma once

#include "shapes/KRVShape.h"

// A shape of the base class itself, which scripts make from a record of no class they name:
// it carries the base attributes and points and has no outline. Archives name it "KRVShape".
class KRVBaseShape final : public KRVShape {
public:
    static QString className() { return QStringLiteral("KRVShape"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override;
};
