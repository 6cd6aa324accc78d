#pragma once

#include "resources/KRVCurrentItemList.h"
#include "resources/KRVManager.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVDimension;
class KRVAnnotationStyle;
// The maker of a new style of one class (KRVAnnotationStyle.h).
using KRVDimensionStyleClass = std::shared_ptr<KRVAnnotationStyle> (*)();
class KRVGeneralManager;
class QMenu;

inline const QString KRVStylesDidChangeNotification = QStringLiteral("stylesDidChange");

// The document's named dimension styles. A style is kept as a template: a dimension shape of
// any kind whose style carries the name and the settings, and whose own text settings go with
// it. New dimensions, leader notes and balloons get a fresh style of their own class built
// from the current template. Names need not be unique; the first of a name wins a lookup.
//
// The list operations have the guards of the other resource lists and post nothing: the
// style editor writes its edited list back whole and posts "stylesDidChange" itself.
class KRVStyleManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using StylePointer = std::shared_ptr<KRVDimension>;

    // Empty, current index 0, no owner.
    KRVStyleManager();
    static std::shared_ptr<KRVStyleManager> make();
    ~KRVStyleManager() override;

    static QString className() { return QStringLiteral("KRVStyleManager"); }
    QString managerClassName() const override { return className(); }

    const std::vector<StylePointer>& styles() const { return m_list.items(); }
    // Replaces the whole list; the current index stays as it was.
    void setStyles(std::vector<StylePointer> styles) { m_list.items() = std::move(styles); }
    long stylesCount() const { return m_list.count(); }

    // nullptr is ignored.
    void addDimensionWithStyle(StylePointer dimension);
    // 0 to count inclusive.
    void insertDimensionWithStyle(StylePointer dimension, long position);
    void removeDimensionWithStyleAtIndex(long position);
    void moveDimensionWithStyleAtIndex(long from, long to);
    // The position of this very template, or the not-found marker.
    long indexOfDimensionWithStyle(const KRVDimension* dimension) const;
    StylePointer dimensionWithStyleAtIndex(long position) const { return m_list.at(position); }
    StylePointer currentDimensionWithStyle() const { return m_list.current(); }
    long currentIndex() const { return m_list.currentIndex(); }
    // Positions of templates only; anything else (-1, the count) is ignored.
    void setCurrentIndex(long index);
    // The first template whose style has that name.
    StylePointer dimensionWithStyleFromName(const QString& name) const;

    // A fresh style for a new dimension shape, of the shape's style class, with the current
    // template's style settings; the shape takes the template's text settings. None, and the
    // shape untouched, without a current template. A leader note or balloon takes only the
    // first arrow's settings and keeps its own default name.
    std::shared_ptr<KRVAnnotationStyle> currentStyleOfShapeStyleClass(KRVDimension& shape) const;
    // The style part of it alone: a fresh style of the class with the current template's style
    // settings; none without a current template. No shape is touched.
    std::shared_ptr<KRVAnnotationStyle>
    currentStyleOfStyleClass(KRVDimensionStyleClass styleClass) const;

    // A new menu "StyleMenu": one entry per template, titled with its style name.
    std::unique_ptr<QMenu> itemsMenu() const;
    std::unique_ptr<QMenu> createStylesMenu() const;
    void postStylesDidChange() const;

    // ["KRVStyleManager", [template records], current index].
    QVariantList arrayOfArchiveManager() override;
    // Element 1 may be the not-found marker: no templates. Records that give no dimension
    // are skipped; a current index outside the list leaves it at 0.
    static std::shared_ptr<KRVStyleManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // "style_manager_general" (conditional), "style_manager_styles",
    // "style_manager_currentIndex" (stored as read).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    KRVCurrentItemList<KRVDimension> m_list;
};
