#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class KRVGeneralManager;
class QWidget;

// Reads another drawing's resources for an import: the open panel that picks the file, and
// the drawing read into a general manager of its own, which belongs to no document and no
// window. Each file type is read only by its own reader.
//
// Callers make an importer for each import; the folder the panel was left in is remembered
// for the importer's life only, so every import starts in the home folder.
class KRVImporter {
public:
    // The open panel, application-modal, one file of the given types (extensions without the
    // dot); an empty path when the user cancels. It starts in the folder it was last left in,
    // in the home folder the first time, and remembers where it was left whatever the user
    // did.
    QString runOpenPanel(const QStringList& fileTypes, QWidget* parent = nullptr) const;
    // The folder the panel was last left in; empty before the panel has run.
    const QString& cachedURL() const { return m_cachedURL; }
    void setCachedURL(const QString& folder) { m_cachedURL = folder; }

    // The drawing of the file read into a general manager of no document, by the file's
    // extension: "vexo", "VEXO" and "vebu" either native form, "sfc" and "SFC" the SFC form of
    // SXF, any other the Part 21 form (those start from the new-document template's colours,
    // line widths, dashes and dimension styles, and need no drawing sheet). None, and why in
    // `error`, for a file that is no readable drawing of its type; nothing of the asking
    // document is touched either way.
    std::shared_ptr<KRVGeneralManager>
    generalManagerFromURL(const QString& path, const QString& fileType, QString& error) const;

private:
    std::shared_ptr<KRVGeneralManager> unArchiveSXFTypeFromFilePath(const QString& path,
                                                                    const QString& fileType,
                                                                    QString& error) const;

    // A convenience of the panel, not part of what the importer reads: a const importer still
    // remembers it.
    mutable QString m_cachedURL;
};
