#pragma once

#include "platform/ApplicationOwned.h"
#include "platform/HookScope.h"
#include "platform/KeyValueCoding.h"
#include "platform/UndoManager.h"
#include "ui/controls/KRVObjectController.h"
#include "ui/controls/KRVPaletteDrawer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class KRVDrawingView;
class KRVGraphicView;
class KRVPanel;
class KRVRealTextField;
class KRVValuesTextField;
class KRVShape;
class KRVValueConversion;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What every shape edit palette shares. The palette edits a copy of one shape (the first of
// the selection in plural mode) while the document's undo registration is paused, and on OK
// writes the values to the selected shapes of the copy's view through the model's own
// setters, so that the change is one ordinary undo step. In plural mode a key is written only
// when its tick box is set; in single mode the tick boxes are hidden and every key is
// written.
//
// Three object controllers carry the bindings: the copy's values ("selection.<key>"), one
// flag per key that enables its field and decides whether OK writes it, and "isHidden", which
// hides the tick boxes. Escape and the window's close box act as Cancel: the pause of the
// document's undo ends on every way out of the run.
//
// Each palette is one long-lived instance; its window, a panel built in code on first use,
// runs modally. Tests put a runner in place of exec() that plays the user's part.
class KRVEditPaletteController : public QObject {
    Q_OBJECT
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;
    enum class Button { OK, Cancel };
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;
    static constexpr int nilRefillDelayMs = 10;

    ~KRVEditPaletteController() override;
    KRVEditPaletteController(const KRVEditPaletteController&) = delete;
    KRVEditPaletteController& operator=(const KRVEditPaletteController&) = delete;

    // The palette that edits shapes of exactly the shape's class; none for the classes edited
    // otherwise.
    static KRVEditPaletteController* paletteForShape(const KRVShape& shape);
    // The single-mode entry: edits the shape in its palette, then clears the view's editing
    // shape. Nothing for a shape without palette.
    static void startEditingShape(const std::shared_ptr<KRVShape>& shape, KRVGraphicView& view);
    // The plural-mode entry: edits the view's selection (all of one class) on its first shape.
    static void startEditingSelection(KRVGraphicView& view);

    // The window, built on the first request.
    KRVPanel& window();
    QPushButton& okButton();
    QPushButton& cancelButton();
    // The field of a key (a number field), or its check box for a boolean key; null for none.
    KRVRealTextField* fieldForKey(const QString& key);
    QCheckBox* checkBoxForKey(const QString& key);
    // The tick box that lets OK write the key in plural mode.
    QCheckBox* tickBoxForKey(const QString& key);

    // The shape class's edit keys, in the order OK writes them.
    virtual QStringList editKeys() const = 0;

    void setIsPlural(bool plural);
    bool plural() const { return m_plural; }
    void setViewsAllEnable();
    void setViewsAllDisEnable();

    // Stores a copy of the shape and pauses the document's undo registration; null releases
    // the copy and ends any pause still held.
    void setEditShape(const std::shared_ptr<KRVShape>& shape);
    const std::shared_ptr<KRVShape>& editShape() const { return m_editShape; }
    // The shape handed to setEditShape itself, not its copy; null with the copy.
    const std::shared_ptr<KRVShape>& handedShape() const { return m_handedShape; }
    bool isUndoRegistrationPaused() const { return m_undoPause.has_value(); }

    KRVObjectController& editShapeController() { return m_editShapeController; }
    KRVObjectController& isEnableController() { return m_isEnableController; }
    KRVObjectController& isHiddenController() { return m_isHiddenController; }
    bool isEnabledKey(const QString& key) const;

    // Shows the window and runs it modally until OK or Cancel ends the run: its code.
    long runModal();
    bool isRunning() const { return m_running; }

    // OK and Cancel. The field being edited commits its text first; when it refuses, nothing
    // else happens and the run goes on.
    void buttonAction(Button button);
    // Writes the edited values to the shapes, in their order.
    virtual void applyEditPropertiesToShapes(const ShapeList& shapes);

    // Shows the copy's value of the key again in its field after the user emptied it.
    void setNilValueInShapeForKey(const QString& key);
    // The same for palettes whose shapes carry a style: the key of the shape or of its style.
    virtual void setNilValueInDimensionForKey(const QString& key) { setNilValueInShapeForKey(key); }
    virtual void setNilValueInStyleForKey(const QString& key) { setNilValueInShapeForKey(key); }

    // The drawer on the window's right edge.
    bool isDrawerOpen() const { return m_drawerControl.isOpen(); }
    void toggleBottomDrawer() { m_drawerControl.toggle(); }
    void openSender();
    long drawerState() const { return m_drawerControl.state(); }
    void setDrawerState(long state) { m_drawerControl.setState(state); }
    void windowDidResignKey() { m_drawerControl.windowDidResignKey(); }
    virtual void windowDidBecomeKey() { m_drawerControl.windowDidBecomeKey(); }
    bool isDrawerReopenPending() const { return m_drawerControl.isReopenPending(); }

    // A number field for the key, with its tick box, bound to the copy.
    KRVRealTextField& addRealField(QFormLayout& form, const QString& key, const QString& label);
    // A number field whose text is the value through the conversion (and back).
    KRVRealTextField& addRealField(QFormLayout& form, const QString& key, const QString& label,
                                   std::shared_ptr<const KRVValueConversion> conversion);
    // A field for a text key: any text, the empty one included.
    KRVRealTextField& addTextField(QFormLayout& form, const QString& key, const QString& label);
    // A check box for a boolean key, with its tick box.
    QCheckBox& addCheckBox(QFormLayout& form, const QString& key, const QString& label);
    // A pop-up made of the entries (title and data) for the key, as the one below.
    QComboBox& addPopUp(QFormLayout& form, const QString& key, const QString& label,
                        const std::vector<std::pair<QString, QVariant>>& entries);
    // A control of the palette's own for the key, with its tick box: the tick enables it and
    // lets OK write the key, but the copy's value never reaches it.
    void addControl(QFormLayout& form, const QString& key, QWidget& control,
                    const QString& label = QString());
    // The control of a key, whatever its kind; null for none.
    QWidget* controlForKey(const QString& key);
    // A field that offers preset values for the key, with its tick box: a number field, or
    // for a text key a field for any text.
    KRVValuesTextField& addValuesField(QFormLayout& form, const QString& key, const QString& label,
                                       bool takesText = false);
    // A pop-up for the key, with its tick box: the entry whose data is the key's value is the
    // current one, and choosing an entry writes its data.
    void addPopUp(QFormLayout& form, const QString& key, const QString& label, QComboBox& popUp);
    // A control of the palette's own kind for the key, with its tick box; show puts the
    // copy's value into it. The control writes its edits through setEditValue.
    using ShowValue = std::function<void(const QVariant&)>;
    void addBoundControl(QFormLayout& form, const QString& key, const QString& label,
                         QWidget& control, ShowValue show);
    // Writes a value to the copy through its controller, as a field's edit does.
    void setEditValue(const QVariant& value, const QString& key);
    // The copy's value of a key.
    QVariant editValue(const QString& key) const;
    // The object of the copy that holds the key (the copy itself, or a part of it), and the
    // controller its controls are bound through.
    virtual pf::ObjectPointer editObjectForKey(const QString& key) const;
    virtual KRVObjectController& controllerForKey(const QString& key);
    // Localized text of the palettes.
    static QString paletteText(const QString& key);

    using ModalRunner = std::function<void(KRVEditPaletteController&)>;
    // Puts the runner in place (an empty one restores exec()) and answers the one replaced.
    static ModalRunner setModalRunner(ModalRunner runner);
    using ModalRunnerScope = pf::HookScope<ModalRunner, &setModalRunner>;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // The window's name, also its title's key in the table "Localizable".
    explicit KRVEditPaletteController(QString nibName);

    // The palette's own controls, added to the form and the drawer.
    virtual void awakeFromNib(QFormLayout& form, QVBoxLayout& drawer) = 0;
    // The palette's own set-up with a new copy, before the pause begins.
    virtual void setUpEditShape() {}
    // The palette lets go of what it took for the copy, before the copy goes.
    virtual void releaseEditShape() {}
    // The palette's check on OK; false keeps the palette open.
    virtual bool validateOK() { return true; }
    // Whether the window has the drawer and its button.
    virtual bool hasDrawer() const { return true; }
    // The shapes OK writes to: the selected shapes of the copy's view.
    virtual ShapeList shapesToApply() const { return selectedShapesOfEditView(); }
    // Before an editing entry opens the palette on the view's shapes.
    virtual void willStartEditing() {}
    // Shows and edits the shape itself in the fields, with neither copy nor pause of undo
    // (a model shape the palette owns); null lets go of it.
    void bindFieldsToShape(const std::shared_ptr<KRVShape>& shape);
    // The run has ended with the code (OK or Cancel).
    virtual void didEndRun(long) {}
    // Whether the key's control takes input: by default, when its flag is set.
    virtual bool isControlEnabledForKey(const QString& key) const { return isEnabledKey(key); }
    // Enables or disables the key's control again after what decides it changed.
    void updateControlEnabled(const QString& key);

    // Pauses the document's undo again (a refusal of OK keeps the palette open).
    void pauseUndoRegistration();
    // The shapes OK writes to: the selected shapes of the copy's view, in selection order.
    virtual ShapeList selectedShapesOfEditView() const;
    // The graphic view of the copy's section; none.
    KRVDrawingView* editView() const;

private:
    void build();
    void bindKey(const QString& key, QWidget& control, QCheckBox& tick);
    void addTickedRow(QFormLayout& form, const QString& key, const QString& label,
                      QWidget& control);
    void refreshField(const QString& key);
    void refreshAllFields();
    void endRun(long code);

    QString m_nibName;
    pf::ApplicationOwned<KRVPanel> m_window;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QToolButton* m_drawerButton = nullptr;
    QWidget* m_drawer = nullptr;
    std::map<QString, QWidget*> m_controls;
    std::map<QString, QCheckBox*> m_ticks;
    std::set<QString> m_unboundKeys;
    std::map<QString, ShowValue> m_shows;
    std::shared_ptr<KRVShape> m_editShape;
    std::shared_ptr<KRVShape> m_handedShape;
    // What the fields show: the copy, or a shape bound by bindFieldsToShape.
    std::shared_ptr<KRVShape> m_fieldShape;
    KRVObjectController m_editShapeController;
    KRVObjectController m_isEnableController;
    KRVObjectController m_isHiddenController;
    std::optional<pf::UndoRegistrationPause> m_undoPause;
    KRVPaletteDrawer m_drawerControl;
    long m_code = cancelCode;
    bool m_plural = false;
    bool m_running = false;
};
