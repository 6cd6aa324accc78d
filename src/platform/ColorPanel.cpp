#include "platform/ColorPanel.h"

#include "platform/ApplicationOwned.h"

#include <QColorDialog>

#include <utility>

namespace pf {

ColorPanel& ColorPanel::sharedColorPanel()
{
    // No widget of its own: the dialog goes with the application object.
    static ColorPanel panel;
    return panel;
}

QColorDialog& ColorPanel::dialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog;
        m_dialog->setWindowTitle(QStringLiteral("Colors"));
        m_dialog->setOption(QColorDialog::NoButtons);
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_showsAlpha);
        deleteWithApplication(m_dialog);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorPanel::colorChanged);
    }
    return *m_dialog;
}

void ColorPanel::setShowsAlpha(bool on)
{
    m_showsAlpha = on;
    if (m_dialog)
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, on);
}

void ColorPanel::connectControl(QObject* control, const Color& shown,
                                std::function<void(const Color&)> picked,
                                std::function<void()> released)
{
    if (m_control && m_control != control)
        disconnectControl(m_control);
    m_control = control;
    m_picked = std::move(picked);
    m_released = std::move(released);
    QColorDialog& panel = dialog();
    {
        // Showing the control's colour is no choice of the user's.
        const QSignalBlocker blocker(panel);
        panel.setCurrentColor(shown.toQColor());
    }
    panel.show();
    panel.raise();
}

void ColorPanel::disconnectControl(QObject* control)
{
    if (!control || m_control != control)
        return;
    m_control.clear();
    m_picked = nullptr;
    const auto released = std::exchange(m_released, nullptr);
    if (released)
        released();
}

void ColorPanel::colorChanged(const QColor& color)
{
    if (m_control && m_picked)
        m_picked(Color::fromQColor(color));
}

} // namespace pf
