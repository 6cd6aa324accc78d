#include "app/KRVDocumentController.h"

#include "app/KRVDocument.h"

#include <gtest/gtest.h>

namespace {

using Documents = std::vector<std::shared_ptr<KRVDocument>>;

// The controller is the application's: leave no current or creating document to other tests.
class DocumentController : public testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override { forget(); }

    static void forget()
    {
        controller().setCurrentDocument(nullptr);
        controller().setCreatingDocument(nullptr);
    }
    static KRVDocumentController& controller()
    {
        return KRVDocumentController::sharedDocumentController();
    }
};

TEST_F(DocumentController, DocumentsJoinWhenMadeAndLeaveWhenDestroyed)
{
    EXPECT_TRUE(controller().documents().empty());
    auto a = std::make_shared<KRVDocument>();
    auto b = std::make_shared<KRVDocument>();
    EXPECT_EQ(controller().documents(), (Documents{a, b}));
    {
        // Not held by a shared_ptr: nobody can be handed it.
        KRVDocument unheld;
        EXPECT_EQ(controller().documents(), (Documents{a, b}));
    }
    controller().setCurrentDocument(a);
    a.reset();
    EXPECT_EQ(controller().documents(), (Documents{b}));
    EXPECT_FALSE(controller().currentDocument()) << "a closed document is current no more";
}

TEST_F(DocumentController, CurrentDocumentIsTheOneBeingCreatedThenTheFrontOneThenTheFirstOpen)
{
    EXPECT_FALSE(KRVApplicationCurrentDocument());
    const auto first = std::make_shared<KRVDocument>();
    auto front = std::make_shared<KRVDocument>();
    EXPECT_EQ(KRVApplicationCurrentDocument(), first);

    controller().setCurrentDocument(front);
    EXPECT_EQ(KRVApplicationCurrentDocument(), front);

    auto creating = std::make_shared<KRVDocument>();
    controller().setCreatingDocument(creating);
    EXPECT_EQ(KRVApplicationCurrentDocument(), creating);
    controller().setCreatingDocument(nullptr);
    EXPECT_EQ(KRVApplicationCurrentDocument(), front);

    front.reset();
    EXPECT_EQ(KRVApplicationCurrentDocument(), first);
}

} // namespace
