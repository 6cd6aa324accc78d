#pragma once

#include <QPushButton>

class QFontDialog;

// A button that shows its font: its title is the family name of its font (localized where the
// string table has one), and pressing it opens the shared font panel on that font, whose
// changes then come back to the button.
class KRVFontButton : public QPushButton {
public:
    explicit KRVFontButton(QWidget* parent = nullptr);
    ~KRVFontButton() override;

    // The font panel every font button shares; made on first use.
    static QFontDialog& sharedFontPanel();

    // Shows the font panel with the button's font selected and takes the focus, so that the
    // panel's changes reach this button.
    void activate();
    // Hides the font panel and gives up the focus.
    void deactivate();
    // The panel's font becomes the button's.
    void changeFont(const QFont& font);
    void setFont(const QFont& font);

private:
    void updateTitle();
};
