#pragma once

#include "platform/HookScope.h"

#include <QString>

#include <functional>

namespace pf {

// A modal file chooser: the save panel, which names a file to write, or the open panel, which
// picks an existing file. runModal answers the chosen path, or an empty string when the user
// cancels.
//
// Every chooser goes through the presenter, the platform file dialog by default; tests put
// one in its place that answers without a window.
struct FilePanel {
    enum class Kind { Open, Save };

    Kind kind = Kind::Open;
    QString title;
    // Where the chooser starts: a folder, or for saving the suggested file.
    QString directory;
    // The file kinds offered, ";;"-separated: "Drawing (*.vexo);;Any file (*)".
    QString nameFilters;

    // The folder the open panel showed when it closed, whatever the user did; runModal sets
    // it (a presenter in a test sets it for the user).
    mutable QString closedDirectory;

    QString runModal() const;

    using Presenter = std::function<QString(const FilePanel&)>;
    // Puts the presenter in place (an empty one restores the file dialog) and answers the one
    // it replaces.
    static Presenter setPresenter(Presenter presenter);
};

// Puts a presenter in place for its lifetime.
using FilePanelPresenterScope = HookScope<FilePanel::Presenter, &FilePanel::setPresenter>;

} // namespace pf
