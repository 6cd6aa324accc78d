#include "platform/ToolWindows.h"

#include "platform/ApplicationOwned.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

class ToolWindowKeeper : public QObject {
public:
    static ToolWindowKeeper& shared()
    {
        static pf::ApplicationOwned<ToolWindowKeeper> keeper;
        if (!keeper)
            keeper.reset(new ToolWindowKeeper);
        return *keeper;
    }

    void add(QWidget& tool)
    {
        if (std::find(m_tools.begin(), m_tools.end(), &tool) != m_tools.end())
            return;
        m_tools.erase(std::remove(m_tools.begin(), m_tools.end(), nullptr), m_tools.end());
        m_tools.emplace_back(&tool);
        tool.installEventFilter(this);
    }

    QWidget* owner() const { return m_owner; }

    void setOwner(QWidget* owner)
    {
        m_owner = owner;
        for (const QPointer<QWidget>& tool : m_tools) {
            if (!tool || !tool->isVisible() || !followsOwner(*tool))
                continue;
            // Shown again where it is, so that the window system learns the new owner.
            tool->hide();
            tool->show();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window system is asked to show the window.
        if (event->type() == QEvent::Show)
            if (auto* tool = qobject_cast<QWidget*>(watched); tool && tool->isWindow())
                followsOwner(*tool);
        return false;
    }

private:
    // Gives the tool window the owner's window as its transient parent; whether that changed it.
    bool followsOwner(QWidget& tool) const
    {
        QWindow* window = tool.windowHandle();
        if (!window)
            return false;
        QWindow* parent = m_owner && m_owner != &tool ? m_owner->windowHandle() : nullptr;
        if (window->transientParent() == parent)
            return false;
        window->setTransientParent(parent);
        return true;
    }

    QPointer<QWidget> m_owner;
    std::vector<QPointer<QWidget>> m_tools;
};

} // namespace

namespace pf {

void keepAboveOwnerWindow(QWidget& tool)
{
    ToolWindowKeeper::shared().add(tool);
}

void setToolWindowOwner(QWidget* owner)
{
    ToolWindowKeeper::shared().setOwner(owner ? owner->window() : nullptr);
}

QWidget* toolWindowOwner()
{
    return ToolWindowKeeper::shared().owner();
}

} // namespace pf
