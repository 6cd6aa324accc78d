/*
 * Cuts a document's form into pages, prints them and renders the stored preview bitmap. pageGrid
 * is the base of the printing side: the page count, each page's rect and the shift that drawRect
 * gives the sections all come from it, so they must agree. printWithPrinter settles the page
 * range, then the paper and the scale, and drawPages calls drawRect once a page. While a section
 * is drawn, m_sectionItem names it so that sectionItem() can answer; it is reset afterwards.
 * drawRect changes the origins of live sections for a moment and puts them back before it returns.
 */
#include "view/KRVRenderingView.h"

#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include "app/KRVDocument.h"
#include "platform/FileReplacement.h"
#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"
#include "platform/WrittenFileChecks.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionManager.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Pages along one side of the sheet: more would be no drawing anyone prints.
constexpr long maximumPagesAlongASide = 10000;
// Points: what the single-precision sizes of the paper and the pages may differ by.
constexpr double sliverPoints = 0.01;

// Null when the document, its manager or its form is missing; callers take that as having no
// pages.
std::shared_ptr<KRVFormItem> renderingViewForm(const KRVDocument* document)
{
    const std::shared_ptr<KRVGeneralManager> general =
        document ? document->generalManager() : nullptr;
    return general ? general->formItem() : nullptr;
}

} // namespace

KRVRenderingView::KRVRenderingView(NSRect frame, const std::shared_ptr<KRVDocument>& document)
    : m_frame(frame), m_document(document)
{
}

// Divides the form's print rect by its page counts to get the size of one page, then adds pages of
// that size until the paper is covered. The default grid, with zero pages, is the answer whenever
// the counts cannot be used.
KRVRenderingView::PageGrid KRVRenderingView::pageGrid() const
{
    const std::shared_ptr<KRVDocument> owner = document();
    const std::shared_ptr<KRVFormItem> form = renderingViewForm(owner.get());
    if (!form)
        return {};
    long across = 0, down = 0;
    form->numberOfPaperWidth(across, down);
    // Counts from a file: none below one, and no product that overflows.
    if (across <= 0 || down <= 0 || across > maximumPagesAlongASide ||
        down > maximumPagesAlongASide)
        return {};
    // Settings given for this print alone change the print rect, and with it the size of each
    // page.
    const NSRect print =
        m_printInfo ? form->printRectForPrintInfo(*m_printInfo) : form->printRect();
    const double pageWidth = print.size.width / double(across);
    const double pageHeight = print.size.height / double(down);
    const NSSize paper = form->paperRectInDisplay().size;
    // A paper larger than the form's pages printed only their part of it; the rest of it goes
    // on more pages. A sliver thinner than the rounding of the sizes needs no page.
    const auto covering = [](long pages, double paperLength, double pageLength) {
        if (!(pageLength > 0) || !std::isfinite(paperLength))
            return pages;
        // With pages 500 wide, two across and a paper of 1200, ceil(1199.99 / 500) gives 3 pages.
        // A paper of 1000.005 still gives 2, as the excess is below the sliver. The count never
        // drops below the form's own. Capping at one above the maximum keeps the cast to long in
        // range and still lets the check below refuse the grid.
        const double needed = std::ceil((paperLength - sliverPoints) / pageLength);
        return needed > double(pages) ? long(std::min(needed, double(maximumPagesAlongASide + 1)))
                                      : pages;
    };
    across = covering(across, paper.width, pageWidth);
    down = covering(down, paper.height, pageHeight);
    // Checked a second time because covering the paper may have raised counts that passed before.
    if (across > maximumPagesAlongASide || down > maximumPagesAlongASide)
        return {};
    const double width = pageWidth * double(across);
    const double height = pageHeight * double(down);
    // Added pages spread evenly to both sides of the print rect's middle, so the area's origin can
    // be negative: a print rect from 0 to 1000 covered by 1500 of pages starts at -250. drawRect
    // subtracts this origin.
    const NSPoint centre{print.origin.x + print.size.width / 2,
                         print.origin.y + print.size.height / 2};
    return {{{centre.x - width / 2, centre.y - height / 2}, {width, height}},
            {pageWidth, pageHeight},
            across,
            down};
}

