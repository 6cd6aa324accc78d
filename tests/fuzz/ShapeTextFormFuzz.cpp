// The shape text form, as scripts give it: property-list text of one shape record or a list of
// them, read into shapes of a document made from the new-document template. A record is read or
// refused, never crashes; a shape read writes a record that reads back, and once the forms have
// settled (single precision, six decimals, the flags of the making context) the text written
// reads back to the same text.

#include "FuzzSupport.h"

#include "app/KRVDocument.h"
#include "platform/PropertyList.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

namespace {

struct FixtureDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVSectionItem> section;

    FixtureDocument()
    {
        QString path;
        QString error;
        fuzz::check(
            document->unArchiveFromData(KRVDocument::dataFromNewFileWithURL(path, error), error)
                .has_value(),
            "the new-document template reads", error);
        section = document->generalManager()->sectionManager()->items().at(0);
    }
};

FixtureDocument& fixture()
{
    static FixtureDocument document;
    return document;
}

QString textOf(const KRVShape& shape)
{
    QString error;
    const QString text = pf::PropertyList::toOpenStepText(
        shape.dictionaryOfArchiveShapeWithGeneral(fixture().document->generalManager().get()),
        error);
    fuzz::check(error.isEmpty(), "a shape's record writes as text", error);
    return text;
}

std::shared_ptr<KRVShape> shapeOf(const QString& text)
{
    QString error;
    const QVariant record = pf::PropertyList::fromOpenStepText(text, error);
    fuzz::check(record.typeId() == QMetaType::QVariantMap, "a written record reads as text", error);
    const std::shared_ptr<KRVShape> shape =
        KRVShape::unArchiveShapeFromDictionary(record.toMap(), fixture().section, error);
    fuzz::check(shape != nullptr, "a written record reads back",
                error + QStringLiteral("\n") + text);
    return shape;
}

void readRecord(const QVariantMap& record)
{
    QString error;
    const std::shared_ptr<KRVShape> shape =
        KRVShape::unArchiveShapeFromDictionary(record, fixture().section, error);
    if (!shape) {
        fuzz::check(!error.isEmpty(), "a refused record says why");
        return;
    }
    const QString settled = textOf(*shapeOf(textOf(*shape)));
    const QString again = textOf(*shapeOf(settled));
    fuzz::check(again == settled, "written text reads to the same text",
                settled + QStringLiteral("\n") + again);
}

} // namespace

TRALM_FUZZ_TARGET(shape_text_form)
{
    QString error;
    const QString text = pf::PropertyList::decodeText(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty())
        return 0;
    const QVariant value = pf::PropertyList::fromOpenStepText(text, error);
    if (value.typeId() == QMetaType::QVariantMap) {
        readRecord(value.toMap());
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList()) {
            if (element.typeId() == QMetaType::QVariantMap)
                readRecord(element.toMap());
        }
    }
    return 0;
}
