#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"
#include "ui/controls/KRVObjectController.h"
#include "ui/panels/KRVPanelController.h"

#include <memory>
#include <vector>

class KRVColorButton;
class KRVDrawingView;
class KRVRealTextField;
class KRVShadowValue;
class KRVShape;
class QComboBox;

// The floating shadow panel: whether the selected shapes of the inspector panel's view cast a
// shadow, and its colour, blur radius, distance (a length and an angle in degrees) and type.
// Selected shapes that differ show a mixed state: "???" on the on/off pop-up, grey for the
// colour, no value for the numbers. A value the user changes goes to every selected shape
// that has a shadow, as one undo step; switching shadows on or off goes to every selected
// shape that can have one. Its close control clears the main menu item's check mark and marks
// the panel hidden in the panel manager.
class KRVShadowPanelController : public KRVPanelController {
public:
    // The on/off pop-up's items.
    static constexpr int hasShadowTag = 1;
    static constexpr int noShadowTag = 2;

    static KRVShadowPanelController& sharedShadowPanelController();
    KRVShadowPanelController();
    ~KRVShadowPanelController() override;

    // Shows the window, then loads the selection's values.
    void showWindow() override;
    bool windowShouldClose() override;

    // While set, values put into the controller are not written to the shapes.
    bool ignoreChangeValue() const { return m_ignoreChangeValue; }
    void setIgnoreChangeValue(bool ignore) { m_ignoreChangeValue = ignore; }
    // The values shown: "selection.enabled", "selection.shadowColor",
    // "selection.shadowBlurRadius", "selection.shadowLength", "selection.shadowAngle" and
    // "selection.shadowType".
    KRVObjectController& shadowValueController() { return m_controller; }

    // Loads the values of the inspector panel's view's selection; without a view, nothing.
    void updateUI();
    // The values of the shadow given; none: those of a new shadow value.
    void setControllerFromShadowValue(const KRVShadowValue* value);

    // The distance of a shadow size as a length and an angle in [0, 360).
    static void shadowLength(double& length, double& angle, const KRVShadowValue& value);
    // The size of a length and an angle, both taken at single precision.
    static NSSize shadowSizeFromLength(double length, double angle);

    // The on/off pop-up's action: its choice goes to every selected shape that can have a
    // shadow, then the values are loaded again.
    void setHasShadow();
    // A colour control's action.
    void setSColor(const pf::Color& color);

    // One value of the controller to every selected shape that has a shadow.
    void updateSelectedShapesAboutShadowColor();
    void updateSelectedShapesAboutShadowBlurRadius();
    void updateSelectedShapesAboutShadowSize();
    void updateselectedShapesAboutShadowType();

    // Whether a shape (of at least one) differs from the first in that value.
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;
    static bool hasDiffAboutHasShadowInShapes(const ShapeList& shapes);
    static bool hasDiffAboutShadowColorInShapes(const ShapeList& shapes);
    static bool hasDiffAboutShadowBlurRadiusInShapes(const ShapeList& shapes);
    static bool hasDiffAboutShadowSizeInShapes(const ShapeList& shapes);
    static bool hasDiffAboutShadowTypeInShapes(const ShapeList& shapes);

    // The window's parts, for its tests.
    QComboBox& hasShadowPopUp();
    KRVColorButton& shadowColorButton();
    KRVRealTextField& blurRadiusField();
    KRVRealTextField& lengthField();
    KRVRealTextField& angleField();
    QComboBox& typePopUp();

protected:
    void windowDidLoad(QWidget& window) override;

private:
    // The inspector panel's view, with its selection manager; none without.
    static KRVDrawingView* view();
    template <class Change> void updateSelectedShapesWithShadow(Change change);
    void selectHasShadowTag(int tag);
    void showValues();

    KRVObjectController m_controller;
    bool m_ignoreChangeValue = false;
    QComboBox* m_hasShadowPopUp = nullptr;
    KRVColorButton* m_colorButton = nullptr;
    KRVRealTextField* m_blurRadiusField = nullptr;
    KRVRealTextField* m_lengthField = nullptr;
    KRVRealTextField* m_angleField = nullptr;
    QComboBox* m_typePopUp = nullptr;
};
