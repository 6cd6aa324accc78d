#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <optional>

class QAction;
class QMenu;

// The pop-up menus of resource items (line widths, dashes, layers). An entry is a QAction
// whose data() is the item it stands for (an object variant, see pf::objectVariant) and which
// may carry a tag, a number kept in its "tag" property.

// Appends an entry; a null image gives none, and no tag leaves the property unset.
QAction* KRVAddResourceMenuEntry(QMenu& menu, const QString& title, const QImage& image,
                                 const QVariant& representedObject,
                                 std::optional<long> tag = std::nullopt);

// The entry's tag; nullopt when it has none.
std::optional<long> KRVResourceMenuEntryTag(const QAction& entry);

// A clear image of the given size in points for a menu entry, two pixels a point so that it
// stays sharp on high-density screens; draw into it through pf::GraphicsContext::Scope.
QImage KRVNewResourceMenuImage(QSizeF sizeInPoints);
