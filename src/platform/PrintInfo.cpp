#include "platform/PrintInfo.h"

#include <cmath>

namespace pf {

QSizeF PrintInfo::paperSize() const
{
    const QVariant value = m_dictionary.value(PaperSizeKey);
    if (value.canConvert<QSizeF>()) {
        const QSizeF size = value.toSizeF();
        if (std::isfinite(size.width()) && std::isfinite(size.height()))
            return size;
    }
    return QSizeF(595.0, 842.0);
}

QPageLayout PrintInfo::pageLayout() const
{
    const QSizeF paper = paperSize();
    const QMarginsF margins(leftMargin(), topMargin(), rightMargin(), bottomMargin());
    // A printer would clamp such margins into the paper and print pages of another size than
    // the form cut the drawing into.
    if (!(margins.left() >= 0) || !(margins.top() >= 0) || !(margins.right() >= 0) ||
        !(margins.bottom() >= 0) || !(margins.left() + margins.right() < paper.width()) ||
        !(margins.top() + margins.bottom() < paper.height()))
        return QPageLayout();
    // Printers know their papers upright; the orientation turns them.
    const bool landscape = paper.width() > paper.height();
    const QPageSize upright(landscape ? paper.transposed() : paper, QPageSize::Point);
    return QPageLayout(upright, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Point);
}

QVariantMap PrintInfo::storedDictionary() const
{
    QVariantMap stored = m_dictionary;
    const auto size = stored.find(PaperSizeKey);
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
        const double wide = pair.value(0).toDouble(&wideOk);
        const double high = pair.value(1).toDouble(&highOk);
        if (size->typeId() != QMetaType::QVariantList || pair.size() != 2 || !wideOk || !highOk ||
            !std::isfinite(wide) || !std::isfinite(high)) {
            error = QStringLiteral("The paper size of the print settings is not two numbers.");
            return false;
        }
        *size = QSizeF(wide, high);
    }
    printInfo = PrintInfo(std::move(dictionary));
    return true;
}

double PrintInfo::number(const QString& key, double fallback) const
{
    bool ok = false;
    const double value = m_dictionary.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

} // namespace pf
