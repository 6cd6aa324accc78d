#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class KRVDocument;
class KRVGeneralManager;
class KRVSectionItem;
class KRVShape;

// The two ways an SVG file comes in: as a new document, and dropped on a view as one group.
// Each reads the whole file before it answers; a refused file answers nothing and says why.
class SVGFileReader {
public:
    // A general manager for the document, set up from the new-document template, with the
    // file read into it. Every element start of the read carries the entry "filePath" with the
    // path.
    static std::shared_ptr<KRVGeneralManager>
    readNewDocument(const QString& path, const std::shared_ptr<KRVDocument>& document,
                    QString& error);
    // The same from the file's bytes (the path only informs the elements).
    static std::shared_ptr<KRVGeneralManager>
    readNewDocumentFromData(const QByteArray& data, const QString& path,
                            const std::shared_ptr<KRVDocument>& document, QString& error);

    // The file as one group for the document of the general manager, made for the section
    // (none: the section of the window's current tab) but not yet added to it.
    static std::shared_ptr<KRVShape>
    readGroup(const QString& path, KRVGeneralManager& general, QString& error,
              const std::shared_ptr<KRVSectionItem>& section = nullptr);
    // The path, when given, informs the elements as a new document's does (images named by
    // file are read beside it).
    static std::shared_ptr<KRVShape>
    readGroupFromData(const QByteArray& data, KRVGeneralManager& general, QString& error,
                      const std::shared_ptr<KRVSectionItem>& section = nullptr,
                      const QString& path = {});

    // The general manager a new document starts from: the managers of the new-document
    // template, read as a new document reads them, for the document.
    static std::shared_ptr<KRVGeneralManager>
    generalManagerFromNewFileTemplate(const std::shared_ptr<KRVDocument>& document, QString& error);
};
