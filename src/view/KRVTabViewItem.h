#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Coding.h"
#include "platform/Color.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

class QWidget;
class KRVDrawingView;
class KRVGraphicView;
class KRVGrid;
class KRVScrollView;
class KRVSectionItem;

// The document window's tab of one section: it keeps the tab's zoom and the visible rect to
// restore, and it is the road by which model changes reach the screen: shapes and sections
// ask it to redraw a rect of the section's graphic view.
//
// Its section item owns it and makes it when the section is made; the views come later, when
// the window shows the tab (setUpViewWithTabView): a scroll view with the section's graphic
// view, owned by the tab. Until a graphic view listens to needsDisplayInRect, a redraw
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
    // The zoom stays between these: zoomed out, an A4 sheet still shows some 17 by 12 pixels
    // and the whole document view about 650; zoomed in, a millimetre of paper takes 180.
    static constexpr double minimumZoomFactor = 0.02;
    static constexpr double maximumZoomFactor = 64;
    // The factor that setZoomFactor applies for the one asked: as much of it as keeps the
    // zoom within the limits (1 at a limit, for a step beyond it). A factor that is not a
    // finite positive number gives 1.
    double limitedZoomFactor(double factor) const;
    // Relative: multiplies the zoom by the factor, limited as above, and scales the scroll
    // view's clip by it, so the document view is drawn that much larger; the zoom field
    // follows.
    void setZoomFactor(double factor);

    // Builds the scroll view and the graphic view in the content rect of the tab view (an
    // empty frame without one) and fits the view to the paper. Once only.
    void setUpViewWithTabView(QWidget* tabView);
    // Zooms and scrolls the view so that the paper fills it, centred, as the fit-to-paper
    // tool does. Until the view is zoomed or scrolled by anything else, it keeps the paper
    // fitted as its size changes (the window laid out, shown, resized, rulers shown), except
    // while a shape is edited in place. False without a view or a paper.
    bool fitViewToPaper();
    // Scrolls the view by the distance (display points): what it showed moved by that much
    // shows where it was. Nothing without a view.
    void scrollViewBy(NSSize distance);
    // The tab's scroll view; none before setUpViewWithTabView.
    KRVScrollView* scrollView() const;
    // The zoom in the zoom field as "%.2f%%" of the zoom × 100 (the field wide enough for the
    // text at the zoom's limits); the section's scale in the scale field as "S=1/" and its
    // scale factor as the Sections sheet's number field shows it (S=1/0.5 for 1 : 0.5, never
    // rounded to a whole number). Nothing without a scroll view.
    void upDateZoomField();
    void upDateScaleField();
    // The scale field and the rulers follow the section's new coordinates.
    void recieveCoordinateValueDidChange();

    // The visible rect stored with the document, in display coordinates; the zero rect means
    // none. It is written back unchanged while no view is built; a window opens fitted to the
    // paper whatever it holds.
    NSRect visibleRect() const { return m_visibleRect; }
    void setVisibleRect(NSRect rect) { m_visibleRect = rect; }

    // The tab's grid; never null.
    const std::shared_ptr<KRVGrid>& grid() const { return m_grid; }
    // The grid point for a point (section coordinates): the point unchanged while the grid is
    // hidden, and while it is shown only in the sheet for a point off the paper.
    KRVPoint snappedPointByGridAtPoint(KRVPoint point) const;

    // Draws the grid, when shown, into the current graphics context in the rect (view
    // coordinates) of the view; a grid shown only in the sheet is cut to the paper.
    void drawGridInVisibleRect(NSRect rect, const KRVDrawingView& view) const;

    // The sheet's view in the window: the graphic view the tab built, or one a view set while
    // it shows this tab; none before.
    KRVDrawingView* graphicView() const { return m_graphicView; }
    void setGraphicView(KRVDrawingView* view) { m_graphicView = view; }

    // Marks the rect (display coordinates) of the section's graphic view for redrawing.
    void refreshGraphicViewWithRect(NSRect rect) { emit needsDisplayInRect(rect); }
    // Marks the whole visible area of the graphic view for redrawing.
    void refreshGraphicView();

    // The background of the section's scroll view; none until the application gives one.
    const std::optional<pf::Color>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<pf::Color>& color)
    {
        m_backgroundColor = color;
        emit backgroundColorDidChange();
    }

    // Positional form: [class name, visible rect in the platform's rect text form, the grid's
    // array]. The rect is the scroll view's visible area once the views are built; before,
    // the stored visible rect, so a document read and written again without a window keeps it.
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

protected:
    // The graphic view the tab's scroll view shows.
    virtual std::unique_ptr<KRVGraphicView> makeDocumentView() const;

private:
    NSRect currentVisibleRect() const;
    NSRect paperRectInDisplay() const;
    static QString zoomFieldText(double zoom);
    void viewportDidResize();

    std::weak_ptr<KRVSectionItem> m_sectionItem;
    double m_zoomFactor = 1.0;
    NSRect m_visibleRect;
    std::shared_ptr<KRVGrid> m_grid;
    KRVDrawingView* m_graphicView = nullptr;
    QPointer<KRVScrollView> m_scrollView;
    std::optional<pf::Color> m_backgroundColor;
    // The clip's origin and zoom the last fit to the paper left; none once changed.
    std::optional<std::pair<NSPoint, double>> m_paperFit;
};
