/*
 * Builds a pad of push buttons and turns a click into key events for the widget that has the
 * focus. makeKey ties a button's click to buttonAction, which records the tag, finds the active
 * window's focus widget and has interDegitWithFirstResponder send the matching keys through
 * sendKey. The tag links button and character: it is stored on the button as a property and looked
 * up in keyTable. The buttons sit in three vectors whose order fixes their place, since layoutKeys
 * derives row and column from the index.
 */
#include "ui/controls/KRVTenKeysView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int leftMargin = 7;
constexpr int keyHeight = 27;

// A row of keys in the pad's coordinates counted upward from its bottom edge, as the pad's
// rows are stacked: the top of the row's first line, the width of a key and the spacing
// between keys (negative: neighbouring bezels share their borders).
struct KeyGrid {
    // Subtracted from the pad's height, so a row keeps its distance from the bottom edge when the
    // pad grows taller.
    double topFromBottom;
    int columns;
    double keyWidth;
    int spacingX;
    int spacingY;
};

// tripleZeroTag has no entry, because interDegitWithFirstResponder handles it before the table is
// asked.
struct KeyOfTag {
    unsigned long tag;
    const char* characters;
    Qt::Key key;
};

// The digits type their decimal text; the other keys as listed.
constexpr KeyOfTag keyTable[] = {
    {0, "0", Qt::Key_0},
    {1, "1", Qt::Key_1},
    {2, "2", Qt::Key_2},
    {3, "3", Qt::Key_3},
    {4, "4", Qt::Key_4},
    {5, "5", Qt::Key_5},
    {6, "6", Qt::Key_6},
    {7, "7", Qt::Key_7},
    {8, "8", Qt::Key_8},
    {9, "9", Qt::Key_9},
    {KRVTenKeysView::pointTag, ".", Qt::Key_Period},
    {KRVTenKeysView::divideTag, "/", Qt::Key_Slash},
    {KRVTenKeysView::multiplyTag, "*", Qt::Key_Asterisk},
    {KRVTenKeysView::minusTag, "-", Qt::Key_Minus},
    {KRVTenKeysView::plusTag, "+", Qt::Key_Plus},
    {KRVTenKeysView::deleteTag, "\b", Qt::Key_Backspace},
    {KRVTenKeysView::enterTag, "\r", Qt::Key_Enter},
    {KRVTenKeysView::tabTag, "\t", Qt::Key_Tab},
};

void sendKey(QWidget& responder, int key, const QString& characters)
{
    // sendEvent delivers at once, so a handler may delete the widget before the call returns; the
    // QPointer is null then.
    QPointer<QWidget> target(&responder);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, characters);
    QApplication::sendEvent(target, &press);
    // The press may have ended the responder's window (enter on a palette).
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, characters);
    QApplication::sendEvent(target, &release);
}

} // namespace

