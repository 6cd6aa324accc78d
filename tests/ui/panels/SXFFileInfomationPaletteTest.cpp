/*
 * Scripts a user's answers to the modal palette that asks for an author and an organization, and
 * checks what askFileInformation() returns. User installs a runner and an alert presenter for as
 * long as it lives; each run takes one queued answer, which fills in fields and clicks a button.
 * Refused texts lead to an alert and a further run, so the counts of runs and alerts show the path
 * taken. The palette is shared, so the fixture stores known defaults and loads them into it before
 * each test.
 */
#include "app/KRVDocumentValueKeys.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "support/UserDefaultsGuard.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using Palette = KRVSXFFileInfomationPaletteController;

// Plays the user's part: each run of the palette takes the next answer; alerts are counted.
struct User {
    std::deque<std::function<void(Palette&)>> answers;
    int runs = 0;
    int alerts = 0;
    KRVModalPaletteController::ModalRunnerScope runner{[this](KRVModalPaletteController& p) {
        ++runs;
        // A run beyond the queued answers is still counted but clicks nothing, so it shows up in
        // runs without front() being called on an empty queue.
        if (answers.empty())
            return;
        auto answer = std::move(answers.front());
        answers.pop_front();
        // The cast holds because these tests run no other modal palette while a User exists.
        answer(static_cast<Palette&>(p));
    }};
    pf::AlertPresenterScope presenter{[this](const pf::Alert&) {
        ++alerts;
        return pf::Alert::FirstButtonReturn;
    }};
};

// Builds an answer for later: the texts are captured by value, since the closure runs inside a
// modal run after this call has returned. With ok false it types the same way but clicks Cancel.
std::function<void(Palette&)> type(QString author, QString organization, bool ok = true)
{
    return [=](Palette& p) {
        p.authorField().setText(author);
        p.organizationField().setText(organization);
        (ok ? p.okButton() : p.cancelButton()).click();
    };
}

struct SxfFileInformationPalette : ::testing::Test {
    tralm::test::UserDefaultsGuard guard;
    Palette& palette = Palette::sharedSXFFileInfomationPaletteController();

    SxfFileInformationPalette()
    {
        pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("someone"), KRVAuthorNameForSXFDefaultKey);
        defaults.setObject(QStringLiteral("somewhere"), KRVOrganizationForSXFDefaultKey);
        // Comes after both defaults are stored, as it loads them into the fields and so wipes out
        // what an earlier test typed.
        palette.defaultsButtonAction();
    }
};

} // namespace

TEST_F(SxfFileInformationPalette, RefusedTextsBringTheAlertAndThePaletteBack)
{
    struct Row {
        const char* name;
        QString author;
        QString organization;
    };
    // Each row breaks one field and leaves the other acceptable, so the alert can only come from
    // that field. 272 characters of one byte are just one over the limit.
    const Row rows[] = {
        {"an author outside ASCII", QStringLiteral("山田"), QStringLiteral("here")},
        {"an organization over 271 bytes", QStringLiteral("me"), QString(272, QLatin1Char('x'))},
        {"an author of 300 characters", QString(300, QLatin1Char('a')), QStringLiteral("here")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new User for each row starts both counts at 0.
        User user;
        user.answers = {type(row.author, row.organization), type("me", "here")};
        const auto information = palette.askFileInformation();
        EXPECT_EQ(user.runs, 2);
        EXPECT_EQ(user.alerts, 1);
        // Asserted because the next lines dereference the result.
        ASSERT_TRUE(information);
        EXPECT_EQ(information->author, "me");
        EXPECT_EQ(information->organization, "here");
    }
}

TEST_F(SxfFileInformationPalette, CancelAbandonsAndTheFieldsKeepWhatWasTyped)
{
    User user;
    user.answers = {type("typed", "there", false)};
    EXPECT_FALSE(palette.askFileInformation());
    EXPECT_EQ(user.alerts, 0);
    // The next save starts from what was typed, not from the defaults.
    EXPECT_EQ(palette.author(), QStringLiteral("typed"));
    // Only the Default button brings the stored texts back; the cancelled run left "typed" in
    // place.
    palette.defaultButton().click();
    EXPECT_EQ(palette.author(), QStringLiteral("someone"));
    EXPECT_EQ(palette.organization(), QStringLiteral("somewhere"));
}

// The fault: a run started wherever the focus was left, so that typing the author after a
// second Save As went into another field, or Return pressed Default instead of OK.
TEST_F(SxfFileInformationPalette, EachRunStartsInTheAuthorFieldWithItsTextSelected)
{
    User user;
    std::vector<bool> startedInAuthor;
    const auto answer = [&](Palette& p) {
        // The author reads "someone" here, so equal texts mean a real selection and not two empty
        // strings.
        startedInAuthor.push_back(p.window().focusWidget() == &p.authorField() &&
                                  p.authorField().selectedText() == p.authorField().text());
        // Leaves the focus on another control on purpose. The second run starts in the author
        // field only if the palette moves the focus itself.
        p.defaultButton().setFocus();
        p.okButton().click();
    };
    user.answers = {answer, answer};
    EXPECT_TRUE(palette.askFileInformation());
    EXPECT_TRUE(palette.askFileInformation());
    EXPECT_EQ(startedInAuthor, std::vector<bool>({true, true}));
}
