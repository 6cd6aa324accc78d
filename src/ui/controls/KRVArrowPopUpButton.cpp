#include "ui/controls/KRVArrowPopUpButton.h"

#include "annotations/KRVArrow.h"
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

constexpr QSizeF arrowPictureSize(50, 14);
constexpr double arrowPictureScale = 1.8;
constexpr QPointF arrowPictureTip(10, 7);
constexpr double arrowPictureShaft = 40;
constexpr double arrowPictureLineWidth = 0.4;

} // namespace

KRVArrowPopUpButton::KRVArrowPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setIconSize(arrowPictureSize.toSize());
    KRVItemPopUpButton::appendMenuEntries(*this, *createMenu());
}

std::unique_ptr<QMenu> KRVArrowPopUpButton::createMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("arrowMenu"));
    // The application's own outlines: the pictures draw copies, so the arrowheads of the
    // drawing stay as they are.
    const KRVArrow::ArrowTable& arrows = KRVAppDelegate::sharedAppDelegate().arrow().arrows();
    for (int index = 0; index < int(arrows.size()); ++index) {
        if (!arrows[size_t(index)])
            continue;
        QAction* item = KRVAddResourceMenuEntry(*menu, QString(), QImage(), QVariant(), index);
        reflectImageToMenuItem(*item, *arrows[size_t(index)], index);
    }
    return menu;
}

void KRVArrowPopUpButton::reflectImageToMenuItem(QAction& item, const pf::BezierPath& arrow,
                                                 int index)
{
    pf::AffineTransform transform;
    transform.translateXBy(arrowPictureTip.x(), arrowPictureTip.y());
    transform.scaleBy(arrowPictureScale);
    pf::BezierPath shaft;
    shaft.moveToPoint(QPointF(0, 0));
    shaft.lineToPoint(QPointF(arrowPictureShaft, 0));
    shaft.transformUsingAffineTransform(transform);
    shaft.setLineWidth(arrowPictureLineWidth);
    pf::BezierPath head = arrow;
    head.transformUsingAffineTransform(transform);
    head.setLineWidth(arrowPictureLineWidth);

    QImage image = KRVNewResourceMenuImage(arrowPictureSize);
    {
        pf::GraphicsContext::Scope scope(image);
        pf::Color::blackColor().set();
        shaft.stroke();
        if (index >= 1 && index <= 3) {
            pf::Color::whiteColor().setFill();
            head.fill();
        } else if (index >= 5 && index <= 7) {
            head.fill();
        }
        pf::Color::blackColor().setStroke();
        head.stroke();
    }
    item.setIcon(QIcon(QPixmap::fromImage(image)));
}
