#pragma once

#include <QComboBox>

#include <memory>

class QMenu;
class QAction;

namespace pf {
class BezierPath;
}

// Arrowhead styles chosen by picture: one entry without a title per outline of the
// application's arrowhead table, its tag (the entry's data) the style code.
class KRVArrowPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit KRVArrowPopUpButton(QWidget* parent = nullptr);

    // A new menu of the entries, for an owner that shows them elsewhere.
    static std::unique_ptr<QMenu> createMenu();
    // Draws a copy of the unit outline, 50 by 14 points, as the entry's picture: hollow heads
    // white inside for codes 1 to 3, solid for 5 to 7, outlines for the others.
    static void reflectImageToMenuItem(QAction& item, const pf::BezierPath& arrow, int index);
};
