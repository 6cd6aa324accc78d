/*
 * Builds a general manager holding a colour manager and a filled-in form, sends it through a keyed
 * archive, and checks which values come back, which fall back to defaults and which archives the
 * reader turns down. The tests share one path: generalWithColoursAndForm makes the object,
 * archived turns it into bytes under the key Dc_GM, and a KeyedUnarchiver given the list from
 * resourceClasses rebuilds it. That list must name the manager classes in the archive, or decoding
 * ends in an error.
 */
#include "resources/KRVGeneralManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVFormItem.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::shared_ptr<KRVGeneralManager> generalWithColoursAndForm()
{
    const auto general = KRVGeneralManager::make();
    auto colors = std::make_shared<KRVColorManager>();
    // The link runs both ways: setGeneral gives the colour manager its owner, and setManager below
    // files it with the general.
    colors->setGeneral(general);
    colors->addColor(pf::Color(0.1, 0.2, 0.3));
    colors->setCurrentStrokeColor(pf::Color::redColor());
    colors->setCurrentFillColor(pf::Color::blueColor());
    general->setManager(colors);
    const auto& form = general->formItem();
    form->setFormName(QStringLiteral("平面図"));
    form->setSheetType(9);
    form->setOrient(0);
    form->setNumOfHeight(2);
    form->setNumOfWidth(3);
    // 420.5 is exact as a float and 0.1 is not, so comparing both exactly after decoding shows
    // that neither is rounded on the way.
    form->setPaperWidth(420.5f);
    form->setPaperHeight(0.1f);
    form->setPrintOrder(1);
    return general;
}

QByteArray archived(const std::shared_ptr<KRVGeneralManager>& general)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(general, QStringLiteral("Dc_GM"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

pf::CodingClasses resourceClasses()
{
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    return classes;
}

} // namespace

TEST(KeyedResources, GeneralManagerRoundTrips)
{
    const QByteArray data = archived(generalWithColoursAndForm());
    pf::KeyedUnarchiver unarchiver(data, resourceClasses());
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(general);
    EXPECT_FALSE(general->document());
    EXPECT_FALSE(general->hasUsedItemsDictionary());
    EXPECT_EQ(general->managersDic().keys(), QStringList{"KRVColorManager"});

    // The colour manager keeps only its owner in this form.
    const auto colors = general->colorManager();
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->general(), general);
    EXPECT_TRUE(colors->userColors().isEmpty());
    // Red and blue were set before archiving, so black and no fill are simply what a decoded
    // colour manager starts with.
    EXPECT_TRUE(colors->currentStrokeColor()->isEqualToColor(pf::Color::blackColor()));
    EXPECT_FALSE(colors->currentFillColor());

    const auto& form = general->formItem();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->general(), general);
    EXPECT_EQ(form->formName(), QStringLiteral("平面図"));
    EXPECT_EQ(form->sheetType(), 9);
    EXPECT_EQ(form->orient(), 0);
    EXPECT_EQ(form->numOfHeight(), 2);
    EXPECT_EQ(form->numOfWidth(), 3);
    EXPECT_EQ(form->paperWidth(), 420.5f);
    EXPECT_EQ(form->paperHeight(), 0.1f);
    // Set to 1 before archiving: the print order is not carried, unlike the other form values
    // checked here.
    EXPECT_EQ(form->printOrder(), 0);
    EXPECT_EQ(form->frameDash()[0], 4.0);
    // The product is narrowed to float and widened again, because the unrounded double, about
    // 1191.9685, would not compare equal.
    EXPECT_EQ(form->paperRectInDisplay().size.width, double(float(420.5f * 2.83464566929132)));
}

TEST(KeyedResources, AFormArchivedAloneHasNoOwner)
{
    const auto general = generalWithColoursAndForm();
    pf::KeyedArchiver archiver;
    archiver.encodeObject(general->formItem(), QStringLiteral("form"));
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), resourceClasses());
    const auto form = unarchiver.decodeObjectOfClass<KRVFormItem>(QStringLiteral("form"));
    ASSERT_TRUE(form) << unarchiver.errorString().toStdString();
    EXPECT_FALSE(form->general());
    EXPECT_EQ(form->numOfWidth(), 3);
}

TEST(KeyedResources, BrokenArchivesAreRefused)
{
    struct Row {
        const char* name;
        std::function<void(KRVGeneralManager&)> spoil;
    };
    const Row rows[] = {
        {"manager filed under another class name",
         [](KRVGeneralManager& general) {
             // The key names one manager class while the object filed under it is a
             // KRVColorManager, a mismatch that has to be noticed on reading.
             KRVGeneralManager::ManagersDictionary managers;
             managers.insert("KRVDashManager", general.managerWithName("KRVColorManager"));
             general.setManagersDic(managers);
         }},
        {"infinite paper width",
         [](KRVGeneralManager& general) {
             // archived expects no error from the writer, so the infinity does get into the
             // archive and it is the reader that refuses it.
             general.formItem()->setPaperWidth(std::numeric_limits<float>::infinity());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto general = generalWithColoursAndForm();
        row.spoil(*general);
        pf::KeyedUnarchiver unarchiver(archived(general), resourceClasses());
        unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
        EXPECT_TRUE(unarchiver.hasError());
    }

    // Lists the general and the form, but not the colour manager that the archive also contains.
    pf::CodingClasses withoutColours;
    withoutColours.add(QStringLiteral("KRVGeneralManager"),
                       [] { return KRVGeneralManager::make(); });
    withoutColours.add<KRVFormItem>(QStringLiteral("KRVFormItem"));
    pf::KeyedUnarchiver unarchiver(archived(generalWithColoursAndForm()), withoutColours);
    unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    EXPECT_TRUE(unarchiver.hasError()) << "a manager class off the list is refused";
}
