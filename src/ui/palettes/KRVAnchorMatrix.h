#pragma once

#include <QWidget>

#include <vector>

// The anchor choice of the shape edit palettes: a grid of points on the outline of the edited
// shape (three by three on a rectangle, three along a line), drawn turned to the shape's
// angle, each point a position indicator, the chosen one with its dot. The chosen point is what
// stays in place when OK resizes or turns the shape; its tag is the one given for it. A click
// picks the nearest point; a digit key picks the point of that tag, and the arrow keys step
// along the grid.
class KRVAnchorMatrix : public QWidget {
    Q_OBJECT
public:
    // Tags row by row from the top, each row from the left.
    KRVAnchorMatrix(std::vector<std::vector<long>> tags, QWidget* parent = nullptr);

    long selectedTag() const;
    // A tag that is not in the grid changes nothing.
    void selectCellWithTag(long tag);
    // Where the point of the tag is drawn, in the matrix; an empty rectangle for a tag that is
    // not in the grid.
    QRectF cellFrameWithTag(long tag) const;
    // The grid turned by the angle (degrees, counter-clockwise, as the shape turns).
    void setFrameCenterRotation(double degrees);
    double frameCenterRotation() const { return m_rotation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF cellCentre(size_t row, size_t column) const;
    QRectF cellFrame(size_t row, size_t column) const;

    std::vector<std::vector<long>> m_tags;
    size_t m_row = 0;
    size_t m_column = 0;
    double m_rotation = 0;
};
