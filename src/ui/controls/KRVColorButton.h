#pragma once

#include "platform/Color.h"

#include <QToolButton>

#include <optional>

// A swatch that shows a fill or stroke colour, or none (white with a red diagonal). The
// colour is the property "selectedColor" (a pf::Color, or no value for none), which is how
// the colour managers read a request posted with the button as sender. Pressing it offers
// the platform colour dialog; a colour picked there is taken and colorPicked is emitted.
class KRVColorButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QVariant selectedColor READ selectedColorVariant)
public:
    explicit KRVColorButton(QWidget* parent = nullptr);

    const std::optional<pf::Color>& selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const std::optional<pf::Color>& color);
    QVariant selectedColorVariant() const;

signals:
    void colorPicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pickColor();

    std::optional<pf::Color> m_selectedColor;
};
