#include "app/KRVDocumentController.h"

#include "app/KRVDocument.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

using Documents = std::vector<std::shared_ptr<KRVDocument>>;

// The threads of this process, as the kernel counts them.
int processThreadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

// Records the thread it is released on.
class WatchedDocument : public KRVDocument {
public:
    explicit WatchedDocument(QThread** releasedOn) : m_releasedOn(releasedOn) {}
    ~WatchedDocument() override { *m_releasedOn = QThread::currentThread(); }

private:
    QThread** m_releasedOn;
};

// The controller is the application's: leave it as it was found.
class DocumentController : public testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override
    {
        for (const auto& document : Documents(controller().documents()))
            controller().removeDocument(document);
        QCoreApplication::processEvents();
        forget();
    }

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

TEST_F(DocumentController, KeepsOpenDocumentsInOrderOnce)
{
    EXPECT_TRUE(controller().documents().empty());
    const auto a = std::make_shared<KRVDocument>();
    const auto b = controller().makeUntitledDocument();
    controller().addDocument(a);
    controller().addDocument(a);
    controller().addDocument(nullptr);
    EXPECT_EQ(controller().documents(), (Documents{b, a}));
    EXPECT_TRUE(b->drawWindowController()) << "an untitled document comes with its window";
}

TEST_F(DocumentController, ClosedDocumentLeavesOnTheMainThreadWhenTheEventLoopTurns)
{
    QThread* releasedOn = nullptr;
    std::weak_ptr<KRVDocument> watched;
    {
        auto document = std::make_shared<WatchedDocument>(&releasedOn);
        watched = document;
        controller().addDocument(document);
        controller().setCurrentDocument(document);
    }
    const int threadsBefore = processThreadCount();

    watched.lock()->close();
    ASSERT_FALSE(watched.expired()) << "still there for the rest of the close";
    EXPECT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(processThreadCount(), threadsBefore) << "no thread is made for the removal";

    QCoreApplication::processEvents();
    EXPECT_TRUE(controller().documents().empty());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(releasedOn, QThread::currentThread());
    EXPECT_FALSE(controller().currentDocument());
    EXPECT_EQ(processThreadCount(), threadsBefore);
}

TEST_F(DocumentController, ClosedDocumentHeldElsewhereOutlivesTheList)
{
    const auto document = controller().makeUntitledDocument();
    controller().setCreatingDocument(document);
    document->close();
    EXPECT_FALSE(document->drawWindowController()) << "the window goes with the close";
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller().documents().empty());
    EXPECT_FALSE(controller().creatingDocument()) << "a closed document is being made no more";
    EXPECT_FALSE(KRVApplicationCurrentDocument());
}

TEST_F(DocumentController, CurrentDocumentIsTheOneBeingCreatedThenTheFrontOneThenTheFirstOpen)
{
    EXPECT_FALSE(KRVApplicationCurrentDocument());
    const auto first = controller().makeUntitledDocument();
    auto front = controller().makeUntitledDocument();
    EXPECT_EQ(KRVApplicationCurrentDocument(), first);

    controller().setCurrentDocument(front);
    EXPECT_EQ(KRVApplicationCurrentDocument(), front);

    auto creating = std::make_shared<KRVDocument>();
    controller().setCreatingDocument(creating);
    EXPECT_EQ(KRVApplicationCurrentDocument(), creating);
    controller().setCreatingDocument(nullptr);
    EXPECT_EQ(KRVApplicationCurrentDocument(), front);

    front->close();
    front.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(KRVApplicationCurrentDocument(), first);
}

} // namespace
