#pragma once

#include <QCursor>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class KRVDocument;
class KRVDrawingView;
class QInputEvent;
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

    // The cursor the views show while the tool is current; each tool sets its own, none keeps
    // the cursor the views have.
    const std::optional<QCursor>& commandCursor() const { return m_commandCursor; }
    void setCommandCursor(std::optional<QCursor> cursor) { m_commandCursor = std::move(cursor); }
    // True while the tool runs (actionCommandWithEvent).
    bool actionDoing() const { return m_actionDoing; }

    // The switch asks the new tool first (false keeps the old tool), then tells the new tool
    // it becomes current and the old one that it leaves. The base accepts and does nothing.
    virtual bool acceptCurrentCommandAtView(KRVDrawingView* view);
    virtual void willBecomeCurrentCommandAtView(KRVDrawingView* view);
    virtual void willLeaveCurrentCommandAtView(KRVDrawingView* view);

    // The one entry by which a tool runs, with no event for a tool chosen by name and no view
    // when no document window is in front: the tool takes the view's document, is the
    // application's running command while its work runs, and lets go of the document after.
    void actionCommandWithEvent(QInputEvent* event, KRVDrawingView* view);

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

protected:
    // The tool's own work; the base does nothing.
    virtual void actionInternalCommandMethodWithEvent(QInputEvent* event, KRVDrawingView* view);

private:
    std::weak_ptr<KRVDocument> m_document;
    std::optional<QCursor> m_commandCursor;
    QString m_commandName;
    // The value until the registry sets one.
    long m_commandTag = 999;
    long m_highlightType = 0;
    bool m_isAction = false;
    bool m_isTemporary = false;
    bool m_acceptSnap = false;
    bool m_instantAction = false;
    bool m_actionDoing = false;
};
