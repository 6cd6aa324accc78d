/*
 * Draws one tool button and turns mouse input into a choice of tool. setCells fills parallel lists
 * of names, pictures and availability and builds the hidden row of cells; a press starts the hold
 * timer, whose timeout runs a nested event loop in runPopUp until the mouse goes up. That loop
 * consumes the release, so runPopUp posts one of its own, and mouseReleaseEvent alone decides
 * whether toolSelected is emitted. m_pressed and m_popUpWasShown carry the state between these
 * steps.
 */
#include "commands/core/KRVToolButton.h"

#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/EventPump.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

KRVToolButton::KRVToolButton(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(holdMilliseconds);
    connect(&m_holdTimer, &QTimer::timeout, this, &KRVToolButton::runPopUp);
}

KRVToolButton::~KRVToolButton()
{
    // The row is made without a parent, so nothing else deletes it with the button.
    delete m_popUp.data();
}

void KRVToolButton::setCells(const QStringList& commandNames, const KRVCommandManager* manager)
{
    m_commandNames = commandNames;
    m_images.clear();
    m_available.clear();
    // One entry per name goes into each list, so an index means the same tool in all of them.
    // Without a manager the pictures are null and no tool is available.
    for (const QString& name : commandNames) {
        m_images.push_back(manager ? manager->iconImageFromCommandName(name) : QImage());
        m_available.push_back(manager && manager->commandFromName(name));
    }
    // The layout, cells and button group are children of the row and go with it. The QPointer
    // clears itself, but the plain group pointer has to be reset by hand.
    delete m_popUp.data();
    m_popUpCells = nullptr;
    m_selectedIndex = commandNames.isEmpty() ? -1 : 0;
    if (hasPopUp()) {
        auto* popUp = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        popUp->setObjectName(QStringLiteral("KRVToolButtonPopUp"));
        auto* row = new QHBoxLayout(popUp);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The group is exclusive, so checking a cell unchecks the one before. Its ids are the tool
        // indexes, which lets checkedId() go straight to setSelectCell.
        m_popUpCells = new QButtonGroup(popUp);
        for (int index = 0; index < commandNames.size(); ++index) {
            auto* cell = new QToolButton(popUp);
            cell->setCheckable(true);
            cell->setFixedSize(32, 32);
            cell->setIconSize(QSize(32, 32));
            cell->setIcon(QIcon(QPixmap::fromImage(m_images[index])));
            cell->setObjectName(commandNames[index]);
            cell->setEnabled(m_available[index]);
            row->addWidget(cell);
            m_popUpCells->addButton(cell, index);
        }
        // Matches the selected index 0 and gives checkedId() an answer even when a drag touches no
        // cell.
        m_popUpCells->button(0)->setChecked(true);
        popUp->adjustSize();
        m_popUp = popUp;
    }
    update();
}

QAbstractButton* KRVToolButton::popUpCell(int index) const
{
    return m_popUpCells ? m_popUpCells->button(index) : nullptr;
}

QString KRVToolButton::selectedCommandName() const
{
    return m_commandNames.value(m_selectedIndex);
}

QImage KRVToolButton::cellImage(int index) const
{
    return index >= 0 && size_t(index) < m_images.size() ? m_images[size_t(index)] : QImage();
}

bool KRVToolButton::isCellAvailable(int index) const
{
    return index >= 0 && size_t(index) < m_available.size() && m_available[size_t(index)];
}

