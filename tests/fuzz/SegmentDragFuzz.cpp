// Data dragged onto a section tab bar, from this program or any other: whatever its formats,
// bytes, sender and position, the bar takes only its own section drags, shows a drop position
// that is a boundary of its segments or none, and a drop only ever reorders its tabs.
//
// Input: byte 0 holds the sender (bit 0: the bar itself) and the dragged segment (bits 4-7);
// bytes 1-8 the x of the position as a double; the rest is a format name, a zero byte and the
// data in that format.

#include "FuzzSupport.h"

#include "resources/KRVSectionItem.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVSegmentedControl.h"
#include "view/KRVTabViewItem.h"

#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

TRALM_FUZZ_TARGET(segment_drag)
{
    if (size < 9)
        return 0;
    const bool fromBar = data[0] & 1U;
    const long dragged = long(data[0] >> 4) - 1;
    double x = 0;
    std::memcpy(&x, data + 1, sizeof x);
    const QByteArray rest = fuzz::bytesOf(data + 9, size - 9);
    const qsizetype split = rest.indexOf('\0');
    const QString format = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    const QByteArray payload = split < 0 ? QByteArray() : rest.mid(split + 1);

    std::vector<std::shared_ptr<KRVSectionItem>> sections;
    KRVSectionTabView row;
    for (const char* name : {"layout", "plan", "twin", "elevation", "twin", "details"}) {
        sections.push_back(KRVSectionItem::make());
        sections.back()->setSectionName(QString::fromLatin1(name));
        row.addTabViewItem(sections.back()->tabViewItem());
    }
    const std::vector<std::shared_ptr<KRVTabViewItem>> before = row.tabViewItems();
    KRVSegmentedControl bar;
    bar.setLabels(row.segmentLabels());
    bar.setSelectedSegment(dragged);
    int drops = 0;
    QObject::connect(&bar, &KRVSegmentedControl::segmentDropped, &row, [&](long from, long to) {
        ++drops;
        row.replaceTabViewItemFrom(from, to);
    });
    KRVSegmentedControl stranger;

    QMimeData mime;
    if (!format.isEmpty())
        mime.setData(format, payload);
    const QObject* source = fromBar ? static_cast<QObject*>(&bar) : &stranger;
    const Qt::DropAction action = bar.dragOperation(&mime, source, x);
    fuzz::check(bar.draggingIndex() >= -1 && bar.draggingIndex() <= bar.segmentCount(),
                "the drop position is a boundary or none");
    fuzz::check(action == Qt::IgnoreAction || bar.draggingIndex() >= 1,
                "a drop is offered only on a boundary after the first segment");
    bar.concludeDragOperation(&mime, source, x);
    fuzz::check(bar.draggingIndex() == -1, "a drop ends the drop position");

    const bool own = fromBar && format == KRVSegmentedControl::segmentDragType();
    fuzz::check(own || drops == 0, "only the bar's own section drag moves a tab");
    fuzz::check(std::is_permutation(before.begin(), before.end(), row.tabViewItems().begin(),
                                    row.tabViewItems().end()),
                "a drop keeps every tab once");
    return 0;
}
