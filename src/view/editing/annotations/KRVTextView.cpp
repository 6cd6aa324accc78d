#include "view/editing/annotations/KRVTextView.h"

#include "annotations/KRVText.h"
#include "annotations/KRVTextAreaLayout.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "view/KRVFlippedView.h"
#include "view/KRVGraphicView.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// The index into the editor's attribute sets a character format carries.
constexpr int textViewAttributesProperty = QTextFormat::UserProperty + 1;
constexpr int textViewTableMaxRows = 100;
constexpr int textViewTableMaxColumns = 20;

// The storage index of a position of the editor's document: the two characters of a CR LF
// line end are one paragraph end there. Positions past the end give the storage's length.
qsizetype textViewStorageIndex(const QString& storage, int position)
{
    qsizetype index = 0;
    for (int at = 0; at < position && index < storage.size(); ++at) {
        if (storage[index] == u'\r' && index + 1 < storage.size() && storage[index + 1] == u'\n')
            ++index;
        ++index;
    }
    return index;
}

// Line ends as the editor's document has them, one character each.
QString textViewParagraphs(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString textViewMenuTitle(const char* title)
{
    return pf::StringTable::localizedString(QString::fromUtf8(title),
                                            QStringLiteral("LocalizableMenuName"));
}

} // namespace

KRVTextView::KRVTextView(const std::shared_ptr<KRVText>& text, double zoom, QWidget* parent)
    : QTextEdit(parent), m_text(text), m_zoom(zoom > 0 && std::isfinite(zoom) ? zoom : 1)
{
    setObjectName(QStringLiteral("KRVTextView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, Qt::white);
    colors.setColor(QPalette::Text, Qt::black);
    setPalette(colors);
    document()->setDocumentMargin(0);
    document()->setUndoRedoEnabled(false);
    // A layout of the document counts its tab stops in the editor's pixels.
    document()->setDefaultTextOption(
        KRVTextAreaLayout::lineOption(KRVTextAreaLayout::tabInterval * m_zoom));

    m_findField = new QLineEdit(this);
    m_findField->setObjectName(QStringLiteral("findField"));
    m_findField->setPlaceholderText(textViewMenuTitle("Find"));
    m_findField->hide();
    m_findField->installEventFilter(this);
    connect(m_findField, &QLineEdit::textEdited, this, [this] {
        if (!m_incrementalSearching)
            return;
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursor.selectionStart());
        setTextCursor(cursor);
        findNext();
    });
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(); });

    if (text)
        loadStorage(text->contents());
    connect(document(), &QTextDocument::contentsChange, this, &KRVTextView::contentsChange);
}

KRVTextView::~KRVTextView()
{
    breakUndoCoalescing();
}

KRVFlippedView* KRVTextView::flippedView() const
{
    return m_flippedView;
}

void KRVTextView::setFlippedView(KRVFlippedView* view)
{
    m_flippedView = view;
}

void KRVTextView::detachFromTextArea()
{
    breakUndoCoalescing();
    m_text.reset();
}

pf::UndoManager* KRVTextView::undoManager() const
{
    const std::shared_ptr<KRVText> text = m_text.lock();
    return text ? text->undoManager() : nullptr;
}

void KRVTextView::breakUndoCoalescing()
{
    if (m_batchUndo)
        m_batchUndo->endUndoGrouping();
    m_batchUndo = nullptr;
}

QTextCharFormat KRVTextView::formatOf(const pf::TextAttributes& attributes)
{
    auto known = std::find(m_attributes.begin(), m_attributes.end(), attributes);
    if (known == m_attributes.end())
        known = m_attributes.insert(m_attributes.end(), attributes);
    QTextCharFormat format;
    format.setFont(KRVTextAreaLayout::fontForAttributesShownOn(attributes, m_zoom, *this));
    if (attributes.foregroundColor)
        format.setForeground(attributes.foregroundColor->toQColor());
    if (attributes.backgroundColor)
        format.setBackground(attributes.backgroundColor->toQColor());
    format.setProperty(textViewAttributesProperty, int(known - m_attributes.begin()));
    return format;
}

void KRVTextView::changeKerning(double (*change)(double kern))
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return;
    // Character by character, as each may have a kern of its own; the edits reach the
    // storage through the editor's change report, so the whole change is one undo step.
    breakUndoCoalescing();
    QTextCursor each(document());
    each.beginEditBlock();
    for (int position = selection.selectionStart(); position < selection.selectionEnd();
         ++position) {
        each.setPosition(position);
        each.setPosition(position + 1, QTextCursor::KeepAnchor);
        pf::TextAttributes attributes = attributesOf(each.charFormat());
        attributes.kern = change(attributes.kern);
        each.setCharFormat(formatOf(attributes));
    }
    each.endEditBlock();
    breakUndoCoalescing();
}

void KRVTextView::tightenKerning()
{
    changeKerning([](double kern) { return kern - 1; });
}

