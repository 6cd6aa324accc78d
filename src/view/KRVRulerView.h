#pragma once

#include <QWidget>

class KRVClipView;

// A ruler along one edge of a section's scroll view. It measures the view's coordinates in
// millimetres from their origin and follows the clip model's origin and zoom: the scroll
// view repaints it whenever either changes.
class KRVRulerView : public QWidget {
    Q_OBJECT
public:
    enum class Orientation { Horizontal, Vertical };

    KRVRulerView(Orientation orientation, const KRVClipView& clip, QWidget* parent = nullptr);

    Orientation orientation() const { return m_orientation; }

    // The height of the horizontal ruler and the width of the vertical one, in screen points.
    // The in-place text editor shifts the view by this much when its vertical ruler shows.
    static constexpr int thickness = 28;

    // Millimetres between two numbered marks at the zoom: the smallest of 1, 2, 5, 10, 20,
    // 50, … whose marks stand at least 50 screen points apart.
    static double labelStep(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Orientation m_orientation;
    const KRVClipView& m_clip;
};
