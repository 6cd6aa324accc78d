#pragma once

#include "platform/TextStorage.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>

#include <memory>
#include <vector>

class KRVFlippedView;
class KRVGraphicView;
class KRVText;
class QLineEdit;
class QMenu;
namespace pf {
class UndoManager;
}

// The in-place editor of a text area: a text edit whose document mirrors the area's storage.
// Each edit made in it reaches the area as the replacement of a range, so that the document's
// undo manager records it; a run of typing is one undo step, which a click, a move of the
// cursor by key, an undo or breakUndoCoalescing ends. A change of the storage the editor did not
// make (an undo) is loaded back with reloadFromStorage. The editor's own undo is off: its undo
// and redo keys and menu items go to the document's. Escape ends the editing, as a click
// beside the area does.
//
// The text is laid out as the drawing lays it out (the same fonts, metrics and tab stops),
// at zoom pixels a point of the drawing, so that its lines break and its columns line up where
// the area shows them once the editing ends. Every text is laid out horizontally here.
class KRVTextView : public QTextEdit {
    Q_OBJECT
public:
    KRVTextView(const std::shared_ptr<KRVText>& text, double zoom, QWidget* parent = nullptr);
    ~KRVTextView() override;

    // The text area edited (the delegate); none once detached.
    std::shared_ptr<KRVText> textArea() const { return m_text.lock(); }
    // Stops passing edits on; the editor keeps what it shows.
    void detachFromTextArea();
    KRVFlippedView* flippedView() const;
    void setFlippedView(KRVFlippedView* view);

    // The next edit starts a new undo step.
    void breakUndoCoalescing();
    // While an edit of the editor is being passed to the storage.
    bool isApplyingEdit() const { return m_applying; }
    // Shows the storage again, keeping the selection where it still fits.
    void reloadFromStorage();

    // Undo and redo of the document.
    void undo();
    void redo();
    // Whether they would take a step: the run of typing under way is one to undo, and leaves
    // none to redo.
    bool canUndo() const;
    bool canRedo() const;

    // The find field over the text, opened by the find key: typing in it selects the next
    // match as it goes (incremental searching), Return finds the next one, Escape closes it.
    bool isIncrementalSearchingEnabled() const { return m_incrementalSearching; }
    void setIncrementalSearchingEnabled(bool on) { m_incrementalSearching = on; }
    void showFindBar();
    void hideFindBar();
    bool isFindBarVisible() const;
    QLineEdit& findField() { return *m_findField; }
    // Selects the next match of the field's text after the selection (before it, backwards),
    // going round the text; false when there is none.
    bool findNext(bool backwards = false);

    // The orientation the sender's tag names, given to the area when it differs.
    void changeLayoutOrientation(long tag);
    // The context menu: the standard one, with "Table..." and a separator on top when it has
    // no more than 11 items, and the layout orientations at the end. The caller owns it.
    QMenu* menuForEvent(const QPoint& position);
    // Asks for rows and columns and inserts that table.
    void orderFrontTablePanel();
    // A table of empty cells at the cursor: rows lines of columns cells parted by tabs.
    void insertTable(int rows, int columns);

    // The kerning buttons of the view's ruler act on the selected characters: a point
    // tighter or looser each time, or back to none. The stored text keeps one kern value, so
    // turning kerning off and using the standard kerning both give 0.
    Q_INVOKABLE void tightenKerning();
    Q_INVOKABLE void loosenKerning();
    Q_INVOKABLE void turnOffKerning();
    Q_INVOKABLE void useStandardKerning();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadStorage(const pf::TextStorage& storage);
    void contentsChange(int position, int removed, int added);
    pf::TextStorage storageOfRange(int from, int to) const;
    QTextCharFormat formatOf(const pf::TextAttributes& attributes);
    pf::TextAttributes attributesOf(const QTextCharFormat& format) const;
    pf::UndoManager* undoManager() const;
    void placeFindField();
    void changeKerning(double (*change)(double kern));
    // The graphic view the editor is laid over; none while it is not laid over one.
    KRVGraphicView* graphicView() const;

    std::weak_ptr<KRVText> m_text;
    QPointer<KRVFlippedView> m_flippedView;
    // The editor's pixels a point of the drawing.
    double m_zoom = 1;
    // The storage's attribute sets, which the document's formats name by index so that text
    // typed next to a run takes its very attributes.
    std::vector<pf::TextAttributes> m_attributes;
    bool m_applying = false;
    bool m_loading = false;
    QPointer<pf::UndoManager> m_batchUndo;
    QLineEdit* m_findField = nullptr;
    bool m_incrementalSearching = true;
};
