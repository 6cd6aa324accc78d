/*
 * Fills resource menus with entries, reads their tags back and prepares blank images for them. The
 * tag travels as a dynamic property on the QAction, written as qint64 and returned as long.
 */
#include "resources/KRVResourceMenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <cmath>

namespace {

constexpr char tagProperty[] = "tag";
constexpr double pixelsPerPoint = 2.0;

} // namespace

QAction* KRVAddResourceMenuEntry(QMenu& menu, const QString& title, const QImage& image,
                                 const QVariant& representedObject, std::optional<long> tag)
{
    QAction* entry = menu.addAction(title);
    if (!image.isNull())
        entry->setIcon(QIcon(QPixmap::fromImage(image)));
    entry->setData(representedObject);
    if (tag)
        entry->setProperty(tagProperty, QVariant::fromValue(qint64(*tag)));
    return entry;
}

std::optional<long> KRVResourceMenuEntryTag(const QAction& entry)
{
    const QVariant tag = entry.property(tagProperty);
    if (!tag.isValid())
        return std::nullopt;
    return static_cast<long>(tag.toLongLong());
}

QImage KRVNewResourceMenuImage(QSizeF sizeInPoints)
{
    // Rounded up so that a fraction of a pixel is not cut off: 10.25 points give 20.5 and thus 21
    // pixels.
    QImage image(int(std::ceil(sizeInPoints.width() * pixelsPerPoint)),
                 int(std::ceil(sizeInPoints.height() * pixelsPerPoint)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelsPerPoint);
    // A new QImage has uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}
