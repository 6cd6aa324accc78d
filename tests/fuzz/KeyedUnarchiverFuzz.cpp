// Keyed archives of a document's resources and of rich text, read with the
// allow-list a document reader uses: every input decodes or gives an error, and
// whatever decodes writes back into an archive.

#include "FuzzSupport.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/TextStorage.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

namespace {

// A shape of nothing but the base shape's keyed form, so that the sections' shapes decode.
class FuzzCodingShape : public KRVShape {
public:
    // Has to equal the name this class is registered under in documentClasses(), because shapes
    // written in the first pass are decoded through that table in the second.
    QString classNameForCoder() const override { return QStringLiteral("FuzzCodingShape"); }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<FuzzCodingShape>();
    }
};

// The allow-list for both passes. It is built on the first call and then shared by every later
// input, so the reference stays valid for the life of the program.
const pf::CodingClasses& documentClasses()
{
    static const pf::CodingClasses classes = [] {
        pf::CodingClasses c;
        KRVGeneralManager::addCodingClasses(c);
        c.add<KRVSectionManager>(KRVSectionManager::className());
        KRVSectionManager::addItemCodingClasses(c);
        KRVCurves::addCodingClasses(c);
        KRVVertexes::addCodingClasses(c);
        c.add<KRVHatchItem>(QStringLiteral("KRVHatchItem"));
        c.add<FuzzCodingShape>(QStringLiteral("FuzzCodingShape"));
        c.add<pf::TextStorage>(pf::TextStorage::className());
        return c;
    }();
    return classes;
}

} // namespace

TRALM_FUZZ_TARGET(keyed_unarchiver)
{
    // bytesOf makes no copy, so this reads straight from the caller's buffer, which has to stay in
    // place while the unarchiver is in use.
    pf::KeyedUnarchiver unarchiver(fuzz::bytesOf(data, size), documentClasses());
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    const auto sections =
        unarchiver.decodeObjectOfClass<KRVSectionManager>(QStringLiteral("Dc_SM"));
    const QVariant root = unarchiver.decodeObject(QStringLiteral("root"));
    const QVariant hatches = unarchiver.decodeObject(QStringLiteral("hatches"));
    const QVariant extra = unarchiver.decodeObject(QStringLiteral("extra"));
    // One check after all five reads: an error recorded by any of them ends the run as an accepted
    // outcome, and nothing decoded is written.
    if (unarchiver.hasError())
        return 0;

    pf::KeyedArchiver archiver;
    archiver.encodeObject(general, QStringLiteral("Dc_GM"));
    archiver.encodeObject(sections, QStringLiteral("Dc_SM"));
    archiver.encodeObject(root, QStringLiteral("root"));
    archiver.encodeObject(hatches, QStringLiteral("hatches"));
    archiver.encodeObject(extra, QStringLiteral("extra"));
    // Finishing comes before the error check, so that the check covers the closing step as well as
    // the five encodes.
    const QByteArray written = archiver.finishEncoding();
    fuzz::check(!archiver.hasError(), "what decodes writes back", archiver.errorString());

    // The second pass reads the same five keys with the same allow-list. Its results are dropped:
    // it asks only that decoding gives no error, not that the values equal the first ones.
    pf::KeyedUnarchiver again(written, documentClasses());
    again.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    again.decodeObjectOfClass<KRVSectionManager>(QStringLiteral("Dc_SM"));
    again.decodeObject(QStringLiteral("root"));
    again.decodeObject(QStringLiteral("hatches"));
    again.decodeObject(QStringLiteral("extra"));
    fuzz::check(!again.hasError(), "what was written decodes", again.errorString());
    return 0;
}
