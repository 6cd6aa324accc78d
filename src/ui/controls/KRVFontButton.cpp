#include "ui/controls/KRVFontButton.h"

#include "platform/StringTable.h"

#include <QFontDialog>

namespace {

const QString fontButtonStringTable = QStringLiteral("Localizable");

// The button the panel's changes go to: the one that opened it last.
KRVFontButton* fontPanelTarget = nullptr;

} // namespace

KRVFontButton::KRVFontButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { activate(); });
    connect(&sharedFontPanel(), &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
        if (fontPanelTarget == this)
            changeFont(font);
    });
    updateTitle();
}

KRVFontButton::~KRVFontButton()
{
    if (fontPanelTarget == this)
        fontPanelTarget = nullptr;
}

QFontDialog& KRVFontButton::sharedFontPanel()
{
    static QFontDialog* panel = [] {
        auto* dialog = new QFontDialog();
        dialog->setOption(QFontDialog::NoButtons);
        dialog->setModal(false);
        return dialog;
    }();
    return *panel;
}

void KRVFontButton::activate()
{
    QFontDialog& panel = sharedFontPanel();
    fontPanelTarget = nullptr;
    panel.setCurrentFont(font());
    fontPanelTarget = this;
    panel.show();
    panel.raise();
    setFocus();
}

void KRVFontButton::deactivate()
{
    if (fontPanelTarget == this)
        fontPanelTarget = nullptr;
    sharedFontPanel().hide();
    clearFocus();
}

void KRVFontButton::changeFont(const QFont& font)
{
    setFont(font);
}

void KRVFontButton::setFont(const QFont& font)
{
    QPushButton::setFont(font);
    updateTitle();
}

void KRVFontButton::updateTitle()
{
    setText(pf::StringTable::localizedString(font().family(), fontButtonStringTable));
}
