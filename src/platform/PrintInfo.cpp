/*
 * Turns one loosely typed dictionary into a page layout or an unattended print job, and converts
 * it to and from the form documents store. The two readings treat bad entries differently: paper
 * and margins fall back to defaults, while a bad page or copy number stops the job with an error.
 * The paper size is a QSizeF in memory and a list of two numbers when stored, so the two
 * dictionary conversions have to stay in step.
 */
#include "platform/PrintInfo.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include <cmath>
#include <optional>

namespace pf {

bool PrintInfo::isJobKey(const QString& key)
{
    return key == PrinterNameKey || key == CopiesKey || key == FirstPageKey || key == LastPageKey ||
           key == JobDispositionKey || key == JobSavingURLKey;
}

QSizeF PrintInfo::paperSize() const
{
    const QVariant value = m_dictionary.value(PaperSizeKey);
    if (value.canConvert<QSizeF>()) {
        const QSizeF size = value.toSizeF();
        // NaN and infinite sizes fall back to the default paper. Zero or negative ones pass here
        // and are refused by pageLayout().
        if (std::isfinite(size.width()) && std::isfinite(size.height()))
            return size;
    }
    return QSizeF(595.0, 842.0);
}

QPageLayout PrintInfo::pageLayout() const
{
    const QSizeF paper = paperSize();
    // The negated comparisons below also fail on NaN, and they refuse margins that exactly use up
    // the paper: with the default 72 left and right, paper 144 wide gives an invalid layout, while
    // 595 leaves 451 to draw on.
    const QMarginsF margins(leftMargin(), topMargin(), rightMargin(), bottomMargin());
    // A printer would clamp such margins into the paper and print pages of another size than
    // the form cut the drawing into.
    if (!(margins.left() >= 0) || !(margins.top() >= 0) || !(margins.right() >= 0) ||
        !(margins.bottom() >= 0) || !(margins.left() + margins.right() < paper.width()) ||
        !(margins.top() + margins.bottom() < paper.height()))
        return QPageLayout();
    // Printers know their papers upright; the orientation turns them.
    const bool landscape = paper.width() > paper.height();
    // Paper of 842 x 595 becomes 595 x 842 marked Landscape. The margins are not swapped, because
    // QPageLayout takes them for the page as turned. Square paper counts as portrait.
    const QPageSize upright(landscape ? paper.transposed() : paper, QPageSize::Point);
    return QPageLayout(upright, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Point);
}

namespace {

// A job entry that must be a whole number from 1: none when it is missing.
bool positiveWholeNumber(const QVariantMap& dictionary, const QString& key,
                         std::optional<int>& number, QString& error)
{
    // A missing entry is a success that leaves the number empty, so the caller can keep the
    // printer's own setting.
    const auto found = dictionary.find(key);
    if (found == dictionary.end())
        return true;
    bool ok = false;
    const double value = found->toDouble(&ok);
    // The negated test catches NaN too, and the upper bound keeps the cast to int in range. 2.5
    // fails because its floor is 2; the text "2" converts and passes.
    if (!ok || !(value >= 1) || value > 1e6 || value != std::floor(value)) {
        error = QStringLiteral("The print setting %1 must be a whole number from 1, not \"%2\".")
                    .arg(key, found->toString());
        return false;
    }
    number = int(value);
    return true;
}

} // namespace

// Each failure returns before the first setter runs, so a refused job leaves the printer as it
// was. Keep new checks ahead of the setters.
bool PrintInfo::setUpPrinterForJob(QPrinter& printer, QString& error) const
{
    std::optional<int> copies, firstPage, lastPage;
    if (!positiveWholeNumber(m_dictionary, CopiesKey, copies, error) ||
        !positiveWholeNumber(m_dictionary, FirstPageKey, firstPage, error) ||
        !positiveWholeNumber(m_dictionary, LastPageKey, lastPage, error))
        return false;
    if (m_dictionary.value(JobDispositionKey).toString() == SaveJobDisposition) {
        const QString saving = m_dictionary.value(JobSavingURLKey).toString();
        const QUrl url(saving);
        const QString path = url.isLocalFile() ? url.toLocalFile() : saving;
        if (path.isEmpty()) {
            error = QStringLiteral("A print to a file needs the file (%1).").arg(JobSavingURLKey);
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    } else {
        const QString name = m_dictionary.value(PrinterNameKey).toString();
        const QPrinterInfo chosen =
            name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (chosen.isNull()) {
            error = name.isEmpty() ? QStringLiteral("No printer is set up.")
                                   : QStringLiteral("There is no printer \"%1\".").arg(name);
            return false;
        }
        // The caller's printer may still be set to PDF output, so the format is set here as well.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(chosen.printerName());
    }
    if (copies)
        printer.setCopyCount(*copies);
    // One bound is enough to switch to a page range: a last page of 5 alone prints 1 to 5. With
    // neither, the printer's range is left alone.
    if (firstPage || lastPage) {
        printer.setPrintRange(QPrinter::PageRange);
        // No last page: to the end of the form, which the print view clamps to.
        printer.setFromTo(firstPage.value_or(1), lastPage.value_or(1000000));
    }
    return true;
}

QVariantMap PrintInfo::storedDictionary() const
{
    QVariantMap stored = m_dictionary;
    const auto size = stored.find(PaperSizeKey);
    // A QSizeF has no property-list kind (plistValueKind() calls it unsupported), so it is
    // replaced, in the copy only.
    if (size != stored.end() && size->typeId() == QMetaType::QSizeF) {
        const QSizeF paper = size->toSizeF();
        *size = QVariantList{paper.width(), paper.height()};
    }
    return stored;
}

bool PrintInfo::fromStoredDictionary(const QVariant& stored, PrintInfo& printInfo, QString& error)
{
    if (stored.typeId() != QMetaType::QVariantMap) {
        error = QStringLiteral("The print settings are not a dictionary.");
        return false;
    }
    QVariantMap dictionary = stored.toMap();
    const auto size = dictionary.find(PaperSizeKey);
    if (size != dictionary.end()) {
        const QVariantList pair = size->toList();
        bool wideOk = false;
        bool highOk = false;
        // value() on a short list gives an invalid QVariant, whose conversion reports failure, so
        // this is sound before the length is checked below.
        const double wide = pair.value(0).toDouble(&wideOk);
        const double high = pair.value(1).toDouble(&highOk);
        if (size->typeId() != QMetaType::QVariantList || pair.size() != 2 || !wideOk || !highOk ||
            !std::isfinite(wide) || !std::isfinite(high)) {
            error = QStringLiteral("The paper size of the print settings is not two numbers.");
            return false;
        }
        *size = QSizeF(wide, high);
    }
    // Assigned only once the checks have passed: on failure the caller's settings stay unchanged.
    // Entries other than the paper size are taken over unchecked.
    printInfo = PrintInfo(std::move(dictionary));
    return true;
}

double PrintInfo::number(const QString& key, double fallback) const
{
    // A missing key gives an invalid QVariant and so the fallback; a number kept as text, such as
    // "36", still counts.
    bool ok = false;
    const double value = m_dictionary.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace pf
