#pragma once

#include "commands/core/KRVCommand.h"

class KRVPolygon;

// Draws a star: a closed polygon whose vertices alternate between an outer and an inner
// radius. The first click is the centre, the star follows the mouse with its first outer
// vertex under it, and the second click fixes it. The number of points and the ratio of the
// inner to the outer radius come from the value view, read once at the first click, so a
// value typed while a star follows the mouse acts on the next star.
//
// The tool takes 0 to 1000 points: outside that (a count typed in some other way than the
// field, which refuses a negative one) it beeps and draws nothing.
class KRVCreateShapeOfStarByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateShapeOfStarByMouseCommand"); }
    static constexpr long maximumNumberOfPoints = 1000;

    KRVCreateShapeOfStarByMouseCommand();
    ~KRVCreateShapeOfStarByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createShapeOfStarView"); }
    // A count must be a whole number of 0 or more and a ratio a finite number.
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The value view's settings.
    long numberOfPoints() const;
    double ratioOfLength() const;

    // The star's outline rebuilt around the centre c with its first outer vertex at p, from
    // the count and ratio taken at the star's first click: 2n vertices running clockwise,
    // closed.
    void makeShapeOfStar(KRVPolygon& star, KRVPoint c, KRVPoint p) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    long m_numberOfPoints = 0;
    double m_ratioOfLength = 0;
};
