#include "ui/controls/KRVFieldActions.h"

#include "geometry/KRVStringHelpers.h"
#include "platform/ModalLoop.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <array>

namespace {

QLineEdit* focusedTextField(QWidget& window)
{
    return qobject_cast<QLineEdit*>(window.focusWidget());
}

// The items a number field carries, and whether it takes numbers now.
class KRVNumberFieldItems : public QObject {
public:
    KRVNumberFieldItems(QLineEdit& field, std::function<bool()> offered)
        : QObject(&field), m_offered(std::move(offered))
    {
        setObjectName(QStringLiteral("numberFieldItems"));
        const struct {
            const char* title;
            QKeySequence key;
            void (*action)(QLineEdit&);
        } items[] = {
            {"Calculate", QKeySequence(Qt::CTRL | Qt::Key_Equal), KRVInsertEqualAtFront},
            {"Change Sign", QKeySequence(Qt::CTRL | Qt::Key_Minus), KRVNumberToMirror},
            {"Next Field", QKeySequence(Qt::CTRL | Qt::Key_Return), KRVActionNextKeyView},
        };
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            auto* item =
                new QAction(pf::StringTable::localizedString(QString::fromUtf8(items[i].title),
                                                             QStringLiteral("LocalizableMenuName")),
                            &field);
            item->setShortcut(items[i].key);
            item->setShortcutContext(Qt::WidgetShortcut);
            const auto action = items[i].action;
            QObject::connect(item, &QAction::triggered, &field, [this, &field, action] {
                if (isOffered())
                    action(field);
            });
            field.addAction(item);
            m_items[i] = item;
        }
    }

    bool isOffered() const { return !m_offered || m_offered(); }
    const std::array<QAction*, 3>& items() const { return m_items; }

private:
    std::function<bool()> m_offered;
    std::array<QAction*, 3> m_items{};
};

} // namespace

void KRVInsertEqualAtFront(QLineEdit& field)
{
    field.setText(KRVTextWithEqualAtFrontToggled(field.text()));
}

void KRVInsertEqualAtFront(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window))
        KRVInsertEqualAtFront(*field);
}

void KRVNumberToMirror(QLineEdit& field)
{
    if (const std::optional<QString> mirrored = KRVMirroredNumberText(field.text()))
        field.setText(*mirrored);
}

void KRVNumberToMirror(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window))
        KRVNumberToMirror(*field);
}

void KRVActionNextKeyView(QLineEdit& field)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &tab);
}

void KRVActionNextKeyView(QWidget& window)
{
    if (QLineEdit* field = focusedTextField(window))
        KRVActionNextKeyView(*field);
}

void KRVAddNumberFieldActions(QLineEdit& field, std::function<bool()> offered)
{
    new KRVNumberFieldItems(field, std::move(offered));
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&field, &QWidget::customContextMenuRequested, &field,
                     [&field](const QPoint& position) {
                         QMenu* menu = KRVNumberFieldContextMenu(field);
                         pf::execMenu(*menu, field.mapToGlobal(position), field);
                         delete menu;
                     });
}

QMenu* KRVNumberFieldContextMenu(QLineEdit& field)
{
    QMenu* menu = field.createStandardContextMenu();
    const auto* items = field.findChild<KRVNumberFieldItems*>(QStringLiteral("numberFieldItems"),
                                                              Qt::FindDirectChildrenOnly);
    if (items && items->isOffered()) {
        menu->addSeparator();
        for (QAction* item : items->items())
            menu->addAction(item);
    }
    return menu;
}
