#pragma once

#include "platform/ApplicationOwned.h"
#include "platform/HookScope.h"
#include "ui/controls/KRVPaletteDrawer.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class KRVValuesInAdvanceManager;
class KRVValuesTextField;
class QBoxLayout;
class QFormLayout;
class QListWidget;
class QPushButton;
class QToolButton;

// What every palette that asks a tool's figures shares: a floating window with two number
// fields offering preset values, OK, Cancel and REC, and a drawer on its right edge listing
// the preset values of the fields' type (a choice fills the focused field). The tool runs it
// modally; OK and REC end the run with 1, Cancel and closing the window with -1. REC first
// records each field's number in the document's preset values.
//
// Each palette is one long-lived instance; its window is built on first use and keeps the
// figures typed last. The drawer closes when the window stops being active; the state it had
// is kept in memory and, when it was open, it opens again 0.16 s after the window is active
// again.
//
// Modal runs go through the runner, exec() by default; tests put one in its place that plays
// the user's part on the shown window.
class KRVNumericPaletteController : public QObject {
    Q_OBJECT
public:
    enum class Button { OK, REC, Cancel };
    static constexpr long okCode = 1;
    static constexpr long cancelCode = -1;
    static constexpr int drawerReopenDelayMs = KRVPaletteDrawer::reopenDelayMs;

    ~KRVNumericPaletteController() override;
    KRVNumericPaletteController(const KRVNumericPaletteController&) = delete;
    KRVNumericPaletteController& operator=(const KRVNumericPaletteController&) = delete;

    // The window, built (awakeFromNib, then windowDidLoad) on the first request.
    QDialog& window();
    KRVValuesTextField& widthCombo();
    KRVValuesTextField& heightCombo();
    QPushButton& okButton();
    QPushButton& recButton();
    QPushButton& cancelButton();

    // Shows the window and runs it modally until a button ends the run: its code.
    long runModal();
    bool isRunning() const { return m_running; }

    // The action of OK, REC and Cancel. The field being edited commits its text first; when
    // it or another field refuses its text, OK and REC do nothing else and the run goes on,
    // while Cancel drops the refused text and ends the run all the same. OK and REC then ask
    // the palette's own check, which may hold the palette back.
    void buttonAction(Button button);

    // The numbers of the two fields; 0 for a text that is no number.
    void getWidth(double& width, double& height) const;
    // The last measurement's offsets along x and y into the two fields ("%g").
    void setMeasureValue();
    // Swaps the fields' texts as they stand, expressions included.
    void exchangeEachValue();

    // The drawer.
    bool isDrawerOpen() const { return m_drawerControl.isOpen(); }
    void toggleBottomDrawer() { m_drawerControl.toggle(); }
    void openSender();
    long drawerState() const { return m_drawerControl.state(); }
    void setDrawerState(long state) { m_drawerControl.setState(state); }
    // The window lost or gained active status.
    void windowDidResignKey() { m_drawerControl.windowDidResignKey(); }
    void windowDidBecomeKey() { m_drawerControl.windowDidBecomeKey(); }
    // Whether the drawer's delayed reopening is pending.
    bool isDrawerReopenPending() const { return m_drawerControl.isReopenPending(); }

    using ModalRunner = std::function<void(KRVNumericPaletteController&)>;
    // Puts the runner in place (an empty one restores exec()) and answers the one replaced.
    static ModalRunner setModalRunner(ModalRunner runner);
    using ModalRunnerScope = pf::HookScope<ModalRunner, &setModalRunner>;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // The window's name and the keys of the two fields' labels in the table "Localizable".
    KRVNumericPaletteController(QString nibName, QString widthLabel, QString heightLabel);

    // The preset values type of the rectangle sizes, which the create palettes offer from
    // the entry "150" on.
    static constexpr long createRectValuesType = 4;
    // The sides the create palettes take, in millimetres: a tenth of a micrometre, the least
    // the fields show, to a kilometre; and the side both fields hold until the user types one.
    static constexpr double leastSide = 0.0001;
    static constexpr double greatestSide = 1e6;
    static constexpr double firstSide = 100;

    // Whether the window keeps its frame under its name across runs of the program; the
    // create palettes do not.
    void setKeepsFrame(bool keeps) { m_keepsFrame = keeps; }
    // The palette's own set-up once its window is built; nothing by default.
    virtual void awakeFromNib() {}
    // Both fields offer the preset values of the type from the origin entry.
    void setUpFields(long valuesType, const QString& originString);
    // Both fields ask a side of a shape to create: the rectangle sizes offered from "150" on,
    // a side outside the sides' range refused, firstSide shown to start with.
    void setUpSideFields();
    // The palette's own check on OK and REC; false holds the palette back.
    virtual bool checkValues() { return true; }
    // What REC records in the document's preset values; by default each field's number.
    virtual void recordValues(KRVValuesInAdvanceManager& presets);
    // A field's row of the form: shown or hidden, and its label's text.
    void setFieldRowVisible(QWidget& field, bool visible);
    void setFieldLabel(QWidget& field, const QString& text);
    // Adds a row for the field to the form, below the two number fields.
    void addFieldRow(const QString& label, QWidget& field);
    // The box below the fields where a palette adds its own controls.
    QBoxLayout& extraLayout() { return *m_extraLayout; }
    // Localized text of the palettes.
    static QString paletteText(const QString& key);

private:
    void build();
    void windowDidLoad();
    bool commitEditing();
    void endRun(long code);
    void fillDrawer();
    void chooseFromDrawer(const QString& value);
    KRVValuesTextField* focusedField();

    QString m_nibName;
    bool m_keepsFrame = true;
    QString m_widthLabel;
    QString m_heightLabel;
    pf::ApplicationOwned<QDialog> m_window;
    KRVValuesTextField* m_widthCombo = nullptr;
    KRVValuesTextField* m_heightCombo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_recButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QToolButton* m_drawerButton = nullptr;
    QListWidget* m_drawer = nullptr;
    QBoxLayout* m_extraLayout = nullptr;
    QFormLayout* m_form = nullptr;
    KRVValuesTextField* m_lastFocusedField = nullptr;
    KRVPaletteDrawer m_drawerControl;
    long m_code = cancelCode;
    bool m_running = false;
};
