#include "platform/PdfPicture.h"

#include <poppler-qt6.h>

#include <QLoggingCategory>

#include <cmath>
#include <mutex>

namespace pf {

namespace {

Q_LOGGING_CATEGORY(lcPdfPicture, "tralm.platform.pdf", QtWarningMsg)

constexpr qint64 pdfKeptRenderingPixels = qint64(2560) * 1600;

// The renderer reports each fault of a damaged file on standard error; they go to the log
// instead, where the caller's own message for the user is enough.
void routePdfRendererMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction(
            [](const QString& message, const QVariant&) {
                qCDebug(lcPdfPicture, "%s", qUtf8Printable(message));
            },
            QVariant());
    });
}

} // namespace

struct PdfPicture::Private {
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<Poppler::Page> page;
    QSizeF size;
    QSize lastWhole;
    QRect lastPart;
    QImage lastRendering;
};

bool PdfPicture::isPdfData(const QByteArray& data)
{
    return data.startsWith("%PDF");
}

std::unique_ptr<PdfPicture> PdfPicture::pictureWithData(const QByteArray& data, QString& error,
                                                        int page)
{
    if (data.isEmpty()) {
        error = QStringLiteral("The PDF data is empty.");
        return nullptr;
    }
    if (!isPdfData(data)) {
        error = QStringLiteral("The data is not a PDF document.");
        return nullptr;
    }
    routePdfRendererMessages();
    auto d = std::make_unique<Private>();
    d->document = Poppler::Document::loadFromData(data);
    if (!d->document) {
        error = QStringLiteral("The PDF document is damaged and cannot be read.");
        return nullptr;
    }
    if (d->document->isLocked()) {
        error = QStringLiteral("The PDF document is protected by a password.");
        return nullptr;
    }
    if (d->document->numPages() < 1) {
        error = QStringLiteral("The PDF document has no page.");
        return nullptr;
    }
    if (page < 0 || page >= d->document->numPages()) {
        error = QStringLiteral("The PDF document has no page %1; it has %2.")
                    .arg(page + 1)
                    .arg(d->document->numPages());
        return nullptr;
    }
    d->page = d->document->page(page);
    if (!d->page) {
        error = QStringLiteral("The page of the PDF document is damaged and cannot be read.");
        return nullptr;
    }
    d->size = d->page->pageSizeF();
    if (!(d->size.width() > 0) || !(d->size.height() > 0) || !std::isfinite(d->size.width()) ||
        !std::isfinite(d->size.height())) {
        error = QStringLiteral("The page of the PDF document has no area.");
        return nullptr;
    }
    // Smooth edges, and no paper: where the page draws nothing the drawing under it shows.
    d->document->setRenderHint(Poppler::Document::Antialiasing);
    d->document->setRenderHint(Poppler::Document::TextAntialiasing);
    d->document->setRenderHint(Poppler::Document::IgnorePaperColor);
    error.clear();
    return std::unique_ptr<PdfPicture>(new PdfPicture(std::move(d)));
}

PdfPicture::PdfPicture(std::unique_ptr<Private> d) : d(std::move(d)) {}

PdfPicture::~PdfPicture() = default;

int PdfPicture::pageCount() const
{
    return d->document->numPages();
}

QSizeF PdfPicture::size() const
{
    return d->size;
}

QImage PdfPicture::render(const QSize& whole, const QRect& part) const
{
    if (whole.isEmpty() || part.isEmpty() || whole.width() > maxWholeSide ||
        whole.height() > maxWholeSide || !QRect(QPoint(0, 0), whole).contains(part) ||
        qint64(part.width()) * part.height() > maxPartPixels)
        return {};
    if (whole == d->lastWhole && part == d->lastPart)
        return d->lastRendering;
    // The renderer sizes the page by resolution: the page in points at that many dots an
    // inch is the whole.
    const double xDotsPerInch = 72.0 * whole.width() / d->size.width();
    const double yDotsPerInch = 72.0 * whole.height() / d->size.height();
    QImage rendering = d->page->renderToImage(xDotsPerInch, yDotsPerInch, part.x(), part.y(),
                                              part.width(), part.height());
    if (rendering.size() != part.size())
        rendering = QImage();
    // A rendering the size of a screen is kept; a larger one (a page for a printer) is not
    // asked again soon and would hold much memory.
    if (qint64(part.width()) * part.height() <= pdfKeptRenderingPixels) {
        d->lastWhole = whole;
        d->lastPart = part;
        d->lastRendering = rendering;
    }
    return rendering;
}

} // namespace pf
