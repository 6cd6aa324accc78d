#pragma once

#include "commands/core/KRVCommand.h"

#include <QVariantMap>

// Joins the two selected open polylines, or the two selected open splines, into one: the user
// drags a rectangle round one end of each, and a single shape runs through the first (the
// first element record's), across the two chosen ends and on through the second. Ends that
// coincide (within 0.0001 mm) become one point, or one corner anchor keeping the handles of
// both curves; ends apart are bridged by a straight segment. One undo step brings both shapes
// back. Every attempt ends with the selection tool current; a refusal beeps and changes
// nothing.
class KRVConnectSelectedShapesByMouseRectCommand : public KRVCommand {
public:
    static QString className()
    {
        return QStringLiteral("KRVConnectSelectedShapesByMouseRectCommand");
    }

    KRVConnectSelectedShapesByMouseRectCommand();

    // The rectangle pick's dictionary: whether the two shapes it names were joined.
    bool connectPolygonsWithDictionary(const QVariantMap& picked, KRVDrawingView* view);
    bool connectSplineWithDictionary(const QVariantMap& picked, KRVDrawingView* view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
