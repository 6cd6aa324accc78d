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
protected:
    // The window the sheet begins on: the view's, when it is shown in one.
    static QWidget* sheetParent(KRVDrawingView* view);
    // The general manager of the document the tool runs for; none outside a run.
    std::shared_ptr<KRVGeneralManager> generalManager() const;
};
