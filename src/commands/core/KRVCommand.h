#pragma once

#include <QString>

#include <memory>
#include <vector>

class KRVDocument;
class KRVPolygon;
class KRVShape;

// The base of every tool. Each tool is one long-lived instance that the command manager
// makes from the registry and keeps under its command name; the base class is registered
// too, as "command", for the model helpers every tool shares.
class KRVCommand {
public:
    KRVCommand();
    virtual ~KRVCommand();
    KRVCommand(const KRVCommand&) = delete;
    KRVCommand& operator=(const KRVCommand&) = delete;

    // Filled from the registry; the base class never changes them afterwards.
    const QString& commandName() const { return m_commandName; }
    void setCommandName(const QString& name) { m_commandName = name; }
    long commandTag() const { return m_commandTag; }
    void setCommandTag(long tag) { m_commandTag = tag; }
    long highlightType() const { return m_highlightType; }
    void setHighlightType(long type) { m_highlightType = type; }
    bool isAction() const { return m_isAction; }
    void setIsAction(bool on) { m_isAction = on; }
    bool isTemporary() const { return m_isTemporary; }
    void setIsTemporary(bool on) { m_isTemporary = on; }
    bool acceptSnap() const { return m_acceptSnap; }
    void setAcceptSnap(bool on) { m_acceptSnap = on; }
    bool instantAction() const { return m_instantAction; }
    void setInstantAction(bool on) { m_instantAction = on; }

    // The document of the view the command runs in; none between runs.
    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<KRVDocument>& document) { m_document = document; }

    // The eyedropper: the shape's attribute key list applied from the source to each target
    // (which also takes the source's section), then its bounds remade; no undo is registered.
    void applyPropertiesToShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes,
                                 const KRVShape& source);

    // What replaces a shape whose moved points no longer fit its own kind (a rectangle with
    // one corner moved): a closed polygon through the shape's four points, with its
    // attributes, added nowhere. Nothing is registered for undo.
    std::shared_ptr<KRVPolygon> createNewShapeByMoveElementFromShape(const KRVShape& shape);

private:
    std::weak_ptr<KRVDocument> m_document;
    QString m_commandName;
    // The value until the registry sets one.
    long m_commandTag = 999;
    long m_highlightType = 0;
    bool m_isAction = false;
    bool m_isTemporary = false;
    bool m_acceptSnap = false;
    bool m_instantAction = false;
};