void KRVTextView::loosenKerning()
{
    changeKerning([](double kern) { return kern + 1; });
}

void KRVTextView::turnOffKerning()
{
    changeKerning([](double) { return 0.0; });
}

void KRVTextView::useStandardKerning()
{
    changeKerning([](double) { return 0.0; });
}

// Text that came without one of the storage's attribute sets (none should) takes what its
// format tells: the font, its size back from the editor's scale and the colours.
pf::TextAttributes KRVTextView::attributesOf(const QTextCharFormat& format) const
{
    const QVariant index = format.property(textViewAttributesProperty);
    if (index.isValid() && index.toInt() >= 0 && std::size_t(index.toInt()) < m_attributes.size())
        return m_attributes[std::size_t(index.toInt())];
    pf::TextAttributes attributes;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        attributes.fontName = families.front();
    if (format.fontPointSize() > 0)
        attributes.fontSize = format.fontPointSize() * logicalDpiY() / (72 * m_zoom);
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.foregroundColor = pf::Color::fromQColor(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        attributes.backgroundColor = pf::Color::fromQColor(format.background().color());
    return attributes;
}

void KRVTextView::loadStorage(const pf::TextStorage& storage)
{
    m_loading = true;
    document()->clear();
    m_attributes.clear();
    QTextCursor cursor(document());
    qsizetype at = 0;
    for (const pf::TextRun& run : storage.runs()) {
        cursor.insertText(storage.string().mid(at, run.length), formatOf(run.attributes));
        at += run.length;
    }
    cursor.setPosition(0);
    setTextCursor(cursor);
    // What is typed into an empty text takes the attributes the text begins with.
    setCurrentCharFormat(formatOf(storage.attributesAtIndex(0)));
    m_loading = false;
}

void KRVTextView::reloadFromStorage()
{
    const std::shared_ptr<KRVText> text = m_text.lock();
    if (!text)
        return;
    const QTextCursor kept = textCursor();
    const int anchor = kept.anchor();
    const int position = kept.position();
    loadStorage(text->contents());
    const int end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::min(anchor, end));
    cursor.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

pf::TextStorage KRVTextView::storageOfRange(int from, int to) const
{
    pf::TextStorage result;
    const auto append = [&](const QString& characters, const QTextCharFormat& format) {
        result.replaceCharactersInRange(result.length(), 0,
                                        pf::TextStorage(characters, attributesOf(format)));
    };
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        QTextCharFormat last = block.charFormat();
        for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
            const QTextFragment fragment = fragments.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end)
                append(fragment.text().mid(start - fragment.position(), end - start),
                       fragment.charFormat());
            last = fragment.charFormat();
        }
        const int paragraphEnd = block.position() + block.length() - 1;
        if (block.next().isValid() && paragraphEnd >= from && paragraphEnd < to)
            append(QStringLiteral("\n"), last);
    }
    return result;
}

void KRVTextView::contentsChange(int position, int removed, int added)
{
    const std::shared_ptr<KRVText> text = m_text.lock();
    if (m_loading || !text)
        return;
    const int end = document()->characterCount() - 1;
    const QString& old = text->contents().string();
    const qsizetype from = textViewStorageIndex(old, position);
    const qsizetype to = textViewStorageIndex(old, position + removed);
    pf::TextStorage inserted = storageOfRange(position, std::min(position + added, end));
    pf::UndoManager* undo = text->undoManager();
    if (!m_batchUndo && undo && undo->isUndoRegistrationEnabled()) {
        undo->beginUndoGrouping();
        m_batchUndo = undo;
    }
    m_applying = true;
    text->replaceContentsInRange(from, to - from, inserted);
    // The document reports some changes wider than they are; should the two ever part, the
    // editor's text is what the user sees.
    const pf::TextStorage whole = storageOfRange(0, end);
    if (textViewParagraphs(text->contents().string()) != whole.string())
        text->replaceContentsInRange(0, text->contents().length(), whole);
    m_applying = false;
    text->textDidChange();
}

void KRVTextView::undo()
{
    breakUndoCoalescing();
    if (pf::UndoManager* manager = undoManager(); manager && manager->canUndo())
        manager->undo();
}

void KRVTextView::redo()
{
    breakUndoCoalescing();
    if (pf::UndoManager* manager = undoManager(); manager && manager->canRedo())
        manager->redo();
}

bool KRVTextView::canUndo() const
{
    const pf::UndoManager* manager = undoManager();
    return manager && (m_batchUndo || manager->canUndo());
}

bool KRVTextView::canRedo() const
{
    const pf::UndoManager* manager = undoManager();
    return manager && !m_batchUndo && manager->canRedo();
}

void KRVTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        showFindBar();
        return;
    }
    // Escape leaves the text as a click beside it does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (KRVGraphicView* view = graphicView()) {
            view->endEditing();
            return;
        }
    }
    const bool typing = (!event->text().isEmpty() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) ||
                        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!typing)
        breakUndoCoalescing();
    QTextEdit::keyPressEvent(event);
}

