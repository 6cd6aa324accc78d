#pragma once

#include "platform/ApplicationOwned.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPushButton;
class QWidget;

// The window of a resource editor, run as a sheet: modal for the window it is begun on
// (QDialog::open), so other document windows stay usable. The editor ends it with 1 for OK
// and -1 for Cancel; the end handler given when the sheet began then runs once.
//
// The editors' own controls are theirs to add to contentArea(); this window has the title
// and the OK and Cancel buttons.
class KRVEditSheetWindow {
public:
    explicit KRVEditSheetWindow(QString title);
    virtual ~KRVEditSheetWindow();
    KRVEditSheetWindow(const KRVEditSheetWindow&) = delete;
    KRVEditSheetWindow& operator=(const KRVEditSheetWindow&) = delete;

    QDialog& window();
    QWidget& contentArea();
    // Names the window, and keeps its size under that name across runs of the program; the
    // sheet opens over the window it is begun on, wherever it was last.
    void setFrameAutosaveName(const QString& name);

    // Shows the window as a sheet on the parent's window (none: on no window) and returns at
    // once; didEnd gets the return code when the sheet ends.
    void beginSheet(QWidget* parent, std::function<void(int returnCode)> didEnd);
    // Ends the sheet with the code; nothing while no sheet runs.
    void endSheet(int returnCode);
    // The action of the OK (true) and Cancel buttons: OK writes the editor's edits back
    // (applyEditProperties) when the editor accepts them (acceptEditProperties), then the
    // sheet ends with 1; Cancel drops them (discardEditProperties) and ends it with -1.
    void buttonAction(bool ok);
    bool isSheetRunning() const { return bool(m_didEnd); }
    // Hides the window.
    void orderOut();

protected:
    // Whether OK may write the edits back; false keeps the sheet open (the editor has told
    // the user why). Everything is accepted here.
    virtual bool acceptEditProperties() { return true; }
    // What OK writes back; nothing here.
    virtual void applyEditProperties() {}
    // A push button of the editor's own controls, named for tests and scripts; it never
    // takes Return from the sheet's OK.
    static QPushButton* sheetButton(const QString& name, const QString& title, QWidget* parent);
    // What Cancel undoes of edits made in place; nothing here.
    virtual void discardEditProperties() {}

private:
    void build();
    // The document window the sheet was last begun on goes: the window, the editor's
    // controls with it, stays with the editor for the next document window, and a sheet
    // still running on it ends as Cancel does.
    void ownerWindowWillGo();

    QString m_title;
    // Parented to the document window the sheet was last begun on, to be modal for it.
    // A shared one outlives the application object: its window, and the views in it that watch
    // its models, go with the application object, before the models do.
    pf::ApplicationOwned<QDialog> m_window;
    QMetaObject::Connection m_ownerGone;
    QWidget* m_contentArea = nullptr;
    std::function<void(int)> m_didEnd;
};
