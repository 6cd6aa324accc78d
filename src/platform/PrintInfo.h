#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QPrinter;

namespace pf {

// A document's print settings: paper size, margins and scaling, in points,
// kept in one dictionary under the platform's keys so that scripts and
// archives can carry it whole. A missing or unreadable entry answers its
// default: A4 paper, 72 points left and right, 90 top and bottom, scale 1.
class PrintInfo {
public:
    static inline const QString PaperSizeKey = QStringLiteral("NSPaperSize");
    static inline const QString LeftMarginKey = QStringLiteral("NSLeftMargin");
    static inline const QString RightMarginKey = QStringLiteral("NSRightMargin");
    static inline const QString TopMarginKey = QStringLiteral("NSTopMargin");
    static inline const QString BottomMarginKey = QStringLiteral("NSBottomMargin");
    static inline const QString ScalingFactorKey = QStringLiteral("NSPrintScalingFactor");
    // The job a print without its dialog makes: the printer by name (the system's default
    // without one), the copies, the first and last page, and whether it goes to a PDF file.
    static inline const QString PrinterNameKey = QStringLiteral("NSPrinterName");
    static inline const QString CopiesKey = QStringLiteral("NSCopies");
    static inline const QString FirstPageKey = QStringLiteral("NSFirstPage");
    static inline const QString LastPageKey = QStringLiteral("NSLastPage");
    static inline const QString JobDispositionKey = QStringLiteral("NSJobDisposition");
    static inline const QString SaveJobDisposition = QStringLiteral("NSPrintSaveJob");
    static inline const QString JobSavingURLKey = QStringLiteral("NSJobSavingURL");

    // Whether the key is one of the job entries above, which say where a print goes, not
    // what paper it is printed on.
    static bool isJobKey(const QString& key);

    PrintInfo() = default;
    explicit PrintInfo(QVariantMap dictionary) : m_dictionary(std::move(dictionary)) {}

    QVariantMap& dictionary() { return m_dictionary; }
    const QVariantMap& dictionary() const { return m_dictionary; }

    QSizeF paperSize() const;
    void setPaperSize(QSizeF size) { m_dictionary.insert(PaperSizeKey, size); }
    double leftMargin() const { return number(LeftMarginKey, 72.0); }
    void setLeftMargin(double margin) { m_dictionary.insert(LeftMarginKey, margin); }
    double rightMargin() const { return number(RightMarginKey, 72.0); }
    void setRightMargin(double margin) { m_dictionary.insert(RightMarginKey, margin); }
    double topMargin() const { return number(TopMarginKey, 90.0); }
    void setTopMargin(double margin) { m_dictionary.insert(TopMarginKey, margin); }
    double bottomMargin() const { return number(BottomMarginKey, 90.0); }
    void setBottomMargin(double margin) { m_dictionary.insert(BottomMarginKey, margin); }
    double scalingFactor() const { return number(ScalingFactorKey, 1.0); }
    void setScalingFactor(double factor) { m_dictionary.insert(ScalingFactorKey, factor); }

    // The page as printers take it: the paper upright, turned to landscape when it is wider
    // than high, with the margins on the turned page; all in points. An invalid layout when
    // the paper has no area, a margin is negative or the margins leave no room between them.
    QPageLayout pageLayout() const;

    // Sets the printer up for a job printed without the dialog, from the job entries above:
    // a save job writes a PDF file at the saving URL (a file URL or a path), any other job
    // goes to the named or default printer. False, with the reason, for a printer that is not
    // there, no printer at all, a save job without a file, or copies or pages that are no
    // whole numbers from 1.
    bool setUpPrinterForJob(QPrinter& printer, QString& error) const;

    // The dictionary in property-list values, as documents store it: the paper size as the
    // array [width, height].
    QVariantMap storedDictionary() const;
    // Print settings from their stored dictionary; false and an error for a value that is
    // no such dictionary.
    static bool fromStoredDictionary(const QVariant& stored, PrintInfo& printInfo, QString& error);

    bool operator==(const PrintInfo& other) const { return m_dictionary == other.m_dictionary; }

private:
    double number(const QString& key, double fallback) const;

    QVariantMap m_dictionary;
};

} // namespace pf