void KRVTextView::mousePressEvent(QMouseEvent* event)
{
    breakUndoCoalescing();
    QTextEdit::mousePressEvent(event);
}

bool KRVTextView::isFindBarVisible() const
{
    return !m_findField->isHidden();
}

void KRVTextView::placeFindField()
{
    m_findField->setGeometry(0, 0, width(), m_findField->sizeHint().height());
}

void KRVTextView::showFindBar()
{
    placeFindField();
    setViewportMargins(0, m_findField->height(), 0, 0);
    m_findField->show();
    m_findField->setFocus();
    m_findField->selectAll();
}

void KRVTextView::hideFindBar()
{
    if (!isFindBarVisible())
        return;
    m_findField->hide();
    setViewportMargins(0, 0, 0, 0);
    setFocus();
}

bool KRVTextView::findNext(bool backwards)
{
    const QString wanted = m_findField->text();
    if (wanted.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (find(wanted, flags))
        return true;
    QTextCursor cursor = textCursor();
    cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    setTextCursor(cursor);
    return find(wanted, flags);
}

bool KRVTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_findField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hideFindBar();
        return true;
    }
    return QTextEdit::eventFilter(watched, event);
}

void KRVTextView::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    placeFindField();
}

void KRVTextView::changeLayoutOrientation(long tag)
{
    const std::shared_ptr<KRVText> text = m_text.lock();
    if (!text || tag == text->orientation())
        return;
    // Vertical text shows the side ruler too: the sheet moves over to make room for it.
    if (KRVGraphicView* view = graphicView())
        view->scrollForVerticalRuler(tag == 1);
    text->setOrientation(tag);
}

KRVGraphicView* KRVTextView::graphicView() const
{
    return m_flippedView ? qobject_cast<KRVGraphicView*>(m_flippedView->parentWidget()) : nullptr;
}

QMenu* KRVTextView::menuForEvent(const QPoint& position)
{
    QMenu* menu = createStandardContextMenu(position);
    // The editor's own undo is off: these items undo the document's steps.
    const auto rewire = [&](const char* name, void (KRVTextView::*action)(), bool enabled) {
        if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(name))) {
            item->disconnect();
            item->setEnabled(enabled);
            connect(item, &QAction::triggered, this, action);
        }
    };
    rewire("edit-undo", &KRVTextView::undo, canUndo());
    rewire("edit-redo", &KRVTextView::redo, canRedo());

    const QList<QAction*> items = menu->actions();
    if (items.size() <= 11) {
        auto* table = new QAction(textViewMenuTitle("Table..."), menu);
        connect(table, &QAction::triggered, this, &KRVTextView::orderFrontTablePanel);
        QAction* first = items.isEmpty() ? nullptr : items.front();
        menu->insertAction(first, table);
        menu->insertSeparator(first);
    }
    QMenu* orientations = menu->addMenu(textViewMenuTitle("Layout Orientation"));
    const std::shared_ptr<KRVText> text = m_text.lock();
    const std::pair<const char*, long> choices[] = {{"Horizontal", KRVText::horizontalOrientation},
                                                    {"Vertical", KRVText::verticalOrientation}};
    for (const auto& [title, tag] : choices) {
        QAction* item = orientations->addAction(textViewMenuTitle(title));
        item->setCheckable(true);
        item->setChecked(text && text->orientation() == tag);
        connect(item, &QAction::triggered, this,
                [this, tag = tag] { changeLayoutOrientation(tag); });
    }
    return menu;
}

void KRVTextView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(menuForEvent(event->pos()));
    pf::execMenu(*menu, event->globalPos(), *this);
}

void KRVTextView::orderFrontTablePanel()
{
    QDialog panel(this);
    panel.setWindowTitle(textViewMenuTitle("Table"));
    auto* form = new QFormLayout(&panel);
    auto* rows = new QSpinBox(&panel);
    rows->setRange(1, textViewTableMaxRows);
    rows->setValue(2);
    auto* columns = new QSpinBox(&panel);
    columns->setRange(1, textViewTableMaxColumns);
    columns->setValue(2);
    form->addRow(textViewMenuTitle("Rows"), rows);
    form->addRow(textViewMenuTitle("Columns"), columns);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &panel);
    connect(buttons, &QDialogButtonBox::accepted, &panel, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &panel, &QDialog::reject);
    form->addRow(buttons);
    if (pf::execModal(panel) == QDialog::Accepted)
        insertTable(rows->value(), columns->value());
}

void KRVTextView::insertTable(int rows, int columns)
{
    rows = std::clamp(rows, 1, textViewTableMaxRows);
    columns = std::clamp(columns, 1, textViewTableMaxColumns);
    QStringList lines;
    for (int row = 0; row < rows; ++row)
        lines.append(QString(columns - 1, u'\t'));
    breakUndoCoalescing();
    textCursor().insertText(lines.join(u'\n'));
    breakUndoCoalescing();
}
