#pragma once

#include <QComboBox>

#include <memory>

class QMenu;
class QAction;

namespace pf {
class BezierPath;
}

// Point-marker shapes chosen by picture: codes 1 to 7, each an entry without a title whose
// tag (the entry's data) is the code.
class KRVMarkerPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit KRVMarkerPopUpButton(QWidget* parent = nullptr);

    static std::unique_ptr<QMenu> createMenu();
    // Draws a copy of the marker outline, 40 by 14 points, as the entry's picture.
    static void reflectImageToMenuItem(QAction& item, const pf::BezierPath& markerPath);
};
