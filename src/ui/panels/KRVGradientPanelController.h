#pragma once

#include "platform/Color.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVObjectController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/panels/KRVPanelController.h"

#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class KRVColorWell;
class KRVGradient;
class KRVGradientCollectionView;
class KRVGradientManager;
class KRVGradientValue;
class KRVGradientView;
class KRVPatternView;
class KRVRealTextField;
class KRVSelectManager;
class KRVShape;
class KRVgSlider;
class QCheckBox;
class QComboBox;
class QPushButton;

// The floating gradient panel: the gradients of the application's gradient manager as a
// collection of swatches, and one gradient under edit (the edit gradient) that the stop slider,
// the editor and swatch views, the colour well and the controls change.
//
// The edit gradient picked in the collection is the list's own gradient, so that an edit of it
// is kept in the list (and read by scripts) whether or not a shape is filled with it yet. One
// loaded from the first gradient-filled shape of a selection, or from a view's selection when
// another sheet or document window becomes current, is the panel's own copy. Each edit of the
// edit gradient gives every gradient-filled selected shape of the panel's document a fresh
// copy as its fill (undoable through the shape); a double click in the collection or the
// editor view fills every selected shape. A load never writes.
class KRVGradientPanelController : public KRVPanelController, public KRVPaletteController {
public:
    static KRVGradientPanelController& sharedGradientPanelController();
    KRVGradientPanelController();
    ~KRVGradientPanelController() override;

    // Attaches the panel to a manager (its items become the collection) or, with none,
    // detaches it; the edit gradient stays.
    KRVGradientManager* contentObject() const { return m_editManager; }
    void setContentObject(KRVGradientManager* manager);
    KRVGradientManager* editManager() const { return m_editManager; }
    KRVEditManager paletteEditManager() const override;

    // The document of the main drawing window. A new one loads the edit gradient from its
    // current view's selection and writes nothing into it.
    void setDocument(const std::shared_ptr<KRVDocument>& document) override;

    bool windowShouldClose() override;
    // Appends a gradient to the list the panel shows (the application's while it shows none),
    // through the collection's list controller while attached.
    void addGradient(const std::shared_ptr<KRVGradient>& gradient);

    KRVArrayController& itemsController() { return m_itemsController; }
    // The edit gradient's values for the controls, by "selection.<key>".
    KRVObjectController& editGradientController() { return m_editGradientController; }

    const std::shared_ptr<KRVGradient>& editGradient() const { return m_editGradient; }
    // Replaces the edit gradient (the object given, none allowed) and tells the views.
    void setEditGradient(std::shared_ptr<KRVGradient> gradient);
    bool updateFlag() const { return m_updateFlag; }
    void setUpdateFlag(bool flag) { m_updateFlag = flag; }
    long dragIndex() const { return m_dragIndex; }
    void setDragIndex(long index) { m_dragIndex = index; }

    // Writes the edit gradient to the selection (see the class comment), then redraws the slider.
    void updateUI();
    // The first selected gradient of the collection; none.
    std::shared_ptr<KRVGradient> currentGradient() const;

    // The current stop; KRVNotFound for none or without an edit gradient.
    long currentGValueIndex() const;
    void setCurrentGValueIndex(long index);
    void updateColorWell();

    void updateSelectedShapes();
    void applyEditGradientToSelectedShapes();
    // The fill object of the first gradient-filled shape; none.
    static std::shared_ptr<KRVGradient>
    firstGradientInShapes(const std::vector<std::shared_ptr<KRVShape>>* shapes);

    // The stops of the edit gradient, by the keys "location", "gColor" and "ratio"; without an
    // edit gradient they do nothing and answer 0 or no value.
    long countOfEditGradientValues() const;
    QVariant objectEditGradientInValuesAtIndex(long index, const QString& key) const;
    void setEditGradientInValues(const QVariant& value, long index, const QString& key);
    void insertObjectEditGradientInValuesAtIndex(const std::shared_ptr<KRVGradientValue>& stop,
                                                 long index);
    void removeObjectFromEditGradientInValuesAtIndex(long index);

    // The colour well's action: the colour of the current stop.
    void setGColor(const pf::Color& color);
    // Every stop's location l becomes 1 − l.
    void reverseGValue();
    void itemsControllerDeselected() { m_itemsController.clearSelection(); }

    // Loads of the edit gradient: from a select manager's shapes, from a window's current view.
    void receiveSelectedShapeDidChange(const KRVSelectManager* selectManager);
    void loadEditGradientFromShapes(const std::vector<std::shared_ptr<KRVShape>>* shapes);

    // The collection's drag and drop.
    bool canDragItemAtIndex(long index);
    QByteArray dataOfItemAtIndex(long index) const;
    enum class DropOperation { Before, On };
    // The gradient in the data at the index; fromThisCollection: a move of dragIndex. False
    // when the data holds no gradient.
    bool acceptDrop(const QByteArray& data, long index, DropOperation operation,
                    bool fromThisCollection);
    // The context menu's "Delete": the gradient at the index, unless it is the last.
    void deleteItemAtIndex(long index);

    // The window's parts, for its tests.
    KRVGradientCollectionView& collectionView();
    KRVgSlider& gSlider();
    KRVGradientView& gView();
    KRVPatternView& pView();
    KRVColorWell& colorWell();
    QComboBox& typePopUp();

protected:
    void windowDidLoad(QWidget& window) override;

private:
    // The selected shapes of the document's current view; none.
    const std::vector<std::shared_ptr<KRVShape>>* selectedShapes() const;
    void itemsSelectionDidChange();
    void editGradientValueDidChange();
    void writeFill(bool gradientFilledOnly);
    void showEditGradientValues();
    void setEditGradientKey(const QString& key, const QVariant& value);
    void choosePatternImage();

    KRVGradientManager* m_editManager = nullptr;
    KRVArrayController m_itemsController;
    KRVObjectController m_editGradientController;
    std::shared_ptr<KRVGradient> m_editGradient;
    long m_currentGValueIndex;
    bool m_updateFlag = true;
    long m_dragIndex = 0;
    bool m_observing = false;

    KRVGradientCollectionView* m_collectionView = nullptr;
    KRVgSlider* m_gSlider = nullptr;
    KRVGradientView* m_gView = nullptr;
    KRVPatternView* m_pView = nullptr;
    // The colour of the current stop.
    KRVColorWell* m_colorWell = nullptr;
    QComboBox* m_typePopUp = nullptr;
    KRVRealTextField* m_angleField = nullptr;
    KRVRealTextField* m_positionXField = nullptr;
    KRVRealTextField* m_positionYField = nullptr;
    KRVRealTextField* m_alphaField = nullptr;
    QPushButton* m_patternImageButton = nullptr;
    KRVRealTextField* m_patternScaleField = nullptr;
    KRVRealTextField* m_patternRotationField = nullptr;
    KRVRealTextField* m_patternAlphaField = nullptr;
    QCheckBox* m_overlappedBox = nullptr;
};