bool KRVRenderingView::knowsPageRange(long& first, long& count) const
{
    first = 1;
    const PageGrid grid = pageGrid();
    // Each side is at most 10000, so the product is at most 100 million and fits a 32-bit long. An
    // empty grid gives 0, and the return value is true even then: callers must look at the count.
    count = grid.across * grid.down;
    return true;
}

NSRect KRVRenderingView::rectForPage(long page) const
{
    const std::shared_ptr<KRVDocument> owner = document();
    const std::shared_ptr<KRVFormItem> form = renderingViewForm(owner.get());
    const PageGrid grid = pageGrid();
    const long across = grid.across, down = grid.down;
    // An empty grid has across × down of 0, so every page is refused here, before the divisions
    // below could divide by zero.
    if (!form || page < 1 || page > across * down)
        return NSRect();
    const double width = grid.page.width;
    const double height = grid.page.height;
    const long j = page - 1;
    // With 3 across and 2 down, page 2 has j = 1. Print order 0 gives column 0, row 1, the page
    // below the first; any other order gives column 1, row 0, the page to its right.
    const bool acrossFirst = form->printOrder() != 0;
    const long column = acrossFirst ? j % across : j / down;
    const long row = acrossFirst ? j / across : j % down;
    // Rows are counted from the top but y grows upwards, so row 0 of 2 gets y = one page height
    // and row 1 gets y = 0.
    return {{double(column) * width, double(down - 1 - row) * height}, {width, height}};
}

std::shared_ptr<KRVSectionItem> KRVRenderingView::printedSection() const
{
    const std::shared_ptr<KRVDocument> owner = document();
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->generalManager() : nullptr;
    const std::shared_ptr<KRVSectionManager> sections =
        general ? general->sectionManager() : nullptr;
    if (std::shared_ptr<KRVSectionItem> layout = sections ? sections->layoutSectionItem() : nullptr)
        return layout;
    const KRVDrawWindowController* window = owner ? owner->drawWindowController() : nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = window ? window->currentTabViewItem() : nullptr;
    return tab ? tab->sectionItem() : nullptr;
}

// Moves the section's origin by the page grid's origin, draws, and moves it back. The rects from
// rectForPage start at the grid's corner, and this shift makes the drawing match them.
void KRVRenderingView::drawRect(NSRect rect)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    const std::shared_ptr<KRVSectionItem> section = printedSection();
    if (!context || !section)
        return;
    const NSPoint pages = pageGrid().area.origin;
    const NSPoint origin = section->originPoint();
    // With a grid starting at (-250, 0), a section origin of (100, 200) becomes (350, 200).
    const NSPoint shifted{origin.x - pages.x, origin.y - pages.y};
    const KRVDrawingView* shown =
        section->tabViewItem() ? section->tabViewItem()->graphicView() : nullptr;
    // The section's own view on screen is preferred as the view handed to the drawing; this one
    // stands in when the section has no tab or the tab no view.
    const KRVDrawingView* view = shown ? shown : this;
    m_sectionItem = section;
    section->setOriginPoint(shifted);
    // Called after each change of the origin, here and below, so that the section's transform is
    // set anew for the origin it now has.
    section->setTransform();
    if (const auto* layout = dynamic_cast<const KRVLayoutSectionItem*>(section.get())) {
        // The placed sections take the layout's shifted origin while the page is drawn.
        std::vector<std::pair<std::shared_ptr<KRVSectionItem>, NSPoint>> placed;
        // The old origins are all noted before any is changed. Holding shared pointers keeps these
        // sections alive until they are restored. Layout sections are left out, since the one
        // being printed has been shifted already.
        if (const std::shared_ptr<KRVSectionManager> manager = section->manager())
            for (const std::shared_ptr<KRVSectionItem>& other : manager->items())
                if (other && !dynamic_cast<const KRVLayoutSectionItem*>(other.get()))
                    placed.emplace_back(other, other->originPoint());
        for (const auto& [other, before] : placed) {
            other->setOriginPoint(shifted);
            other->setTransform();
        }
        context->saveGraphicsState();
        layout->drawSectionInRect(rect, view);
        section->drawShapesInRect(rect, view);
        context->restoreGraphicsState();
        for (const auto& [other, before] : placed) {
            other->setOriginPoint(before);
            other->setTransform();
        }
    } else {
        context->saveGraphicsState();
        section->drawShapesInRect(rect, view);
        context->restoreGraphicsState();
    }
    section->setOriginPoint(origin);
    section->setTransform();
    m_sectionItem.reset();
}

