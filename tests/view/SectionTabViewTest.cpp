/*
 * Fills a tab view with sections of five known names and compares its segment labels with a fit
 * computed from the same public width function. The window width is then varied to go from a
 * cut-off list to a full one, and a rename and removals follow on the same view. A second test
 * pins down the width formula on which the fit rests.
 */
#include "view/KRVSectionTabView.h"

#include "resources/KRVSectionItem.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

namespace {

struct NamedTabs {
    // Kept here so that a test can reach a section by index after the view was filled, to rename
    // it or to remove its tab.
    std::vector<std::shared_ptr<KRVSectionItem>> sections;

    explicit NamedTabs(const QStringList& names)
    {
        for (const QString& name : names) {
            auto section = KRVSectionItem::make();
            section->setSectionName(name);
            sections.push_back(section);
        }
    }
    void showIn(KRVSectionTabView& view) const
    {
        for (const auto& section : sections)
            view.addTabViewItem(section->tabViewItem());
    }
};

TEST(SectionTabView, BarShowsTheFirstTabsThatFitTheWindow)
{
    const QStringList names{QStringLiteral("layout"), QStringLiteral("plan"),
                            QStringLiteral("section A"), QStringLiteral("elevation"),
                            QStringLiteral("details")};
    const NamedTabs tabs(names);
    KRVSectionTabView view;
    tabs.showIn(view);

    // Without a window the bar has 185 points.
    EXPECT_DOUBLE_EQ(view.segmentSpace(), 185);
    double used = 0;
    qsizetype fitting = 0;
    for (const QString& name : names) {
        used += KRVSectionTabView::widthForString(name);
        // A label that ends exactly at 185 still fits; the first one past it ends the count, even
        // if a later, shorter one had room.
        if (used > 185)
            break;
        ++fitting;
    }
    ASSERT_LT(fitting, names.size()) << "the labels must overflow 185 points for this test";
    EXPECT_EQ(view.segmentLabels(), names.mid(0, fitting));
    EXPECT_FALSE(view.segmentsDisplayFull());

    view.setWindowWidth(299);
    EXPECT_DOUBLE_EQ(view.segmentSpace(), 185) << "a narrow window counts as none";
    view.setWindowWidth(2000);
    // 2000 less 115 gives 1885. The same deduction from 299 would leave 184, yet 185 is expected
    // above.
    EXPECT_DOUBLE_EQ(view.segmentSpace(), 1885);
    EXPECT_EQ(view.segmentLabels(), names);
    EXPECT_TRUE(view.segmentsDisplayFull());

    tabs.sections[1]->setSectionName(QStringLiteral("ground floor"));
    view.fitSegments();
    EXPECT_EQ(view.segmentLabels()[1], QStringLiteral("ground floor"));

    view.removeTabViewItem(tabs.sections[0]->tabViewItem().get());
    EXPECT_EQ(view.segmentLabels().size(), 4);
    view.removeAllTabViewItems();
    EXPECT_TRUE(view.segmentLabels().isEmpty());
}

TEST(SectionTabView, LabelWidthIsTheTextRoundedDownPlusMargins)
{
    const double empty = KRVSectionTabView::widthForString(QString());
    EXPECT_DOUBLE_EQ(empty, 21.5);
    const double word = KRVSectionTabView::widthForString(QStringLiteral("section"));
    EXPECT_GT(word, empty);
    // Holds when the part beside the 21.5 of margins is a whole number, whatever font is in use.
    EXPECT_DOUBLE_EQ(word - 21.5, std::floor(word - 21.5));
}

} // namespace
