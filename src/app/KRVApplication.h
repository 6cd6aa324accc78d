#pragma once

#include "platform/KeyValueCoding.h"
#include "shapes/KRVScriptContainer.h"

#include <QVariantMap>

#include <memory>

class KRVDocument;
class KRVScriptCommand;

// The application as scripts see it: the top of every object specifier. Its "name" is the
// program's; it lists the open documents under "documents" (front to back) and the
// application-wide gradients under "gradients", and answers the current document and the
// code the script table panel last closed with. It keeps no scripting state of its own.
//
// Scripts make gradients here (nothing else: documents come from open and the New menu
// item), and read and write the document values of a saved drawing without opening it
// (KRVApplicationMetaData.cpp).
class KRVApplication : public pf::KeyValueCoding, public KRVScriptContainer {
    PF_KEY_VALUE_CODING
public:
    // Registers the command handlers of the application and the documents (once).
    KRVApplication();
    static void registerScriptCommandHandlers();
    // The commands of sections and shapes (KRVApplicationShapeCommands.cpp); the undo grouping
    // commands take a document or a section.
    static void registerShapeScriptCommandHandlers();

    QString name() const;
    QString version() const;
    QVariantList documents() const;
    QVariantList gradients() const;
    // The document being created, else the front document, else the first open one; none.
    std::shared_ptr<KRVDocument> scriptingCurrentDocument() const;
    long scriptingReturnCode() const;

    QVariant valueAtIndex(long index, const QString& key) const override;
    // Documents by their shown name: without a dot in the name asked for, compared with the
    // shown name less its extension. Gradients have no names for scripts.
    QVariant valueWithName(const QString& name, const QString& key) const override;
    QVariant valueWithUniqueID(const QString& uniqueID, const QString& key) const override;
    long countOfValues(const QString& key) const override;
    // Gradients only: a new one without stops, given the properties, its manager the
    // application's.
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    // Appending a gradient goes through the gradient panel while it is open; a document is
    // kept by the document controller. Inserting and removing at an index: gradients only.
    void insertValue(const QVariant& value, const QString& key) override;
    void insertValueAtIndex(const QVariant& value, long index, const QString& key) override;
    void removeValueAtIndex(long index, const QString& key) override;
    bool answersInvalidIndex(const QString& key) const override;

    // Command handlers. Saving at the application level does nothing (a document saves
    // itself). The metadata commands read and write element 0 of a drawing file in the
    // property-list form.
    static void handleSaveScriptCommand(KRVScriptCommand& command);
    static QVariantMap handleGetDocumentMetaDataScriptCommand(KRVScriptCommand& command);
    static void handleSetDocumentMetaDataScriptCommand(KRVScriptCommand& command);

    // Script error numbers of the metadata commands.
    static constexpr int errorFileNotReadable = -43;
    static constexpr int errorNotADrawing = -10025;
    static constexpr int errorDrawingIsOpen = -10026;
};
