#pragma once

#include "platform/NotificationCenter.h"

#include <QImage>
#include <QMenu>
#include <QString>

#include <functional>
#include <memory>

class KRVFontNamePopUpButton;

// The menu of font names a font pop-up shows, built from the user defaults "fontCollection"
// (which fonts) and "expressFontStyle" (each name drawn in its own font), and built again on
// every "userDefaultsDidChange". Each item's data is the PostScript name of its font.
//
// Collections: "UserFonts" lists the fonts in the user's own font folders, "AllFonts" every
// installed font, both sorted by PostScript name; any other name, or a collection without
// fonts, gives the five fixed names the drawings carry.
class KRVFontNamePopUpButtonCell {
public:
    static inline const QString userDefaultsDidChangeNotification =
        QStringLiteral("userDefaultsDidChange");

    // Observes "userDefaultsDidChange" for its lifetime and builds its first menu.
    explicit KRVFontNamePopUpButtonCell(KRVFontNamePopUpButton* controlView = nullptr);
    ~KRVFontNamePopUpButtonCell();
    KRVFontNamePopUpButtonCell(const KRVFontNamePopUpButtonCell&) = delete;
    KRVFontNamePopUpButtonCell& operator=(const KRVFontNamePopUpButtonCell&) = delete;

    QMenu* menu() const { return m_menu.get(); }
    void setMenu(std::unique_ptr<QMenu> menu);
    // Called after every new menu; the pop-up shows it.
    void setMenuChangedHandler(std::function<void()> handler)
    {
        m_menuChanged = std::move(handler);
    }

    void receiveUserDefaultsDidChange();
    // A new menu titled "fontMenu".
    std::unique_ptr<QMenu> createMenu() const;
    // The title drawn in the font of the PostScript name, 10 points in a font pop-up and 12
    // elsewhere, on an image of exactly the title's size.
    QImage creatAttributeStringImage(const QString& title, const QString& postScriptName) const;

private:
    KRVFontNamePopUpButton* m_controlView = nullptr;
    std::unique_ptr<QMenu> m_menu;
    std::function<void()> m_menuChanged;
    pf::ObserverToken m_observation;
};
