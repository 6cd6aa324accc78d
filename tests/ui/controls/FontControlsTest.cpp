/*
 * Tests the font menus, the text sample and the font button. The menu tests write two user
 * defaults before they build a pop-up, because it reads them when it is made and again when a
 * change notification is posted. The sample tests set values by key path on a controller and read
 * what the bound view makes of them. The button test works through the one font panel that the
 * buttons share, so it closes the panel again at its end.
 */
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/controls/KRVFontButton.h"
#include "ui/controls/KRVFontNamePopUpButton.h"
#include "ui/controls/KRVObjectController.h"
#include "ui/controls/KRVTextAttributedView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMap>

#include <map>

namespace {

// The order counts here, since the tests compare whole lists and also match entries by index.
const QStringList fixedNames = {QStringLiteral("Osaka"), QStringLiteral("MS-Mincho"),
                                QStringLiteral("MS-Gothic"), QStringLiteral("MS-PMincho"),
                                QStringLiteral("MS-PGothic")};

// The two font defaults, set for one test and removed afterwards.
struct FontDefaults {
    FontDefaults(const QString& collection, bool pictures) { set(collection, pictures); }
    // The defaults are shared by the whole process. Without the removal, a later test could build
    // its menus from this test's collection.
    ~FontDefaults()
    {
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("fontCollection"));
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("expressFontStyle"));
    }
    // Writes the defaults but posts nothing, so pop-ups that already exist keep their entries
    // until the test posts the notification itself.
    void set(const QString& collection, bool pictures)
    {
        pf::UserDefaults::standardUserDefaults().setObject(collection,
                                                           QStringLiteral("fontCollection"));
        pf::UserDefaults::standardUserDefaults().setBool(pictures,
                                                         QStringLiteral("expressFontStyle"));
    }
};

// Reads the names from the item data, because the visible text is a family and face title, and is
// empty when the samples are pictures.
QStringList namesOf(const QComboBox& popUp)
{
    QStringList names;
    for (int i = 0; i < popUp.count(); ++i)
        names.append(popUp.itemData(i).toString());
    return names;
}

const QString kerningPath = QStringLiteral("selection.kerningPoint");
const QString expansionPath = QStringLiteral("selection.expansion");
const QString slantPath = QStringLiteral("selection.stringSlant");

// The controller is declared before the view, so the view is destroyed first, while the controller
// it is bound to still exists.
struct BoundSample {
    KRVObjectController controller;
    KRVTextAttributedView view;

    BoundSample()
    {
        // The three paths share one binding name, so a value is told apart by its key path alone,
        // and one unbind of that name ends all three.
        for (const QString& path : {kerningPath, expansionPath, slantPath})
            view.bind(KRVTextAttributedView::attributedValueBinding, &controller, path);
    }
};

} // namespace

TEST(FontNamePopUp, UnknownOrEmptyCollectionsListTheFixedNames)
{
    // A home without font folders: the user's collection is empty.
    const QByteArray home = qgetenv("HOME");
    // Both variables have to point away, since XDG_DATA_HOME, when set, takes precedence over HOME
    // for the user's data folder.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", "/nonexistent-tralm-home");
    qputenv("XDG_DATA_HOME", "/nonexistent-tralm-home/data");
    // Three ways to the same list: a name that no collection has, an empty name, and the user's
    // own collection, which has no fonts here.
    for (const QString& collection :
         {QStringLiteral("NoSuchCollection"), QString(), QStringLiteral("UserFonts")}) {
        SCOPED_TRACE(collection.toStdString());
        // Has to come before the pop-up, whose constructor fills the menu from these defaults.
        const FontDefaults defaults(collection, false);
        KRVFontNamePopUpButton popUp;
        EXPECT_EQ(namesOf(popUp), fixedNames);
        EXPECT_EQ(popUp.itemText(0), QStringLiteral("Osaka"));
    }
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", dataHome);
}

TEST(FontNamePopUp, AllFontsAreListedByPostScriptName)
{
    const FontDefaults defaults(QStringLiteral("AllFonts"), false);
    KRVFontNamePopUpButton popUp;
    const QStringList names = namesOf(popUp);
    ASSERT_FALSE(names.isEmpty());
    QStringList sorted = names;
    // QString compares by code unit and not by locale, so upper-case names are expected before
    // lower-case ones.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_NE(names, fixedNames);
    // Titled by family and face.
    EXPECT_FALSE(popUp.itemText(0).isEmpty());
}

TEST(FontNamePopUp, SamplesArePicturesThatKeepTheName)
{
    // An unknown collection gives the fixed names, so the count and the order don't depend on the
    // fonts installed.
    const FontDefaults defaults(QStringLiteral("NoSuchCollection"), true);
    KRVFontNamePopUpButton popUp;
    ASSERT_EQ(popUp.count(), fixedNames.size());
    for (int i = 0; i < popUp.count(); ++i) {
        EXPECT_TRUE(popUp.itemText(i).isEmpty());
        EXPECT_FALSE(popUp.itemIcon(i).isNull());
        EXPECT_EQ(popUp.itemData(i).toString(), fixedNames.at(i));
    }
}

