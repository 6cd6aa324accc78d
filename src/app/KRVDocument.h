#pragma once

#include "app/KRVScriptingDocument.h"
#include "platform/PrintInfo.h"
#include "platform/UndoManager.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KRVDrawWindowController;
class KRVGeneralManager;

namespace pf {
class TextStorage;
}

// Posted with the document as object when its print settings changed.
inline const QString KRVPrintInfoDidChangeNotification = QStringLiteral("printInfoDidChange");

// A drawing document: it owns its general manager, the root of its resources, its window
// controller, its print settings and its document values, and the undo manager through which
// model changes register their inverses, and counts its unsaved changes. The document
// controller keeps it while it is open.
//
// Document values are descriptive values of the drawing (author, titles, numbers, the
// document date, keywords, five dated values and a memo) under the keys of
// KRVDocumentValueKeys.h, which one-line texts show through "$$" placeholders. The numbers may
// be held as numbers or as numeric text; the memo is a shared, editable pf::TextStorage.
class KRVDocument : public KRVScriptingDocument, public std::enable_shared_from_this<KRVDocument> {
    PF_KEY_VALUE_CODING
public:
    KRVDocument();
    ~KRVDocument() override;
    KRVDocument(const KRVDocument&) = delete;
    KRVDocument& operator=(const KRVDocument&) = delete;

    std::shared_ptr<KRVGeneralManager> generalManager() const { return m_generalManager; }
    void setGeneralManager(std::shared_ptr<KRVGeneralManager> generalManager);

    pf::UndoManager* undoManager() const { return m_undoManager.get(); }

    // Done and Redone count one change more, Undone one less, Cleared forgets
    // them all (the document was saved or freshly loaded). The undo manager
    // reports its steps here by itself.
    void updateChangeCount(pf::UndoManager::Change change);
    long changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0; }

    // The format version read from a keyed-archive file; 0 otherwise.
    double documentVersion() const { return m_documentVersion; }
    void setDocumentVersion(double version) { m_documentVersion = version; }
    // The file being read: set from the open request until the window has loaded, and while
    // a read runs.
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

    // Window.
    // Makes the document's window controller (once).
    void makeWindowControllers();
    // None before makeWindowControllers and after close.
    KRVDrawWindowController* drawWindowController() const { return m_drawWindowController.get(); }
    // Fills the document once its window exists: lays out the window's section tabs and
    // starts with nothing to undo and no unsaved change. (Reading the file or the template
    // belongs to the document readers.)
    void windowControllerDidLoadNib(KRVDrawWindowController& controller);
    // Drops the window and asks the document controller to let the document go.
    void close();

    // Print settings.
    const pf::PrintInfo& printInfo() const { return m_printInfo; }
    // Undoable, named "Change Print Info".
    void setPrintInfo(const pf::PrintInfo& printInfo);
    // Applies the settings when given, then posts printInfoDidChange in every case.
    bool shouldChangePrintInfo(const std::optional<pf::PrintInfo>& printInfo);
    void postPrintInfoDidChange();

    // Document values; none until something sets them.
    const std::optional<QVariantMap>& documentValuesDic() const { return m_documentValuesDic; }
    void setDocumentValuesDic(std::optional<QVariantMap> values);
    // The values as a document holds them, made from their stored form: an author or
    // organization stored as "none" stands for the user's default of the moment; the memo,
    // stored as archived data, becomes an editable text (empty when missing, and when it
    // cannot be read, which `error` then reports); five dated values of now, in style 1, when
    // the first is missing.
    static QVariantMap documentValueUnarchivedFromDictionary(const QVariantMap& stored,
                                                             QString& error);
    // Puts five new dated values of now, style 1, under the five date keys.
    static void addNewDatesToDocumentDic(QVariantMap& values);
    // The memo of the values; none when they hold none.
    static std::shared_ptr<pf::TextStorage> memoOf(const QVariantMap& values);

    // The placeholders one-line texts show values through, with the keys of those values,
    // in a fixed order.
    static const std::vector<std::pair<QString, QString>>& documentValuePlaceholders();
    // The text shown for the placeholder: a number in decimal, a text as it is, a dated
    // value in its own style; none for a placeholder outside the table and a missing value.
    std::optional<QString> documentValueForKey(const QString& placeholder) const;
    // The date of the dated value under the key ("document_date_3"); none without one.
    std::optional<QDateTime> dateOfDatedValue(const QString& key) const;

    // The document date in its style, computed once and kept until setDateOfDocument clears
    // it (changes of the date values alone do not).
    std::optional<QString> dateOfDocument();
    void setDateOfDocument(std::optional<QString> date) { m_dateOfDocument = std::move(date); }

    std::optional<QString> fileAuthor() const;
    void setFileAuthor(const QString& author);
    std::optional<QString> fileOrganization() const;
    void setFileOrganization(const QString& organization);
    std::optional<QString> fileTranslatorName() const;
    void setFileTranslatorName(const QString& name);
    std::optional<QString> fileVersion() const;
    void setFileVersion(const QString& version);

private:
    std::optional<QString> stringValue(const QString& key) const;
    void setStringValue(const QString& key, const QString& value);

    std::unique_ptr<pf::UndoManager> m_undoManager;
    std::shared_ptr<KRVGeneralManager> m_generalManager;
    std::unique_ptr<KRVDrawWindowController> m_drawWindowController;
    pf::PrintInfo m_printInfo;
    std::optional<QVariantMap> m_documentValuesDic;
    std::optional<QString> m_dateOfDocument;
    QString m_filePath;
    double m_documentVersion = 0;
    long m_changeCount = 0;
};
