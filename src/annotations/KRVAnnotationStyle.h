#pragma once

#include "platform/BezierPath.h"
#include "platform/Coding.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class KRVDimension;

// What a dimension asks of its style, whichever family the style belongs to: the
// two-arrow styles of the measuring dimensions and the one-arrow styles of leader notes and
// balloons. The style refers back to its dimension (weakly), through which it reaches the
// undo manager; the dimension owns the style.
class KRVAnnotationStyle : public pf::Coding {
public:
    ~KRVAnnotationStyle() override = default;

    // A style of the receiver's class with the values of its copy list; no dimension, no
    // cached paths.
    virtual std::shared_ptr<KRVAnnotationStyle> copyStyle() const = 0;

    virtual const QString& styleName() const = 0;
    virtual void setStyleName(const QString& name) = 0;
    virtual std::shared_ptr<KRVDimension> dimension() const = 0;
    virtual void setDimension(const std::shared_ptr<KRVDimension>& dimension) = 0;

    // The arrow settings the dimension reads when it bounds and draws; a position of 0 is no
    // arrowhead.
    virtual int arrow1Position() const = 0;
    virtual int arrow2Position() const = 0;
    virtual float arrow1Scale() const = 0;
    virtual int arrow1StyleCode() const = 0;

    // The leader or dimension line and the first arrowhead, cached by the kind.
    virtual const std::optional<pf::BezierPath>& dimePath() const = 0;
    virtual void setDimePath(std::optional<pf::BezierPath> path) = 0;
    virtual const std::optional<pf::BezierPath>& arrow1Path() const = 0;
    virtual void setArrow1Path(std::optional<pf::BezierPath> path) = 0;
    // Drops the cached paths the kind built from the dimension's geometry.
    virtual void clearCachePath() = 0;
    // Multiplies the style's lengths and scales; NaN changes nothing; no undo.
    virtual void transformateWithScale(double scale, unsigned long mode) = 0;
    // The values transformateWithScale multiplies, in a fixed order, to be stored back exactly
    // when its dimension's transform is undone: no undo, no refresh. A list of another length
    // (a style of another class) changes nothing.
    virtual std::vector<float> scaledValues() const = 0;
    virtual void setScaledValues(const std::vector<float>& values) = 0;
    // The keys an edit palette binds on a style of the receiver's class.
    virtual QStringList editPropertyKeys() const = 0;

protected:
    KRVAnnotationStyle() = default;
    KRVAnnotationStyle(const KRVAnnotationStyle&) = default;
    KRVAnnotationStyle& operator=(const KRVAnnotationStyle&) = default;
};

// The maker of a new style of one class, as a dimension kind's styleClass answers it.
using KRVDimensionStyleClass = std::shared_ptr<KRVAnnotationStyle> (*)();
template <class Style> std::shared_ptr<KRVAnnotationStyle> KRVMakeAnnotationStyle()
{
    return std::make_shared<Style>();
}
