#pragma once

#include "commands/core/KRVCommand.h"

#include <QString>

#include <memory>

class KRVGeneralManager;
class QWidget;

// Posted to have every document window redraw its current view.
inline const QString KRVRequestRefreshViewNotification = QStringLiteral("requestRefreshView");

// The base of the tools that open a resource editor as a sheet on the document window. The
// tool gives the shared editor what it edits, begins the sheet and returns; the sheet's end
// (1 for OK, -1 for Cancel) orders the editor out, empties it, and after OK tells the program
// what changed. Cancel posts nothing. A run without a view or a document opens nothing.
class KRVEditSheetCommand : public KRVCommand {
public:
    // The end of the sheet the tool began: 1 for OK, -1 for Cancel.
    virtual void sheetDidEnd(int returnCode) = 0;

protected:
    // Begins the shared editor as a sheet on the view's window. Its end reaches the tool only
    // while the tool lives: a tool gone under its running sheet (a window closing may end the
    // sheet last) leaves the editor ordered out and emptied, as Cancel does, and nothing else.
    template <class Editor> void beginEditSheet(Editor& editor, KRVDrawingView* view)
    {
        editor.beginSheet(sheetParent(view), [tool = std::weak_ptr<KRVEditSheetCommand>(m_self),
                                              &editor](int returnCode) {
            if (const std::shared_ptr<KRVEditSheetCommand> alive = tool.lock()) {
                alive->sheetDidEnd(returnCode);
                return;
            }
            editor.orderOut();
            editor.setContentObject(nullptr);
        });
    }
    // The window the sheet begins on: the view's, when it is shown in one.
    static QWidget* sheetParent(KRVDrawingView* view);
    // The general manager of the document the tool runs for; none outside a run.
    std::shared_ptr<KRVGeneralManager> generalManager() const;

private:
    // Owns nothing: it only expires with the tool, for the sheet's end to know.
    const std::shared_ptr<KRVEditSheetCommand> m_self{this, [](KRVEditSheetCommand*) {}};
};
