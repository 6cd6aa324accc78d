#pragma once

#include "geometry/KRVPoint.h"

#include <QVariantMap>

#include <functional>

class KRVCommand;
class KRVDrawingView;

// The click loop of the tools that add points to the shape edited in the view. Every left
// click that finds an element of that shape (within one display point) is handed to add with
// its element record and the section point; the loop ends, silently, at the first click on no
// element or when add answers false. The wheel and the other buttons keep working; the
// pointing hand is shown meanwhile.
void KRVAddElementsByClicks(KRVCommand& command, KRVDrawingView& view,
                            const std::function<bool(const QVariantMap&, KRVPoint)>& add);