KRVTenKeysView::KRVTenKeysView(QWidget* parent)
    : QWidget(parent), m_myFont(QStringLiteral("Helvetica"), 14)
{
    // Reading order from the top left: layoutKeys places these by index, three to a row.
    for (const char* title : {"7", "8", "9", "4", "5", "6", "1", "2", "3"})
        m_tenkey.push_back(makeKey(QString::fromLatin1(title), QByteArray(title).toULong()));
    m_tenkey.push_back(makeKey(QStringLiteral("."), pointTag));
    m_tenkey.push_back(makeKey(QStringLiteral("0"), 0));
    m_tenkey.push_back(makeKey(QStringLiteral("000"), tripleZeroTag));

    // The titles are typographic signs; what gets typed is the plain ASCII character keyTable
    // holds for the tag.
    const std::pair<QString, unsigned long> operators[] = {
        {QStringLiteral("÷"), divideTag},
        {QStringLiteral("×"), multiplyTag},
        {QStringLiteral("−"), minusTag},
        {QStringLiteral("+"), plusTag},
    };
    for (const auto& [title, tag] : operators) {
        QPushButton* key = makeKey(title, tag);
        // The operators are drawn lighter and turn dark while pressed.
        QPalette light = key->palette();
        light.setColor(QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
        key->setPalette(light);
        connect(key, &QPushButton::pressed, key, [key] {
            QPalette dark = key->palette();
            dark.setColor(QPalette::ButtonText, Qt::black);
            key->setPalette(dark);
        });
        // The palette is captured by value as it was before any press, so a release always brings
        // back the lighter colour.
        connect(key, &QPushButton::released, key, [key, light] { key->setPalette(light); });
        m_powerkey.push_back(key);
    }

    m_enterKey.push_back(makeKey(QStringLiteral("delete"), deleteTag));
    m_enterKey.push_back(makeKey(QStringLiteral("enter"), enterTag));

    setMinimumSize(157, 161);
    resize(157, 161);
    // A hidden widget gets its resize event only when it is shown, so without this call the keys
    // would have no places until then.
    layoutKeys();
}

QPushButton* KRVTenKeysView::makeKey(const QString& title, unsigned long tag)
{
    auto* key = new QPushButton(title, this);
    // If a click gave the button the focus, buttonAction would find the button itself as the focus
    // widget and send the keys there.
    key->setFocusPolicy(Qt::NoFocus);
    key->setFont(m_myFont);
    key->setAutoDefault(false);
    key->setProperty("tag", QVariant::fromValue(qulonglong(tag)));
    connect(key, &QPushButton::clicked, this, [this, tag] { buttonAction(tag); });
    return key;
}

QPushButton* KRVTenKeysView::keyWithTag(unsigned long tag) const
{
    for (const std::vector<QPushButton*>* group : {&m_tenkey, &m_powerkey, &m_enterKey})
        for (QPushButton* key : *group)
            if (key->property("tag").toULongLong() == tag)
                return key;
    return nullptr;
}

void KRVTenKeysView::setMyFont(const QFont& font)
{
    m_myFont = font;
    for (const std::vector<QPushButton*>* group : {&m_tenkey, &m_powerkey, &m_enterKey})
        for (QPushButton* key : *group)
            key->setFont(font);
}

void KRVTenKeysView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutKeys();
}

void KRVTenKeysView::layoutKeys()
{
    // At the default 157 by 161 the span is 150: digit keys are 50 wide at x 7, 56 and 105, and
    // their rows start at y 31, 55, 79 and 103.
    const double span = width() - leftMargin;
    const auto place = [this](const std::vector<QPushButton*>& keys, const KeyGrid& grid) {
        const int keyWidth = static_cast<int>(std::lround(grid.keyWidth));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int row = static_cast<int>(i) / grid.columns;
            const int column = static_cast<int>(i) % grid.columns;
            const int top = height() - static_cast<int>(std::lround(grid.topFromBottom)) +
                            row * (keyHeight + grid.spacingY);
            keys[i]->setGeometry(leftMargin + column * (keyWidth + grid.spacingX), top, keyWidth,
                                 keyHeight);
        }
    };
    // Four digit rows overlapping by 3 points, the operator row 3 points over their top and
    // the delete and enter row 3 points under their bottom.
    place(m_tenkey, {130, 3, span / 3, -1, -3});
    // Rounding up turns 37.5 into 38 at a span of 150; four keys overlapping by 1 then end at x
    // 156, inside the pad's 157.
    place(m_powerkey, {154, 4, std::ceil(span * 0.25), -1, 0});
    place(m_enterKey, {34, 2, span / 2, -2, 0});
}

void KRVTenKeysView::buttonAction(unsigned long tag)
{
    // Recorded even when no widget is there to type into.
    m_currentTag = tag;
    QWidget* window = QApplication::activeWindow();
    QWidget* responder = window ? window->focusWidget() : nullptr;
    if (responder)
        interDegitWithFirstResponder(*responder);
}

void KRVTenKeysView::interDegitWithFirstResponder(QWidget& responder) const
{
    // Tags above 1000 end here too. Each zero may destroy the responder, hence the check before
    // the next one.
    if (m_currentTag >= tripleZeroTag) {
        QPointer<QWidget> target(&responder);
        for (int i = 0; i < 3 && target; ++i)
            sendKey(*target, Qt::Key_0, QStringLiteral("0"));
        return;
    }
    int key = 0;
    const QString characters = calculationDegit(m_currentTag, key);
    if (key != 0)
        sendKey(responder, key, characters);
}

QString KRVTenKeysView::calculationDegit(unsigned long tag, int& keyCode)
{
    for (const KeyOfTag& entry : keyTable)
        if (entry.tag == tag) {
            keyCode = entry.key;
            return QString::fromLatin1(entry.characters);
        }
    keyCode = 0;
    return {};
}
