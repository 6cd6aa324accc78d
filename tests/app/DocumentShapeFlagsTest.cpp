#include "EveryShapeKind.h"
#include "platform/KeyedArchiver.h"
#include "platform/PropertyList.h"
#include "shapes/KRVShapeRecord.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every shape of the sheet, group members and the shapes of part definitions included, in a
// stable order: what a drawing holds.
ShapeList heldShapes(const KRVDocument& document)
{
    ShapeList held;
    const auto addWithMembers = [&held](const auto& self,
                                        const std::shared_ptr<KRVShape>& shape) -> void {
        held.push_back(shape);
        if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
            for (const auto& child : group->children())
                self(self, child);
    };
    for (const auto& shape : firstSheet(document)->shapes())
        addWithMembers(addWithMembers, shape);
    for (const auto& item : document.generalManager()->partItemManager()->items())
        for (const auto& shape : item->shapes())
            addWithMembers(addWithMembers, shape);
    return held;
}

// The shape's stored values as the property-list form writes them, in readable text: its
// resources by name, colours, shadow, flag word, geometry and members.
std::string storedValues(const KRVShape& shape, const KRVGeneralManager& general)
{
    QString error;
    return pf::PropertyList::write(QVariant(KRVArrayOfArchiveShape(shape, general)),
                                   pf::PropertyListFormat::OpenStep, error)
        .toStdString();
}

QString flagsText(quint32 word)
{
    return QStringLiteral("0x%1").arg(word, 8, 16, QLatin1Char('0'));
}

} // namespace

// Regression: the keyed form cleared the shadow switch of every spline and the shadow and
// fill switches of every group, so the shadow of a boolean result could never be switched
// on again once the drawing was saved and opened. Both forms now give back every bit of every
// shape's flag word, and the values the shape stores.
TEST(DocumentShapeFlags, EveryShapeKindComesBackAsSavedInBothForms)
{
    const struct {
        const char* name;
        QString type;
    } forms[] = {
        {"property-list form", KRVDocument::plistBinaryTypeName()},
        {"keyed form", KRVDocument::codingTypeName()},
    };
    QTemporaryDir directory;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const auto written = everyShapeKind();
        QString error;
        const QByteArray data = written->dataOfType(form.type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const auto read =
            openFile(writeFile(directory, QStringLiteral("flange"), data), form.type, error);
        ASSERT_TRUE(read) << error.toStdString();

        // Colours are stored by their place in the document's list.
        for (const auto& document : {written, read})
            document->generalManager()->usedColorToDictionaryAllShapes();
        const ShapeList before = heldShapes(*written), after = heldShapes(*read);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            const KRVShape& saved = *before[i];
            const KRVShape& opened = *after[i];
            SCOPED_TRACE(saved.classNameForCoder().toStdString() + " " + std::to_string(i));
            ASSERT_EQ(opened.classNameForCoder(), saved.classNameForCoder());
            EXPECT_EQ(flagsText(opened.gFlags()), flagsText(saved.gFlags()));
            EXPECT_EQ(opened.canHasShadow(), saved.canHasShadow());
            EXPECT_EQ(opened.hasShadow(), saved.hasShadow());
            EXPECT_EQ(storedValues(opened, *read->generalManager()),
                      storedValues(saved, *written->generalManager()));
        }
        // The shadow panel's switch works on the results read back.
        for (const auto& shape : after) {
            if (!dynamic_cast<const KRVSpline*>(shape.get()))
                continue;
            shape->setHasShadow(false);
            shape->setHasShadow(true);
            EXPECT_TRUE(shape->hasShadow());
        }
    }
}

// Files are read as they always were where they hold no flag word for a shape: the word is 0
// but for the switches its class always has (an area, a curve, an outline to edit and fill).
TEST(DocumentShapeFlags, AShapeStoredWithoutAFlagWordTakesItsClassesSwitches)
{
    QTemporaryDir directory;
    QString error;
    QVariantMap archive =
        pf::PropertyList::read(everyShapeKind()->dataOfType(KRVDocument::codingTypeName(), error),
                               error)
            .toMap();
    QVariantList objects = archive.value(QStringLiteral("$objects")).toList();
    for (QVariant& object : objects) {
        QVariantMap fields = object.toMap();
        if (fields.remove(QStringLiteral("gFlags")))
            object = fields;
    }
    archive.insert(QStringLiteral("$objects"), objects);
    const auto read =
        openFile(writeFile(directory, QStringLiteral("old"), tralm::test::binaryPlist(archive)),
                 KRVDocument::codingTypeName(), error);
    ASSERT_TRUE(read) << error.toStdString();

    const struct {
        const char* className;
        quint32 flags;
    } rows[] = {
        {"KRVSpline", KRVShape::isCurvedFlag | KRVShape::isAreaFlag},
        {"KRVPolygon", KRVShape::editableFlag | KRVShape::canDrawFillFlag},
        {"KRVArc", KRVShape::isCurvedFlag | KRVShape::isAreaFlag},
        {"KRVRectangle", KRVShape::isAreaFlag},
        {"KRVGroup", 0},
        {"KRVPart", 0},
    };
    const ShapeList shapes = heldShapes(*read);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        const auto found =
            std::find_if(shapes.begin(), shapes.end(), [&](const std::shared_ptr<KRVShape>& s) {
                return s->classNameForCoder() == QLatin1String(row.className);
            });
        ASSERT_NE(found, shapes.end());
        EXPECT_EQ(flagsText((*found)->gFlags()), flagsText(row.flags));
    }
}
