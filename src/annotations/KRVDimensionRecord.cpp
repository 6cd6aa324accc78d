/*
 * Turns a dimension's style into a record value and back, and copies a dimension into a given
 * document. The copy is a round trip: the dimension is archived as a shape record against that
 * document and a new shape is read from the record. Reading a style has one checked path, which
 * says why it failed.
 */
#include "annotations/KRVDimension.h"

#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVDimensionStyleRecord.h"
#include "platform/IndexSet.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShapeRecord.h"

QVariant KRVDimension::dimensionStyleValue() const
{
    return m_style ? QVariant(KRVArrayOfArchiveDimensionStyle(*m_style)) : QVariant();
}

void KRVDimension::setDimensionStyleValue(const QVariant& record)
{
    QString problem;
    if (readDimensionStyleValue(record, problem))
        return;
    qWarning("a dimension is left without a style: %s", qPrintable(problem));
    // The failed read has left the former style in place. Clearing it here keeps a stale style
    // from passing for the one in the record.
    setDimensionStyle(nullptr);
}

bool KRVDimension::readDimensionStyleValue(const QVariant& record, QString& problem)
{
    std::shared_ptr<KRVAnnotationStyle> style =
        KRVUnArchiveDimensionStyleFromArray(record, problem);
    if (!style)
        return false;
    // The back pointer is set first because the next line moves the shared pointer away.
    style->setDimension(std::static_pointer_cast<KRVDimension>(sharedShape()));
    setDimensionStyle(std::move(style));
    return true;
}

QStringList KRVDimension::keysForStoreProperties()
{
    return {QStringLiteral("dimensionStyleValue"), QStringLiteral("numberString"),
            QStringLiteral("numOriginValue"), QStringLiteral("strSpaceWidth"),
            QStringLiteral("strSpaceHeight")};
}

std::shared_ptr<KRVDimension>
KRVDimension::copyWithGeneral(const std::shared_ptr<KRVGeneralManager>& general,
                              QString& error) const
{
    error.clear();
    if (!general) {
        error = QStringLiteral("a dimension is copied into no document");
        return nullptr;
    }
    const auto self = std::const_pointer_cast<KRVShape>(sharedShape());
    const QVariantMap used = general->usedColorToDictionaryFromShapes({self});
    // The dimension's colours join the document's user colours before the record is made against
    // that document.
    if (const std::shared_ptr<KRVColorManager> colors = general->colorManager())
        colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    const QVariantList record = KRVArrayOfArchiveShape(*this, *general);
    QStringList skipped;
    std::shared_ptr<KRVShape> copied =
        KRVUnArchiveShapeFromArray(QVariant(record), general, skipped, error);
    // The reader can return nothing with only the skipped list filled; its entries then become the
    // message.
    if (!copied && error.isEmpty())
        error = skipped.join(QStringLiteral("; "));
    return std::dynamic_pointer_cast<KRVDimension>(copied);
}
