#pragma once

#include "platform/Color.h"

#include <QPoint>
#include <QToolButton>

#include <optional>

class KRVObservedValues;

// A swatch that shows a fill or stroke colour, or none (white with a red diagonal), in a grey
// bevel. The colour is the property "selectedColor" (a pf::Color, or no value for none), which
// is how the colour managers read a request posted with the button as sender.
//
// Pressing it pops up the shared colour grid hanging down and to the right from the button's
// centre; while the button is held the cell under the pointer is highlighted, and the release
// takes that cell's colour (none when the release lands on the grid's top-left corner, which
// clears the highlight). colorPicked is emitted after every pick, changed or not, and after a
// colour is dropped on it; a dropped colour is made opaque.
//
// The binding "selectedColor" shows a value of an observed object, one way: a colour picked
// reaches the model only through colorPicked.
class KRVColorButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QVariant selectedColor READ selectedColorVariant)
public:
    static inline const QString selectedColorBinding = QStringLiteral("selectedColor");

    explicit KRVColorButton(QWidget* parent = nullptr);
    ~KRVColorButton() override;

    const std::optional<pf::Color>& selectedColor() const { return m_selectedColor; }
    // Stores the colour (none included) and redraws; no signal.
    void setSelectedColor(const std::optional<pf::Color>& color);
    QVariant selectedColorVariant() const;
    // A value that is no colour changes nothing.
    void setSelectedColorValue(const QVariant& value);

    // Only "selectedColor" is observed; the key path is kept until unbind.
    void bind(const QString& binding, KRVObservedValues* object, const QString& keyPath);
    void unbind(const QString& binding);
    const QString& bindingKeyPath() const { return m_bindingKeyPath; }
    KRVObservedValues* observedObject() const { return m_myObservable; }
    void observeValueForKeyPath(const QString& keyPath, KRVObservedValues* object);

    // The swatch inside a frame: 3 in for frames up to 40 wide, 4 for wider ones.
    static QRectF swatchRect(const QRectF& frame);
    // The pop-up's top-left corner on screen while a pick runs.
    QPoint popUpTopLeft() const { return m_popUpTopLeft; }
    // The context menu's one entry, which opens the colour panel for the button; none unless
    // the button is bound to "setFillColor" or "setStrokeColor".
    bool hasContextMenu() const;
    void showColorPanel();

signals:
    void colorPicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void trackTo(QPointF globalPoint);

    std::optional<pf::Color> m_selectedColor;
    QString m_bindingKeyPath;
    KRVObservedValues* m_myObservable = nullptr;
    bool m_tracking = false;
    QPoint m_popUpTopLeft;
};
