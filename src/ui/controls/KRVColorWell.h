#pragma once

#include "platform/Color.h"

#include <QVariant>
#include <QWidget>

#include <optional>

// A colour well that can hold no colour at all (drawn white with a red diagonal). A press
// connects it alone to the shared colour panel, which shows opacity; each colour set there
// goes through setColor. Another press lets the panel go.
//
// setColor is the way a colour is chosen: it stores the colour and emits colorPicked (the
// well's action), whoever calls it. setSelectedColor only stores and redraws.
class KRVColorWell : public QWidget {
    Q_OBJECT
public:
    explicit KRVColorWell(QWidget* parent = nullptr);
    ~KRVColorWell() override;

    // None for no colour.
    std::optional<pf::Color> selectedColor() const;
    void setSelectedColor(const std::optional<pf::Color>& color);
    // A value that is no colour (text, a number, nothing) counts as no colour.
    void setSelectedColorValue(const QVariant& value);
    std::optional<pf::Color> color() const { return selectedColor(); }
    void setColor(const std::optional<pf::Color>& color);

    // Connected to the colour panel.
    bool isActive() const { return m_active; }
    // Connects the well alone to the colour panel and shows the panel with opacity; deactivate
    // lets it go.
    void activate();
    void deactivate();

signals:
    void colorPicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The last colour stored, kept while the well holds none.
    const pf::Color& wellColor() const { return m_wellColor; }

private:
    std::optional<pf::Color> m_myColor;
    pf::Color m_wellColor = pf::Color::whiteColor();
    bool m_active = false;
};
