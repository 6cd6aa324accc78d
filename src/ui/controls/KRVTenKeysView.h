#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

// An on-screen number pad for typing numbers and arithmetic with the mouse into the focused
// field of the active window. Its keys never take the focus, so the field being edited stays
// so while the pad is clicked; each key press becomes a key press and release handed straight
// to that field, as if typed.
//
// From bottom to top: "delete" and "enter", the digits (7 8 9 / 4 5 6 / 1 2 3 / . 0 000) and
// the operators ÷ × − +. The rows span the pad's width less a 7-point left margin.
class KRVTenKeysView : public QWidget {
    Q_OBJECT
public:
    // Tags of the keys that are no digit (a digit key's tag is its digit).
    static constexpr unsigned long pointTag = 12;
    static constexpr unsigned long divideTag = 13;
    static constexpr unsigned long multiplyTag = 14;
    static constexpr unsigned long minusTag = 15;
    static constexpr unsigned long plusTag = 16;
    static constexpr unsigned long tabTag = 110;
    static constexpr unsigned long deleteTag = 120;
    static constexpr unsigned long enterTag = 130;
    static constexpr unsigned long tripleZeroTag = 1000;

    explicit KRVTenKeysView(QWidget* parent = nullptr);

    // The three groups of keys, in the order they were added.
    const std::vector<QPushButton*>& tenkey() const { return m_tenkey; }
    const std::vector<QPushButton*>& powerkey() const { return m_powerkey; }
    const std::vector<QPushButton*>& enterKey() const { return m_enterKey; }
    // The key carrying the tag; none for a tag no key carries.
    QPushButton* keyWithTag(unsigned long tag) const;

    const QFont& myFont() const { return m_myFont; }
    void setMyFont(const QFont& font);
    unsigned long currentTag() const { return m_currentTag; }
    void setCurrentTag(unsigned long tag) { m_currentTag = tag; }

    // A key was pressed: its tag becomes the current one, which goes to the focused widget
    // of the active window. No active window or no focus: nothing.
    void buttonAction(unsigned long tag);
    // Sends the current tag's key presses to the responder: "000" as three "0".
    void interDegitWithFirstResponder(QWidget& responder) const;
    // The characters a tag types and its key (a Qt key code); empty characters and no key
    // for a tag outside the pad's table.
    static QString calculationDegit(unsigned long tag, int& keyCode);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* makeKey(const QString& title, unsigned long tag);
    void layoutKeys();

    std::vector<QPushButton*> m_tenkey;
    std::vector<QPushButton*> m_powerkey;
    std::vector<QPushButton*> m_enterKey;
    QFont m_myFont;
    unsigned long m_currentTag = 0;
};