const pf::PrintInfo& KRVRenderingView::printInfo() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const pf::PrintInfo defaults;
    if (m_printInfo)
        return *m_printInfo;
    const std::shared_ptr<KRVDocument> owner = document();
    return owner ? owner->printInfo() : defaults;
}

double KRVRenderingView::printScale() const
{
    return document() || m_printInfo ? printInfo().scalingFactor() : 1.0;
}

// Works out the pages first, so that an empty range is refused before the printer's settings are
// touched. The paper is set before drawPages begins painting and before the resolution is read.
bool KRVRenderingView::printWithPrinter(QPrinter& printer, QString& error)
{
    long first = 1, count = 0;
    knowsPageRange(first, count);
    if (count < 1) {
        error = QStringLiteral("The form has no page to print.");
        return false;
    }
    long last = first + count - 1;
    // The chosen range is cut to the pages there are: of 6 pages, a choice of 5 to 9 prints 5 and
    // 6, while 7 to 9 is refused below. A last page of 0 leaves the end open.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, long(printer.fromPage()));
        if (printer.toPage() > 0)
            last = std::min(last, long(printer.toPage()));
        if (first > last) {
            error = QStringLiteral("The form has no page among the pages chosen.");
            return false;
        }
    }
    if (!takePaperOfPrintSettings(printer, error))
        return false;
    // A factor that is zero, negative, infinite or not a number would make the page transform
    // useless, so the pages are printed at full size instead.
    double scale = printScale();
    if (!std::isfinite(scale) || !(scale > 0))
        scale = 1;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printToPdfFile(printer, first, last, scale, error);
    if (!drawPages(printer, printer.resolution(), first, last, scale, error))
        return false;
    error.clear();
    return true;
}

bool KRVRenderingView::printToPdfFile(QPrinter& printer, long first, long last, double scale,
                                      QString& error)
{
    // The printer writes beside the file and the result takes the file's place only once it is
    // whole: a disk that fills up, or a file that would pass the size limit, leaves the old file
    // as it was rather than cut off. The printer's own PDF engine is kept for the options of its
    // dialog (grayscale among them), though it says nothing of a write that fails, so what it
    // wrote is read back and checked.
    const QString path = printer.outputFileName();
    const QFileInfo target(path);
    // Put in the target's own directory, so that it is written to the same disk. The object
    // deletes its file when it goes out of scope, which covers the early returns.
    QTemporaryFile beside(
        target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!beside.open()) {
        error =
            QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, beside.errorString());
        return false;
    }
    printer.setOutputFileName(beside.fileName());
    const bool drawn = drawPages(printer, printer.resolution(), first, last, scale, error);
    // Put back before the result is looked at, so that the caller's printer keeps its own file
    // name after a failure too.
    printer.setOutputFileName(path);
    if (!drawn)
        return false;
    // Read only after drawPages has ended the painter, when the printer has finished its output.
    const QByteArray written = beside.readAll();
    QString reason;
    if (!pf::isWholePdf(written)) {
        // The printer's engine keeps the error of the write to itself.
        reason =
            pf::reasonFileWasCutOff(beside.fileName(), written.size())
                .value_or(QStringLiteral("the printer stopped writing before the end of the file"));
    } else {
        // The bytes are in memory by now, so the temporary file goes first and frees its space for
        // the final write. From here on an empty reason means success.
        beside.remove();
        pf::replaceFileContents(path, written, reason);
    }
    if (!reason.isEmpty()) {
        error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, reason);
        return false;
    }
    error.clear();
    return true;
}

