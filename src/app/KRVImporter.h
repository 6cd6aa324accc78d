#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class KRVGeneralManager;
class QWidget;

// Reads another drawing's resources for an import: the open panel that picks the file, and
// the drawing read into a general manager of its own, which belongs to no document and no
// window. The native forms are read here; each file type is read only by its own reader.
class KRVImporter {
public:
    // The open panel, application-modal, one file of the given types (extensions without
    // the dot); an empty path when the user cancels.
    QString runOpenPanel(const QStringList& fileTypes, QWidget* parent = nullptr) const;
    // The drawing of the file read into a general manager of no document. The type is the
    // file's extension in lower case: "vexo" or "vebu". None, and why in `error`, for a type
    // not read here or a file that is no readable drawing.
    std::shared_ptr<KRVGeneralManager>
    generalManagerFromURL(const QString& path, const QString& fileType, QString& error) const;
};
