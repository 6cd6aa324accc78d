#pragma once

#include <QWidget>

#include <vector>

class KRVScrollView;

// How a ruler reads the view along its side: the view coordinate c (points) stands at
// (c − zeroAt) × unitsPerPoint units. The default counts millimetres from the view's origin.
struct KRVRulerScale {
    double zeroAt = 0;
    double unitsPerPoint = 25.4 / 72;
};

// A ruler along one edge of a section's scroll view. It measures in the units of its scroll
// view's ruler scale (a section's millimetres, from the section's origin) and follows the clip
// model's origin and zoom: the scroll view repaints it whenever one of them changes.
class KRVRulerView : public QWidget {
    Q_OBJECT
public:
    enum class Orientation { Horizontal, Vertical };

    KRVRulerView(Orientation orientation, KRVScrollView& scroll);

    Orientation orientation() const { return m_orientation; }

    // The height of the horizontal ruler and the width of the vertical one, in screen points.
    // The in-place text editor shifts the view by this much when its vertical ruler shows.
    static constexpr int thickness = 28;

    // Units between two numbered marks at that many pixels a unit: the smallest of …, 0.1,
    // 0.2, 0.5, 1, 2, 5, 10, … whose marks stand at least 50 pixels apart; 1 for a scale that
    // is not a finite positive number.
    static double labelStep(double pixelsPerUnit);

    // A mark of the ruler: where it stands, in units and in pixels along the ruler, and how
    // long it is drawn.
    struct Mark {
        enum class Kind { Minor, Half, Labelled };
        double units = 0;
        double pixel = 0;
        Kind kind = Kind::Minor;
    };
    // The marks across the ruler's length as it stands now, in order.
    std::vector<Mark> marks() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Orientation m_orientation;
    KRVScrollView& m_scroll;
};
