#pragma once

#include "platform/Color.h"
#include "shapes/KRVScriptingObject.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class KRVLineWidthManager;

// One line width of a document. Shapes, layers, hatch parts and symbols refer to an item
// instead of holding a width; their positional archives name it by its stored code
// (lineWidthCode), which is not its SXF code (see KRVLineWidthManager).
//
// The width is kept in millimetres as a double but stored in single precision by both archive
// forms. Setters register no undo and post nothing: the editor that changes items posts
// "lineWidthItemsDidChange" itself.
class KRVLineWidthItem : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    // Black, 1 mm, stored code 1, no owner.
    KRVLineWidthItem();
    ~KRVLineWidthItem() override;

    // A new item of the receiver's class with its colour, width, stored code and owner.
    virtual std::shared_ptr<KRVLineWidthItem> copy() const;

    std::shared_ptr<KRVLineWidthManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVLineWidthManager>& manager) { m_manager = manager; }

    // The swatch of the menu image and the editor.
    const pf::Color& referColor() const { return m_referColor; }
    void setReferColor(const pf::Color& color) { m_referColor = color; }
    // The colour in its text form "( r, g, b, a )".
    QString referColorValue() const;
    void setReferColorValue(const QString& text);

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double widthMm) { m_lineWidth = widthMm; }
    double lineWidthOfPoint() const;

    long lineWidthCode() const { return m_lineWidthCode; }
    void setLineWidthCode(long code) { m_lineWidthCode = code; }

    static QStringList keysForStoreProperties();
    // The keys the menu image depends on.
    static QStringList keysForCreateMenuProperties();
    // 50 × 12 points: the colour swatch on the left, a line of the item's width on the right.
    QImage itemImage() const;
    // Posts "requestRefreshView" with the item as object.
    void refreshView() const;

    // [colour text, width as a 32-bit float, stored code as a signed 8-bit number].
    QVariantList arrayOfArchiveLineWidthItem() const;
    // nullptr and an error when the entry is not such an array.
    static std::shared_ptr<KRVLineWidthItem> unArchiveLineWidthItemFromArray(
        const QVariant& entry, const std::shared_ptr<KRVLineWidthManager>& manager, QString& error);

    // Scripting (KRVLineWidthItemScripting.cpp). An item is listed by its document under
    // "lineWidths". The widths of the predefined codes (below 11) are fixed: a write to them is
    // ignored without an error.
    KRVScriptReference objectSpecifier() const override;
    QString containerProperty() const override { return QStringLiteral("lineWidths"); }
    void setScriptingRefferColor(const pf::Color& color);
    void setScriptingLineWidth(double widthMm);

protected:
    KRVLineWidthItem(const KRVLineWidthItem& other);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    static pf::PropertyTableOf<KRVLineWidthItem>&
    withScriptingProperties(pf::PropertyTableOf<KRVLineWidthItem>&& table);

    std::weak_ptr<KRVLineWidthManager> m_manager;
    pf::Color m_referColor = pf::Color::blackColor();
    double m_lineWidth = 1.0;
    long m_lineWidthCode = 1;
};
