#include "annotations/KRVDimension.h"

#include "annotations/KRVAnnotationStyle.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVStyleManager.h"
#include "scripting/annotations/KRVDimensionStyleTextForm.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVDimension::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShapeWithString::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("dim_style"),
                  m_style ? KRVDictionaryOfArchiveDimensionStyle(*m_style) : QVariantMap());
    record.insert(QStringLiteral("dim_str"), KRVShapeText::nameData(currentString()));
    record.insert(QStringLiteral("dim_str_origin"), numOriginValue());
    record.insert(QStringLiteral("dim_str_width_space"), strSpaceWidth());
    record.insert(QStringLiteral("dim_str_height_space"), strSpaceHeight());
    return record;
}

void KRVDimension::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                KRVGeneralManager& general)
{
    KRVShapeWithString::unArchiveShapeFromDictionary(record, general);
    std::shared_ptr<KRVAnnotationStyle> style;
    if (const std::optional<QVariantMap> styleRecord = record.record(QStringLiteral("dim_style")))
        style = KRVUnArchiveDimensionStyleFromDictionary(record.recordWithValues(*styleRecord));
    // A dimension cannot be drawn without a style: a record that names no style class gives
    // the current style of the dimension's kind, or a new one.
    if (!style) {
        const std::shared_ptr<KRVStyleManager> styles = general.styleManager();
        style = styles ? styles->currentStyleOfStyleClass(styleClass()) : nullptr;
        if (!style)
            style = styleClass()();
    }
    style->setDimension(std::static_pointer_cast<KRVDimension>(sharedShape()));
    setDimensionStyle(std::move(style));
    // The text goes into the number string whatever the flag word says the dimension shows.
    if (const std::optional<QString> text = record.nameData(QStringLiteral("dim_str")))
        setNumberString(*text);
    if (const std::optional<KRVPoint> origin = record.point(QStringLiteral("dim_str_origin")))
        setNumOrigin(*origin);
    if (const std::optional<double> width = record.real(QStringLiteral("dim_str_width_space")))
        setStrSpaceWidth(*width);
    if (const std::optional<double> height = record.real(QStringLiteral("dim_str_height_space")))
        setStrSpaceHeight(*height);
}