TEST(FontNamePopUp, ChangedPreferencesRebuildEveryOpenMenu)
{
    FontDefaults defaults(QStringLiteral("NoSuchCollection"), false);
    KRVFontNamePopUpButton first;
    KRVFontNamePopUpButton second;
    defaults.set(QStringLiteral("NoSuchCollection"), true);
    EXPECT_FALSE(first.itemText(0).isEmpty()) << "rebuilt before the notification";
    // One post has to reach both pop-ups. The check above shows that writing the defaults alone
    // changes nothing.
    pf::NotificationCenter::defaultCenter().post(
        KRVFontNamePopUpButtonCell::userDefaultsDidChangeNotification);
    for (const KRVFontNamePopUpButton* popUp : {&first, &second}) {
        EXPECT_TRUE(popUp->itemText(0).isEmpty());
        EXPECT_FALSE(popUp->itemIcon(0).isNull());
    }
}

TEST(TextSampleView, FollowsTheBoundSelection)
{
    BoundSample sample;
    // Before a first value arrives there are no attributes at all, rather than default ones, so
    // they must be tested before they are dereferenced.
    EXPECT_FALSE(sample.view.attributes());
    sample.controller.setValueForKeyPath(1.0, kerningPath);
    sample.controller.setValueForKeyPath(0.25, expansionPath);
    sample.controller.setValueForKeyPath(0.1, slantPath);
    ASSERT_TRUE(sample.view.attributes());
    const KRVTextAttributedView::Attributes& a = *sample.view.attributes();
    // The kerning is converted on its way to the kern, 1.0 becoming about 2.8346, while the
    // expansion and the slant arrive as they were set.
    EXPECT_FLOAT_EQ(a.kern, 2.83464566929132f);
    EXPECT_FLOAT_EQ(a.expansion, 0.25f);
    EXPECT_FLOAT_EQ(a.obliqueness, 0.1f);
    ASSERT_TRUE(a.font);
    EXPECT_EQ(a.font->pointSizeF(), 20);
}

TEST(TextSampleView, MarkersLeaveTheSampleUnchanged)
{
    for (const KRVSelectionMarker marker :
         {KRVSelectionMarker::MultipleValues, KRVSelectionMarker::NoSelection,
          KRVSelectionMarker::NotApplicable}) {
        BoundSample sample;
        sample.controller.setValueForKeyPath(1.0, kerningPath);
        // A marker arrives on the same path as a number would. The view has to drop it and keep
        // the last number; reading it as a value would overwrite the 1.0.
        sample.controller.setValueForKeyPath(QVariant::fromValue(marker), kerningPath);
        EXPECT_FLOAT_EQ(sample.view.kerningPoint(), 1.0f);
        EXPECT_FLOAT_EQ(sample.view.attributes()->kern, 2.83464566929132f);
    }
}

TEST(TextSampleView, UnbindStopsObservingButKeepsTheKeyPaths)
{
    BoundSample sample;
    EXPECT_EQ(sample.controller.observerCount(), 3u);
    sample.view.unbind(KRVTextAttributedView::attributedValueBinding);
    EXPECT_EQ(sample.controller.observerCount(), 0u);
    EXPECT_EQ(sample.view.keyPaths().size(), 3);
    // This value is set after the unbind and must not arrive, so the kerning stays at its starting
    // 0.0 although its key path is still listed.
    sample.controller.setValueForKeyPath(3.0, kerningPath);
    EXPECT_FLOAT_EQ(sample.view.kerningPoint(), 0.0f);
}

TEST(TextSampleView, OnlyTheFirstBoundObjectIsFollowed)
{
    BoundSample sample;
    KRVObjectController other;
    // Binds a path that is already bound, but to a different object. The first object wins, so the
    // 5.0 set on the other one has to be ignored.
    sample.view.bind(KRVTextAttributedView::attributedValueBinding, &other, kerningPath);
    other.setValueForKeyPath(5.0, kerningPath);
    EXPECT_FLOAT_EQ(sample.view.kerningPoint(), 0.0f);
    sample.view.unbind(KRVTextAttributedView::attributedValueBinding);
    other.removeObserverForKeyPath(&sample.view, kerningPath);
}

TEST(FontButton, PanelChangesReachTheButtonThatOpenedIt)
{
    KRVFontButton button;
    KRVFontButton other;
    // A family the panel lists: it shows only installed families.
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    QFont start(families.first());
    start.setPointSizeF(12);
    button.setFont(start);
    const QFont otherStart = other.font();
    button.activate();
    // The second button is there to show that a change in the shared panel goes only to the button
    // that was activated.
    QFontDialog& panel = KRVFontButton::sharedFontPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.currentFont().family(), start.family());

    QFont bigger = start;
    bigger.setPointSizeF(18);
    // Stands for the user's choice in the panel. The button takes the new font at once and shows
    // its family as its title.
    panel.setCurrentFont(bigger);
    EXPECT_EQ(button.font().pointSizeF(), 18);
    EXPECT_EQ(button.text(), button.font().family());
    EXPECT_EQ(other.font(), otherStart);

    button.deactivate();
    EXPECT_FALSE(panel.isVisible());
}
