#pragma once

#include "app/KRVScriptingDocument.h"
#include "platform/Color.h"
#include "platform/PrintInfo.h"
#include "platform/UndoManager.h"
#include "scripting/KRVScriptDescriptor.h"
#include "shapes/KRVScriptContainer.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KRVDashItem;
class KRVDrawWindowController;
class KRVFormItem;
class KRVGeneralManager;
class KRVHatchItem;
class KRVLayerItem;
class KRVLineWidthItem;
class KRVScriptCommand;
class KRVScriptPrintSettings;
class KRVSectionItem;
class KRVShape;
class QMimeData;

namespace pf {
class TextStorage;
}

// Posted with the document as object before a revert reads the file again.
inline const QString KRVRevertNotification = QStringLiteral("revert");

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
class KRVDocument : public KRVScriptingDocument,
                    public KRVScriptContainer,
                    public std::enable_shared_from_this<KRVDocument> {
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
    // The type the file was opened as.
    const QString& fileType() const { return m_fileType; }
    // The name the user knows the document by, which its window's title shows and scripts
    // read and find it by: its file's name, the name it was made with ("Untitled",
    // "Untitled 2" …) before it has one.
    QString displayName() const;

    // Window.
    // Makes the document's window controller (once).
    void makeWindowControllers();
    // None before makeWindowControllers and after close.
    KRVDrawWindowController* drawWindowController() const { return m_drawWindowController.get(); }
    // Fills the document once its window exists: reads the file an open named (then forgets
    // the path), or else the new-document template, which opens on its first section rather
    // than the layout sheet; lays out the window's section tabs and starts with nothing to
    // undo and no unsaved change. False and the reason when the file or template cannot be
    // read: the document is then left without a drawing.
    bool windowControllerDidLoadNib(KRVDrawWindowController& controller, QString& error);

    // Native files (KRVDocumentFiles.cpp, KRVDocumentCodingForm.cpp).
    //
    // Type names: the property-list form ("vexo") and the keyed-archive form ("vebu"); the
    // exchange forms go by "SVG", "SFC"/"sfc" and "P21"/"p21". A file of either native form
    // is read by what it holds, whatever its name or the native type it is opened as.
    static QString plistBinaryTypeName();
    static QString codingTypeName();
    // Open and revert. Clears the clipboard's link to the document it was copied from. Without
    // a window this is an open: the path is kept and read when the window has loaded. With
    // one it is a revert: "revert" is posted and the file is read into a new drawing, which
    // replaces the open one only when the whole file was read; then nothing is left to undo.
    // A revert that fails keeps the drawing, its edits and its undo steps.
    bool readFromURL(const QString& path, const QString& typeName, QString& error);
    // Reads the file into the document; a native type reads either native form. False and
    // the reason for a file that cannot be read, a type that is read nowhere, and a file that
    // is no drawing, said as: "plan.vexo" is not a Tralm drawing, or it is damaged: <why>. The
    // document is then as it was. Once read, the document's type is that of the form the file
    // was in, and a save writes that form back.
    bool unArchiveFromFilePath(const QString& path, const QString& typeName, QString& error);
    // Reads a document in either native form, told apart by the property list it is: a keyed
    // archive or the plain array. The type name of the form read; none, and in `error` what
    // is wrong with the bytes, when they are neither, and the document is then as it was.
    std::optional<QString> unArchiveFromData(const QByteArray& data, QString& error);
    // The file's bytes in the form of the type; empty and the reason for a type written
    // nowhere here or a document that cannot be written.
    QByteArray dataOfType(const QString& typeName, QString& error);
    // The property-list form: [stored document values, archived print settings, the
    // managers array, the window state, the preview TIFF].
    QByteArray archiveToDataInPListBinaryType(QString& error);
    // The document values as stored: the memo as archived data (no entry without a memo) and
    // the application's version under "applicationVersion".
    QVariantMap documentValueArchived() const;
    // The layout sheet drawn in the form's paper (TIFF); empty without one.
    QByteArray previewData();
    // The keyed-archive form: "Dc_GM" the general manager, "Dc_WiC" the window state, "Dc_vn"
    // the version text "0.98", "Dc_pi" the print settings, "Dc_qp" the preview, and "Dc_dv"
    // the document values as stored (documentValueArchived), which a reader without the key
    // passes over; a file without them reads with no document values.
    QByteArray archiveToDataInCodingStoreType(QString& error);
    // Writes the document to the file in its form (the property-list form when it has none)
    // and marks it saved; the file is replaced only once the whole document is written. False
    // and the reason when it cannot be. A form that cannot keep the whole drawing (SVG, SXF)
    // is first made in full, then an alert tells what it leaves out and asks to Save or
    // Cancel (false, with no reason); once written, the mark of changes stays as it was.
    // Saved in the property-list form, which keeps colours to two decimals a component, the
    // window's status line says how many colours were rounded, if any.
    bool saveToFile(const QString& path, const QString& typeName, QString& error);
    // Whether the form of the type keeps the whole drawing: the native forms do, the
    // exchange forms do not.
    static bool keepsWholeDrawing(const QString& typeName);
    // The type an open reads the file as, by its extension in any case: "SFC" for ".sfc", "P21"
    // for ".p21", "SVG" for ".svg", and the property-list type for every other name (a native
    // file is read by what it holds).
    static QString typeNameForFile(const QString& path);
    // The SXF form a type name writes (0 SFC for "SFC" and "sfc", 1 Part 21 for "P21" and
    // "p21"); none for the other types.
    static std::optional<int> sxfFileTypeOfTypeName(const QString& typeName);
    // "SVG" only: the type name is compared exactly.
    static bool isSVGTypeName(const QString& typeName);
    // Reads an SXF file into a new drawing started from the new-document template (its
    // colours, line widths, dashes and dimension styles; the layers, sections and sheet come
    // from the file): the SFC form when the document's type is "SFC" or "sfc", else the Part 21
    // form. The header's author, organization, translator and version become the document's
    // file values; the layout's tab is selected and the stroke colour follows each shape's
    // own. False and the reason when the file cannot be read: the document is then as it was.
    bool unArchiveInSXFTypeFromFilePath(const QString& path, QString& error);
    // The drawing as SVG text (UTF-8), and in `losses` what the text does not keep, one line a
    // kind, empty when it keeps everything; empty data and the reason when it cannot be
    // written.
    QByteArray archiveToDataInSVGType(QString& losses, QString& error);
    // Reads an SVG file into a new drawing started from the new-document template, resources,
    // layers and sections included, as the SXF read ends. False and the reason for a file
    // that cannot be read or is no SVG: the document is then as it was.
    bool unArchiveInSVGTypeFromFilePath(const QString& path, QString& error);
    // Writes the drawing as an SXF file of the form (0 SFC, 1 Part 21) after the file-information
    // palette (KRVDocumentSXF.cpp). False and the reason when the palette is cancelled (nothing
    // is written) or the write fails (the old file stays); on success `losses` tells what the
    // file does not carry, one line a kind, empty when it carries everything.
    bool archiveToDataInSXFFormatTypeToURL(const QString& path, int fileType, QString& losses,
                                           QString& error);
    // The new-document template, "newFile.plist" of the bundle; empty and the reason when it
    // cannot be read. `path` gets its path.
    static QByteArray dataFromNewFileWithURL(QString& path, QString& error);
    // Drops the window and asks the document controller to let the document go.
    void close();

    // The clipboard (KRVDocumentPasteboard.cpp). The shapes are those selected in the window's
    // current view, and pasted ones go to the section of its current tab.
    //
    // Copy puts the selection on the clipboard as "ShapesPboard" (a binary property list
    // {"Shape": [the shapes' records]}), as TIFF and as PDF, and makes this document's general
    // manager the one the records name their resources against. Its user colour list is first
    // rebuilt from the copied shapes alone, as a save rebuilds it from all of them.
    void copy();
    // Copies, then takes the selected shapes out of the drawing, in one undo step.
    void cut();
    // Beeps when the clipboard holds nothing that can be pasted.
    void paste();
    void writeShapeToPastboard();
    QByteArray pasteboardDataForShapes();
    // One selected image shape gives its own picture (as TIFF); any other selection a bitmap of
    // the shapes. Empty when there is nothing to draw.
    QByteArray paseteboardDataForTIFF();
    // The selection as PDF at the scale of the current view's section; empty for none.
    QByteArray pasteboardDataForPDF();
    QByteArray pastboardDataTypePDFFromShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                              double scale);
    // The shapes drawn on a page of their real bounds divided by the scale, in points: a
    // section millimetre lands at 1 / scale paper millimetres. Empty for a type other than
    // "PDF" (no PostScript is written here) and for shapes that make no page.
    QByteArray pastboardDataType(const QString& type,
                                 const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                 double scale);
    // Pastes the first of "ShapesPboard", TIFF and PNG the data offers into the current tab's
    // section, in one undo step, and selects what was pasted; true when one was pasted. False,
    // and nothing changed, for data that offers none of them, shape data that is no list of
    // records, records refused whole and a picture that does not decode. Shapes copied from
    // another document ask whether they keep their layers (copied over when this document
    // lacks them; shapes whose layer neither document has are left out) or go to the current
    // layer; shapes of this document always go to the current layer.
    bool readShapeFromPastboard(const QMimeData& pasteboard);

    // Print settings.
    const pf::PrintInfo& printInfo() const { return m_printInfo; }
    // Undoable, named "Change Print Info"; its undo and redo post printInfoDidChange. The
    // settings are the user's from then on: they no longer follow the paper form.
    void setPrintInfo(const pf::PrintInfo& printInfo);
    // Until the user sets the print settings (Page Setup, a script's paper, margins or
    // scale, or a file that stores other ones), they print the whole sheet on one paper of
    // its size (KRVFormItem::wholeSheetPrintInfo) and follow the paper form when its size
    // changes. The print job's entries are kept. Posts printInfoDidChange; registers no undo,
    // as the paper form's changes register none.
    bool printInfoFollowsPaperForm() const { return m_printInfoFollowsPaperForm; }
    void followPaperFormWithPrintInfo();
    // Applies the settings when given, then posts printInfoDidChange in every case.
    bool shouldChangePrintInfo(const std::optional<pf::PrintInfo>& printInfo);
    void postPrintInfoDidChange();

    // Document values; none until something sets them. Every change of them (this setter,
    // a script, the author and organization setters) lays out again the texts that show them
    // (KRVSectionManager::refreshRefernceLetter).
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

    // Scripting: elements, current items and commands (KRVDocumentScripting.cpp).
    //
    // Scripts reach the document's sheets and resources as its elements "sections",
    // "layers", "lineWidths", "dashes" and "hatches", and make sections, layers and hatches.
    // Element changes register no undo, but count as changes: closing asks to save them.
    QVariantList sections() const;
    QVariantList layers() const;
    QVariantList lineWidths() const;
    QVariantList dashes() const;
    QVariantList hatches() const;
    // The name scripts read ("propertyName"): the displayName.
    QString scriptingName() const;
    QString scriptingNameWithoutExtension() const;
    std::shared_ptr<KRVSectionItem> scriptingCurrentSection() const;
    void setScriptingCurrentSection(const std::shared_ptr<KRVSectionItem>& section);
    std::shared_ptr<KRVLayerItem> scriptingCurrentLayer() const;
    void setScriptingCurrentLayer(const std::shared_ptr<KRVLayerItem>& layer);
    std::shared_ptr<KRVHatchItem> scriptingCurrentHatch() const;
    void setScriptingCurrentHatch(const std::shared_ptr<KRVHatchItem>& hatch);
    // While the current line width or dash follows the layer there is none of its own.
    std::shared_ptr<KRVLineWidthItem> scriptingCurrentLineWidth() const;
    void setScriptingCurrentLineWidth(const std::shared_ptr<KRVLineWidthItem>& lineWidth);
    std::shared_ptr<KRVDashItem> scriptingCurrentDash() const;
    void setScriptingCurrentDash(const std::shared_ptr<KRVDashItem>& dash);
    std::optional<pf::Color> scriptingCurrentStrokeColor() const;
    void setScriptingCurrentStrokeColor(const std::optional<pf::Color>& color);
    std::optional<pf::Color> scriptingCurrentFillColor() const;
    void setScriptingCurrentFillColor(const std::optional<pf::Color>& color);

    QVariant valueAtIndex(long index, const QString& key) const override;
    QVariant valueWithName(const QString& name, const QString& key) const override;
    QVariant valueWithUniqueID(const QString& uniqueID, const QString& key) const override;
    long countOfValues(const QString& key) const override;
    std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties) override;
    // Appending checks the name (a taken one is error -10024); a layer goes to the front.
    // Inserting at an index takes any name. A section's tab comes and goes with the section.
    void insertValue(const QVariant& value, const QString& key) override;
    void insertValueAtIndex(const QVariant& value, long index, const QString& key) override;
    void removeValueAtIndex(long index, const QString& key) override;
    bool answersInvalidIndex(const QString& key) const override;
    // The print settings under scriptingPrintInfo, made when a script first reaches them.
    std::shared_ptr<pf::KeyValueCoding> objectOfRecord(const QString& key) const override;

    // "File" (a file URL or path) and "FileType" ('VEXO', 'SFC ' or 'P21 '): a copy is
    // written, the document keeps its file, name and changes. A form that cannot hold the
    // whole drawing answers what it left out, one line a kind as the window's alert tells it;
    // a copy that holds everything answers nothing.
    KRVScriptDescriptor handleSaveScriptCommand(KRVScriptCommand& command);
    // "PrintSettings" are copied into the print settings, then printInfoDidChange is posted;
    // then the form is printed, to the job of the print settings or, with "PrintDialog" true,
    // through the print dialog (-128 when the user cancels it), which runs once the caller
    // knows that the answer waits.
    void handlePrintScriptCommand(KRVScriptCommand& command);
    // A script's undo group spans its commands until it ends it; groups are counted per
    // client (KRVScriptUndoGroups).
    void beginUndoGroupingScriptCommand(KRVScriptCommand& command);
    void endUndoGroupingScriptCommand(KRVScriptCommand& command);
    // "ValueType" and "ValueList" fill the document's preset value list of that type.
    void addExistingValuesScriptCommand(KRVScriptCommand& command);
    // The decimal text of the document-value key's four-character code ('dAt1' is
    // "1682011185"); a null string for a key scripts do not see.
    static QString scriptiongCodeFromDocumentValuesKey(const QString& key);

    // Scripting: display, sheet and document-value properties
    // (KRVDocumentScriptingValues.cpp). Enumerations travel as KRVScriptEnumerated.
    QVariant scriptingShowStrokeColor() const;
    void setScriptingShowStrokeColor(const QVariant& code);
    bool scriptingAntiAliasing() const;
    void setScriptingAntiAliasing(bool on);
    bool scriptingShowTrueStrokeWidth() const;
    void setScriptingShowTrueStrokeWidth(bool on);
    QVariant scriptingSheetType() const;
    void setScriptingSheetType(const QVariant& code);
    QVariant scriptingSheetOrientation() const;
    void setScriptingSheetOrientation(const QVariant& code);
    long scriptingHorizontalNumber() const;
    void setScriptingHorizontalNumber(long count);
    long scriptingVerticalNumber() const;
    void setScriptingVerticalNumber(long count);
    long scriptingPrintOrder() const;
    void setScriptingPrintOrder(long order);
    double scriptingSheetWidth() const;
    void setScriptingSheetWidth(double width);
    double scriptingSheetHeight() const;
    void setScriptingSheetHeight(double height);
    QVariantMap scriptingPrintInfo() const;
    // Copies the record's entries into the print settings and posts printInfoDidChange.
    void setScriptingPrintInfo(const QVariantMap& record);
    // A document value as a property shows it: texts (none when unset; keywords "" then),
    // integers (0 when unset) and the date of a dated value.
    QVariant scriptingDocumentValue(const QString& key) const;
    // Stores a script's value under the key (integers as numbers; a dated value keeps its
    // style), and counts a change; a value of the wrong kind is a script error.
    void setScriptingDocumentValue(const QString& key, const QVariant& value);

