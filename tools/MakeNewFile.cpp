// Writes the new-document template, bundle/newFile.plist, with the application's own
// property-list document writer: the resources and sheets a new drawing starts with.
//
//   tralm_make_new_file <path of newFile.plist>
//
// A path ending in ".vebu" gets the same drawing in the keyed-archive form (a seed of the
// document readers' fuzz targets: tests/fuzz/document_coding/seeds/new_file_with_resources.vebu
// is this drawing, beside copies of the templates before it).

#include "NewFileResources.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "app/KRVApplicationEnvironment.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbolManager.h"
#include "resources/KRVValuesInAdvanceManager.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

template <class M> std::shared_ptr<M> addManager(const std::shared_ptr<KRVGeneralManager>& general)
{
    std::shared_ptr<M> manager;
    if constexpr (requires { M::make(); })
        manager = M::make();
    else
        manager = std::make_shared<M>();
    manager->setGeneral(general);
    general->setManager(manager);
    return manager;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    KRVApplicationEnvironment::install();
    if (argc != 2) {
        std::fprintf(stderr, "usage: tralm_make_new_file <path of newFile.plist>\n");
        return 2;
    }
    const auto document = std::make_shared<KRVDocument>();
    const std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    general->setDocument(document);
    document->setGeneralManager(general);
    addManager<KRVColorManager>(general);
    KRVAddStandardLineWidths(addManager<KRVLineWidthManager>(general));
    KRVAddStandardLineTypes(addManager<KRVDashManager>(general));
    addManager<KRVSymbolManager>(general);
    KRVAddSectionHatches(addManager<KRVHatchManager>(general));
    addManager<KRVPartItemManager>(general);
    addManager<KRVValuesInAdvanceManager>(general);
    // The layer takes the first width and line type.
    const auto layers = addManager<KRVLayerManager>(general);
    layers->addLayerItem(KRVLayerItem::makeWithName(QStringLiteral("0"), layers));
    const auto sections = addManager<KRVSectionManager>(general);
    const auto layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
    layout->setSectionName(QStringLiteral("layout"));
    sections->addSectionItem(layout);
    const auto sheet = KRVSectionItem::makeWithSectionManager(sections);
    sheet->setSectionName(QStringLiteral("section1"));
    sections->addSectionItem(sheet);

    // One named style, "default", so that new dimensions, notes and balloons get a style.
    const auto styles = addManager<KRVStyleManager>(general);
    const auto styleTemplate = std::make_shared<KRVStraightDimension>();
    const auto style = std::make_shared<KRVStraightDimensionStyle>();
    style->setDimension(styleTemplate);
    styleTemplate->setDimensionStyle(style);
    styles->addDimensionWithStyle(styleTemplate);

    // "none" stands for the user's own name and organization of the moment.
    // No dated values: each new document gets dates of its own day.
    const QVariantMap values{{KRVFileAuthorKey, QStringLiteral("none")},
                             {KRVFileOrganizationKey, QStringLiteral("none")}};
    document->setDocumentValuesDic(values);

    // The sheet prints whole on one paper of its size: the default portrait page showed only
    // the middle of the landscape sheet.
    document->setPrintInfo(general->formItem()->wholeSheetPrintInfo());

    QString error;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray data = path.endsWith(QStringLiteral(".vebu"))
                                ? document->archiveToDataInCodingStoreType(error)
                                : document->archiveToDataInPListBinaryType(error);
    QFile file(path);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "the template is not written: %s\n",
                     qPrintable(error.isEmpty() ? file.errorString() : error));
        return 1;
    }
    return 0;
}
