#pragma once

#include "platform/ApplicationOwned.h"
#include "platform/HookScope.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

// What the small dialogs a tool runs modally share (the copy count, the distance along an
// edge): one long-lived instance whose window is built on first use, centred on the screen
// above the other windows, and keeps what was typed last. A run ends with the code a button
// gives; a window that goes away without one ends it with windowGoneCode.
//
// Modal runs go through the runner, exec() by default; tests put one in its place that plays
// the user's part on the shown window.
class KRVModalPaletteController : public QObject {
    Q_OBJECT
public:
    static constexpr long windowGoneCode = 0;

    ~KRVModalPaletteController() override;
    KRVModalPaletteController(const KRVModalPaletteController&) = delete;
    KRVModalPaletteController& operator=(const KRVModalPaletteController&) = delete;

    // The window, built (awakeFromNib) on the first request.
    QDialog& window();
    // Shows the window and runs it modally until a button ends the run: its code.
    long runModal();
    bool isRunning() const { return m_running; }

    using ModalRunner = std::function<void(KRVModalPaletteController&)>;
    // Puts the runner in place (an empty one restores exec()) and answers the one replaced.
    static ModalRunner setModalRunner(ModalRunner runner);
    using ModalRunnerScope = pf::HookScope<ModalRunner, &setModalRunner>;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // The window's name (its title's key in the table "Localizable").
    explicit KRVModalPaletteController(QString nibName);

    // The empty window: a KRVModalPaletteWindow of the dialog class the palette shows.
    virtual QDialog* makeWindow();
    // Fills the empty window with the palette's controls.
    virtual void awakeFromNib(QDialog& window) = 0;
    // Places the window once it is built: centred on the screen.
    virtual void centerWindow(QDialog& window);
    // Return and Enter in the field press the default button.
    void pressDefaultOnReturnIn(QWidget* field);
    virtual void defaultButtonAction() = 0;
    // Ends the run with the code and hides the window.
    void endRun(long code);
    static QString paletteText(const QString& key);

private:
    QString m_nibName;
    pf::ApplicationOwned<QDialog> m_window;
    long m_code = windowGoneCode;
    bool m_running = false;
};
