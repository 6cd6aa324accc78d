#include "commands/core/KRVCommandBox.h"

#include "commands/core/KRVCommandViewController.h"
#include "platform/StringTable.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

KRVCommandBox::KRVCommandBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KRVCommandBox"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 2, 0, 2);
    m_textField = new QLabel(this);
    // A long command name widens the label rather than being cut off.
    m_textField->setMinimumWidth(220);
    // The label's font is named in the default string table; without an entry the
    // application font is used.
    const QString fontKey = QStringLiteral("KRVContextMenuItemFont");
    const QString family = pf::StringTable::localizedString(fontKey, QStringLiteral("Localizable"));
    QFont font = m_textField->font();
    if (family != fontKey && !family.isEmpty())
        font.setFamily(family);
    font.setPointSizeF(11);
    m_textField->setFont(font);
    layout->addWidget(m_textField);
    m_box = new QWidget(this);
    auto* boxLayout = new QHBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box, 1);
    // As high as the tallest tool's view whichever it shows, or none: a box that changed its
    // height with the tool would change the sheet's above it, which keeps the paper fitted,
    // so the zoom would change under the tool between two clicks.
    m_box->setMinimumHeight(
        KRVCommandViewController::sharedCommandViewController().tallestCommandViewHeight());
}

KRVCommandBox::~KRVCommandBox()
{
    setCommandView(nullptr);
}

void KRVCommandBox::setCommandView(QWidget* view)
{
    if (view == m_view)
        return;
    if (m_view) {
        m_box->layout()->removeWidget(m_view);
        m_view->hide();
        m_view->setParent(m_keeper);
    }
    m_view = view;
    if (m_view) {
        m_box->layout()->addWidget(m_view);
        m_view->show();
    }
}

void KRVCommandBox::setCommandView(QWidget* view, const QString& commandName)
{
    setCommandView(view);
    m_textField->setText(commandName.isEmpty()
                             ? QString()
                             : pf::StringTable::localizedString(
                                   commandName, QStringLiteral("LocalizableCommandName")));
}

void KRVCommandBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        KRVCommandViewController::sharedCommandViewController().returnFocusToGraphicView();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
