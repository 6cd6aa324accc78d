#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Coding.h"
#include "platform/Color.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class KRVDrawingView;
class KRVGrid;
class KRVSectionItem;

// The document window's tab of one section: it keeps the tab's zoom and the visible rect to
// restore, and it is the road by which model changes reach the screen: shapes and sections
// ask it to redraw a rect of the section's graphic view.
//
// Its section item owns it and makes it when the section is made; the views come later, when
// the window shows the tab. Until a graphic view listens to needsDisplayInRect, a redraw
// request has nothing to redraw.
class KRVTabViewItem : public QObject, public pf::Coding {
    Q_OBJECT
    PF_KEY_VALUE_CODING
public:
    // No section item, zoom 1, no stored visible rect, a new grid.
    KRVTabViewItem();
    ~KRVTabViewItem() override;

    static QString className() { return QStringLiteral("KRVTabViewItem"); }

    std::shared_ptr<KRVSectionItem> sectionItem() const { return m_sectionItem.lock(); }
    void setSectionItem(const std::shared_ptr<KRVSectionItem>& section) { m_sectionItem = section; }
    // The tab's title: its section's name; empty without a section.
    QString label() const;

    // 1 = 100 %.
    double zoomFactor() const { return m_zoomFactor; }
    double recipZoom() const { return 1.0 / m_zoomFactor; }
    // Relative: multiplies the zoom by the factor. A factor that would leave a zoom or a
    // reciprocal that is not a finite positive number is ignored.
    void setZoomFactor(double factor);

    // The visible rect of the graphic view to restore when the views are built, in display
    // coordinates; the zero rect means none.
    NSRect visibleRect() const { return m_visibleRect; }
    void setVisibleRect(NSRect rect) { m_visibleRect = rect; }

    // The tab's grid; never null.
    const std::shared_ptr<KRVGrid>& grid() const { return m_grid; }
    // The grid point for a point (section coordinates): the point unchanged while the grid is
    // hidden, and while it is shown only in the sheet for a point off the paper.
    KRVPoint snappedPointByGridAtPoint(KRVPoint point) const;

    // The sheet's view in the window, set by the view while it shows this tab; none before.
    KRVDrawingView* graphicView() const { return m_graphicView; }
    void setGraphicView(KRVDrawingView* view) { m_graphicView = view; }

    // Marks the rect (display coordinates) of the section's graphic view for redrawing.
    void refreshGraphicViewWithRect(NSRect rect) { emit needsDisplayInRect(rect); }

    // The background of the section's scroll view; none until the application gives one.
    const std::optional<pf::Color>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<pf::Color>& color)
    {
        m_backgroundColor = color;
        emit backgroundColorDidChange();
    }

    // Positional form: [class name, visible rect in the platform's rect text form, the grid's
    // array]. Without a graphic view the stored visible rect is written, so a document read
    // and written again without a window keeps it.
    QVariantList arrayOfArchiveTabViewItem() const;
    // An item of the class the array names, bound to the section, its visible rect read
    // back, its grid set up from element 2 (a form without it keeps a new grid). A class name
    // that names no tab class here gives nullptr and no error; an array that is not such a
    // form gives nullptr and an error.
    static std::shared_ptr<KRVTabViewItem>
    unArchiveTabViewItemFromArray(const QVariant& entry,
                                  const std::shared_ptr<KRVSectionItem>& section, QString& error);

    // Keyed form: "TI_si" the section item (conditional), "TI_vr" the visible rect's text,
    // "TI_g" the grid (a new grid when missing).
    QString classNameForCoder() const override { return className(); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

signals:
    void needsDisplayInRect(NSRect rect);
    void backgroundColorDidChange();

private:
    std::weak_ptr<KRVSectionItem> m_sectionItem;
    double m_zoomFactor = 1.0;
    NSRect m_visibleRect;
    std::shared_ptr<KRVGrid> m_grid;
    KRVDrawingView* m_graphicView = nullptr;
    std::optional<pf::Color> m_backgroundColor;
};
