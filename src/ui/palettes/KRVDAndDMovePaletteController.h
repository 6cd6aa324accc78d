#pragma once

#include "ui/controls/KRVDirectionIndicatorButton.h"
#include "ui/palettes/KRVModalPaletteController.h"

class KRVRealTextField;
class QWidget;

// Asks the distance of a move along an edge whose direction an arrow shows: the end button
// ends the run with 1 (toward the edge's end point), the start button with -1 (toward its
// start point); each is a round button whose arrow points the way it moves. There is no
// cancel; a distance that is no finite number holds the palette up.
class KRVDAndDMovePaletteController : public KRVModalPaletteController {
    Q_OBJECT
public:
    static constexpr long endCode = 1;
    static constexpr long startCode = -1;
    enum class Button { Start, End };

    static KRVDAndDMovePaletteController& sharedDAndDMovePaletteController();
    KRVDAndDMovePaletteController();

    // The direction shown, degrees counter-clockwise from +x.
    void setUpViewWithAngle(float degrees);
    float angle() const { return m_angle; }
    double distance() const;
    // The measurement tool's last distance into the field ("%g").
    void setMeasureValue();

    KRVRealTextField& distanceTextField();
    KRVDirectionIndicatorButton& startButton();
    KRVDirectionIndicatorButton& endButton();
    void buttonAction(Button button);

protected:
    // A KRVDAndDMovePanel, first shown with its contents centred under the pointer (at the
    // edge just clicked).
    QDialog* makeWindow() override;
    void centerWindow(QDialog& window) override;
    void awakeFromNib(QDialog& window) override;
    void defaultButtonAction() override { buttonAction(Button::End); }

private:
    float m_angle = 0;
    QWidget* m_PORForDirectionView = nullptr;
    KRVRealTextField* m_distanceTextField = nullptr;
    KRVDirectionIndicatorButton* m_startButton = nullptr;
    KRVDirectionIndicatorButton* m_endButton = nullptr;
};