bool KRVRenderingView::drawPages(QPagedPaintDevice& device, int resolution, long first, long last,
                                 double scale, QString& error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("The printer cannot be started.");
        return false;
    }
    // The view's points to the device's units, y turned down: a page's rect fills the paper
    // inside the margins.
    const double units = scale * resolution / 72.0;
    bool drawn = true;
    for (long page = first; page <= last; ++page) {
        // Beginning the painter has already started the first page, so a new one is asked for only
        // between pages.
        if (page > first && !device.newPage()) {
            drawn = false;
            break;
        }
        const NSRect r = rectForPage(page);
        // With 10 units a point and a page rect at (500, 0) of 500 × 700, the view's point (500,
        // 700) lands on (0, 0) and (500, 0) lands on (0, 7000).
        painter.save();
        painter.setTransform(QTransform(units, 0, 0, -units, -r.origin.x * units,
                                        (r.origin.y + r.size.height) * units));
        // Set after the transform, so it is in the view's points. It keeps shapes that cross a
        // page's edge from running into the margins.
        painter.setClipRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
        {
            // Makes the painter the current context, which is where drawRect looks for it. The
            // scope closes before the painter's state is restored.
            pf::GraphicsContext::Scope scope(painter, false);
            drawRect(r);
        }
        painter.restore();
    }
    // end() stands first so that it runs even when a new page has failed.
    if (!painter.end() || !drawn) {
        error = QStringLiteral("The printer stopped before every page was printed.");
        return false;
    }
    return true;
}

bool KRVRenderingView::takePaperOfPrintSettings(QPrinter& printer, QString& error) const
{
    const QPageLayout layout = document() || m_printInfo ? printInfo().pageLayout() : QPageLayout();
    if (!layout.isValid()) {
        error = QStringLiteral("The margins of the print settings leave no room on the paper.");
        return false;
    }
    // Puts the painter's origin at the corner inside the margins, which the transform in drawPages
    // counts on.
    printer.setFullPage(false);
    if (printer.setPageLayout(layout))
        return true;
    // A printer that cannot print as near the edge keeps its own margins: the pages keep
    // their scale and lose what lies under those margins.
    if (printer.setPageSize(layout.pageSize()) && printer.setPageOrientation(layout.orientation()))
        return true;
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    error = QStringLiteral("The printer cannot take the paper of the print settings "
                           "(%1 × %2 mm).")
                .arg(paper.width(), 0, 'f', 0)
                .arg(paper.height(), 0, 'f', 0);
    return false;
}

// Draws the section at its present origin, without the shift that drawRect makes. Empty data with
// an empty error means there is nothing to preview; a reason in the error means the encoding
// failed.
QByteArray
KRVRenderingView::bitmapImageRepWithSectionItem(const std::shared_ptr<KRVSectionItem>& section,
                                                NSRect paperRect, QString& error)
{
    error.clear();
    const double longer = std::max(paperRect.size.width, paperRect.size.height);
    // A paper without area gives no preview rather than a division by zero.
    if (!section || !std::isfinite(longer) || !(paperRect.size.width > 0) ||
        !(paperRect.size.height > 0) || !std::isfinite(paperRect.origin.x) ||
        !std::isfinite(paperRect.origin.y))
        return QByteArray();
    const double scale = previewLongerSidePixels / longer;
    // A paper of 600 × 800 gets a scale of 1.5 and a bitmap of 900 × 1200. A strip so thin that
    // its shorter side comes to less than one pixel gives no preview.
    const double wide = std::trunc(paperRect.size.width * scale);
    const double high = std::trunc(paperRect.size.height * scale);
    if (!(wide >= 1) || !(high >= 1))
        return QByteArray();
    QImage bitmap(int(wide), int(high), QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    m_sectionItem = section;
    {
        // The block closes the graphics scope before the bitmap is encoded.
        pf::GraphicsContext::Scope scope(bitmap);
        pf::GraphicsContext& context = scope.context();
        // Brings the paper rect's origin to the bitmap's origin and scales points to pixels.
        context.concat(QTransform(scale, 0, 0, scale, -paperRect.origin.x * scale,
                                  -paperRect.origin.y * scale));
        context.saveGraphicsState();
        if (const auto* layout = dynamic_cast<const KRVLayoutSectionItem*>(section.get()))
            layout->drawSectionInRect(paperRect, this);
        section->drawShapesInRect(paperRect, this);
        context.restoreGraphicsState();
    }
    m_sectionItem.reset();
    return pf::tiffData(bitmap, error);
}