private:
    // After a save in the form of the type: the status line tells of the colours the
    // property-list form rounded (its colour list, just made, names them all).
    void tellColoursRounded(const QString& typeName);
    // The print of the print command by the settings, through the dialog or straight to the
    // job.
    void printFromScript(KRVScriptCommand& command, bool showDialog, const pf::PrintInfo& settings);
    // A script's record of print settings checked whole: a paper size of two numbers, every
    // other entry a plain number, text or truth value. Nothing, and the script error, for one
    // that is not.
    static std::optional<QVariantMap> checkedScriptPrintSettings(const QVariantMap& settings);
    // Copies the entries of a script's record into the print settings and announces them.
    void copyScriptPrintSettings(const QVariantMap& settings);
    // The form the sheet properties are read from; none before the document has a drawing.
    std::shared_ptr<KRVFormItem> scriptingForm() const;
    // Redraws the current tab's view after a sheet property changed.
    void refreshCurrentGraphicView() const;

    // The readers of the two native forms, given the file's property list; in `error` what is
    // wrong with it, as a clause ("its print settings cannot be read: …").
    bool unArchiveInPListBinaryTypeFromRoot(const QVariant& root, QString& error);
    bool unArchiveInCodingStoreTypeFromRoot(const QVariant& root, QString& error);
    // The document values of a file read, from their stored form; none for a file without
    // them. A memo that cannot be read is left empty, with a warning.
    void setStoredDocumentValues(const std::optional<QVariantMap>& stored);
    // The SXF file of the drawing as bytes, made under the file's own name in a folder of
    // its own; empty and the reason when it cannot be.
    QByteArray sxfFileData(const QString& path, int fileType, QString& losses, QString& error);
    // Puts a drawing read from a file in place of the open one: general manager, tabs, window
    // state, print settings. A drawing that brings no print settings, empty ones, or those
    // that print its whole sheet on its own paper (the template's, and those of every drawing
    // saved before the user set any) follows its paper form (followPaperFormWithPrintInfo).
    void installReadDrawing(const std::shared_ptr<KRVGeneralManager>& general,
                            const QVariant& windowState,
                            const std::optional<pf::PrintInfo>& printInfo);
    // Puts a drawing read from an exchange file in place of the open one, as a native read
    // does, then selects the layout's tab and lets each shape show its own stroke colour.
    void installExchangeDrawing(const std::shared_ptr<KRVGeneralManager>& general);
    std::optional<QString> stringValue(const QString& key) const;
    void setStringValue(const QString& key, const QString& value);
    void documentValuesDidChange() const;

    std::unique_ptr<pf::UndoManager> m_undoManager;
    std::shared_ptr<KRVGeneralManager> m_generalManager;
    std::unique_ptr<KRVDrawWindowController> m_drawWindowController;
    pf::PrintInfo m_printInfo;
    mutable std::shared_ptr<KRVScriptPrintSettings> m_scriptPrintSettings;
    bool m_printInfoFollowsPaperForm = false;
    std::optional<QVariantMap> m_documentValuesDic;
    std::optional<QString> m_dateOfDocument;
    QString m_filePath;
    QString m_fileType;
    double m_documentVersion = 0;
    long m_changeCount = 0;
};
