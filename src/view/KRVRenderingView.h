#pragma once

#include "geometry/KRVPoint.h"
#include "platform/PrintInfo.h"
#include "shapes/KRVDrawingView.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class KRVDocument;
class KRVSectionItem;
class QPagedPaintDevice;
class QPrinter;

// The off-screen view that draws a document's sheets where no window shows them: the print
// view, which cuts the form's printable area into pages across and down, and the maker of the
// preview image stored with every document. It draws as the layout sheet draws, not to the
// screen; its coordinates are display points, y up.
class KRVRenderingView : public KRVDrawingView {
public:
    static constexpr double previewLongerSidePixels = 1200;

    KRVRenderingView(NSRect frame, const std::shared_ptr<KRVDocument>& document);

    Kind drawingViewKind() const override { return Kind::Layout; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_sectionItem.lock(); }
    double zoomFactor() const override { return 1; }
    NSRect frame() const { return m_frame; }
    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<KRVDocument>& document) { m_document = document; }

    // The pages laid side by side over the sheet: the form's pages across and down, with as
    // many more rows and columns of pages of the same size as it takes to cover the whole
    // paper, all centred on it.
    struct PageGrid {
        NSRect area;
        NSSize page;
        long across = 0;
        long down = 0;
    };
    PageGrid pageGrid() const;
    // The pages are 1 to across × down of the page grid; none without a form or with no page
    // across or down.
    bool knowsPageRange(long& first, long& count) const;
    // The part of the page grid (its lower-left corner at the view's origin) that the page
    // (from 1) shows: page 1 is the top-left page, the next ones go down the column first
    // (print order 0) or along the row first. The zero rect for a page outside the range.
    NSRect rectForPage(long page) const;
    // Draws the document's paper for printing, shifted so that the page grid starts at the
    // origin: the layout sheet with the sections placed on it, whichever tab the window shows
    // (the tab shown only for a document without a layout sheet). Every section has its own
    // origin back when it returns.
    void drawRect(NSRect rect);
    // The print settings the pages are cut and printed by: those given for this print alone,
    // else the document's.
    const pf::PrintInfo& printInfo() const;
    void setPrintInfo(pf::PrintInfo settings) { m_printInfo = std::move(settings); }
    // The scaling factor of the print settings.
    double printScale() const;
    // Prints every page (those of the printer's page range, when it has one) in page order,
    // each on a paper of the printer, scaled by printScale. The printer first takes the
    // paper, orientation and margins of the print settings: they are what the
    // form cut the drawing into pages by. A printer that writes a PDF file replaces the file
    // only once the whole file is written: until then the file there stays as it was, and
    // nothing is left beside it. False and the reason when there is no page to print, the
    // print settings leave no room, the printer cannot take their paper, cannot be painted on
    // or stops before the last page, or the file cannot be written (the system's words for
    // why: "No space left on device", "File too large").
    bool printWithPrinter(QPrinter& printer, QString& error);

    // The section (the layout sheet: its own shapes and the sections arranged on it) drawn
    // in the rect (display coordinates) on white into a bitmap whose longer side is 1200
    // pixels, as LZW-compressed TIFF. Empty data without a section or for a rect without
    // area (no preview), and when the image cannot be made (the reason in `error`).
    QByteArray bitmapImageRepWithSectionItem(const std::shared_ptr<KRVSectionItem>& section,
                                             NSRect paperRect, QString& error);

private:
    std::shared_ptr<KRVSectionItem> printedSection() const;
    bool takePaperOfPrintSettings(QPrinter& printer, QString& error) const;
    bool printToPdfFile(QPrinter& printer, long first, long last, double scale, QString& error);
    // Paints the pages from first to last on the device; false and the reason when the device
    // cannot be painted on, cannot start a page or cannot end.
    bool drawPages(QPagedPaintDevice& device, int resolution, long first, long last, double scale,
                   QString& error);

    NSRect m_frame;
    std::weak_ptr<KRVDocument> m_document;
    std::weak_ptr<KRVSectionItem> m_sectionItem;
    std::optional<pf::PrintInfo> m_printInfo;
};
