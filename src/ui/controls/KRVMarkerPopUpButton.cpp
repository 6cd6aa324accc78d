/*
 * Offers the point markers as pictures: a temporary menu is built with one entry per marker code,
 * and its entries are copied into the combo box by the same helper the item pop-ups use. The code
 * travels as the entry's tag, so index 0 holds code 1.
 */
#include "ui/controls/KRVMarkerPopUpButton.h"

#include "app/KRVAppDelegate.h"
#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVResourceMenu.h"
#include "ui/controls/KRVItemPopUpButton.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

constexpr QSizeF markerPictureSize(40, 14);
constexpr double markerPictureScale = 4;
constexpr QPointF markerPictureCentre(20, 7);
constexpr unsigned long firstMarkerCode = 1;
constexpr unsigned long lastMarkerCode = 7;

} // namespace

KRVMarkerPopUpButton::KRVMarkerPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setIconSize(markerPictureSize.toSize());
    KRVItemPopUpButton::appendMenuEntries(*this, *createMenu());
}

std::unique_ptr<QMenu> KRVMarkerPopUpButton::createMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("markerMenu"));
    for (unsigned long code = firstMarkerCode; code <= lastMarkerCode; ++code) {
        QAction* item = KRVAddResourceMenuEntry(*menu, QString(), QImage(), QVariant(), long(code));
        // A code without an outline keeps its entry, just without a picture.
        if (const auto path = KRVAppDelegate::sharedAppDelegate().markerPathFromCode(code))
            reflectImageToMenuItem(*item, *path);
    }
    return menu;
}

void KRVMarkerPopUpButton::reflectImageToMenuItem(QAction& item, const pf::BezierPath& markerPath)
{
    pf::AffineTransform transform;
    // The marker's origin belongs at the middle of the picture, so the scaling must act on the
    // points before the move: (1, 0) lands at (24, 7). The other way round the origin would go to
    // (80, 28), outside the picture.
    transform.translateXBy(markerPictureCentre.x(), markerPictureCentre.y());
    transform.scaleBy(markerPictureScale);
    pf::BezierPath path = markerPath;
    path.transformUsingAffineTransform(transform);
    path.setLineWidth(1.0);
    QImage image = KRVNewResourceMenuImage(markerPictureSize);
    {
        pf::GraphicsContext::Scope scope(image);
        pf::Color::blackColor().setStroke();
        path.stroke();
    }
    item.setIcon(QIcon(QPixmap::fromImage(image)));
}