void KRVToolButton::setSelectCell(int index)
{
    if (index < 0 || index >= m_commandNames.size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    // Keeps the row in step, so that it next opens with the shown tool checked.
    if (m_popUpCells)
        m_popUpCells->button(index)->setChecked(true);
    update();
}

void KRVToolButton::setHighlighted(bool on)
{
    m_highlighted = on;
    update();
}

void KRVToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(rect());
    const bool available = isCellAvailable(m_selectedIndex);
    if (m_highlighted || (m_pressed && available))
        painter.fillRect(frame, QColor::fromRgbF(0.2, 0.2, 0.2, 0.35));
    if (const QImage image = cellImage(m_selectedIndex); !image.isNull()) {
        QPixmap picture = QPixmap::fromImage(image);
        if (!available) {
            QStyleOption option;
            option.initFrom(this);
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        // In the middle at its own size; a larger picture is made to fit.
        const QSizeF size = picture.deviceIndependentSize()
                                .scaled(frame.size(), Qt::KeepAspectRatio)
                                .boundedTo(picture.deviceIndependentSize());
        // A 64 by 32 picture is drawn at 32 by 16 with its corner at (0, 8). A 16 by 16 one would
        // scale up to 32 by 32, is bounded back to 16 by 16 and lands at (8, 8).
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(frame.center() - QPointF(size.width(), size.height()) / 2, size),
                           picture, QRectF(picture.rect()));
    }
    if (hasPopUp()) {
        // The corner triangle of a button that stands for a group, (26, 2) – (30, 6) – (30, 2)
        // with y up in the 32-point image.
        QPainterPath triangle;
        // Qt's y runs down, so each y is taken from 32: (26, 2) becomes (26, 30) and (30, 6)
        // becomes (30, 26).
        triangle.moveTo(26, 30);
        triangle.lineTo(30, 26);
        triangle.lineTo(30, 30);
        triangle.closeSubpath();
        painter.fillPath(triangle, m_highlighted ? QColor::fromRgbF(0.8, 0.8, 0.8)
                                                 : QColor::fromRgbF(0.2, 0.2, 0.2));
    }
}

void KRVToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_popUpWasShown = false;
    if (hasPopUp())
        m_holdTimer.start();
    update();
}

void KRVToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // A release before the hold time opens nothing.
    m_holdTimer.stop();
    m_pressed = false;
    // After the row was shown the place of the release does not count, as it may lie far from the
    // button. Otherwise a release outside the button cancels the click.
    const bool chosen = m_popUpWasShown || rect().contains(event->position().toPoint());
    m_popUpWasShown = false;
    update();
    if (chosen && isCellAvailable(m_selectedIndex))
        emit toolSelected(this);
}

int KRVToolButton::popUpCellAt(QPoint global) const
{
    if (!m_popUp)
        return -1;
    QWidget* child = m_popUp->childAt(m_popUp->mapFromGlobal(global));
    auto* cell = qobject_cast<QAbstractButton*>(child);
    // A point over no cell or over a disabled one gives -1, which the caller takes as no change.
    return cell && cell->isEnabled() ? m_popUpCells->id(cell) : -1;
}

void KRVToolButton::runPopUp()
{
    if (!m_pressed || !m_popUp)
        return;
    // The row's top left corner at the middle of the button.
    m_popUp->move(mapToGlobal(rect().center()));
    m_popUp->show();
    m_popUpWasShown = true;

    QWidget* panel = window();
    // A starting value, used for the posted release if the pump gives no event at all.
    QPoint global = QCursor::pos();
    pf::EventPump& pump = pf::EventPump::shared();
    while (true) {
        const std::optional<pf::Event> event =
            pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask);
        if (!event)
            break;
        global = panel->mapToGlobal(event->locationInWindow.toPoint());
        // Outside every cell, or over a tool not available, the previous choice stays.
        const int cell = popUpCellAt(global);
        if (cell >= 0)
            m_popUpCells->button(cell)->setChecked(true);
        // Tested after the cell is checked, so the cell under the release itself still counts.
        if (event->type == pf::EventType::LeftMouseUp)
            break;
    }
    setSelectCell(m_popUpCells->checkedId());
    m_popUp->hide();
    // The release the row took ends the button's own press, as if released on the panel.
    const QPoint local = mapFromGlobal(global);
    // The event is delivered after this method has returned. m_pressed is still true by then, so
    // mouseReleaseEvent accepts it and resets the press state.
    QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(local),
                                                      QPointF(global), Qt::LeftButton, Qt::NoButton,
                                                      Qt::NoModifier));
}
