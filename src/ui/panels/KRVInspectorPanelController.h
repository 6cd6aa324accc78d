#pragma once

#include "platform/ObjectId.h"
#include "ui/panels/KRVPanelController.h"

#include <memory>
#include <vector>

class KRVDrawingView;
class KRVItemPopUpButton;
class KRVLayerManager;
class KRVRealTextField;
class KRVShape;
class KRVShapeColorWell;
class QAbstractButton;
class QComboBox;
class QLineEdit;

// The floating inspector panel of the selected shapes. It follows the current graphic view of
// the main drawing window's document and shows what the selected shapes have in common: a
// field shows "???" and a pop-up a temporary "???" entry where they differ. A choice in it goes
// to every selected shape through the shapes' own setters, so each is undone like any other
// edit. It refreshes when the selection, a shape's size (once per event, however many shapes
// changed), the current view or the document's dashes or line widths change, and after an
// undo or redo; at the end of each refresh the shadow panel, while it is open, loads its
// values.
class KRVInspectorPanelController : public KRVPanelController {
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

    static KRVInspectorPanelController& sharedInspectorPanelController();
    KRVInspectorPanelController();
    ~KRVInspectorPanelController() override;

    // The current view of the document followed; none without a document or a window.
    KRVDrawingView* view() const;

    // Follows the document (none: the empty state); the layer list follows its layers.
    void setDocument(const std::shared_ptr<KRVDocument>& document) override;
    // The layer manager whose layers the layer pop-up lists; none while none is bound.
    const std::shared_ptr<KRVLayerManager>& layerManager() const { return m_manager; }
    void bindController(const std::shared_ptr<KRVDocument>& document);
    void unBindController();

    // Brings every control up to date with the selection of view().
    void updateUI();

    // The controls' actions: each takes the choice the control shows. A temporary entry
    // ("???", or a title with no entry of its own) changes nothing.
    void colorAction(const KRVShapeColorWell& sender);
    void layerPopUpButtonAction();
    void dashLinePopUpButtonAction();
    void lineWidthPopUpButtonAction();
    void hatchPopUpButtonAction();
    void lineStylePopUpButtonAction();
    void showGradientPanelAction();
    void showShadowPanelAction();

    // Whether some shape differs from the first: the exact class (a circle differs from a
    // rectangle), the fill or stroke colour (as colours match), the very layer, hatch, dash or
    // line width item (two shapes without one agree), the line style number. Each walks the
    // list once and stops at the first difference; false for one shape or none.
    static bool hasDiffAboutClassInShapes(const ShapeList& shapes);
    static bool hasDiffAboutFillColorInShapes(const ShapeList& shapes);
    static bool hasDiffAboutStrokeColorInShapes(const ShapeList& shapes);
    static bool hasDiffAboutLayerItemInShapes(const ShapeList& shapes);
    static bool hasDiffAboutHatchItemInShapes(const ShapeList& shapes);
    static bool hasDiffAboutDashItemInShapes(const ShapeList& shapes);
    static bool hasDiffAboutLineWidthItemInShapes(const ShapeList& shapes);
    static bool hasDiffAboutLineStyleNumberInShapes(const ShapeList& shapes);

    // The title a pop-up shows where the selection differs.
    static inline const QString mixedTitle = QStringLiteral("???");

    // The window's parts, for its tests.
    QComboBox& layerPopUp();
    QLineEdit& classField();
    QLineEdit& deltaXField();
    QLineEdit& deltaYField();
    QLineEdit& areaField();
    QLineEdit& lengthField();
    QLineEdit& numOfSelectedField();
    KRVItemPopUpButton& hatchItemPopUp();
    KRVItemPopUpButton& dashItemPopUp();
    KRVItemPopUpButton& lineWidthItemPopUp();
    QComboBox& lineStylePopUp();
    KRVShapeColorWell& fillColorWell();
    KRVShapeColorWell& strokeColorWell();
    QAbstractButton& showGradientButton();
    QAbstractButton& showShadowButton();

protected:
    void windowDidLoad(QWidget& window) override;

private:
    void showLayers();
    // The revert of the followed document has read its new drawing, with new layers.
    void receiveRevert(pf::ObjectId sender);
    void showOneShape(const KRVShape& shape);
    void showSeveralShapes(const ShapeList& shapes);
    void showNothing();
    ShapeList selectedShapes() const;

    std::shared_ptr<KRVLayerManager> m_manager;
    QComboBox* m_layerPopUpButton = nullptr;
    QLineEdit* m_classField = nullptr;
    KRVRealTextField* m_deltaXField = nullptr;
    KRVRealTextField* m_deltaYField = nullptr;
    KRVRealTextField* m_areaField = nullptr;
    KRVRealTextField* m_lengthField = nullptr;
    QLineEdit* m_numOfSelectedField = nullptr;
    KRVItemPopUpButton* m_hatchItemPopUp = nullptr;
    QAbstractButton* m_showGradientButton = nullptr;
    QAbstractButton* m_showShadowButton = nullptr;
    KRVItemPopUpButton* m_dashItemPopUp = nullptr;
    KRVItemPopUpButton* m_lineWidthItemPopUp = nullptr;
    QComboBox* m_lineStylePopUp = nullptr;
    KRVShapeColorWell* m_fillColorWell = nullptr;
    KRVShapeColorWell* m_strokeColorWell = nullptr;
};
