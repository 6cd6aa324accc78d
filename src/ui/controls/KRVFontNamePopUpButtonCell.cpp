#include "ui/controls/KRVFontNamePopUpButtonCell.h"

#include "platform/FontConfiguration.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

const QString fontCollectionDefault = QStringLiteral("fontCollection");
const QString expressFontStyleDefault = QStringLiteral("expressFontStyle");
const QString userFontsCollection = QStringLiteral("UserFonts");
const QString allFontsCollection = QStringLiteral("AllFonts");

// The names drawings carry most, mapped to installed fonts by the font configuration.
const QStringList fixedFontNames = {QStringLiteral("Osaka"), QStringLiteral("MS-Mincho"),
                                    QStringLiteral("MS-Gothic"), QStringLiteral("MS-PMincho"),
                                    QStringLiteral("MS-PGothic")};

constexpr double popUpSamplePoints = 10;
constexpr double otherSamplePoints = 12;

std::vector<pf::InstalledFont> fontsOfCollection(const QString& name)
{
    if (name == userFontsCollection)
        return pf::installedFonts(pf::InstalledFontScope::User);
    if (name == allFontsCollection)
        return pf::installedFonts(pf::InstalledFontScope::All);
    return {};
}

} // namespace

KRVFontNamePopUpButtonCell::KRVFontNamePopUpButtonCell(KRVFontNamePopUpButton* controlView)
    : m_controlView(controlView),
      m_observation(pf::NotificationCenter::defaultCenter().observe(
          userDefaultsDidChangeNotification, {},
          [this](const pf::Notification&) { receiveUserDefaultsDidChange(); }))
{
    m_menu = createMenu();
}

KRVFontNamePopUpButtonCell::~KRVFontNamePopUpButtonCell() = default;

void KRVFontNamePopUpButtonCell::setMenu(std::unique_ptr<QMenu> menu)
{
    m_menu = std::move(menu);
    if (m_menuChanged)
        m_menuChanged();
}

void KRVFontNamePopUpButtonCell::receiveUserDefaultsDidChange()
{
    setMenu(createMenu());
}

// With the sample setting on, every item is a picture: the fixed names too, which have no
// family of their own to title them, show their name.
std::unique_ptr<QMenu> KRVFontNamePopUpButtonCell::createMenu() const
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("fontMenu"));
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    const bool pictures = defaults.boolForKey(expressFontStyleDefault);
    std::vector<pf::InstalledFont> fonts =
        fontsOfCollection(defaults.stringForKey(fontCollectionDefault));
    if (fonts.empty()) {
        for (const QString& name : fixedFontNames)
            fonts.push_back({name, {}, {}});
    }
    for (const pf::InstalledFont& font : fonts) {
        const QString title = font.family.isEmpty()
                                  ? font.postScriptName
                                  : QStringLiteral("%1 %2").arg(font.family, font.style);
        auto* item = menu->addAction(pictures ? QString() : title);
        if (pictures)
            item->setIcon(
                QIcon(QPixmap::fromImage(creatAttributeStringImage(title, font.postScriptName))));
        item->setData(font.postScriptName);
    }
    return menu;
}

QImage KRVFontNamePopUpButtonCell::creatAttributeStringImage(const QString& title,
                                                             const QString& postScriptName) const
{
    QFont font(postScriptName);
    font.setPointSizeF(m_controlView ? popUpSamplePoints : otherSamplePoints);
    const QFontMetricsF metrics(font);
    const QSize size(std::max(1, int(std::ceil(metrics.horizontalAdvance(title)))),
                     std::max(1, int(std::ceil(metrics.height()))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignLeft | Qt::AlignTop,
                     title);
    return image;
}
