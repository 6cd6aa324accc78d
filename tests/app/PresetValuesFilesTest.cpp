#include "DocumentFileSupport.h"

#include "app/KRVDocument.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "support/UserDefaultsGuard.h"
#include "ui/panels/KRVValuesInAdvanceEditPaletteController.h"

#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Editor = KRVValuesInAdvanceEditPaletteController;

std::shared_ptr<KRVValuesInAdvanceManager> presetsOf(const KRVDocument& document)
{
    return document.generalManager() ? document.generalManager()->valuesInAdvanceManager()
                                     : nullptr;
}

// Opens the editor on the document's preset values, lets change() work on it and confirms.
template <typename Change> void editPresets(KRVDocument& document, Change change)
{
    Editor editor;
    editor.setContentObject(presetsOf(document));
    editor.beginSheet(nullptr, [](int) {});
    change(editor);
    editor.buttonAction(true);
    editor.setContentObject(nullptr);
}

// The letter rows the editor shows for the document.
std::vector<Editor::Entry> letterRows(const KRVDocument& document)
{
    return Editor::createTemporaryDictionaryFromManager(*presetsOf(document))
        .value(QStringLiteral("letterStr"));
}

// An application value the user ticked Keep on is stored in the document too; after each
// reopening, in either form, the editor shows it once, ticked, and confirming without a
// change stores the document's list as it was.
TEST(PresetValuesFiles, AKeptApplicationValueComesBackOnce)
{
    tralm::test::UserDefaultsGuard guard;
    pf::UserDefaults::standardUserDefaults().setObject(QVariantList{"A", "B"},
                                                       QStringLiteral("letterStr"));
    const std::vector<Editor::Entry> expected{{"B", false}, {"A", true}, {"d", true}};
    for (const QString& form :
         {KRVDocument::plistBinaryTypeName(), KRVDocument::codingTypeName()}) {
        SCOPED_TRACE(form.toStdString());
        std::shared_ptr<KRVDocument> document = openedDocument();
        ASSERT_TRUE(presetsOf(*document));
        presetsOf(*document)->valueTypeAppendNewValue(0, QStringLiteral("d"));
        editPresets(*document, [](Editor& editor) {
            editor.table("letterStr").item(0, 1)->setCheckState(Qt::Checked);
        });
        EXPECT_EQ(letterRows(*document), expected);

        QTemporaryDir directory;
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            QString error;
            const QByteArray data = document->dataOfType(form, error);
            ASSERT_FALSE(data.isEmpty()) << error.toStdString();
            document =
                openFile(writeFile(directory, QStringLiteral("p%1").arg(round), data), form, error);
            ASSERT_TRUE(document) << error.toStdString();
            EXPECT_EQ(presetsOf(*document)->storageDic().value(QStringLiteral("letterStr_user")),
                      (QVariantList{"A", "d"}));
            EXPECT_EQ(letterRows(*document), expected);
            editPresets(*document, [](Editor&) {});
            EXPECT_EQ(presetsOf(*document)->storageDic().value(QStringLiteral("letterStr_user")),
                      (QVariantList{"A", "d"}));
        }
    }
}

} // namespace
