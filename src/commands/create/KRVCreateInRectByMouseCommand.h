#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

#include <QString>

#include <memory>

class KRVCreationLoop;
class KRVRectangle;

// The tools whose two clicks span a rectangle that the new shape fills: the rounded-corner
// rectangle and the circle in a rectangle. The figure's width and height live in the command
// panel under the tool's two keys, so the value view shows them while the mouse moves and a
// typed size reshapes the figure at once, laid from the start corner toward the side where the
// mouse last was.
class KRVCreateInRectByMouseCommand : public KRVCommand {
public:
    // The command panel keys of the width and the height.
    KRVCreateInRectByMouseCommand(QString widthKey, QString heightKey);

    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    KRVPoint start() const { return m_start; }
    void setStart(KRVPoint start) { m_start = start; }
    // 1 to 4 as KRVQuadrantOfPoint numbers the last mouse point around the start; 0 before
    // the first move.
    int quad() const { return m_quad; }
    void setQuad(int quad) { m_quad = quad; }
    double rectWidth() const;
    void setRectWidth(double width);
    double rectHeight() const;
    void setRectHeight(double height);

    // The quadrant and the size of the rectangle the two points span.
    void setValueToFieldsStart(KRVPoint start, KRVPoint end);
    // The rectangle of the panel's size laid from the start toward the quadrant (below and
    // right of the start before the first move).
    KRVRect makeRectangle() const;
    // The shape under creation; none between creations.
    const std::shared_ptr<KRVRectangle>& creatingShape() const { return m_creatingShape; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

    // The class of the shape the tool makes.
    virtual QString shapeClassName() const = 0;
    // The tool's own set-up of a new shape; nothing by default.
    virtual void setUpShape(KRVRectangle&) {}
    // Whether Return and Enter go to the keyboard focus before they end the loop, so that a
    // field being edited takes its value first.
    virtual bool passesEndKeyOn() const = 0;
    // A typed value for a field that is neither the width nor the height, by the field's
    // key; the rectangle is laid out again after any typed value.
    virtual void applyTypedValue(const QString&, double) {}
    // Whether the start is the snapped mouse-down point and Shift turns the second corner
    // onto the 15-degree rays; otherwise the start is where the mouse went down and Shift
    // does nothing.
    virtual bool snapsStartAndAngle() const { return true; }
    // Whether a figure needs both a width and a height to be kept; one of them does
    // otherwise.
    virtual bool needsWidthAndHeight() const { return false; }
    // The kept shape, just added, with the event that ended the loop.
    virtual void didAddShape(const std::shared_ptr<KRVRectangle>&, const pf::Event&,
                             KRVDrawingView*)
    {
    }

private:
    void updateCreatingShape(KRVPoint end);

    QString m_widthKey;
    QString m_heightKey;
    std::shared_ptr<KRVRectangle> m_creatingShape;
    KRVPoint m_start;
    int m_quad = 0;
};
