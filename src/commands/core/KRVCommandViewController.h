#pragma once

#include "commands/core/KRVCommandBox.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class KRVCommand;
class KRVDocument;
namespace pf {
struct Event;
}
class KRVEyedropperSwitches;
class KRVRealTextField;
class KRVStylePopUpButton;
class QAbstractButton;
class QLineEdit;
class QWidget;

// The views and the first and last control of a view's keyboard loop; a view without
// controls in the loop has neither.
struct KRVCommandViewRecord {
    QWidget* commandView = nullptr;
    QWidget* fistControl = nullptr;
    QWidget* lastControl = nullptr;
};

// The shared command panel: the numeric settings of the tools (lengths, angles, counts,
// offsets, radii, kinds) in one store that lives for the whole run, and the fifteen small
// value views in which the user types them. Tools read and write the settings only through
// the four typed accessors, so a value typed into the panel and a value set by a tool (the
// measured distance, say) meet in one place and show at once in the bound field.
//
// The store keeps every setting under the key path "selection." followed by its plain key.
//
// There is one set of views for the application: the current tool's view (the one named by
// its commandViewName) sits in the command box of the main document window and moves to
// another window's box when that window becomes main. The views are made on first use of
// one of them, so the store works without a widget application.
class KRVCommandViewController : public QObject {
    Q_OBJECT
public:
    // The one panel, created with its initial values on first use.
    static KRVCommandViewController& sharedCommandViewController();
    ~KRVCommandViewController() override;

    // The 33 settings keyed by "selection." and the plain key, with their initial values.
    static QVariantMap initialValues();
    // Sets every value of the dictionary at its key path.
    void initValuesControllerWithDict(const QVariantMap& values);
    // Back to the initial values.
    void resetValues();

    // The value at "selection.<key>" as a number; 0 when nothing is stored there.
    double doubleForKey(const QString& key) const;
    void setDouble(double value, const QString& key);
    long integerForKey(const QString& key) const;
    void setInteger(long value, const QString& key);

    // The raw store, by key path.
    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

    // The records of the fifteen views, by view name.
    const QHash<QString, KRVCommandViewRecord>& commandViewsDic();
    // The eyedropper's view for "eyedropperToolView"; none for every other name.
    QWidget* commandViewFromName(const QString& name);
    // The height of the tallest view: what a command box keeps for them, whichever it shows.
    // 0 without a widget application.
    int tallestCommandViewHeight();
    // The number field bound to a setting; none for a key without a field.
    KRVRealTextField* fieldForKey(const QString& key);

    // The tool whose view is shown, and that view (none when the tool has no view).
    std::shared_ptr<KRVCommand> currentCommand() const { return m_command; }
    void setCurrentCommand(const std::shared_ptr<KRVCommand>& command) { m_command = command; }
    QWidget* currentCommandView() const { return m_record.commandView; }
    // With a record: its view and controls become current; none: no view.
    void setCurrentCommandViewWithDictionary(const KRVCommandViewRecord* record);

    // The document window hooks. A document window that becomes main hands its document, the
    // container of its command box (a widget with a layout) and its current graphic view:
    // the old window's box is emptied and the current view and tool name go into the new
    // one. Resigning main empties the box. A new graphic view (another section tab) takes
    // the keyboard loop.
    void setCurrentDocument(const std::shared_ptr<KRVDocument>& document, QWidget* commandBox,
                            QWidget* graphicView);
    std::shared_ptr<KRVDocument> currentDocument() const { return m_currentDocument.lock(); }
    void mainWindowResigned();
    void receiveCurrentViewDidChange(QWidget* graphicView);
    // The current tool changed (the command manager's announcement, the manager as object).
    // The choice is always recorded, with or without a main document window, and shows in
    // the box of the window that is main now or becomes main later.
    void receiveCurrentCommandDidChange(const std::shared_ptr<KRVCommand>& command);

    // Tab in the graphic view moves to the view's first control, Tab out of the last control
    // returns to the graphic view.
    void setNextKeyViews();

    // The actions of the panel's buttons, matrix and pop-up, by tag: 4, 5 and 7 go to the
    // arrange tool (4 with the matrix cell picked), 28 makes the picked style current, 29
    // opens the style editor. Other tags do nothing.
    void buttonAction(int tag, int index = 0);
    // Ends the typing in progress in a field of the panel, as Return would: in the field a
    // key was typed into when it is one of the panel's, else in the one with the keyboard
    // focus.
    // False when the field refuses its text and stays in editing; true when it took the text
    // or no field was being typed into.
    bool textFieldShouldEndEditing(QWidget* typedInto = nullptr);
    // Whether the tool may run with what the current view's fields hold: the typing in
    // progress ends as textFieldShouldEndEditing does, and no field holds a text it refused.
    // A field that refuses takes the keyboard and says what it takes.
    bool currentViewHoldsItsValues();
    // A key typed in the graphic view while a tool tracks the mouse: the start of a number (a
    // digit, a point, a minus or the "=" of arithmetic, with Shift at most) goes into the
    // current view's first field, which takes the keyboard focus with its text selected, so
    // that the number typed replaces it (a point that starts it as "0."); while one of the
    // view's fields has the focus, into that one. False for any other key, and when the view
    // has no field to type into.
    bool typeIntoFirstField(const pf::Event& key);
    // The field typeIntoFirstField would type the key into; null when it would not take it.
    QLineEdit* fieldTypedInto(const pf::Event& key) const;
    // When a field of the current view has the keyboard focus, it goes back to the graphic
    // view: typing into the tool's fields ends with the tool's run.
    void returnFocusToView(QWidget* graphicView);
    // The same for the graphic view the views work for: Escape in a field of a tool that is
    // not running (one that takes its number before it runs) gives the keys back to the
    // drawing, as Escape does by ending a running tool.
    void returnFocusToGraphicView() { returnFocusToView(m_graphicView); }

    // The eyedropper's switches the twelve check boxes show and set; none disables them.
    void setEyedropperSwitches(KRVEyedropperSwitches* switches);
    void refreshEyedropperSwitches();
    QAbstractButton* eyedropperCheckBox(int index);

    // The command box now in use; none while no document window is main.
    KRVCommandBox* commandBox() const { return m_box; }

signals:
    // A setting changed, by its plain key.
    void valueChanged(const QString& key);

private:
    KRVCommandViewController();
    void loadViews();
    void installInBox();

    QVariantMap m_values;
    std::weak_ptr<KRVDocument> m_currentDocument;
    std::shared_ptr<KRVCommand> m_command;
    KRVCommandViewRecord m_record;
    QHash<QString, KRVCommandViewRecord> m_commandViewsDic;
    QHash<QString, KRVRealTextField*> m_fields;
    QPointer<QWidget> m_viewHolder;
    QPointer<KRVCommandBox> m_box;
    QPointer<QWidget> m_graphicView;
    KRVStylePopUpButton* m_stylePopUp = nullptr;
    QAbstractButton* m_eyedropperBoxes[12] = {};
    KRVEyedropperSwitches* m_eyedropperSwitches = nullptr;
};
